#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal widget (a message box or dialog run with exec(), or
// an application-modal dialog shown without blocking) as soon as it is
// shown, once. Stops watching when destroyed, so that an unused watcher
// never answers a later test's dialog. A watcher given a test acts only on
// a modal widget that passes it (a progress dialog may be shown meanwhile).
class ModalDialog
{
public:
    explicit ModalDialog(std::function<void(QWidget *)> action,
                         std::function<bool(const QWidget *)> which = {});

    bool handled() const;

private:
    void poll();

    std::function<void(QWidget *)> m_action;
    std::function<bool(const QWidget *)> m_which;
    QTimer m_timer;
    bool m_handled = false;
};

// Clicks the button of widget whose text is text; false when there is none.
bool clickButton(QWidget *widget, const QString &text);
