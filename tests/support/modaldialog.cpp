/*
 * Drives modal widgets from a timer, because the test's own code is blocked while a dialog runs
 * its event loop. Each watcher polls for the active modal widget and acts from inside that loop.
 * The free functions are the input steps such an action can use.
 */
#include "modaldialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {

constexpr int pollMilliseconds = 10;

} // namespace

ModalDialog::ModalDialog(std::function<void(QWidget *)> action,
                         std::function<bool(const QWidget *)> which)
    : m_action(std::move(action))
    , m_which(std::move(which))
{
    // The timer is a member, so the connection ends with the watcher and the captured pointer
    // cannot outlive it.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(pollMilliseconds);
}

bool ModalDialog::handled() const
{
    return m_handled;
}

void ModalDialog::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || (m_which && !m_which(modal)))
        return;
    // Stopped and marked before the action runs: an action that spins the event loop would
    // otherwise let the next tick act again.
    m_timer.stop();
    m_handled = true;
    m_action(modal);
}

MessageBoxAnswers::MessageBoxAnswers(const QStringList &buttons,
                                     std::function<void(int, QWidget *)> onShown)
    : m_buttons(buttons)
    , m_onShown(std::move(onShown))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(pollMilliseconds);
}

void MessageBoxAnswers::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == m_last)
        return;
    // Remembered before the callback, whose event loop may let this timer tick again on the same
    // box. The pointer clears itself when a box is destroyed, so a later box at the same address
    // still counts as new.
    m_last = box;
    titles << box->windowTitle();
    texts << box->text();
    const QPointer<QMessageBox> shown = box;
    if (m_onShown)
        m_onShown(int(titles.size()) - 1, box);
    // The callback may have led to the box being destroyed; then no answer is used up.
    if (!shown)
        return;
    // An answer is taken even when no button bears its text; the box is then rejected like one
    // without an answer.
    if (m_buttons.isEmpty() || !clickButton(shown, m_buttons.takeFirst()))
        shown->reject();
}

void answerInput(QWidget *dialog, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QVERIFY(clickButton(dialog, "OK"));
}

bool clickButton(QWidget *widget, const QString &text)
{
    const auto buttons = widget->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // The match is exact, including any "&" that marks a shortcut; the first match wins.
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

void doubleClick(QWidget *widget, const QPoint &position)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}
