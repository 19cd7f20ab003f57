#pragma once

#include "sessionfilepeek.h"
#include "sessionfilesave.h"
#include "takenchanges.h"
#include "untouchedsessionfiles.h"

#include <QFrame>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The line in the main window's status bar that says why the session file
// selected in the tree is not shown, that the session shown comes from a
// file cut short, why a session's information could not be saved to its
// file, or which sessions the last statistics run could not read or update
// and why, or what became of the rider's choices when the session's file or
// map changed under them; hidden otherwise. The first file looked at on a
// drive that cannot lock files also says so, once in the program's run. A
// file found busy comes with a button to try again. It says it again in the
// new language when the interface's changes.
class SessionNotice : public QFrame
{
    Q_OBJECT

public:
    explicit SessionNotice(QWidget *parent = nullptr);

    // What a look at the selected file told: a file that cannot be shown, or
    // one cut short, is named with why; a whole one hides the line.
    void showPeek(const QString &path, const SessionFilePeek &peek);
    // A save into the file at path that failed, named with why.
    void showSaveFailure(const QString &path, const SessionFileSave &save);
    // The session files a statistics run could not read or update, one line
    // per reason, counted and named (the first few). It replaces what an
    // earlier run said; a run that left none takes that away, and leaves
    // any other notice as it is.
    void showNotUpdated(const UntouchedSessionFiles &files);
    // A map change left invalid marks that match no lap of the new cut.
    void showLapMarksDropped(const QString &path, int count);
    // Fields another program changed too, since the session was read: the
    // values shown were kept over theirs.
    void showKept(const QString &path, const QList<TakenChanges::Kept> &kept);
    // The file now holds another recording: shown as it is, the changes
    // made to the session shown before were not saved.
    void showNotMerged(const QString &path);
    void clear();
    // What the line says; empty while it is hidden.
    QString text() const;

signals:
    // The rider asks to show the busy file again.
    void retryRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QString untouchedText() const;

    QLabel *m_icon;
    QLabel *m_text;
    QPushButton *m_retry;
    QString m_fileName;
    std::optional<SessionFilePeek> m_peek;
    std::optional<SessionFileSave> m_save;
    UntouchedSessionFiles m_untouched;
    // The file shown lies on a drive that cannot lock files, and this is the
    // first time that is said.
    bool m_unguarded = false;
    bool m_toldUnguarded = false;
    // A note, made again in the language of the moment.
    std::function<QString()> m_note;
};
