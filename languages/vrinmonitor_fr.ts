<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutPanel</name>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="31"/>
        <source>Vrin Monitor</source>
        <translation>Vrin Monitor</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="44"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="51"/>
        <source>Web site : </source>
        <translation>Site web : </translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="74"/>
        <source>Email :</source>
        <translation>E-mail :</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="110"/>
        <source>Search for firmware updates</source>
        <translation>Rechercher les mises à jour du micrologiciel</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.ui" line="117"/>
        <source>Open Vrin Monitor user manual</source>
        <translation>Ouvrir le manuel d&apos;utilisation de Vrin Monitor</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="37"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="57"/>
        <source>Searching for updates...</source>
        <translation>Recherche des mises à jour...</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="59"/>
        <source>No update server is set: Vrin Monitor cannot search for updates.</source>
        <translation>Aucun serveur de mise à jour n&apos;est défini : Vrin Monitor ne peut pas rechercher de mises à jour.</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="61"/>
        <source>The update server could not be reached. Please try again later.</source>
        <translation>Le serveur de mise à jour est injoignable. Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="63"/>
        <source>Everything is up to date.</source>
        <translation>Tout est à jour.</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="65"/>
        <source>New firmware was downloaded: the Vrin gets it at its next connection.</source>
        <translation>Un nouveau micrologiciel a été téléchargé : le Vrin le recevra à sa prochaine connexion.</translation>
    </message>
    <message>
        <location filename="../monitor/window/aboutpanel.cpp" line="67"/>
        <source>Some updates were not downloaded. Please try again later.</source>
        <translation>Certaines mises à jour n&apos;ont pas été téléchargées. Veuillez réessayer plus tard.</translation>
    </message>
</context>
<context>
    <name>BluetoothManager</name>
    <message>
        <location filename="../monitor/link/bluetoothmanager.cpp" line="196"/>
        <location filename="../monitor/link/bluetoothmanager_replies.cpp" line="59"/>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager.cpp" line="246"/>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_autoconnect.cpp" line="44"/>
        <source>Vrin bluetooth scan complete.</source>
        <translation>Recherche Bluetooth des Vrin terminée.</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_autoconnect.cpp" line="50"/>
        <source>No Vrin paired on this machine, please pair one via bluetooth parameters of your machine.</source>
        <translation>Aucun Vrin n&apos;est appairé à cet ordinateur : appairez-en un dans les réglages Bluetooth de votre ordinateur.</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_autoconnect.cpp" line="143"/>
        <source>Trying to connect</source>
        <translation>Tentative de connexion</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_download.cpp" line="85"/>
        <source> check validity...</source>
        <translation> vérification de validité...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_download.cpp" line="85"/>
        <location filename="../monitor/link/bluetoothmanager_transfers.cpp" line="112"/>
        <source> download in progress...</source>
        <translation> téléchargement en cours...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_download.cpp" line="102"/>
        <source> at </source>
        <translation> à </translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_transfers.cpp" line="135"/>
        <source> download done!</source>
        <translation> téléchargement terminé !</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_transfers.cpp" line="152"/>
        <source>%1 could not be saved; it will be downloaded again.</source>
        <translation>%1 n&apos;a pas pu être enregistré ; il sera téléchargé à nouveau.</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="30"/>
        <source>Map file updating...</source>
        <translation>Mise à jour du fichier des cartes...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="32"/>
        <source>Map file updated </source>
        <translation>Fichier des cartes mis à jour </translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="34"/>
        <source>Vrin Firmware updating...</source>
        <translation>Mise à jour du micrologiciel Vrin...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="36"/>
        <source>Vrin Firmware updated </source>
        <translation>Micrologiciel Vrin mis à jour </translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="38"/>
        <source>Bluetooth Firmware updating...</source>
        <translation>Mise à jour du micrologiciel Bluetooth...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="40"/>
        <source>Bluetooth Firmware updated </source>
        <translation>Micrologiciel Bluetooth mis à jour </translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="42"/>
        <source>Display Firmware updating...</source>
        <translation>Mise à jour du micrologiciel de l&apos;écran...</translation>
    </message>
    <message>
        <location filename="../monitor/link/bluetoothmanager_uploads.cpp" line="44"/>
        <source>Display Firmware updated </source>
        <translation>Micrologiciel de l&apos;écran mis à jour </translation>
    </message>
</context>
<context>
    <name>Calibration</name>
    <message>
        <location filename="../monitor/window/calibration.ui" line="35"/>
        <source>Calibration tutorial</source>
        <translation>Guide de calibration</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="44"/>
        <source>Check that your Vrin is correctly oriented, as described in the manual :</source>
        <translation>Vérifiez que votre Vrin est correctement orienté, comme décrit dans le manuel :</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="89"/>
        <source>Check angle</source>
        <translation>Vérifier l&apos;angle</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="97"/>
        <source>Left angle :</source>
        <translation>Angle gauche :</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="111"/>
        <source>Right angle :</source>
        <translation>Angle droit :</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="151"/>
        <source>Left angle</source>
        <translation>Angle gauche</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="179"/>
        <source>Right angle</source>
        <translation>Angle droit</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="245"/>
        <source>Switch angle and accel</source>
        <translation>Inverser l&apos;angle et l&apos;accél.</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="286"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="293"/>
        <source>Calibrate</source>
        <translation>Calibrer</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration.ui" line="300"/>
        <source>Terminate</source>
        <translation>Terminer</translation>
    </message>
</context>
<context>
    <name>Calibration1</name>
    <message>
        <location filename="../monitor/window/calibration1.cpp" line="50"/>
        <source>Position your vehicle straight on level ground :</source>
        <translation>Placez votre véhicule bien droit sur un sol plat :</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration1.cpp" line="55"/>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration1.cpp" line="61"/>
        <source>Calibration in progress...</source>
        <translation>Calibration en cours...</translation>
    </message>
    <message>
        <location filename="../monitor/window/calibration1.cpp" line="68"/>
        <source>Tilt your vehicle to one side and check that the angle show below is on the right side. Otherwise, tick the checkbox below to invert the angle.</source>
        <translation>Inclinez votre véhicule d&apos;un côté et vérifiez que l&apos;angle affiché ci-dessous est du bon côté. Sinon, cochez la case ci-dessous pour inverser l&apos;angle.</translation>
    </message>
</context>
<context>
    <name>DeviceListPanel</name>
    <message>
        <location filename="../monitor/window/devicelistpanel.ui" line="19"/>
        <source>Vrin Devices list :</source>
        <translation>Liste des Vrin :</translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.ui" line="33"/>
        <source>Refesh Vrin list</source>
        <translation>Actualiser la liste Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.cpp" line="55"/>
        <source> Synchronization with this device </source>
        <translation> Synchronisation avec cet appareil </translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.cpp" line="56"/>
        <source> Vrin paired </source>
        <translation> Vrin appairé </translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.cpp" line="56"/>
        <source> Name </source>
        <translation> Nom </translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.cpp" line="57"/>
        <source> Connection state </source>
        <translation> État de la connexion </translation>
    </message>
    <message>
        <location filename="../monitor/window/devicelistpanel.cpp" line="83"/>
        <location filename="../monitor/window/devicelistpanel.cpp" line="134"/>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
</context>
<context>
    <name>Downloadinprogress</name>
    <message>
        <location filename="../monitor/window/downloadinprogress.ui" line="17"/>
        <source>Vrin Tools Suite update</source>
        <translation>Mise à jour de la suite Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/downloadinprogress.ui" line="44"/>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <location filename="../monitor/window/downloadinprogress.ui" line="103"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>OrvikMonitor</name>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="23"/>
        <source>Error on Data Acquisition file </source>
        <translation>Erreur du fichier d&apos;acquisition des données </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="25"/>
        <source>Error during Core Initialisation </source>
        <translation>Erreur lors de l&apos;initialisation </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="27"/>
        <source>Error on RTC Clock </source>
        <translation>Erreur de l&apos;horloge RTC </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="29"/>
        <source>Blutooth error </source>
        <translation>Erreur Bluetooth </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="31"/>
        <source>Motion Sensor error </source>
        <translation>Erreur du capteur de mouvement </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="33"/>
        <source>SD Card error </source>
        <translation>Erreur de la carte SD </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="35"/>
        <source>GPS reception error </source>
        <translation>Erreur de réception GPS </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/devicestatuslook.cpp" line="37"/>
        <source>GPS antenna error </source>
        <translation>Erreur de l&apos;antenne GPS </translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/motionlook.cpp" line="80"/>
        <source>No GPS data</source>
        <translation>Aucune donnée GPS</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor.cpp" line="88"/>
        <source>Angle and Accel</source>
        <translation>Angle et accél.</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor.cpp" line="203"/>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_calibration.cpp" line="63"/>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="121"/>
        <source>Vrin Calibration</source>
        <translation>Calibration du Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_calibration.cpp" line="64"/>
        <source>Calibration Done.                        </source>
        <translation>Calibration terminée.                        </translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="72"/>
        <source>Map Synchronization</source>
        <translation>Synchronisation des cartes</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="73"/>
        <source>                       Vrin %1 

Do you want to synchronize maps on your Vrin from this computer? 

You can modify your choice later from the &quot;Vrin Status and configuration&quot; tab</source>
        <translation>                       Vrin %1 

Voulez-vous synchroniser les cartes de votre Vrin depuis cet ordinateur ? 

Vous pourrez modifier ce choix plus tard dans l&apos;onglet &quot;État et configuration du Vrin&quot;</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="77"/>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="123"/>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="140"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="77"/>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="122"/>
        <source>You connected a new Vrin, do you want to calibrate it ?</source>
        <translation>Vous avez connecté un nouveau Vrin, voulez-vous le calibrer ?</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="123"/>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="139"/>
        <source>Delete all sessions on Vrin</source>
        <translation>Supprimer toutes les sessions du Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="140"/>
        <source>Do you really want to delete irreversibly all sessions on the Vrin ?</source>
        <translation>Voulez-vous vraiment supprimer définitivement toutes les sessions du Vrin ?</translation>
    </message>
    <message>
        <location filename="../monitor/window/orvikmonitor_questions.cpp" line="141"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>QtrayMonitorWindow</name>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.ui" line="14"/>
        <location filename="../monitor/window/qtraymonitorwindow.cpp" line="205"/>
        <source>Vrin Monitor</source>
        <translation>Vrin Monitor</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.ui" line="30"/>
        <source>Vrin List</source>
        <translation>Liste Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.ui" line="40"/>
        <source>Vrin Status and configuration</source>
        <translation>État et configuration du Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.ui" line="50"/>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.ui" line="60"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.cpp" line="160"/>
        <source>The map directory is currently empty. Please ensure to install the maps in the following directory: </source>
        <translation>Le dossier des cartes est vide. Veuillez installer les cartes dans le dossier suivant : </translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.cpp" line="170"/>
        <source>Select Vrin files folder</source>
        <translation>Choisir le dossier des fichiers Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.cpp" line="184"/>
        <source>Select MAP Folder</source>
        <translation>Choisir le dossier des cartes</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow.cpp" line="206"/>
        <source>The program will keep running in the system tray. To terminate the program, choose &lt;b&gt;Quit&lt;/b&gt; in the context menu of the system tray entry.</source>
        <translation>Le programme continue de tourner dans la zone de notification. Pour le terminer, choisissez &lt;b&gt;Quitter&lt;/b&gt; dans le menu contextuel de son icône.</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="43"/>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="163"/>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="173"/>
        <source>&amp;Hide</source>
        <translation>&amp;Masquer</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="44"/>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="181"/>
        <source>&amp;Show</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="45"/>
        <source>Vrin &amp;List</source>
        <translation>&amp;Liste Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="46"/>
        <source>Vrin S&amp;tatus and configuration</source>
        <translation>É&amp;tat et configuration du Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="47"/>
        <source>&amp;Settings</source>
        <translation>&amp;Réglages</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="48"/>
        <source>&amp;About Vrin Monitor</source>
        <translation>À &amp;propos de Vrin Monitor</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="50"/>
        <location filename="../monitor/window/systemstate.cpp" line="36"/>
        <source>&amp;Pause Vrin communications</source>
        <translation>&amp;Suspendre les communications Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="51"/>
        <location filename="../monitor/window/systemstate.cpp" line="16"/>
        <source>&amp;Resume Vrin communications</source>
        <translation>&amp;Reprendre les communications Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="52"/>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_tray.cpp" line="229"/>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="17"/>
        <source>VrinMonitor Bluetooth communications are paused.</source>
        <translation>Les communications Bluetooth de VrinMonitor sont suspendues.</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="20"/>
        <source>VrinMonitor Bluetooth communications are paused</source>
        <translation>Les communications Bluetooth de VrinMonitor sont suspendues</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="28"/>
        <source>Please wait during Vrin bluetooth scan...</source>
        <translation>Veuillez patienter pendant la recherche Bluetooth des Vrin...</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="30"/>
        <source>VrinMonitor is scanning for Vrin bluetooth devices</source>
        <translation>VrinMonitor recherche les appareils Bluetooth Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="39"/>
        <source>VrinMonitor is running</source>
        <translation>VrinMonitor est en marche</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="47"/>
        <source>VrinMonitor is connected to Vrin : %1</source>
        <translation>VrinMonitor est connecté au Vrin : %1</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="57"/>
        <source>VrinMonitor is synchronizing with Vrin : %1</source>
        <translation>VrinMonitor se synchronise avec le Vrin : %1</translation>
    </message>
    <message>
        <location filename="../monitor/window/systemstate.cpp" line="65"/>
        <source>VrinMonitor has an error</source>
        <translation>VrinMonitor a rencontré une erreur</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_devices.cpp" line="57"/>
        <source>Connect to this Vrin</source>
        <translation>Se connecter à ce Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/qtraymonitorwindow_devices.cpp" line="60"/>
        <source>Delete this Vrin</source>
        <translation>Supprimer ce Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/linksetupnotice.cpp" line="9"/>
        <source>No Bluetooth adapter found on this computer: VrinMonitor cannot reach a Vrin. Connect or turn on a Bluetooth adapter, then refresh the Vrin list.</source>
        <translation>Aucun adaptateur Bluetooth trouvé sur cet ordinateur : VrinMonitor ne peut joindre aucun Vrin. Branchez ou allumez un adaptateur Bluetooth, puis actualisez la liste Vrin.</translation>
    </message>
    <message>
        <location filename="../monitor/deviceviews/linksetupnotice.cpp" line="16"/>
        <source>No Vrin paired on this machine, please pair one via bluetooth parameters of your machine.</source>
        <translation>Aucun Vrin n&apos;est appairé à cet ordinateur : appairez-en un dans les réglages Bluetooth de votre ordinateur.</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="17"/>
        <source>Files path</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="23"/>
        <source>Vrin Files folder : </source>
        <translation>Dossier des fichiers Vrin : </translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="37"/>
        <location filename="../monitor/window/settingspanel.ui" line="61"/>
        <source>Change</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="44"/>
        <source>MAPs folder : </source>
        <translation>Dossier des cartes : </translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="71"/>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="77"/>
        <source>Launch Vrin Monitor when the PC starts</source>
        <translation>Lancer Vrin Monitor au démarrage du PC</translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="87"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location filename="../monitor/window/settingspanel.ui" line="93"/>
        <source>Language of all Vrin applications :</source>
        <translation>Langue de toutes les applications Vrin :</translation>
    </message>
</context>
<context>
    <name>StatusPanel</name>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="19"/>
        <source>Paired Vrin :</source>
        <translation>Vrin appairé :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="55"/>
        <source>     General     </source>
        <translation>     Général     </translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="67"/>
        <source>Vrin Firmware version : </source>
        <translation>Version du micrologiciel Vrin : </translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="81"/>
        <source>Bluetooth Firmware version / Service SSP :</source>
        <translation>Version du micrologiciel Bluetooth / service SSP :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="95"/>
        <source>Bluetooth address :</source>
        <translation>Adresse Bluetooth :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="109"/>
        <source>Latitude :</source>
        <translation>Latitude :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="123"/>
        <source>Longitude :</source>
        <translation>Longitude :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="139"/>
        <source>Record status</source>
        <translation>État de l&apos;enregistrement</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="152"/>
        <source>Connexion status</source>
        <translation>État de la connexion</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="165"/>
        <source>Core initialisation status</source>
        <translation>État de l&apos;initialisation</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="178"/>
        <source>RTC clock status</source>
        <translation>État de l&apos;horloge RTC</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="191"/>
        <source>Bluetooth status</source>
        <translation>État du Bluetooth</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="204"/>
        <source>SD Card status</source>
        <translation>État de la carte SD</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="217"/>
        <source>GPS connexion status</source>
        <translation>État de la réception GPS</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="230"/>
        <source>GPS antenna status</source>
        <translation>État de l&apos;antenne GPS</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="243"/>
        <source>Level of GPS reception</source>
        <translation>Niveau de réception GPS</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="256"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="263"/>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="284"/>
        <source>Synchronize maps with the computer</source>
        <translation>Synchroniser les cartes avec l&apos;ordinateur</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="301"/>
        <source>Delete sessions on Vrin</source>
        <translation>Supprimer les sessions du Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="333"/>
        <source>Acceleration / Deceleration :</source>
        <translation>Accélération / Décélération :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="340"/>
        <source>Accel</source>
        <translation>Accél.</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="355"/>
        <location filename="../monitor/window/statuspanel.ui" line="384"/>
        <source>%p G</source>
        <translation>%p G</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="362"/>
        <location filename="../monitor/window/statuspanel.ui" line="397"/>
        <source>0.0 g</source>
        <translation>0,0 g</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="369"/>
        <source>Decel</source>
        <translation>Décél.</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="404"/>
        <source>Left angle :</source>
        <translation>Angle gauche :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="411"/>
        <source>Right angle :</source>
        <translation>Angle droit :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="418"/>
        <location filename="../monitor/window/statuspanel.ui" line="472"/>
        <source>0 </source>
        <translation>0 </translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="425"/>
        <source>Left angle</source>
        <translation>Angle gauche</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="440"/>
        <location filename="../monitor/window/statuspanel.ui" line="465"/>
        <source>%p </source>
        <translation>%p </translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="450"/>
        <source>Right angle</source>
        <translation>Angle droit</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="481"/>
        <source>Start calibration</source>
        <translation>Lancer la calibration</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="488"/>
        <source>State :</source>
        <translation>État :</translation>
    </message>
    <message>
        <location filename="../monitor/window/statuspanel.ui" line="495"/>
        <source>Motion sensor status</source>
        <translation>État du capteur de mouvement</translation>
    </message>
</context>
<context>
    <name>TQ1File</name>
    <message>
        <location filename="../monitor/link/tq1file.cpp" line="130"/>
        <source> at </source>
        <translation> à </translation>
    </message>
</context>
<context>
    <name>UpdateApp</name>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="37"/>
        <location filename="../monitor/window/updateapp.cpp" line="211"/>
        <location filename="../monitor/window/updateapp.cpp" line="218"/>
        <source>Vrin Monitor update</source>
        <translation>Mise à jour de Vrin Monitor</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="40"/>
        <source>Vrin Firmware update</source>
        <translation>Mise à jour du micrologiciel Vrin</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="44"/>
        <source>BlueTooth Firmware update</source>
        <translation>Mise à jour du micrologiciel Bluetooth</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="48"/>
        <source>Display Firmware update</source>
        <translation>Mise à jour du micrologiciel de l&apos;écran</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="52"/>
        <source>Vrin Oxa Firmware update</source>
        <translation>Mise à jour du micrologiciel Vrin Oxa</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="212"/>
        <source>A new version of the application is available. 
Do you want to download it now?</source>
        <translation>Une nouvelle version de l&apos;application est disponible. 
Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="213"/>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="213"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="219"/>
        <source>The update could not be verified and was not kept.</source>
        <translation>La mise à jour n&apos;a pas pu être vérifiée et n&apos;a pas été conservée.</translation>
    </message>
    <message>
        <location filename="../monitor/window/updateapp.cpp" line="219"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
