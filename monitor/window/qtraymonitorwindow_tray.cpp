/*
 * Drives the tray icon, its menu and the window's information line from one value, systemState.
 * setSystemState() fetches the look of a new state and applies it to the pause action, the
 * picture, the texts and the animation. A setup notice is kept beside the state and merged into
 * the texts by showStateTexts(). The object names of showAction and pauseAction, which are never
 * translated, record what the next click will do. createActions() has to run before
 * createTrayIcon(), whose menu takes the actions.
 */
#include "qtraymonitorwindow.h"
#include "ui_qtraymonitorwindow.h"

#include "bluetoothmanager.h"
#include "linksetupnotice.h"
#include "systemtrayicon.h"
#include "trayanimation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>

namespace {

// A request to the desktop, which may keep the balloon up for another time.
constexpr int balloonMilliseconds = 5000;

} // namespace

void QtrayMonitorWindow::createActions()
{
    const auto action = [this](void (QtrayMonitorWindow::*slot)()) {
        auto *created = new QAction(this);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    showAction = action(&QtrayMonitorWindow::hideAction);
    showAction->setObjectName(QStringLiteral("Show"));
    vrinListAction = action(&QtrayMonitorWindow::showVrinListAction);
    statusAction = action(&QtrayMonitorWindow::showStatusAction);
    settingsAction = action(&QtrayMonitorWindow::showConfAction);
    aboutAction = action(&QtrayMonitorWindow::showAboutAction);
    pauseAction = action(&QtrayMonitorWindow::pauseCommunications);
    pauseAction->setObjectName(QStringLiteral("Pause"));
    // The receiver is the application, not the window, so the helper above does not fit.
    quitAction = new QAction(this);
    connect(quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    // retranslateTray() tolerates a tray icon that does not exist yet, so the actions can get
    // their texts here.
    retranslateTray();
}

void QtrayMonitorWindow::retranslateTray()
{
    // The two actions that change with the state say it in their names.
    showAction->setText(showAction->objectName().contains(QLatin1String("Hide")) ? tr("&Hide")
                                                                                 : tr("&Show"));
    vrinListAction->setText(tr("Vrin &List"));
    statusAction->setText(tr("Vrin S&tatus and configuration"));
    settingsAction->setText(tr("&Settings"));
    aboutAction->setText(tr("&About Vrin Monitor"));
    pauseAction->setText(pauseAction->objectName().contains(QLatin1String("Pause"))
                             ? tr("&Pause Vrin communications")
                             : tr("&Resume Vrin communications"));
    quitAction->setText(tr("&Quit"));
    // systemStateLook() has no answer for a value outside PAUSED to IN_ERROR (0 to 5), so such a
    // value must not reach it.
    if (systemState < PAUSED || systemState > IN_ERROR || !trayIcon)
        return;
    // The information line of a state that has none of its own is the
    // link's last message, which stays, unless a setup notice takes it.
    const SystemStateLook look = systemStateLook(systemState);
    // The information text is non-null in every look, so its first character can be read.
    // RUNNING's is empty: without a notice, the line is left alone and the tooltip alone is set
    // again.
    if (*look.information || !setupNotice.isEmpty())
        showStateTexts(look);
    else
        trayIcon->setToolTip(stateToolTip(look));
}

QString QtrayMonitorWindow::translated(const char *text)
{
    return QCoreApplication::translate("QtrayMonitorWindow", text);
}

QString QtrayMonitorWindow::stateToolTip(const SystemStateLook &look) const
{
    const QString toolTip = translated(look.toolTip);
    // The texts of CONNECTED and SYNCHRONIZING hold %1; calling arg() on one without a marker
    // would make Qt print a warning.
    return toolTip.contains(QLatin1String("%1")) ? toolTip.arg(linkedDeviceName()) : toolTip;
}

QString QtrayMonitorWindow::setupNoticeText() const
{
    // setupNotice holds source texts, translated at each call, so a language change does not have
    // to touch the list.
    QStringList lines;
    for (const char *text : setupNotice)
        lines.append(translated(text));
    return lines.join(QLatin1Char('\n'));
}

void QtrayMonitorWindow::showStateTexts(const SystemStateLook &look)
{
    const QString notice = setupNoticeText();
    // Without an adapter or a paired logger, the notice says more than an
    // empty line or a scan that is over; a pause is still said.
    const bool noticeInLine = !notice.isEmpty() && (!*look.information || systemState == SCANNING);
    // With a notice, RUNNING (empty text) and SCANNING show the notice in the line, while PAUSED
    // keeps its own text and has the notice in the tooltip alone.
    deviceListPanel()->showInformation(noticeInLine ? notice : translated(look.information));
    const QString toolTip = stateToolTip(look);
    trayIcon->setToolTip(notice.isEmpty() ? toolTip : toolTip + QLatin1Char('\n') + notice);
}

void QtrayMonitorWindow::updateSetupNotice()
{
    const QList<const char *> notice = linkSetupNotice(
        bluetoothManager->hasBluetoothAdapter(), bluetoothManager->getVrinApairesList().size());
    // The elements are char pointers, so this compares addresses, not characters.
    if (notice == setupNotice)
        return;
    // Stored before the texts are built again, because setupNoticeText() reads the member.
    setupNotice = notice;
    QStringList lines;
    // The log gets the source texts, whatever the interface language.
    for (const char *text : notice)
        lines.append(QString::fromLatin1(text));
    qInfo().noquote() << "(QtrayMonitorWindow::updateSetupNotice)"
                      << (lines.isEmpty() ? QStringLiteral("A Vrin can be reached")
                                          : lines.join(QLatin1Char(' ')));
    if (systemState >= PAUSED && systemState <= IN_ERROR)
        showStateTexts(systemStateLook(systemState));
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

    // The window takes over the icon passed in, or a real tray icon when there is none;
    // setParent() then makes it the window's to delete.
    trayIcon = icon ? icon.release() : new SystemTrayIcon;
    trayIcon->setParent(this);
    trayIcon->setContextMenu(trayIconMenu);
    // Comes last because entering a state uses trayIcon without a null check.
    setSystemState(SCANNING);
}

void QtrayMonitorWindow::setSystemState(SYSTEMSTATE state)
{
    // Progress reports of 10 and then 11 percent both mean SYNCHRONIZING; returning here keeps the
    // animation from starting over at each report.
    if (state == systemState)
        return;
    // Set before showStateTexts() runs, which compares systemState with SCANNING.
    systemState = state;
    // Stopped before the new picture is set, so that no later tick replaces that picture with a
    // frame.
    animation->stop();

    const SystemStateLook look = systemStateLook(state);
    // A null name leaves the action as it was: going from RUNNING to CONNECTED, it still offers to
    // pause.
    if (look.pauseActionName) {
        pauseAction->setObjectName(QLatin1String(look.pauseActionName));
        pauseAction->setText(translated(look.pauseActionText));
    }
    if (look.picture)
        trayIcon->setPicture(QLatin1String(look.picture));
    showStateTexts(look);
    if (look.resetsConnectionStates)
        onConnexionStatusUpdate(QString(), QString());
    if (look.animates)
        animation->start();
}

void QtrayMonitorWindow::updateTrayIcon()
{
    // nextFrame() also moves the animation on, so an extra call here would skip a picture.
    trayIcon->setPicture(animation->nextFrame());
}

void QtrayMonitorWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Other reasons, such as the request for the context menu, must not bring the window up.
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    showNormal();
    activateWindow();
    raise();
    // The window is up now, so the next click on the action has to hide it.
    showAction->setObjectName(QStringLiteral("Hide"));
    showAction->setText(tr("&Hide"));
}

void QtrayMonitorWindow::hideAction()
{
    // Tests the object name, not the text, which changes with the language. The else keeps one
    // click from hiding the window and, with the name just turned to "Show", showing it again.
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
    // Reset here rather than in hideAction(), so that a direct call of hideWindow() also leaves
    // the menu entry right.
    showAction->setObjectName(QStringLiteral("Show"));
    showAction->setText(tr("&Show"));
}

void QtrayMonitorWindow::showTab(Tab tab)
{
    showNormal();
    // The enumerator serves as the page index, so the values of Tab must follow the order of the
    // pages.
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
    // "Resume" means that communications are paused now. The name is not changed here: the look of
    // the state entered brings the opposite one.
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
    // 40 percent gives SYNCHRONIZING, 100 with a name CONNECTED, and -1 without a name RUNNING.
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
