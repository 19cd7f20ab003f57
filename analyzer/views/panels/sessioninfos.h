#pragma once

#include "sessionfilesave.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QLineEdit;
class Session;
class SessionInfoPanel;

// Binds the session information page to the displayed session: fills the
// page when a session is shown and, when the user edits it, copies the
// fields back into the session and rewrites the session file's trailer.
//
// Saves come from leaving a field (Return or focus lost), from a choice in
// the track-condition combo and from leaving the page (the main window calls
// onValueChanged). Typing in the notes saves too, but a burst of keystrokes
// is one rewrite, made once the typing has paused (notesSettleDelay); a
// pending rewrite is made at once when another session is shown, when the
// notes lose focus and on flush() (the window's close). Texts are held to
// what the file can store, counted in stored bytes: a keystroke that would
// pass the limit is refused, never cut later. A field the user did not
// edit is left as the session holds it, so that the file keeps its bytes. A
// save that fails is told (saveFailed); one that took what another program
// wrote meanwhile shows it.
class SessionInfos : public QObject
{
    Q_OBJECT

public:
    static constexpr int notesSettleDelay = 500; // ms after the last change of the notes

    explicit SessionInfos(SessionInfoPanel *panel, QObject *parent = nullptr);
    ~SessionInfos() override;

    // Shows the session in the page; a pending save of the previous session
    // is made first. Null only forgets the session (the page keeps its texts).
    void setSession(Session *session);
    Session *session() const { return m_session; }

    // The session's file is gone: forget the session without saving.
    void dropSession(const Session *session);

    // Copies the fields into the session and rewrites its file, whether
    // anything changed or not.
    void onValueChanged();
    // Makes a pending save now: typed notes, or a field edited but not left.
    void flush();
    bool hasPendingSave() const;

    void setNotesSettleDelay(int milliseconds) { m_notesTimer.setInterval(milliseconds); }

signals:
    // A save into the session's file failed; the page keeps what was typed.
    void saveFailed(const QString &path, const SessionFileSave &save);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the fields show, as the session's texts are compared with them.
    struct Shown
    {
        QString event;
        QString driver;
        QString vehicle;
        QString trackCondition; // the item, untranslated; empty for none
        QString tires;
        QString notes;
    };
    Shown shown() const;

    void fill();
    void onNotesChanged();
    QList<QLineEdit *> lineEdits() const;

    SessionInfoPanel *m_panel;
    Session *m_session = nullptr;
    QTimer m_notesTimer;
    // The notes as last accepted, to refuse a change past the stored limit.
    QString m_acceptedNotes;
    // What the fields showed when last filled or saved: one that still
    // shows it was not edited.
    Shown m_unedited;
};
