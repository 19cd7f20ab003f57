#pragma once

#include "sessionfilepeek.h"
#include "sessionfilesave.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class Session;

// The line in the main window's status bar that says why the session file
// selected in the tree is not shown, that the session shown comes from a
// file cut short, what of a session could not be saved to its file and why,
// or how many sessions a statistics run could not update and why; hidden
// otherwise. A file found busy comes with a button to try again. It says it
// again in the new language when the interface's changes.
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
    // The sessions a statistics run could not update, counted by why, one
    // line per reason; none hides the line.
    void showNotUpdated(const QMap<SessionFileSave::Outcome, int> &counts);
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
    QMap<SessionFileSave::Outcome, int> m_notUpdated;
};
