/*
 * Keeps the tray's picture, tooltip, menu and the window's information line in step with one state
 * value. createActions has to run first, then createTrayIcon, which applies the first state; from
 * then on setSystemState looks up what a state shows and hands it to the icon, the actions and the
 * window's callbacks. The setup notice is mixed into the same texts, and retranslate builds them
 * again from the stored state and notice. Animation ticks are only passed on as a signal; the
 * picture moves when updateTrayIcon is called.
 */
#include "monitortray.h"

#include "systemtrayicon.h"
#include "trayanimation.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStringList>

namespace {

constexpr int balloonMilliseconds = 5000;

QString translated(const char *text)
{
    // State looks and the notice hold source texts, so each call looks them up in the language
    // loaded at that moment.
    return QCoreApplication::translate("QtrayMonitorWindow", text);
}

} // namespace

MonitorTray::MonitorTray(Window window, QObject *parent)
    : QObject(parent)
    , window(std::move(window))
    , animation(new TrayAnimation(this))
{
    connect(animation, &TrayAnimation::tick, this, &MonitorTray::animationTick);
}

// Defined here because the unique_ptr member needs the complete QMenu, which the header only
// declares.
MonitorTray::~MonitorTray() = default;

void MonitorTray::createActions()
{
    for (QAction *&created : actions)
        created = new QAction(this);
    actions.at(Show)->setObjectName(QStringLiteral("Show"));
    actions.at(Pause)->setObjectName(QStringLiteral("Pause"));
    // Comes after the naming, since the object names decide the texts of Show and Pause. No state
    // is applied yet, so it stops before it touches the icon.
    retranslate();
}

void MonitorTray::createTrayIcon(std::unique_ptr<TrayIcon> given)
{
    // A child of the window, when the tray has one, as the window's menus are.
    auto *owner = qobject_cast<QWidget *>(parent());
    trayIconMenu = new QMenu(owner);
    // A parent that is no widget, or none, cannot own the menu, so the tray then deletes it
    // itself.
    if (!owner)
        ownMenu.reset(trayIconMenu);
    for (int i = Show; i < ActionCount; ++i) {
        if (i == Quit)
            trayIconMenu->addSeparator();
        trayIconMenu->addAction(actions.at(i));
    }
    // Ownership leaves the unique_ptr here and passes to this object through setParent.
    trayIcon = given ? given.release() : new SystemTrayIcon;
    trayIcon->setParent(this);
    trayIcon->setContextMenu(trayIconMenu);
    // Has to be last: it uses the icon and the actions and calls the window's callbacks.
    setSystemState(SCANNING);
}

void MonitorTray::setSystemState(SYSTEMSTATE state)
{
    // A repeated state neither restarts the animation nor resets the connection states, and a
    // picture set directly on the icon meanwhile stays.
    if (state == systemState)
        return;
    systemState = state;
    animation->stop();

    const SystemStateLook look = systemStateLook(state);
    // A look without a pause action name leaves the action as it was, so isPaused keeps its answer
    // across such states.
    if (look.pauseActionName) {
        actions.at(Pause)->setObjectName(QLatin1String(look.pauseActionName));
        actions.at(Pause)->setText(translated(look.pauseActionText));
    }
    if (look.picture)
        trayIcon->setPicture(QLatin1String(look.picture));
    // Reads systemState as well as the look, so the new state must be stored before this call.
    showStateTexts(look);
    if (look.resetsConnectionStates)
        window.resetConnectionStates();
    if (look.animates)
        animation->start();
}

void MonitorTray::updateTrayIcon()
{
    trayIcon->setPicture(animation->nextFrame());
}

void MonitorTray::showWarning(const QString &message)
{
    trayIcon->showMessage(QCoreApplication::translate("QtrayMonitorWindow", "Warning"), message,
                          QSystemTrayIcon::Warning, balloonMilliseconds);
}

void MonitorTray::windowShown()
{
    actions.at(Show)->setObjectName(QStringLiteral("Hide"));
    actions.at(Show)->setText(QCoreApplication::translate("QtrayMonitorWindow", "&Hide"));
}

void MonitorTray::windowHidden()
{
    actions.at(Show)->setObjectName(QStringLiteral("Show"));
    actions.at(Show)->setText(QCoreApplication::translate("QtrayMonitorWindow", "&Show"));
}

bool MonitorTray::isWindowShown() const
{
    return actions.at(Show)->objectName().contains(QLatin1String("Hide"));
}

bool MonitorTray::isPaused() const
{
    return actions.at(Pause)->objectName().contains(QLatin1String("Resume"));
}

void MonitorTray::retranslate()
{
    // The two actions that change with the state say it in their names.
    actions.at(Show)->setText(isWindowShown()
                                  ? QCoreApplication::translate("QtrayMonitorWindow", "&Hide")
                                  : QCoreApplication::translate("QtrayMonitorWindow", "&Show"));
    actions.at(VrinList)->setText(QCoreApplication::translate("QtrayMonitorWindow", "Vrin &List"));
    actions.at(Status)->setText(
        QCoreApplication::translate("QtrayMonitorWindow", "Vrin S&tatus and configuration"));
    actions.at(Settings)->setText(QCoreApplication::translate("QtrayMonitorWindow", "&Settings"));
    actions.at(About)->setText(
        QCoreApplication::translate("QtrayMonitorWindow", "&About Vrin Monitor"));
    actions.at(Pause)->setText(
        actions.at(Pause)->objectName().contains(QLatin1String("Pause"))
            ? QCoreApplication::translate("QtrayMonitorWindow", "&Pause Vrin communications")
            : QCoreApplication::translate("QtrayMonitorWindow", "&Resume Vrin communications"));
    actions.at(Quit)->setText(QCoreApplication::translate("QtrayMonitorWindow", "&Quit"));
    // Without an applied state there is no look to fetch, and without an icon nowhere to put the
    // tooltip.
    if (systemState < PAUSED || systemState > IN_ERROR || !trayIcon)
        return;
    // The information line of a state that has none of its own is the
    // link's last message, which stays, unless a setup notice takes it.
    const SystemStateLook look = systemStateLook(systemState);
    // Tests the first character, so the pointer must not be null; an empty string means the state
    // has no line of its own.
    if (*look.information || !notice.isEmpty())
        showStateTexts(look);
    else
        trayIcon->setToolTip(stateToolTip(look));
}

void MonitorTray::setSetupNotice(const QList<const char *> &texts)
{
    // Only the pointers are kept, so the texts must outlive their use here, as string literals do.
    // A notice given before the first state is shown when that state is applied.
    notice = texts;
    if (systemState >= PAUSED && systemState <= IN_ERROR)
        showStateTexts(systemStateLook(systemState));
}

QString MonitorTray::setupNoticeText() const
{
    QStringList lines;
    for (const char *text : notice)
        lines.append(translated(text));
    return lines.join(QLatin1Char('\n'));
}

void MonitorTray::showStateTexts(const SystemStateLook &look)
{
    const QString noticeText = setupNoticeText();
    // Without an adapter or a paired logger, the notice says more than an
    // empty line or a scan that is over; a pause is still said.
    const bool noticeInLine = !noticeText.isEmpty()
                              && (!*look.information || systemState == SCANNING);
    window.showInformation(noticeInLine ? noticeText : translated(look.information));
    const QString toolTip = stateToolTip(look);
    // The tooltip carries the notice in every state, unlike the information line: a notice of two
    // texts adds two lines below the state's own.
    trayIcon->setToolTip(noticeText.isEmpty() ? toolTip : toolTip + QLatin1Char('\n') + noticeText);
}

QString MonitorTray::stateToolTip(const SystemStateLook &look) const
{
    const QString toolTip = translated(look.toolTip);
    // The name is asked for only when the text has a place for it; calling arg on a text without a
    // marker would make Qt log a warning.
    return toolTip.contains(QLatin1String("%1")) ? toolTip.arg(window.linkedDeviceName()) : toolTip;
}
