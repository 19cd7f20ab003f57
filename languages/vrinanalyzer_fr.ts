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
    <name>OrvikAnalyzer</name>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="20"/>
        <source>Vrin Analyzer</source>
        <translation>Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="74"/>
        <source>Map and Laps</source>
        <translation>Carte et tours</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="107"/>
        <source>IdealTime</source>
        <translation>Temps idéal</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="189"/>
        <source>Map :</source>
        <translation>Carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="196"/>
        <source>errorMap</source>
        <translation>erreurCarte</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="206"/>
        <source>Map Length :</source>
        <translation>Longueur de la carte :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="247"/>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="257"/>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="264"/>
        <source>Accel/Decel</source>
        <translation>Accél./Décél.</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="271"/>
        <source>Front susp.</source>
        <translation>Susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="278"/>
        <source>Rear susp.</source>
        <translation>Susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="285"/>
        <source>Front speed.susp.</source>
        <translation>Vit. susp. avant</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="292"/>
        <source>Rear speed susp.</source>
        <translation>Vit. susp. arrière</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="321"/>
        <source>Compare positions</source>
        <translation>Comparer les positions</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="334"/>
        <source>Compare time</source>
        <translation>Comparer les temps</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="494"/>
        <source>Sessions infos</source>
        <translation>Infos des sessions</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="503"/>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="510"/>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="524"/>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="584"/>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="598"/>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="517"/>
        <source>Track :</source>
        <translation>Circuit :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="531"/>
        <source>Event :</source>
        <translation>Événement :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="554"/>
        <source>Driver :</source>
        <translation>Pilote :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="577"/>
        <source>Best lap :</source>
        <translation>Meilleur tour :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="591"/>
        <source>Ideal time :</source>
        <translation>Temps idéal :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="605"/>
        <source>Vehicle :</source>
        <translation>Véhicule :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="628"/>
        <source>Track condition :</source>
        <translation>État de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="636"/>
        <source>Dry</source>
        <translation>Sèche</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="641"/>
        <source>Wet</source>
        <translation>Mouillée</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="646"/>
        <source>Mixte</source>
        <translation>Mixte</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="654"/>
        <source>Track temp :</source>
        <translation>Temp. de la piste :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="673"/>
        <source>degres</source>
        <translation>degrés</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="695"/>
        <source>Tires : </source>
        <translation>Pneus : </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="718"/>
        <source>Notes :</source>
        <translation>Notes :</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.ui" line="725"/>
        <source>Enter here, for example, your tyre pressures, your suspension settings...</source>
        <translation>Saisissez ici, par exemple, vos pressions de pneus, vos réglages de suspension...</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="93"/>
        <source>   Import   </source>
        <translation>   Importer   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="94"/>
        <source>   Settings   </source>
        <translation>   Paramètres   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="95"/>
        <source>   Maps   </source>
        <translation>   Cartes   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="96"/>
        <source>   Statistics   </source>
        <translation>   Statistiques   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="97"/>
        <source>   Help   </source>
        <translation>   Aide   </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="138"/>
        <source>Maps and Laps  </source>
        <translation>Cartes et tours  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="139"/>
        <source> Session infos  </source>
        <translation> Infos de la session  </translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="186"/>
        <source>Maps and Laps</source>
        <translation>Cartes et tours</translation>
    </message>
    <message>
        <location filename="../analyzer/window/orvikanalyzer.cpp" line="187"/>
        <source>Infos</source>
        <translation>Infos</translation>
    </message>
</context>
<context>
    <name>UpdateApp</name>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="131"/>
        <source>Vrin Analyzer update</source>
        <translation>Mise à jour de Vrin Analyzer</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="132"/>
        <source>A new version of the application is available. 
Do you want to download it now?</source>
        <translation>Une nouvelle version de l&apos;application est disponible. 
Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="133"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../analyzer/window/updateapp.cpp" line="134"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
