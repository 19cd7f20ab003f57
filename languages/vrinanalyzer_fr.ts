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
        <location filename="../analyzer/window/aboutwidget.cpp" line="28"/>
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
        <location filename="../analyzer/window/configurationwidget.ui" line="173"/>
        <source>Map</source>
        <translation>Carte</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="179"/>
        <source>Show local min/max speed</source>
        <translation>Afficher les vitesses min/max locales</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="186"/>
        <source>Show sectors points</source>
        <translation>Afficher les points des partiels</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="193"/>
        <source>Use gradient lap comparison</source>
        <translation>Comparaison des tours en dégradé</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="311"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="321"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="216"/>
        <source>Map service</source>
        <translation>Service de cartographie</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="222"/>
        <source>The map page draws the laps on the imagery of an online map service. Give the HTTPS address of its maps script and your key for it.</source>
        <translation>La page de carte dessine les tours sur l&apos;imagerie d&apos;un service de cartographie en ligne. Indiquez l&apos;adresse HTTPS de son script de cartes et votre clé pour ce service.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="232"/>
        <source>Maps script address :</source>
        <translation>Adresse du script de cartes :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="266"/>
        <source>The maps script address is not an HTTPS address: the map page will not load it.</source>
        <translation>L&apos;adresse du script de cartes n&apos;est pas une adresse HTTPS : la page de carte ne la chargera pas.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/configurationwidget.ui" line="249"/>
        <source>Maps API key :</source>
        <translation>Clé de l&apos;API de cartes :</translation>
    </message>
</context>
<context>
    <name>CustomChartView</name>
    <message>
        <location filename="../analyzer/views/chart/customchartview.cpp" line="198"/>
        <source>Session: %1	Lap: %2</source>
        <translation>Session : %1	Tour : %2</translation>
    </message>
</context>
<context>
    <name>DetailledChartViewDialog</name>
    <message>
        <location filename="../analyzer/views/chart/detailledchartviewdialog.ui" line="14"/>
        <source>DetailledChartViewDialog</source>
        <translation>Graphique détaillé</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/detailledchartviewdialog.ui" line="29"/>
        <source>Cursor pos : </source>
        <translation>Position du curseur : </translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/detailledchartviewdialog.ui" line="36"/>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/detailledchartviewdialog.ui" line="77"/>
        <source>Fermer</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/detailledchartviewdialog.cpp" line="86"/>
        <source>Time (min)</source>
        <translation>Temps (min)</translation>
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
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="20"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="32"/>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="73"/>
        <source>Min :</source>
        <translation>Min :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="80"/>
        <source>MinVal</source>
        <translation>MinVal</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="92"/>
        <source>Max :</source>
        <translation>Max :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="99"/>
        <source>Max val</source>
        <translation>Max val</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="111"/>
        <source>Average :</source>
        <translation>Moyenne :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="118"/>
        <source>AvValue</source>
        <translation>AvValue</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="130"/>
        <source>Cureseur :</source>
        <translation>Curseur :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/dynamicserieinformationwidget.ui" line="137"/>
        <source>__</source>
        <translation>__</translation>
    </message>
</context>
<context>
    <name>FileFailure</name>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="72"/>
        <source>no such file or folder</source>
        <translation>aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="74"/>
        <source>access denied</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="76"/>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="78"/>
        <source>in use</source>
        <translation>en cours d&apos;utilisation</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="80"/>
        <source>moved or replaced meanwhile</source>
        <translation>déplacé ou remplacé entre-temps</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="82"/>
        <source>an unfinished change to it cannot be undone yet</source>
        <translation>une modification inachevée ne peut pas encore être annulée</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="84"/>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="86"/>
        <source>the disk cannot read it</source>
        <translation>le disque ne peut pas le lire</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="88"/>
        <source>linked under other names</source>
        <translation>lié sous d&apos;autres noms</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/filefailure.cpp" line="92"/>
        <source>refused by the system</source>
        <translation>refusé par le système</translation>
    </message>
</context>
<context>
    <name>IdealTimeMultiSession</name>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="23"/>
        <source>Multi sessions ideal time</source>
        <translation>Temps idéal multisession</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="38"/>
        <source>Track :</source>
        <translation>Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="45"/>
        <source>mapname</source>
        <translation>mapname</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="75"/>
        <source>Super ideal time :</source>
        <translation>Super temps idéal :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="88"/>
        <source>idealTime</source>
        <translation>idealTime</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="110"/>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimemultisession.ui" line="178"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>IdealTimeTableModel</name>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="66"/>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="68"/>
        <source>IdealTime</source>
        <translation>Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="70"/>
        <source>Lap number</source>
        <translation>N° de tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="72"/>
        <source>Best section 1</source>
        <translation>Meilleur partiel 1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="74"/>
        <source>Best section 2</source>
        <translation>Meilleur partiel 2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="76"/>
        <source>Best section 3</source>
        <translation>Meilleur partiel 3</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="78"/>
        <source>Best section 4</source>
        <translation>Meilleur partiel 4</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="80"/>
        <source>Best section 5</source>
        <translation>Meilleur partiel 5</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="82"/>
        <source>Best section 6</source>
        <translation>Meilleur partiel 6</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="84"/>
        <source>Best section 7</source>
        <translation>Meilleur partiel 7</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/idealtimetablemodel.cpp" line="86"/>
        <source>Best section 8</source>
        <translation>Meilleur partiel 8</translation>
    </message>
</context>
<context>
    <name>LapChartPanel</name>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="29"/>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="39"/>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="46"/>
        <source>Accel/Decel</source>
        <translation>Accél./Décél.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="53"/>
        <source>Front susp.</source>
        <translation>Susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="60"/>
        <source>Rear susp.</source>
        <translation>Susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="67"/>
        <source>Front speed.susp.</source>
        <translation>Vit. susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="74"/>
        <source>Rear speed susp.</source>
        <translation>Vit. susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="103"/>
        <source>Compare positions</source>
        <translation>Comparer les positions</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapchartpanel.ui" line="116"/>
        <source>Compare time</source>
        <translation>Comparer les temps</translation>
    </message>
</context>
<context>
    <name>LapsPanel</name>
    <message>
        <location filename="../analyzer/views/panels/lapspanel.ui" line="30"/>
        <source>IdealTime</source>
        <translation>Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapspanel.cpp" line="29"/>
        <source>Ideal Time : %1</source>
        <translation>Temps idéal : %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/lapspanel.cpp" line="31"/>
        <source>Distance : %1 km</source>
        <translation>Distance : %1 km</translation>
    </message>
</context>
<context>
    <name>LapsTableModel</name>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="119"/>
        <source>Lap</source>
        <translation>Tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="121"/>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="123"/>
        <source>Cumulated time</source>
        <translation>Temps cumulé</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="125"/>
        <source>Lap time</source>
        <translation>Temps au tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="127"/>
        <source>Max speed</source>
        <translation>Vitesse max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="129"/>
        <source>Min speed</source>
        <translation>Vitesse min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="131"/>
        <source>Left Angle</source>
        <translation>Angle gauche</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="133"/>
        <source>Right Angle</source>
        <translation>Angle droit</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="135"/>
        <source>Accel</source>
        <translation>Accélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="137"/>
        <source>Decel</source>
        <translation>Décélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="139"/>
        <source>Min front susp.</source>
        <translation>Susp. avant min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="141"/>
        <source>Avg front susp.</source>
        <translation>Susp. avant moy.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="143"/>
        <source>Max front susp.</source>
        <translation>Susp. avant max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="145"/>
        <source>Min rear susp.</source>
        <translation>Susp. arrière min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="147"/>
        <source>Avg rear susp.</source>
        <translation>Susp. arrière moy.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="149"/>
        <source>Max rear susp.</source>
        <translation>Susp. arrière max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="151"/>
        <source>Min front speed susp.</source>
        <translation>Vit. susp. avant min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="153"/>
        <source>Avg front speed susp.</source>
        <translation>Vit. susp. avant moy.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="155"/>
        <source>Max front speed susp.</source>
        <translation>Vit. susp. avant max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="157"/>
        <source>Min rear speed susp.</source>
        <translation>Vit. susp. arrière min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="159"/>
        <source>Avg rear speed susp.</source>
        <translation>Vit. susp. arrière moy.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="161"/>
        <source>Max rear speed susp.</source>
        <translation>Vit. susp. arrière max</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="163"/>
        <source>Section 1</source>
        <translation>Partiel 1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="165"/>
        <source>Section 2</source>
        <translation>Partiel 2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="167"/>
        <source>Section 3</source>
        <translation>Partiel 3</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="169"/>
        <source>Section 4</source>
        <translation>Partiel 4</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="171"/>
        <source>Section 5</source>
        <translation>Partiel 5</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="173"/>
        <source>Section 6</source>
        <translation>Partiel 6</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="185"/>
        <source>Complete</source>
        <translation>Complet</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapstablemodel.cpp" line="185"/>
        <source>Incomplete</source>
        <translation>Incomplet</translation>
    </message>
</context>
<context>
    <name>MapPagePanel</name>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.ui" line="29"/>
        <source>Map :</source>
        <translation>Carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.ui" line="36"/>
        <source>errorMap</source>
        <translation>erreurCarte</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.ui" line="46"/>
        <source>Map Length :</source>
        <translation>Longueur de la carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.cpp" line="36"/>
        <source>Map : %1 </source>
        <translation>Carte : %1 </translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.cpp" line="38"/>
        <source>Map length : %1 m</source>
        <translation>Longueur de la carte : %1 m</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.cpp" line="49"/>
        <source>No map found, please try to select one from the Map configuraton panel</source>
        <translation>Aucune carte trouvée, choisissez-en une dans le panneau de configuration des cartes</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/mappagepanel.ui" line="55"/>
        <source>Map unavailable: the map service is not set up or cannot be reached. Set its script address (HTTPS) and key in Settings, under &quot;Map service&quot;.</source>
        <translation>Carte indisponible : le service de cartographie n&apos;est pas configuré ou ne répond pas. Indiquez l&apos;adresse (HTTPS) de son script et sa clé dans Paramètres, sous « Service de cartographie ».</translation>
    </message>
</context>
<context>
    <name>MapsWidget</name>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="14"/>
        <source>Maps Configuration</source>
        <translation>Configuration des cartes</translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="29"/>
        <source>Choose other Map :</source>
        <translation>Choisir une autre carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="62"/>
        <source>Auto detect map</source>
        <translation>Détection automatique de la carte</translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.ui" line="82"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.cpp" line="25"/>
        <source>Choose other Map for session : %1 </source>
        <translation>Choisir une autre carte pour la session : %1 </translation>
    </message>
    <message>
        <location filename="../analyzer/window/mapswidget.cpp" line="27"/>
        <source>No session loaded</source>
        <translation>Aucune session chargée</translation>
    </message>
</context>
<context>
    <name>OneTimePass</name>
    <message>
        <location filename="../analyzer/window/onetimepass.cpp" line="37"/>
        <source>Adding additionnal infos to sessions - for version 1.4.0.0 </source>
        <translation>Ajout d&apos;informations supplémentaires aux sessions - pour la version 1.4.0.0 </translation>
    </message>
    <message>
        <location filename="../analyzer/window/onetimepass.cpp" line="39"/>
        <source> sessions to parse 
In order to have access to all your statistics with this new version of Analyzer, let this analysis finish </source>
        <translation> sessions à analyser 
Pour accéder à toutes vos statistiques avec cette nouvelle version d&apos;Analyzer, laissez cette analyse se terminer </translation>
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
        <location filename="../analyzer/views/chart/lapchart.cpp" line="42"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="85"/>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="42"/>
        <source>km/h</source>
        <translation>km/h</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="43"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="85"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="128"/>
        <source>Speed (km/h)</source>
        <translation>Vitesse (km/h)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="45"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="85"/>
        <source>Right angle</source>
        <translation>Angle droit</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="45"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="47"/>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="46"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="48"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="89"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="132"/>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="47"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="86"/>
        <source>Left angle</source>
        <translation>Angle gauche</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="51"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="86"/>
        <source>Accel</source>
        <translation>Accélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="51"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="53"/>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="52"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="54"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="94"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="137"/>
        <source>Accel/Decel</source>
        <translation>Accél./Décél.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="53"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="87"/>
        <source>Decel</source>
        <translation>Décélération</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="57"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="59"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="87"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="99"/>
        <source>Front suspension</source>
        <translation>Suspension avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="58"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="62"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="61"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="63"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="88"/>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="104"/>
        <source>Rear suspension</source>
        <translation>Suspension arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="65"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="67"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="68"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="70"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="88"/>
        <source>Front speed susp.</source>
        <translation>Vit. susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="66"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="69"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="72"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="75"/>
        <source>mm/s</source>
        <translation>mm/s</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="96"/>
        <source>Speed for Lap %1 (%2 - %3)</source>
        <translation>Vitesse du tour %1 (%2 - %3)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="97"/>
        <source>Right angle for lap %1 (%2 - %3)</source>
        <translation>Angle droit du tour %1 (%2 - %3)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="98"/>
        <source>Left angle for lap %1</source>
        <translation>Angle gauche du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="99"/>
        <source>Accel for lap %1 (%2 - %3)</source>
        <translation>Accélération du tour %1 (%2 - %3)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="100"/>
        <source>Decel for lap %1</source>
        <translation>Décélération du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="101"/>
        <source>Front suspension for lap %1</source>
        <translation>Suspension avant du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="102"/>
        <source>Rear suspension for lap %1</source>
        <translation>Suspension arrière du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="103"/>
        <source>Front speed susp. for lap %1</source>
        <translation>Vit. susp. avant du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="104"/>
        <source>Rear speed susp. for lap %1</source>
        <translation>Vit. susp. arrière du tour %1</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="244"/>
        <source>Time (min)</source>
        <translation>Temps (min)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="71"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="73"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="74"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="76"/>
        <location filename="../analyzer/views/chart/lapchart.cpp" line="89"/>
        <source>Rear speed susp.</source>
        <translation>Vit. susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/window/menubaractions.cpp" line="29"/>
        <source>   Import   </source>
        <translation>   Importer   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/menubaractions.cpp" line="30"/>
        <source>   Settings   </source>
        <translation>   Paramètres   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/menubaractions.cpp" line="31"/>
        <source>   Maps   </source>
        <translation>   Cartes   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/menubaractions.cpp" line="32"/>
        <source>   Statistics   </source>
        <translation>   Statistiques   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/menubaractions.cpp" line="33"/>
        <source>   Help   </source>
        <translation>   Aide   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/windowsplitters.cpp" line="60"/>
        <source>Maps and Laps  </source>
        <translation>Cartes et tours  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/windowsplitters.cpp" line="61"/>
        <source> Session infos  </source>
        <translation> Infos de la session  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="201"/>
        <source>Maps and Laps</source>
        <translation>Cartes et tours</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="202"/>
        <source>Infos</source>
        <translation>Infos</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="23"/>
        <source>Time from lap start : %1 min</source>
        <translation>Temps depuis le début du tour : %1 min</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="31"/>
        <source>Left angle : %1 degres</source>
        <translation>Angle gauche : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="32"/>
        <source>Angle : %1 degres</source>
        <translation>Angle : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="33"/>
        <source>Right angle : %1 degres</source>
        <translation>Angle droit : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="34"/>
        <source>Left angle : %1 degrees</source>
        <translation>Angle gauche : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="35"/>
        <source>Angle : %1 degrees</source>
        <translation>Angle : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="36"/>
        <source>Right angle : %1 degrees</source>
        <translation>Angle droit : %1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="55"/>
        <source>Accel : %1 G</source>
        <translation>Accélération : %1 G</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="60"/>
        <source>Speed : %1 km/h</source>
        <translation>Vitesse : %1 km/h</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="63"/>
        <source>Front suspension : %1 mm</source>
        <translation>Suspension avant : %1 mm</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="65"/>
        <source>Rear suspension : %1 mm</source>
        <translation>Suspension arrière : %1 mm</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="72"/>
        <source>Lap %1	Speed : %2 km/h</source>
        <translation>Tour %1	Vitesse : %2 km/h</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="75"/>
        <source>Lap %1	Delta : %2 km/h</source>
        <translation>Tour %1	Écart : %2 km/h</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="80"/>
        <source>%1 degrees</source>
        <translation>%1 degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="86"/>
        <source>Front susp. : %1 mm</source>
        <translation>Susp. avant : %1 mm</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="91"/>
        <source>Rear susp. : %1 mm</source>
        <translation>Susp. arrière : %1 mm</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/chartreadout.cpp" line="124"/>
        <source>Lap time diff from %1 : %2 s</source>
        <translation>Écart de temps avec le tour %1 : %2 s</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="65"/>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="79"/>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="66"/>
        <source>The file %1 could not be written:
%2</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit :
%2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="76"/>
        <source>Writing %1…</source>
        <translation>Écriture de %1…</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="104"/>
        <source>Export Session file</source>
        <translation>Exporter le fichier de session</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="122"/>
        <source>Export Session Data file</source>
        <translation>Exporter le fichier des données de session</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionexporter.cpp" line="141"/>
        <source>Export Lap file</source>
        <translation>Exporter le fichier du tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="142"/>
        <source>Front Suspension</source>
        <translation>Suspension avant</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/yaxisrules.cpp" line="147"/>
        <source>Rear Suspension</source>
        <translation>Suspension arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/window/trackmaps.cpp" line="56"/>
        <source>The map directory is currently empty. Please ensure to install the maps in the following directory: </source>
        <translation>Le dossier des cartes est vide. Veuillez installer les cartes dans le dossier suivant : </translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="25"/>
        <source>Invalidate lap</source>
        <translation>Invalider le tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="27"/>
        <source>Validate lap</source>
        <translation>Valider le tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="31"/>
        <source>Compare this lap with...</source>
        <translation>Comparer ce tour avec...</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="33"/>
        <source>Compare to this lap</source>
        <translation>Comparer à ce tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="35"/>
        <source>Reselect first lap</source>
        <translation>Choisir à nouveau le premier tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="36"/>
        <source>Export lap</source>
        <translation>Exporter le tour</translation>
    </message>
    <message>
        <location filename="../analyzer/views/lapstable/lapsmenu.cpp" line="54"/>
        <source>Infos of first lap selected : Map : %1 --- Session : %2 --- Lap num : %3 --- Lap time : %4 --- max speed : %5 km/h</source>
        <translation>Premier tour choisi : Carte : %1 --- Session : %2 --- Tour n° : %3 --- Temps au tour : %4 --- Vitesse max : %5 km/h</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart_comparison.cpp" line="67"/>
        <source>Ahead on the lap %1 (%2 - %3)</source>
        <translation>Avance sur le tour %1 (%2 - %3)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart_comparison.cpp" line="71"/>
        <source>Delay on the lap %1 </source>
        <translation>Retard sur le tour %1 </translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart_comparison.cpp" line="81"/>
        <source>Lap time (min)</source>
        <translation>Temps au tour (min)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart_comparison.cpp" line="88"/>
        <source>Time Gap (s)</source>
        <translation>Écart de temps (s)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/chart/lapchart_comparison.cpp" line="120"/>
        <source>Lap distance (m)</source>
        <translation>Distance du tour (m)</translation>
    </message>
</context>
<context>
    <name>SessionFileActions</name>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="98"/>
        <source>Compute multisession ideal time</source>
        <translation>Calculer le temps idéal multisession</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="102"/>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="106"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="174"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="192"/>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="110"/>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="114"/>
        <source>Export Session</source>
        <translation>Exporter la session</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="119"/>
        <source>Export Session Data (CSV)</source>
        <translation>Exporter les données de la session (CSV)</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="143"/>
        <source>Select one or more session files to import</source>
        <translation>Choisissez un ou plusieurs fichiers de session à importer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="156"/>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="157"/>
        <source>These session files were not imported:
%1</source>
        <translation>Ces fichiers de session n&apos;ont pas été importés :
%1</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="175"/>
        <source>Are you sure you want to delete the selected files PERMANENTLY (not moved into the trash bin)?</source>
        <translation>Voulez-vous vraiment supprimer DÉFINITIVEMENT les fichiers sélectionnés (ils ne seront pas placés dans la corbeille) ?</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="178"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="179"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="213"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="253"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="193"/>
        <source>These could not be deleted:
%1</source>
        <translation>Ces éléments n&apos;ont pas pu être supprimés :
%1</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="210"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="228"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="237"/>
        <source>Rename File</source>
        <translation>Renommer le fichier</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="211"/>
        <source>New name :</source>
        <translation>Nouveau nom :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="217"/>
        <source>Do not use [^\/`~@#$%^&amp;*:?&quot;&lt;&gt;|] characters</source>
        <translation>N&apos;utilisez pas les caractères [^\/`~@#$%^&amp;*:?&quot;&lt;&gt;|]</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="229"/>
        <source>&quot;%1&quot; is already there: the name was not changed.</source>
        <translation>&quot;%1&quot; existe déjà : le nom n&apos;a pas été modifié.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="238"/>
        <source>&quot;%1&quot; could not be renamed.</source>
        <translation>&quot;%1&quot; n&apos;a pas pu être renommé.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="251"/>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="262"/>
        <source>Create new folder</source>
        <translation>Créer un nouveau dossier</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="252"/>
        <source>Folder name :</source>
        <translation>Nom du dossier :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="263"/>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>Le dossier &quot;%1&quot; n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="290"/>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/sessionfileactions.cpp" line="291"/>
        <source>These were left where they were: %1 already holds a file or folder of that name, or the move failed.
%2</source>
        <translation>Ces éléments n&apos;ont pas été déplacés : %1 contient déjà un fichier ou un dossier du même nom, ou le déplacement a échoué.
%2</translation>
    </message>
</context>
<context>
    <name>SessionFilePeek</name>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp"/>
        <source>it ends before its first point.</source>
        <translation>il s&apos;arrête avant son premier point.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp"/>
        <source>it holds no recorded point.</source>
        <translation>il ne contient aucun point enregistré.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp"/>
        <source>it is not a session file.</source>
        <translation>ce n&apos;est pas un fichier de session.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp"/>
        <source>it cannot be opened (%1).</source>
        <translation>il ne peut pas être ouvert (%1).</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp"/>
        <source>its recording cannot be read.</source>
        <translation>son enregistrement ne peut pas être lu.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp" line="37"/>
        <source>another program is using it; try again.</source>
        <translation>un autre programme l&apos;utilise ; réessayez.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilepeek.cpp" line="39"/>
        <source>it is damaged: an unfinished change could not be undone.</source>
        <translation>il est endommagé : une modification inachevée n&apos;a pas pu être annulée.</translation>
    </message>
</context>
<context>
    <name>SessionFileSave</name>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="9"/>
        <source>it was changed meanwhile; try again.</source>
        <translation>il a été modifié entre-temps ; réessayez.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="11"/>
        <source>another file now has its name; show it again.</source>
        <translation>un autre fichier porte maintenant son nom ; affichez-le à nouveau.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="13"/>
        <source>it is read-only.</source>
        <translation>il est en lecture seule.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="15"/>
        <source>another program is using it; try again.</source>
        <translation>un autre programme l&apos;utilise ; réessayez.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="17"/>
        <source>it is damaged.</source>
        <translation>il est endommagé.</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="19"/>
        <source>it cannot be written (%1).</source>
        <translation>il ne peut pas être écrit (%1).</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/storage/sessionfilesave.cpp" line="19"/>
        <source>it cannot be written.</source>
        <translation>il ne peut pas être écrit.</translation>
    </message>
</context>
<context>
    <name>SessionImport</name>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionimport.cpp" line="19"/>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionimport.cpp" line="18"/>
        <source>%1: the folder %2 cannot be created.</source>
        <translation>%1 : le dossier %2 ne peut pas être créé.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/sessiontree/sessionimport.cpp" line="26"/>
        <source>%1: a file of that name is already there.</source>
        <translation>%1 : un fichier de ce nom existe déjà.</translation>
    </message>
</context>
<context>
    <name>SessionInfoPanel</name>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="9"/>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="16"/>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="30"/>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="90"/>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="104"/>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="23"/>
        <source>Track :</source>
        <translation>Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="37"/>
        <source>Event :</source>
        <translation>Événement :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="60"/>
        <source>Driver :</source>
        <translation>Pilote :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="83"/>
        <source>Best lap :</source>
        <translation>Meilleur tour :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="97"/>
        <source>Ideal time :</source>
        <translation>Temps idéal :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="111"/>
        <source>Vehicle :</source>
        <translation>Véhicule :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="134"/>
        <source>Track condition :</source>
        <translation>État de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="160"/>
        <source>Track temp :</source>
        <translation>Temp. de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="179"/>
        <source>degres</source>
        <translation>degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="201"/>
        <source>Tires : </source>
        <translation>Pneus : </translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="224"/>
        <source>Notes :</source>
        <translation>Notes :</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessioninfopanel.ui" line="231"/>
        <source>Enter here, for example, your tyre pressures, your suspension settings...</source>
        <translation>Saisissez ici, par exemple, vos pressions de pneus, vos réglages de suspension...</translation>
    </message>
</context>
<context>
    <name>SessionNotice</name>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot; cannot be shown: %2</source>
        <translation>&quot;%1&quot; ne peut pas être affiché : %2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot; is cut short: it is shown as far as it goes, and what you change in it cannot be saved to the file.</source>
        <translation>&quot;%1&quot; est tronqué : il est affiché jusqu&apos;à la coupure, et ce que vous y modifiez ne peut pas être enregistré dans le fichier.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="78"/>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="81"/>
        <source>&quot;%1&quot; could not be saved: %2</source>
        <translation>&quot;%1&quot; n&apos;a pas pu être enregistré : %2</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot; lies on a drive that cannot lock files: another program could change a session there while this one reads or saves it.</source>
        <translation>&quot;%1&quot; se trouve sur un disque qui ne peut pas verrouiller les fichiers : un autre programme pourrait y modifier une session pendant que celui-ci la lit ou l&apos;enregistre.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot; could not be saved (%2): %3</source>
        <translation>&quot;%1&quot; n&apos;a pas pu être enregistré (%2) : %3</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the session&apos;s information</source>
        <translation>les informations de la session</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>lap %1 validated</source>
        <translation>tour %1 validé</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>lap %1 invalidated</source>
        <translation>tour %1 invalidé</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the map chosen</source>
        <translation>la carte choisie</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the track and times found</source>
        <translation>le circuit et les temps trouvés</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>that it is no longer new</source>
        <translation>sa marque « nouvelle » retirée</translation>
    </message>
    <message numerus="yes">
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="116"/>
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 et %n autre</numerusform>
            <numerusform>%1 et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="121"/>
        <source>1 session was not read: another program is using it (%1)</source>
        <translation>1 session n&apos;a pas été lue : un autre programme l&apos;utilise (%1)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="123"/>
        <source>%1 sessions were not read: another program is using them (%2)</source>
        <translation>%1 sessions n&apos;ont pas été lues : un autre programme les utilise (%2)</translation>
    </message>
    <message numerus="yes">
        <location filename="../analyzer/views/panels/sessionnotice.cpp" line="132"/>
        <source>%n session(s) could not be updated (%2): %1</source>
        <translation>
            <numerusform>%n session n&apos;a pas pu être mise à jour (%2) : %1</numerusform>
            <numerusform>%n sessions n&apos;ont pas pu être mises à jour (%2) : %1</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the map</source>
        <translation>la carte</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the event</source>
        <translation>l&apos;événement</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the driver</source>
        <translation>le pilote</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the vehicle</source>
        <translation>le véhicule</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the track condition</source>
        <translation>l&apos;état de la piste</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the track temperature</source>
        <translation>la température de la piste</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the tires</source>
        <translation>les pneus</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the notes</source>
        <translation>les notes</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>the invalid laps</source>
        <translation>les tours invalidés</translation>
    </message>
    <message numerus="yes">
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot;: %n invalidated lap(s) match no lap of the new map: their marks were dropped.</source>
        <translation>
            <numerusform>&quot;%1&quot; : %n tour invalidé ne correspond à aucun tour de la nouvelle carte : sa marque a été retirée.</numerusform>
            <numerusform>&quot;%1&quot; : %n tours invalidés ne correspondent à aucun tour de la nouvelle carte : leurs marques ont été retirées.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>%1 (it wrote &quot;%2&quot;)</source>
        <translation>%1 (il a écrit &quot;%2&quot;)</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot;: another program also changed %2; your values, shown here, were kept.</source>
        <translation>&quot;%1&quot; : un autre programme a aussi modifié %2 ; vos valeurs, affichées ici, ont été conservées.</translation>
    </message>
    <message>
        <location filename="../analyzer/views/panels/sessionnotice.cpp"/>
        <source>&quot;%1&quot; now holds another recording, shown as it is: your changes to the one shown before were not saved.</source>
        <translation>&quot;%1&quot; contient maintenant un autre enregistrement, affiché tel quel : vos modifications de celui affiché auparavant n&apos;ont pas été enregistrées.</translation>
    </message>
</context>
<context>
    <name>SessionsStats</name>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="14"/>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="41"/>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="71"/>
        <source>Track :</source>
        <translation>Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="96"/>
        <source>Multiple</source>
        <translation>Plusieurs</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="107"/>
        <source>Vehicle :</source>
        <translation>Véhicule :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="137"/>
        <source>Driver :</source>
        <translation>Pilote :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="167"/>
        <source>Event :</source>
        <translation>Événement :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="197"/>
        <source>Track condition :</source>
        <translation>État de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="246"/>
        <source>Reset all filters</source>
        <translation>Effacer les filtres</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstats.ui" line="313"/>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>SessionsStatsTableModel</name>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="12"/>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="13"/>
        <source>Track</source>
        <translation>Circuit</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="14"/>
        <source>Best Lap</source>
        <translation>Meilleur tour</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="15"/>
        <source>Ideal Time</source>
        <translation>Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="16"/>
        <source>Vehicle</source>
        <translation>Véhicule</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="17"/>
        <source>Driver</source>
        <translation>Pilote</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="18"/>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="19"/>
        <source>Track condition</source>
        <translation>État de la piste</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="20"/>
        <source>Track temperature</source>
        <translation>Température de la piste</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="21"/>
        <source>Tires</source>
        <translation>Pneus</translation>
    </message>
    <message>
        <location filename="../analyzer/stats/sessionsstatscolumns.h" line="22"/>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>StatisticsRun</name>
    <message>
        <location filename="../analyzer/window/statisticsrun.cpp" line="35"/>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <location filename="../analyzer/window/statisticsrun.cpp" line="36"/>
        <source>Loading statisitics information</source>
        <translation>Chargement des statistiques</translation>
    </message>
</context>
<context>
    <name>TrackCondition</name>
    <message>
        <location filename="../analyzer/engine/trackcondition.cpp"/>
        <source>Dry</source>
        <translation>Sèche</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/trackcondition.cpp"/>
        <source>Wet</source>
        <translation>Mouillée</translation>
    </message>
    <message>
        <location filename="../analyzer/engine/trackcondition.cpp"/>
        <source>Mixte</source>
        <translation>Mixte</translation>
    </message>
</context>
<context>
    <name>UpdateApp</name>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="103"/>
        <location filename="../analyzer/window/updateapp.cpp" line="110"/>
        <source>Vrin Analyzer update</source>
        <translation>Mise à jour de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="104"/>
        <source>A new version of the application is available. 
Do you want to download it now?</source>
        <translation>Une nouvelle version de l&apos;application est disponible. 
Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="105"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="105"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="111"/>
        <source>The update could not be verified and was not kept.</source>
        <translation>La mise à jour n&apos;a pas pu être vérifiée et n&apos;a pas été conservée.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="111"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
