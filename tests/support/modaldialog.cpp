#include "modaldialog.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

constexpr int pollMilliseconds = 10;

} // namespace

ModalDialog::ModalDialog(std::function<void(QWidget *)> action,
                         std::function<bool(const QWidget *)> which)
    : m_action(std::move(action))
    , m_which(std::move(which))
{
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
    m_timer.stop();
    m_handled = true;
    m_action(modal);
}

bool clickButton(QWidget *widget, const QString &text)
{
    const auto buttons = widget->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}
