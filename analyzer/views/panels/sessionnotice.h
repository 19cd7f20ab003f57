#pragma once

#include "sessionfilepeek.h"
#include "sessionfilesave.h"
#include "takenchanges.h"
#include "untouchedsessionfiles.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class Session;

// The line in the main window's status bar that says why the session file
// selected in the tree is not shown, that the session shown comes from a
// file cut short, what of a session could not be saved to its file and why,
// which sessions the last statistics run could not read or update and why,
// or what became of the rider's choices when the session's file or map
// changed under them; hidden otherwise. The first file looked at on a drive
// that cannot lock files also says so, once in the program's run. A file or
// a save found busy comes with a button to try again. It says it again in
// the new language when the interface's changes.
//
// A save that failed is said until the session is saved into its file (by
// whatever action) or goes; showing another file that has nothing to say
// leaves it, so that what is still unsaved stays in sight.
class SessionNotice : public QFrame
{
    Q_OBJECT

public:
    // A change a failed save left out of the session's file.
    struct Unsaved
    {
        enum class Kind {
            Information, // the information page's fields
            LapValidity, // a lap validated or invalidated
            MapChoice,   // a map chosen or detected in the Maps dialog
            TrackFound,  // the map, best lap and ideal time found when first shown
            SeenMark,    // the session is no longer new
        };
        Kind kind = Kind::Information;
        unsigned lap = 0;  // LapValidity: the lap's number
        bool valid = true; // LapValidity: whether it is valid now

        // The same change, maybe made again (a lap's validity toggled anew).
        bool sameChange(const Unsaved &other) const;
    };

    explicit SessionNotice(QWidget *parent = nullptr);

    // What a look at the selected file told: a file that cannot be shown, or
    // one cut short, is named with why; a whole one hides the line, unless
    // it says what could not be saved.
    void showPeek(const QString &path, const SessionFilePeek &peek);
    // A save of the session into its file that failed, with why and what it
    // left unsaved, added to what earlier failed saves of it left.
    void showSaveFailure(Session *session, const SessionFileSave &save,
                         const QList<Unsaved> &unsaved);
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
    // The session whose save failed, while the line says so; null otherwise.
    Session *unsavedSession() const;
    // A session got another file name: said anew when it is the unsaved one.
    void followRename(const Session *session);

signals:
    // The rider asks to show the busy file again.
    void retryRequested();
    // The rider asks to save the unsaved session again.
    void saveRetryRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QString untouchedText() const;
    static QString nameOf(const Unsaved &unsaved);

    QLabel *m_icon;
    QLabel *m_text;
    QPushButton *m_retry;
    QString m_fileName;
    std::optional<SessionFilePeek> m_peek;
    std::optional<SessionFileSave> m_save;
    QPointer<Session> m_unsavedSession;
    QList<Unsaved> m_unsaved;
    QList<QMetaObject::Connection> m_sessionConnections;
    UntouchedSessionFiles m_untouched;
    // The file shown lies on a drive that cannot lock files, and this is the
    // first time that is said.
    bool m_unguarded = false;
    bool m_toldUnguarded = false;
    // A note, made again in the language of the moment.
    std::function<QString()> m_note;
};
