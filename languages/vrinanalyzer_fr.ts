<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutWidget</name>
    <message>
        <location filename="../analyzer/window/aboutwidget.ui" line="14"/>
        <source>About Vrin Analyzer</source>
        <translation>À propos de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/aboutwidget.ui" line="58"/>
        <location filename="../analyzer/window/aboutwidget.cpp" line="27"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../analyzer/window/aboutwidget.ui" line="65"/>
        <source>Email :</source>
        <translation>E-mail :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/aboutwidget.ui" line="84"/>
        <source>Web site :</source>
        <translation>Site web :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/aboutwidget.ui" line="118"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConfigurationWidget</name>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="14"/>
        <source>Vrin Analyzer settings</source>
        <translation>Paramètres de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="29"/>
        <source>Display colunms</source>
        <translation>Colonnes affichées</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="35"/>
        <source>Lap type</source>
        <translation>Type de tour</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="42"/>
        <source>Cumulate time</source>
        <translation>Temps cumulé</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="49"/>
        <source>Max speed</source>
        <translation>Vitesse max</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="56"/>
        <source>Min Speed</source>
        <translation>Vitesse min</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="63"/>
        <source>Angle left</source>
        <translation>Angle gauche</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="70"/>
        <source>Angle right</source>
        <translation>Angle droit</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="77"/>
        <source>Accel</source>
        <translation>Accélération</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="84"/>
        <source>Decel</source>
        <translation>Décélération</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="91"/>
        <source>Min front suspension</source>
        <translation>Suspension avant min</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="98"/>
        <source>Avg front suspension</source>
        <translation>Suspension avant moyenne</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="105"/>
        <source>Max front suspension</source>
        <translation>Suspension avant max</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="112"/>
        <source>Min rear suspension</source>
        <translation>Suspension arrière min</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="119"/>
        <source>Avg rear suspension</source>
        <translation>Suspension arrière moyenne</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="126"/>
        <source>Max rear suspension</source>
        <translation>Suspension arrière max</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="133"/>
        <source>Min front speed suspension</source>
        <translation>Vitesse suspension avant min</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="140"/>
        <source>Max front speed suspension</source>
        <translation>Vitesse suspension avant max</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="147"/>
        <source>Min rear speed suspension</source>
        <translation>Vitesse suspension arrière min</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="154"/>
        <source>Max rear speed suspension</source>
        <translation>Vitesse suspension arrière max</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="161"/>
        <source>Sectors</source>
        <translation>Partiels</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="171"/>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="177"/>
        <source>Show local min/max speed</source>
        <translation>Afficher les vitesses min/max locales</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="184"/>
        <source>Show sectors points</source>
        <translation>Afficher les points des partiels</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="191"/>
        <source>Use gradient lap comparison</source>
        <translation>Comparaison des tours en dégradé</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="231"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="241"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CustomChartView</name>
    <message>
        <location filename="../analyzer/views/customchartview.cpp" line="194"/>
        <source>Session: %1	Lap: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailledChartViewDialog</name>
    <message>
        <location filename="../analyzer/views/detailledchartviewdialog.ui" line="14"/>
        <source>DetailledChartViewDialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/detailledchartviewdialog.ui" line="29"/>
        <source>Cursor pos : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/detailledchartviewdialog.ui" line="36"/>
        <source>--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/detailledchartviewdialog.ui" line="77"/>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/detailledchartviewdialog.cpp" line="84"/>
        <source>Time (min)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadInProgress</name>
    <message>
        <location filename="../analyzer/window/downloadinprogress.cpp" line="37"/>
        <source>Cancellation...</source>
        <translation>Annulation...</translation>
    </message>
    <message>
        <location filename="../analyzer/window/downloadinprogress.cpp" line="38"/>
        <source>Cancellation in progress... Please wait</source>
        <translation>Annulation en cours... Veuillez patienter</translation>
    </message>
</context>
<context>
    <name>Downloadinprogress</name>
    <message>
        <location filename="../analyzer/window/downloadinprogress.ui" line="17"/>
        <source>Download Vrin Analyzer update</source>
        <translation>Téléchargement de la mise à jour de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/downloadinprogress.ui" line="72"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>DynamicSerieInformationWidget</name>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="20"/>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="32"/>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="73"/>
        <source>Min :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="80"/>
        <source>MinVal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="92"/>
        <source>Max :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="99"/>
        <source>Max val</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="111"/>
        <source>Average :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="118"/>
        <source>AvValue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="130"/>
        <source>Cureseur :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/dynamicserieinformationwidget.ui" line="137"/>
        <source>__</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdealTimeMultiSession</name>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="23"/>
        <source>Multi sessions ideal time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="38"/>
        <source>Track :</source>
        <translation type="unfinished">Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="45"/>
        <source>mapname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="75"/>
        <source>Super ideal time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="88"/>
        <source>idealTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="110"/>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimemultisession.ui" line="178"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdealTimeTableModel</name>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="66"/>
        <source>Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="68"/>
        <source>IdealTime</source>
        <translation type="unfinished">Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="70"/>
        <source>Lap number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="72"/>
        <source>Best section 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="74"/>
        <source>Best section 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="76"/>
        <source>Best section 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="78"/>
        <source>Best section 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="80"/>
        <source>Best section 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="82"/>
        <source>Best section 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="84"/>
        <source>Best section 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/idealtimetablemodel.cpp" line="86"/>
        <source>Best section 8</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LapChartPanel</name>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="29"/>
        <source>Speed</source>
        <translation type="unfinished">Vitesse</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="39"/>
        <source>Angle</source>
        <translation type="unfinished">Angle</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="46"/>
        <source>Accel/Decel</source>
        <translation type="unfinished">Accél./Décél.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="53"/>
        <source>Front susp.</source>
        <translation type="unfinished">Susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="60"/>
        <source>Rear susp.</source>
        <translation type="unfinished">Susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="67"/>
        <source>Front speed.susp.</source>
        <translation type="unfinished">Vit. susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="74"/>
        <source>Rear speed susp.</source>
        <translation type="unfinished">Vit. susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="103"/>
        <source>Compare positions</source>
        <translation type="unfinished">Comparer les positions</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchartpanel.ui" line="116"/>
        <source>Compare time</source>
        <translation type="unfinished">Comparer les temps</translation>
    </message>
</context>
<context>
    <name>LapsPanel</name>
    <message>
        <location filename="../analyzer/views/lapspanel.ui" line="30"/>
        <source>IdealTime</source>
        <translation type="unfinished">Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapspanel.cpp" line="29"/>
        <source>Ideal Time : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapspanel.cpp" line="31"/>
        <source>Distance : %1 km</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LapsTableModel</name>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="119"/>
        <source>Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="121"/>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="123"/>
        <source>Cumulated time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="125"/>
        <source>Lap time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="127"/>
        <source>Max speed</source>
        <translation type="unfinished">Vitesse max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="129"/>
        <source>Min speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="131"/>
        <source>Left Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="133"/>
        <source>Right Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="135"/>
        <source>Accel</source>
        <translation type="unfinished">Accélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="137"/>
        <source>Decel</source>
        <translation type="unfinished">Décélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="139"/>
        <source>Min front susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="141"/>
        <source>Avg front susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="143"/>
        <source>Max front susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="145"/>
        <source>Min rear susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="147"/>
        <source>Avg rear susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="149"/>
        <source>Max rear susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="151"/>
        <source>Min front speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="153"/>
        <source>Avg front speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="155"/>
        <source>Max front speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="157"/>
        <source>Min rear speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="159"/>
        <source>Avg rear speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="161"/>
        <source>Max rear speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="163"/>
        <source>Section 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="165"/>
        <source>Section 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="167"/>
        <source>Section 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="169"/>
        <source>Section 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="171"/>
        <source>Section 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="173"/>
        <source>Section 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="185"/>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstablemodel.cpp" line="185"/>
        <source>Incomplete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapPagePanel</name>
    <message>
        <location filename="../analyzer/views/mappagepanel.ui" line="29"/>
        <source>Map :</source>
        <translation type="unfinished">Carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.ui" line="36"/>
        <source>errorMap</source>
        <translation type="unfinished">erreurCarte</translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.ui" line="46"/>
        <source>Map Length :</source>
        <translation type="unfinished">Longueur de la carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.ui" line="55"/>
        <source>Map unavailable: the map service is not set up or cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.cpp" line="36"/>
        <source>Map : %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.cpp" line="38"/>
        <source>Map length : %1 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/mappagepanel.cpp" line="49"/>
        <source>No map found, please try to select one from the Map configuraton panel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapsWidget</name>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="14"/>
        <source>Maps Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="29"/>
        <source>Choose other Map :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="62"/>
        <source>Auto detect map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="82"/>
        <source>OK</source>
        <translation type="unfinished">OK</translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.cpp" line="17"/>
        <source>Choose other Map for session : %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.cpp" line="19"/>
        <source>No session loaded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvikAnalyzer</name>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="20"/>
        <source>Vrin Analyzer</source>
        <translation>Vrin Analyzer</translation>
    </message>
    <message>
        <source>Map and Laps</source>
        <translation type="vanished">Carte et tours</translation>
    </message>
    <message>
        <source>IdealTime</source>
        <translation type="vanished">Temps idéal</translation>
    </message>
    <message>
        <source>Map :</source>
        <translation type="vanished">Carte :</translation>
    </message>
    <message>
        <source>errorMap</source>
        <translation type="vanished">erreurCarte</translation>
    </message>
    <message>
        <source>Map Length :</source>
        <translation type="vanished">Longueur de la carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="45"/>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="45"/>
        <source>km/h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="46"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="85"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="127"/>
        <source>Speed (km/h)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="48"/>
        <source>Right angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="48"/>
        <location filename="../analyzer/views/lapchart.cpp" line="50"/>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="49"/>
        <location filename="../analyzer/views/lapchart.cpp" line="51"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="89"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="131"/>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="50"/>
        <source>Left angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="54"/>
        <source>Accel</source>
        <translation type="unfinished">Accélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="54"/>
        <location filename="../analyzer/views/lapchart.cpp" line="56"/>
        <source>g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="55"/>
        <location filename="../analyzer/views/lapchart.cpp" line="57"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="93"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="136"/>
        <source>Accel/Decel</source>
        <translation>Accél./Décél.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="56"/>
        <source>Decel</source>
        <translation type="unfinished">Décélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="60"/>
        <location filename="../analyzer/views/lapchart.cpp" line="62"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="97"/>
        <source>Front suspension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="61"/>
        <location filename="../analyzer/views/lapchart.cpp" line="65"/>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="64"/>
        <location filename="../analyzer/views/lapchart.cpp" line="66"/>
        <location filename="../analyzer/views/yaxisrules.cpp" line="101"/>
        <source>Rear suspension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="68"/>
        <location filename="../analyzer/views/lapchart.cpp" line="70"/>
        <location filename="../analyzer/views/lapchart.cpp" line="71"/>
        <location filename="../analyzer/views/lapchart.cpp" line="73"/>
        <source>Front speed susp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="69"/>
        <location filename="../analyzer/views/lapchart.cpp" line="72"/>
        <location filename="../analyzer/views/lapchart.cpp" line="75"/>
        <location filename="../analyzer/views/lapchart.cpp" line="78"/>
        <source>mm/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="99"/>
        <source>Speed for Lap %1 (%2 - %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="101"/>
        <source>Right angle for lap %1 (%2 - %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="103"/>
        <source>Left angle for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="104"/>
        <source>Accel for lap %1 (%2 - %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="106"/>
        <source>Decel for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="107"/>
        <source>Front suspension for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="108"/>
        <source>Rear suspension for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="109"/>
        <source>Front speed susp. for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="110"/>
        <source>Rear speed susp. for lap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front susp.</source>
        <translation type="vanished">Susp. avant</translation>
    </message>
    <message>
        <source>Rear susp.</source>
        <translation type="vanished">Susp. arrière</translation>
    </message>
    <message>
        <source>Front speed.susp.</source>
        <translation type="vanished">Vit. susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapchart.cpp" line="74"/>
        <location filename="../analyzer/views/lapchart.cpp" line="76"/>
        <location filename="../analyzer/views/lapchart.cpp" line="77"/>
        <location filename="../analyzer/views/lapchart.cpp" line="79"/>
        <source>Rear speed susp.</source>
        <translation>Vit. susp. arrière</translation>
    </message>
    <message>
        <source>Compare positions</source>
        <translation type="vanished">Comparer les positions</translation>
    </message>
    <message>
        <source>Compare time</source>
        <translation type="vanished">Comparer les temps</translation>
    </message>
    <message>
        <source>Sessions infos</source>
        <translation type="vanished">Infos des sessions</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation type="vanished">Date :</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="vanished">TextLabel</translation>
    </message>
    <message>
        <source>Track :</source>
        <translation type="vanished">Circuit :</translation>
    </message>
    <message>
        <source>Event :</source>
        <translation type="vanished">Événement :</translation>
    </message>
    <message>
        <source>Driver :</source>
        <translation type="vanished">Pilote :</translation>
    </message>
    <message>
        <source>Best lap :</source>
        <translation type="vanished">Meilleur tour :</translation>
    </message>
    <message>
        <source>Ideal time :</source>
        <translation type="vanished">Temps idéal :</translation>
    </message>
    <message>
        <source>Vehicle :</source>
        <translation type="vanished">Véhicule :</translation>
    </message>
    <message>
        <source>Track condition :</source>
        <translation type="vanished">État de la piste :</translation>
    </message>
    <message>
        <source>Dry</source>
        <translation type="vanished">Sèche</translation>
    </message>
    <message>
        <source>Wet</source>
        <translation type="vanished">Mouillée</translation>
    </message>
    <message>
        <source>Mixte</source>
        <translation type="vanished">Mixte</translation>
    </message>
    <message>
        <source>Track temp :</source>
        <translation type="vanished">Temp. de la piste :</translation>
    </message>
    <message>
        <source>degres</source>
        <translation type="vanished">degrés</translation>
    </message>
    <message>
        <source>Tires : </source>
        <translation type="vanished">Pneus : </translation>
    </message>
    <message>
        <source>Notes :</source>
        <translation type="vanished">Notes :</translation>
    </message>
    <message>
        <source>Enter here, for example, your tyre pressures, your suspension settings...</source>
        <translation type="vanished">Saisissez ici, par exemple, vos pressions de pneus, vos réglages de suspension...</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="198"/>
        <source>   Import   </source>
        <translation>   Importer   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="199"/>
        <source>   Settings   </source>
        <translation>   Paramètres   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="200"/>
        <source>   Maps   </source>
        <translation>   Cartes   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="201"/>
        <source>   Statistics   </source>
        <translation>   Statistiques   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="202"/>
        <source>   Help   </source>
        <translation>   Aide   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="236"/>
        <source>Maps and Laps  </source>
        <translation>Cartes et tours  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="237"/>
        <source> Session infos  </source>
        <translation> Infos de la session  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="290"/>
        <source>Maps and Laps</source>
        <translation>Cartes et tours</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="291"/>
        <source>Infos</source>
        <translation>Infos</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="36"/>
        <source>Left angle : %1 degres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="37"/>
        <source>Angle : %1 degres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="38"/>
        <source>Right angle : %1 degres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="39"/>
        <source>Left angle : %1 degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="40"/>
        <source>Angle : %1 degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/chartreadout.cpp" line="41"/>
        <source>Right angle : %1 degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessionexporter.cpp" line="56"/>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessionexporter.cpp" line="57"/>
        <source>The file %1 could not be written:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessionexporter.cpp" line="67"/>
        <source>Export Session file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessionexporter.cpp" line="85"/>
        <source>Export Session Data file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessionexporter.cpp" line="108"/>
        <source>Export Lap file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/yaxisrules.cpp" line="141"/>
        <source>Front Suspension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/views/yaxisrules.cpp" line="146"/>
        <source>Rear Suspension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="84"/>
        <source>Compute multisession ideal time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="88"/>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="92"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="161"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="178"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="96"/>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="100"/>
        <source>Export Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="105"/>
        <source>Export Session Data (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="129"/>
        <source>Select one or more session files to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="143"/>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="144"/>
        <source>These session files were not imported:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="162"/>
        <source>Are you sure you want to delete the selected files PERMANENTLY (not moved into the trash bin)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="165"/>
        <source>Yes</source>
        <translation type="unfinished">Oui</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="166"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="199"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="239"/>
        <source>Cancel</source>
        <translation type="unfinished">Annuler</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="179"/>
        <source>These could not be deleted:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="196"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="214"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="223"/>
        <source>Rename File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="197"/>
        <source>New name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="203"/>
        <source>Do not use [^\/`~@#$%^&amp;*:?&quot;&lt;&gt;|] characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="215"/>
        <source>&quot;%1&quot; is already there: the name was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="224"/>
        <source>&quot;%1&quot; could not be renamed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="237"/>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="247"/>
        <source>Create new folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="238"/>
        <source>Folder name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="248"/>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="270"/>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_files.cpp" line="271"/>
        <source>These were left where they were: %1 already holds a file or folder of that name, or the move failed.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_loadroad.cpp" line="111"/>
        <source>Adding additionnal infos to sessions - for version 1.4.0.0 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_loadroad.cpp" line="114"/>
        <source> sessions to parse 
In order to have access to all your statistics with this new version of Analyzer, let this analysis finish </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_maps.cpp" line="58"/>
        <source>The map directory is currently empty. Please ensure to install the maps in the following directory: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_stats.cpp" line="17"/>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer_stats.cpp" line="18"/>
        <source>Loading statisitics information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionInfoPanel</name>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="9"/>
        <source>Date :</source>
        <translation type="unfinished">Date :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="16"/>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="30"/>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="90"/>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="104"/>
        <source>TextLabel</source>
        <translation type="unfinished">TextLabel</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="23"/>
        <source>Track :</source>
        <translation type="unfinished">Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="37"/>
        <source>Event :</source>
        <translation type="unfinished">Événement :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="60"/>
        <source>Driver :</source>
        <translation type="unfinished">Pilote :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="83"/>
        <source>Best lap :</source>
        <translation type="unfinished">Meilleur tour :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="97"/>
        <source>Ideal time :</source>
        <translation type="unfinished">Temps idéal :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="111"/>
        <source>Vehicle :</source>
        <translation type="unfinished">Véhicule :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="134"/>
        <source>Track condition :</source>
        <translation type="unfinished">État de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="142"/>
        <source>Dry</source>
        <translation type="unfinished">Sèche</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="147"/>
        <source>Wet</source>
        <translation type="unfinished">Mouillée</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="152"/>
        <source>Mixte</source>
        <translation type="unfinished">Mixte</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="160"/>
        <source>Track temp :</source>
        <translation type="unfinished">Temp. de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="179"/>
        <source>degres</source>
        <translation type="unfinished">degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="201"/>
        <source>Tires : </source>
        <translation type="unfinished">Pneus : </translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="224"/>
        <source>Notes :</source>
        <translation type="unfinished">Notes :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessioninfopanel.ui" line="231"/>
        <source>Enter here, for example, your tyre pressures, your suspension settings...</source>
        <translation type="unfinished">Saisissez ici, par exemple, vos pressions de pneus, vos réglages de suspension...</translation>
    </message>
</context>
<context>
    <name>SessionsStats</name>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="14"/>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="41"/>
        <source>Date :</source>
        <translation type="unfinished">Date :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="71"/>
        <source>Track :</source>
        <translation type="unfinished">Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="96"/>
        <source>Multiple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="107"/>
        <source>Vehicle :</source>
        <translation type="unfinished">Véhicule :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="137"/>
        <source>Driver :</source>
        <translation type="unfinished">Pilote :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="167"/>
        <source>Event :</source>
        <translation type="unfinished">Événement :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="197"/>
        <source>Track condition :</source>
        <translation type="unfinished">État de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="246"/>
        <source>Reset all filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="313"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateApp</name>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="108"/>
        <source>Vrin Analyzer update</source>
        <translation>Mise à jour de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="109"/>
        <source>A new version of the application is available. 
Do you want to download it now?</source>
        <translation>Une nouvelle version de l&apos;application est disponible. 
Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="109"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="110"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
