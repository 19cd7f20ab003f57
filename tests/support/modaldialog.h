#pragma once

#include <QPointer>
#include <QStringList>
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

// Answers message boxes as they are shown, each in turn with the next of the
// given button texts, and records their titles and texts. Other modal
// widgets (a dialog the boxes open over) are left alone. A box that comes
// when no answer is left is recorded and closed, so a test that expected
// none fails on what it records rather than hanging. onShown, when given,
// runs with each box's index and the box before it is answered (while the
// box's event loop runs, so the program goes on meanwhile).
class MessageBoxAnswers
{
public:
    explicit MessageBoxAnswers(const QStringList &buttons,
                               std::function<void(int index, QWidget *box)> onShown = {});

    QStringList titles;
    QStringList texts;

private:
    void poll();

    QStringList m_buttons;
    std::function<void(int, QWidget *)> m_onShown;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// Types text into the input dialog's line edit and accepts it.
void answerInput(QWidget *dialog, const QString &text);

// Clicks the button of widget whose text is text; false when there is none.
bool clickButton(QWidget *widget, const QString &text);

// Double-clicks at position in widget as a rider does: press and release,
// then the double click and its release (QTest's mouseDClick sends the
// double click alone, which item views ignore without the press before it).
void doubleClick(QWidget *widget, const QPoint &position);
