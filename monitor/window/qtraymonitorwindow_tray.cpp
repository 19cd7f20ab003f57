#include "qtraymonitorwindow.h"
#include "ui_qtraymonitorwindow.h"

#include "bluetoothmanager.h"
#include "systemtrayicon.h"
#include "trayanimation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>

namespace {

constexpr int balloonMilliseconds = 5000;

} // namespace

void QtrayMonitorWindow::createActions()
{
    const auto action = [this](const QString &text, void (QtrayMonitorWindow::*slot)()) {
        auto *created = new QAction(text, this);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    showAction = action(tr("&Show"), &QtrayMonitorWindow::hideAction);
    showAction->setObjectName(QStringLiteral("Show"));
    vrinListAction = action(tr("Vrin &List"), &QtrayMonitorWindow::showVrinListAction);
    statusAction = action(tr("Vrin S&tatus and configuration"), &QtrayMonitorWindow::showStatusAction);
    settingsAction = action(tr("&Settings"), &QtrayMonitorWindow::showConfAction);
    aboutAction = action(tr("&About Vrin Monitor"), &QtrayMonitorWindow::showAboutAction);
    pauseAction = action(tr("&Pause Vrin communications"), &QtrayMonitorWindow::pauseCommunications);
    pauseAction->setObjectName(QStringLiteral("Pause"));
    quitAction = new QAction(tr("&Quit"), this);
    connect(quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void QtrayMonitorWindow::createTrayIcon(std::unique_ptr<TrayIcon> icon)
{
    trayIconMenu = new QMenu(this);
    trayIconMenu->addAction(showAction);
    trayIconMenu->addAction(vrinListAction);
    trayIconMenu->addAction(statusAction);
    trayIconMenu->addAction(settingsAction);
    trayIconMenu->addAction(aboutAction);
    trayIconMenu->addAction(pauseAction);
    trayIconMenu->addSeparator();
    trayIconMenu->addAction(quitAction);

    trayIcon = icon ? icon.release() : new SystemTrayIcon;
    trayIcon->setParent(this);
    trayIcon->setContextMenu(trayIconMenu);
    setSystemState(SCANNING);
}

void QtrayMonitorWindow::setSystemState(SYSTEMSTATE state)
{
    if (state == systemState)
        return;
    systemState = state;
    animation->stop();

    const SystemStateLook look = systemStateLook(state);
    const auto translated = [](const char *text) {
        return QCoreApplication::translate("QtrayMonitorWindow", text);
    };
    if (look.pauseActionName) {
        pauseAction->setObjectName(QLatin1String(look.pauseActionName));
        pauseAction->setText(translated(look.pauseActionText));
    }
    deviceListPanel()->showInformation(translated(look.information));
    if (look.picture)
        trayIcon->setPicture(QLatin1String(look.picture));
    QString toolTip = translated(look.toolTip);
    if (toolTip.contains(QLatin1String("%1")))
        toolTip = toolTip.arg(linkedDeviceName());
    trayIcon->setToolTip(toolTip);
    if (look.resetsConnectionStates)
        onConnexionStatusUpdate(QString(), QString());
    if (look.animates)
        animation->start();
}

void QtrayMonitorWindow::updateTrayIcon()
{
    trayIcon->setPicture(animation->nextFrame());
}

void QtrayMonitorWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    showNormal();
    activateWindow();
    raise();
    showAction->setObjectName(QStringLiteral("Hide"));
    showAction->setText(tr("&Hide"));
}

void QtrayMonitorWindow::hideAction()
{
    if (showAction->objectName().contains(QLatin1String("Hide"))) {
        hideWindow();
    } else if (showAction->objectName().contains(QLatin1String("Show"))) {
        showNormal();
        showAction->setObjectName(QStringLiteral("Hide"));
        showAction->setText(tr("&Hide"));
    }
}

void QtrayMonitorWindow::hideWindow()
{
    hide();
    showAction->setObjectName(QStringLiteral("Show"));
    showAction->setText(tr("&Show"));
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
    if (pauseAction->objectName().contains(QLatin1String("Resume"))) {
        bluetoothManager->startConnexionTimer();
        setSystemState(RUNNING);
    } else if (pauseAction->objectName().contains(QLatin1String("Pause"))) {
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
    trayIcon->showMessage(tr("Warning"), message, QSystemTrayIcon::Warning, balloonMilliseconds);
}

void QtrayMonitorWindow::readUFiles()
{
    qDebug().noquote() << "(QtrayMonitorWindow::readUFiles) Read U files after an update";
    bluetoothManager->readUfFirmFile();
    bluetoothManager->readUbFirmFile();
    bluetoothManager->readUdFirmFile();
    bluetoothManager->readUoFirmFile();
}
