#pragma once

#include "device.h"
#include "monitorplatform.h"
#include "systemstate.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <memory>

class AboutPanel;
class BluetoothManager;
class DeviceListPanel;
class MapParametersUpdater;
class OrvikMonitor;
class QAction;
class QMenu;
class QTableWidgetItem;
class SettingsPanel;
class StatusPanel;
class QTimer;
class TrayAnimation;
class UpdateApp;

namespace Ui {
class QtrayMonitorWindow;
}

// The Monitor's one window and the owner of everything it runs: the link to
// the loggers, the map-parameters file, the tray icon with its menu and
// states, the update component, the translators. Its four tabs are panels
// of their own (device list, status, settings, about); the window wires them
// to the link and the tray.
//
// The implementation is split by flow:
//   qtraymonitorwindow.cpp          construction, folders, maps, closing
//   qtraymonitorwindow_tray.cpp     tray icon, menu actions, system state,
//                                   animation, balloons, firmware re-read
//   qtraymonitorwindow_devices.cpp  the device table, its menu and the
//                                   link's reports; the tab changes
//   qtraymonitorwindow_language.cpp languages, help, start at login, the
//                                   update checks
class QtrayMonitorWindow : public QDialog
{
    Q_OBJECT

public:
    explicit QtrayMonitorWindow(MonitorPlatform platform = {}, QWidget *parent = nullptr);
    ~QtrayMonitorWindow() override;

    BluetoothManager *getBluetoothManager() const { return bluetoothManager.get(); }
    TrayIcon *getTrayIcon() const { return trayIcon; }
    QMenu *getTrayIconMenu() const { return trayIconMenu; }
    DeviceListPanel *deviceListPanel() const;
    StatusPanel *statusPanel() const;
    SettingsPanel *settingsPanel() const;
    AboutPanel *aboutPanel() const;
    OrvikMonitor *getStatusController() const { return statusController; }

    SYSTEMSTATE getSystemState() const { return systemState; }
    // Applies the state's tray picture, tooltip, information line and pause
    // action; the state already applied changes nothing.
    void setSystemState(SYSTEMSTATE state);

    // No file ending ".map" below the maps folder (or no such folder).
    bool isMapDirectoryEmpty() const;

    UpdateApp *getUpdateApp() const { return updateApp.get(); }
    // The two-letter code of the language loaded; empty before the first.
    QString getCurrentLanguage() const { return currentLanguage; }
    // Loads the program's and the framework's translations of code, stores
    // it in Config.ini and puts its "Res.xml" in place; the language already
    // loaded changes nothing.
    void loadLanguage(const QString &code);

public slots:
    // Rebuilds Map.tgm from the maps folder; path is the entry that changed
    // (empty for a build of its own).
    void updateTGMFile(const QString &path = QString());
    // The update component wrote new firmware files: the link reads them
    // again for its next comparison with a logger.
    void readUFiles();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void updateTrayIcon();
    void hideAction();
    void showVrinListAction();
    void showStatusAction();
    void showConfAction();
    void showAboutAction();
    void pauseCommunications();
    void onFileDownloading(const QString &name, int percent);
    void onTrayIconMessageUpdate(const QString &message = QString());

    void onUpdateVrinList(const QList<Device *> &newVrinPaired);
    void onMajTreeViewVrinIcons(Device *device);
    void onConnexionStatusUpdate(const QString &adress, const QString &status);
    void onInfoMessageUpdate(const QString &message = QString());
    void onRefreshVrinList();
    void onTabChanged(int index);
    void slotCustomMenuRequested(const QPoint &point);
    void forceVrinConnexion();
    void deleteMacAdress();
    void cellConnexionChecked(bool state);
    void cellNameEdited(QTableWidgetItem *item);

    void choseAcquisitionFile();
    void choseMapFile();

    void searchForUpdates();
    void slotLanguageChanged(int index);
    void openHelp();
    // 2 (ticked) writes the start-at-login file, 0 removes it, 1 does nothing.
    void onChangedStartWithWindows(int value);

private:
    // Tab indexes of tw_Monitor.
    enum Tab { DeviceListTab = 0, StatusTab = 1, SettingsTab = 2, AboutTab = 3 };

    void createActions();
    void createTrayIcon(std::unique_ptr<TrayIcon> icon);
    // Lists the paired loggers again and restarts automatic connection.
    void scanAgain();
    // The device table's menu actions.
    void createDeviceActions();
    void connectLink();
    void showTab(Tab tab);
    // Hides the window; the first tray action then shows it again.
    void hideWindow();
    // The critical box when no track map is installed.
    void warnIfNoMaps();
    void reject() override;
    // The linked logger's custom name from its row, else its address; empty
    // when no logger is linked.
    QString linkedDeviceName() const;
    // The paired logger of the table's current row, null when none.
    Device *currentRowDevice() const;

    // Fills the language box from the translations beside the program and
    // chooses the stored language (at the first start, the system's).
    void createLanguageMenu();
    void switchTranslator(QTranslator &translator, const QString &file);
    void connectUpdates();
    // The texts of the tray actions and of the system state, again in the
    // language now loaded.
    void retranslateTray();
    static QString translated(const char *text);
    QString stateToolTip(const SystemStateLook &look) const;
    // The window's information line and the tray's tooltip of the state,
    // with what keeps the Monitor from any logger, if anything does.
    void showStateTexts(const SystemStateLook &look);
    // Asks the link again whether this computer has an adapter and a
    // paired logger; the state's texts follow when the answer changed.
    void updateSetupNotice();
    // The setup notice in the language now loaded; empty when none.
    QString setupNoticeText() const;

    Ui::QtrayMonitorWindow *ui;
    QString acquisitionFolderPath;
    QString mapsFolderPath;

    std::unique_ptr<UpdateApp> updateApp;
    QTimer *updateTimer = nullptr;
    StartAtLogin startAtLogin;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    QString currentLanguage;
    QString programFolder;
    QString languagesFolder; // ends with "/"
    // Language name to code, by name.
    QMap<QString, QString> languageCodes;

    std::unique_ptr<BluetoothManager> bluetoothManager;
    MapParametersUpdater *mapsUpdater = nullptr;
    OrvikMonitor *statusController = nullptr;

    QAction *showAction = nullptr;
    QAction *vrinListAction = nullptr;
    QAction *statusAction = nullptr;
    QAction *settingsAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *pauseAction = nullptr;
    QAction *quitAction = nullptr;
    QAction *connectAction = nullptr;
    QAction *deleteAction = nullptr;
    QMenu *trayIconMenu = nullptr;
    TrayIcon *trayIcon = nullptr;
    TrayAnimation *animation = nullptr;
    // No state at first (outside the six), so that the first request always
    // applies.
    SYSTEMSTATE systemState = static_cast<SYSTEMSTATE>(-1);
    // What keeps the Monitor from any logger (source texts).
    QList<const char *> setupNotice;
};
