#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal widget (a message box or dialog run with exec(), or
// an application-modal dialog shown without blocking) as soon as it is
// shown, once. Stops watching when destroyed, so that an unused watcher
// never answers a later test's dialog.
class ModalDialog
{
public:
    explicit ModalDialog(std::function<void(QWidget *)> action);

    bool handled() const;

private:
    void poll();

    std::function<void(QWidget *)> m_action;
    QTimer m_timer;
    bool m_handled = false;
};

// Clicks the button of widget whose text is text; false when there is none.
bool clickButton(QWidget *widget, const QString &text);
