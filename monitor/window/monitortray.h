#pragma once

#include "systemstate.h"
#include "trayicon.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TrayAnimation;

// The Monitor's entry in the system tray: its picture, tooltip and menu of
// seven actions, the program's state (SYSTEMSTATE) it shows there and on
// the window's information line, with what keeps the Monitor from any
// logger (the setup notice), the pictures in turn while files move, and its
// balloons. Two actions carry their state in their object names
// ("Show"/"Hide", "Pause"/"Resume"). What the actions do is the window's to
// connect.
class MonitorTray : public QObject
{
    Q_OBJECT

public:
    // The actions, in the menu's order.
    enum Action { Show, VrinList, Status, Settings, About, Pause, Quit, ActionCount };

    // What a state shows beyond the tray.
    struct Window
    {
        std::function<void(const QString &)> showInformation;
        // Every row of the device table "Disconnected".
        std::function<void()> resetConnectionStates;
        // The linked logger's name for the tooltip; empty when none.
        std::function<QString()> linkedDeviceName;
    };

    explicit MonitorTray(Window window, QObject *parent = nullptr);
    ~MonitorTray() override;

    // Makes the seven actions, named and with their texts.
    void createActions();
    QAction *action(Action which) const { return actions.at(which); }
    // The menu and the icon (the desktop's tray when none is given), in
    // the scanning state.
    void createTrayIcon(std::unique_ptr<TrayIcon> given);
    TrayIcon *icon() const { return trayIcon; }
    QMenu *menu() const { return trayIconMenu; }

    SYSTEMSTATE state() const { return systemState; }
    // Applies the state's picture, tooltip, information line and pause
    // action; the state already applied changes nothing.
    void setSystemState(SYSTEMSTATE state);
    // What keeps the Monitor from any logger (source texts of the context
    // "QtrayMonitorWindow"); the state's texts follow.
    void setSetupNotice(const QList<const char *> &notice);
    QList<const char *> setupNotice() const { return notice; }
    // The next picture of the animation.
    void updateTrayIcon();
    void showWarning(const QString &message);

    // The window was shown or hidden: the first action does the other.
    void windowShown();
    void windowHidden();
    bool isWindowShown() const;
    // Whether the pause action resumes.
    bool isPaused() const;

    // The texts again, in the language loaded.
    void retranslate();

signals:
    // Time for the next picture of the animation.
    void animationTick();

private:
    QString stateToolTip(const SystemStateLook &look) const;
    // The window's information line and the tooltip of the state, with the
    // setup notice, if any.
    void showStateTexts(const SystemStateLook &look);
    // The setup notice in the language now loaded; empty when none.
    QString setupNoticeText() const;

    Window window;
    std::array<QAction *, ActionCount> actions{};
    QMenu *trayIconMenu = nullptr;
    // The menu, when no window owns it.
    std::unique_ptr<QMenu> ownMenu;
    TrayIcon *trayIcon = nullptr;
    TrayAnimation *animation;
    // No state at first (outside the six), so that the first request always
    // applies.
    SYSTEMSTATE systemState = static_cast<SYSTEMSTATE>(-1);
    QList<const char *> notice;
};
