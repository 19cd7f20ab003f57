/*
 * Waits by timer for a popup menu to show, then hands it once to the test's action, which can read
 * its entries or choose one.
 */
#include "popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

PopupMenu::PopupMenu(std::function<void(QMenu *)> action)
    : m_action(std::move(action))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped first, so an action that runs the event loop is not started twice.
        m_timer.stop();
        m_handled = true;
        m_action(menu);
    });
    m_timer.start(10);
}

QStringList PopupMenu::texts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->text());
    return result;
}

void PopupMenu::choose(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            // Return triggers the active entry, so it is made active first.
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    }
    // Closed before failing, so a menu run with exec() returns instead of hanging the test.
    menu->close();
    QFAIL(qPrintable("no entry " + text));
}
