#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

// The new marks of session files that appear while the program runs. The
// tree sees a file as soon as its writer creates it, often before the file
// holds its new flag (a program writing it in steps) or while its writer
// holds it: such a file is read again each time it changes and, while its
// writer holds it, every heldRetry, until it is written up to its flag.
// Then its mark is told and the file is let go. A look never waits for a
// file's lock, so the window's thread is never held up.
class NewMarkWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds heldRetry{200};

    explicit NewMarkWatch(QObject *parent = nullptr);

    // The file's mark now: its flag, or false while the file does not hold
    // it yet; then again once it does.
    void follow(const QString &path);
    // Whether the file is still waited for.
    bool isFollowing(const QString &path) const;

signals:
    void markRead(const QString &path, bool isNew);

private:
    enum class Look {
        Written,   // the flag is there
        Unwritten, // not yet: the file changes once it is
        Held,      // its writer holds it: looked at again in a while
        Gone,      // removed, or nothing that can be read
    };

    // One try at the file's lock, no wait.
    static Look look(const QString &path, bool &isNew);
    // Looks at a followed file again; the first look also tells the mark of
    // a file not written yet.
    void lookAgain(const QString &path, bool first);
    void letGo(const QString &path);
    void retryHeld();

    QFileSystemWatcher m_watcher;
    QSet<QString> m_followed;
    QSet<QString> m_held;
    QTimer m_retry;
};
