/*
 * Builds the window, ties its panels to the link, the map updater and the tray, and handles folder
 * choices and closing. Construction order follows use: the panels come first, the link precedes
 * the objects that take its pointer, and scanning waits until the link's signals are connected. A
 * folder choice runs from a panel's request through a directory dialog to the member path, the
 * panel and the stored configuration. The user's close hides the window in the tray, and the flag
 * stored then decides whether the next start shows it.
 */
#include "qtraymonitorwindow.h"
#include "ui_qtraymonitorwindow.h"

#include "aboutpanel.h"
#include "bluetoothmanager.h"
#include "devicefolder.h"
#include "devicelistpanel.h"
#include "devicetable.h"
#include "mapparametersupdater.h"
#include "mapsfolderentries.h"
#include "monitortray.h"
#include "orvikmonitor.h"
#include "settingspanel.h"
#include "statuspanel.h"
#include "suiteconfig.h"
#include "updateapp.h"
#include "userfolders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

namespace {

// Written by closeEvent once the tray has been explained and read by the constructor: a missing
// key counts as false, so a first start shows the window.
const QString trayInfoShownKey = QStringLiteral("InfoMessageTrayIconShown");

// The folder a directory dialog's answer makes the new one: nothing when
// the dialog was cancelled or the folder is the current one.
QString newFolder(const QString &answer, const QString &current)
{
    // cleanPath drops a trailing slash and doubled separators before the comparison. With
    // "/data/maps" as the current folder, the answer "/data/maps/" becomes "/data/maps" and counts
    // as no change.
    const QString folder = QDir::cleanPath(answer);
    return folder.isEmpty() || folder == current ? QString() : folder;
}

} // namespace

// Parts that the platform argument leaves empty are replaced by the real ones, so a caller can
// supply its own updater, folder, discovery or start-at-login handling. languagesFolder is built
// from programFolder and relies on being declared after it in the class, since members are
// initialised in declaration order.
QtrayMonitorWindow::QtrayMonitorWindow(MonitorPlatform platform, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::QtrayMonitorWindow)
    , updateApp(platform.updateApp ? std::move(platform.updateApp) : std::make_unique<UpdateApp>())
    , startAtLogin(platform.startAtLogin ? *platform.startAtLogin : StartAtLogin::forThisPlatform())
    , programFolder(platform.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : platform.programFolder)
    , languagesFolder(programFolder + QStringLiteral("/languages/"))
{
    // The accessors such as settingsPanel() read pointers that are filled in here, so nothing that
    // touches a panel may come earlier; loading a language already does.
    ui->setupUi(this);

    // On a first start this stores the system's language, which the next line then reads back, so
    // the two calls cannot change places.
    createLanguageMenu();
    loadLanguage(SuiteConfig().language());

    const SuiteConfig config;
    acquisitionFolderPath = config.prepareAcquisitionFolder();
    DeviceFolder::bringHiddenFoldersIntoView(acquisitionFolderPath);
    settingsPanel()->showAcquisitionFolder(acquisitionFolderPath);
    connect(settingsPanel(), &SettingsPanel::acquisitionFolderChangeRequested, this,
            &QtrayMonitorWindow::choseAcquisitionFile);
    mapsFolderPath = config.prepareMapsFolder();
    settingsPanel()->showMapsFolder(mapsFolderPath);
    connect(settingsPanel(), &SettingsPanel::mapsFolderChangeRequested, this,
            &QtrayMonitorWindow::choseMapFile);

    bluetoothManager = platform.discovery
                           ? std::make_unique<BluetoothManager>(std::move(platform.discovery))
                           : std::make_unique<BluetoothManager>();
    connectUpdates();

    // Takes the folder and the link as they are now, hence after both; a later folder change
    // reaches it through setMapsFolder.
    mapsUpdater = new MapParametersUpdater(
        mapsFolderPath, UserFolders::monitorFolder() + QStringLiteral("/Map.tgm"),
        bluetoothManager.get(), this);
    updateTGMFile();

    // Created before the tray, whose third callback asks this table for the linked logger's name.
    deviceTable = new DeviceTable(deviceListPanel(), bluetoothManager.get(), this);
    tray = new MonitorTray(
        {[this](const QString &text) { deviceListPanel()->showInformation(text); },
         [this] { onConnexionStatusUpdate(QString(), QString()); },
         [this] { return deviceTable->linkedName(); }},
        this);
    connect(tray, &MonitorTray::animationTick, this, &QtrayMonitorWindow::updateTrayIcon);
    createActions();
    createTrayIcon(std::move(platform.trayIcon));
    connect(getTrayIcon(), &TrayIcon::activated, this, &QtrayMonitorWindow::iconActivated);
    BluetoothManager *link = bluetoothManager.get();
    connect(link, &BluetoothManager::newVrinPaired, this, &QtrayMonitorWindow::onUpdateVrinList);
    connect(link, &BluetoothManager::connectedVrin, this,
            &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::disconnectVrin, this,
            &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::fileDownloading, this, &QtrayMonitorWindow::onFileDownloading);
    connect(link, &BluetoothManager::connexionStatus, this,
            &QtrayMonitorWindow::onConnexionStatusUpdate);
    connect(link, &BluetoothManager::infoMessage, this, &QtrayMonitorWindow::onInfoMessageUpdate);
    connect(link, &BluetoothManager::trayIconMessage, this,
            &QtrayMonitorWindow::onTrayIconMessageUpdate);
    // After the window's own connections, so that its slots run first.
    statusController = new OrvikMonitor(statusPanel(), getTrayIcon(), link, ui->tw_Monitor, this);
    connect(deviceTable, &DeviceTable::connectRequested, this,
            &QtrayMonitorWindow::forceVrinConnexion);
    connect(deviceTable, &DeviceTable::forgetRequested, this, &QtrayMonitorWindow::deleteMacAdress);
    connect(deviceListPanel(), &DeviceListPanel::refreshRequested, this,
            &QtrayMonitorWindow::onRefreshVrinList);
    connect(deviceListPanel(), &DeviceListPanel::itemEdited, this,
            &QtrayMonitorWindow::cellNameEdited);
    connect(deviceListPanel(), &DeviceListPanel::menuRequested, this,
            &QtrayMonitorWindow::slotCustomMenuRequested);

    // The scan can report to the slots connected above before it returns, and scanAgain uses
    // pauseAction without a null check, so the connections and the actions have to be in place.
    scanAgain();

    // Ticked before it is connected, so that starting never rewrites the file.
    settingsPanel()->showStartAtLogin(startAtLogin.isEnabled());
    connect(settingsPanel(), &SettingsPanel::startAtLoginChanged, this,
            &QtrayMonitorWindow::onChangedStartWithWindows);
    connect(aboutPanel(), &AboutPanel::helpRequested, this, &QtrayMonitorWindow::openHelp);
    connect(aboutPanel(), &AboutPanel::updateSearchRequested, this,
            &QtrayMonitorWindow::searchForUpdates);

    // The icons are placed by the Tab values, which must match the order of the tabs in the form;
    // onTabChanged relies on the same numbers.
    ui->tw_Monitor->setTabIcon(DeviceListTab, QIcon(QStringLiteral(":/Resources/database.png")));
    ui->tw_Monitor->setTabIcon(StatusTab, QIcon(QStringLiteral(":/Resources/status.png")));
    ui->tw_Monitor->setTabIcon(SettingsTab, QIcon(QStringLiteral(":/Resources/settings.png")));
    ui->tw_Monitor->setTabIcon(AboutTab, QIcon(QStringLiteral(":/Resources/help.png")));
    // Selected before currentChanged is connected, so that starting does not run onTabChanged,
    // which would already change the link's mode and selection.
    ui->tw_Monitor->setCurrentIndex(DeviceListTab);
    connect(ui->tw_Monitor, &QTabWidget::currentChanged, this, &QtrayMonitorWindow::onTabChanged);

    getTrayIcon()->show();
    // The window shows itself until the user has learnt, by closing it
    // once, that the program lives on in the tray.
    setVisible(!QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
                    .value(trayInfoShownKey, false)
                    .toBool());

    // Shown once the event loop runs, over the window and tray already up.
    QMetaObject::invokeMethod(this, &QtrayMonitorWindow::warnIfNoMaps, Qt::QueuedConnection);
}

QtrayMonitorWindow::~QtrayMonitorWindow()
{
    // The link goes first: its teardown still reports to the window.
    bluetoothManager.reset();
    updateApp.reset();
    // Frees the struct of pointers and not the panels, which are children of the window and go
    // with it. It comes last because slots reached during the link's teardown still find their
    // panels through ui.
    delete ui;
}

DeviceListPanel *QtrayMonitorWindow::deviceListPanel() const
{
    return ui->OrvikListWidget;
}

StatusPanel *QtrayMonitorWindow::statusPanel() const
{
    return ui->StatusWidget;
}

SettingsPanel *QtrayMonitorWindow::settingsPanel() const
{
    return ui->ConfigurationWidget;
}

AboutPanel *QtrayMonitorWindow::aboutPanel() const
{
    return ui->AboutWidget;
}

void QtrayMonitorWindow::updateTGMFile(const QString &path)
{
    mapsUpdater->updateTGMFile(path);
}

// Looks at mapsFolderPath as it stands at the call, so a folder picked in choseMapFile counts from
// then on.
bool QtrayMonitorWindow::isMapDirectoryEmpty() const
{
    return !containsTrackMaps(mapsFolderPath);
}

void QtrayMonitorWindow::warnIfNoMaps()
{
    if (!isMapDirectoryEmpty())
        return;
    // Both texts go through a single arg call: a folder path that itself contains "%1" is inserted
    // as it is and not substituted a second time.
    QMessageBox::critical(
        this, QStringLiteral("Warning"),
        QStringLiteral("%1 :\n %2")
            .arg(tr("The map directory is currently empty. Please ensure to install the maps "
                    "in the following directory: "),
                 mapsFolderPath));
}

// The current folder is read from the configuration and serves both as the dialog's starting point
// and as the value the answer is compared with. A cancelled dialog returns an empty string, which
// newFolder passes on, so nothing is changed or stored.
void QtrayMonitorWindow::choseAcquisitionFile()
{
    const SuiteConfig config;
    const QString current = config.acquisitionFolder();
    const QString folder = newFolder(
        QFileDialog::getExistingDirectory(this, tr("Select Vrin files folder"), current), current);
    if (folder.isEmpty())
        return;
    // The link reads the folder anew at its next use.
    acquisitionFolderPath = folder;
    DeviceFolder::bringHiddenFoldersIntoView(folder);
    settingsPanel()->showAcquisitionFolder(folder);
    config.setAcquisitionFolder(folder);
}

// Works as choseAcquisitionFile does, but the map updater must also be told, since it was given
// its own folder at construction.
void QtrayMonitorWindow::choseMapFile()
{
    const SuiteConfig config;
    const QString current = config.mapsFolder();
    const QString folder = newFolder(
        QFileDialog::getExistingDirectory(this, tr("Select MAP Folder"), current), current);
    if (folder.isEmpty())
        return;
    mapsFolderPath = folder;
    settingsPanel()->showMapsFolder(folder);
    config.setMapsFolder(folder);
    // Map.tgm follows the new folder at once, and its changes from now on.
    mapsUpdater->setMapsFolder(folder);
}

void QtrayMonitorWindow::closeEvent(QCloseEvent *event)
{
    // Only the user's close (from the window system) of the shown window
    // is turned into hiding it in the tray; any other close goes on.
    if (!event->spontaneous() || !isVisible() || !getTrayIcon()->isVisible()) {
        // While the dialog is visible, the base handler calls reject(), which is overridden below,
        // so a close() from code also ends in hideWindow.
        QDialog::closeEvent(event);
        return;
    }
    QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    if (!settings.value(trayInfoShownKey, false).toBool()) {
        // The box is modal, so the flag is stored and the window hidden after the user has
        // dismissed it. Later closes skip it.
        QMessageBox::information(
            this, tr("Vrin Monitor"),
            tr("The program will keep running in the system tray. To terminate the "
               "program, choose <b>Quit</b> in the context menu of the system tray entry."));
        settings.setValue(trayInfoShownKey, true);
    }
    hideWindow();
    // The window is already hidden; ignoring the event keeps Qt from carrying out the close as
    // well.
    event->ignore();
}

// Escape, and a close that is not the user's, hide the window as the close
// button does, so the first tray action offers to show it again.
void QtrayMonitorWindow::reject()
{
    hideWindow();
}
