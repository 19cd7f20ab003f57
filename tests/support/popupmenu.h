#pragma once

#include <QStringList>
#include <QTimer>

#include <functional>

class QMenu;

// Acts once on the next popup menu (a context menu run with exec()) as soon
// as it shows. Stops watching when destroyed.
class PopupMenu
{
public:
    explicit PopupMenu(std::function<void(QMenu *)> action);

    bool handled() const { return m_handled; }

    // The menu's entries, in menu order.
    static QStringList texts(const QMenu *menu);
    // Chooses the entry as the rider does, with the keyboard; a test failure
    // (the menu closed) when there is none.
    static void choose(QMenu *menu, const QString &text);

private:
    std::function<void(QMenu *)> m_action;
    QTimer m_timer;
    bool m_handled = false;
};
