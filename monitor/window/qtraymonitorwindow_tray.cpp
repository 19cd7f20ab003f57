#include "qtraymonitorwindow.h"
#include "ui_qtraymonitorwindow.h"

#include "bluetoothmanager.h"
#include "linksetupnotice.h"
#include "monitortray.h"
#include "monitoruilog.h"

#include <QAction>
#include <QCoreApplication>

void QtrayMonitorWindow::createActions()
{
    tray->createActions();
    const auto connectAction = [this](MonitorTray::Action which,
                                      void (QtrayMonitorWindow::*slot)()) {
        connect(tray->action(which), &QAction::triggered, this, slot);
    };
    connectAction(MonitorTray::Show, &QtrayMonitorWindow::hideAction);
    connectAction(MonitorTray::VrinList, &QtrayMonitorWindow::showVrinListAction);
    connectAction(MonitorTray::Status, &QtrayMonitorWindow::showStatusAction);
    connectAction(MonitorTray::Settings, &QtrayMonitorWindow::showConfAction);
    connectAction(MonitorTray::About, &QtrayMonitorWindow::showAboutAction);
    connectAction(MonitorTray::Pause, &QtrayMonitorWindow::pauseCommunications);
    connect(tray->action(MonitorTray::Quit), &QAction::triggered, qApp, &QCoreApplication::quit);
}

void QtrayMonitorWindow::updateSetupNotice()
{
    const QList<const char *> notice = linkSetupNotice(
        bluetoothManager->hasBluetoothAdapter(), bluetoothManager->getVrinApairesList().size());
    if (notice == tray->setupNotice())
        return;
    QStringList lines;
    for (const char *text : notice)
        lines.append(QString::fromLatin1(text));
    qCInfo(monitorUiLog).noquote() << "(QtrayMonitorWindow::updateSetupNotice)"
                                   << (lines.isEmpty() ? QStringLiteral("A Vrin can be reached")
                                                       : lines.join(QLatin1Char(' ')));
    tray->setSetupNotice(notice);
}

void QtrayMonitorWindow::createTrayIcon(std::unique_ptr<TrayIcon> icon)
{
    tray->createTrayIcon(std::move(icon));
}

TrayIcon *QtrayMonitorWindow::getTrayIcon() const
{
    return tray->icon();
}

QMenu *QtrayMonitorWindow::getTrayIconMenu() const
{
    return tray->menu();
}

SYSTEMSTATE QtrayMonitorWindow::getSystemState() const
{
    return tray->state();
}

void QtrayMonitorWindow::setSystemState(SYSTEMSTATE state)
{
    tray->setSystemState(state);
}

void QtrayMonitorWindow::updateTrayIcon()
{
    tray->updateTrayIcon();
}

void QtrayMonitorWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    showNormal();
    activateWindow();
    raise();
    tray->windowShown();
}

void QtrayMonitorWindow::hideAction()
{
    if (tray->isWindowShown()) {
        hideWindow();
    } else {
        showNormal();
        tray->windowShown();
    }
}

void QtrayMonitorWindow::hideWindow()
{
    hide();
    tray->windowHidden();
}

void QtrayMonitorWindow::showTab(Tab tab)
{
    showNormal();
    ui->tw_Monitor->setCurrentIndex(tab);
}

void QtrayMonitorWindow::showVrinListAction()
{
    showTab(DeviceListTab);
}

void QtrayMonitorWindow::showStatusAction()
{
    showTab(StatusTab);
}

void QtrayMonitorWindow::showConfAction()
{
    showTab(SettingsTab);
}

void QtrayMonitorWindow::showAboutAction()
{
    showTab(AboutTab);
}

void QtrayMonitorWindow::pauseCommunications()
{
    if (tray->isPaused()) {
        bluetoothManager->startConnexionTimer();
        setSystemState(RUNNING);
    } else {
        bluetoothManager->stopConnexionTimer();
        setSystemState(PAUSED);
    }
}

void QtrayMonitorWindow::onFileDownloading(const QString &name, int percent)
{
    deviceListPanel()->showTransfer(name, percent);
    setSystemState(transferState(name, percent));
}

void QtrayMonitorWindow::onTrayIconMessageUpdate(const QString &message)
{
    tray->showWarning(message);
}

void QtrayMonitorWindow::readUFiles()
{
    qCDebug(monitorUiLog).noquote()
        << "(QtrayMonitorWindow::readUFiles) Read U files after an update";
    bluetoothManager->readUfFirmFile();
    bluetoothManager->readUbFirmFile();
    bluetoothManager->readUdFirmFile();
    bluetoothManager->readUoFirmFile();
}
