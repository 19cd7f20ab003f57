#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// The Monitor's single-instance guard: a small named shared-memory block
// that the first instance creates and holds for its whole run, created
// under a named system semaphore so that two instances started together
// cannot both create it. The block's contents are never used.
class RunGuard
{
public:
    // The key every Monitor passes.
    static constexpr char monitorKey[] = "some_random_key";

    explicit RunGuard(const QString &key);
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

    // SHA-1 of the UTF-8 bytes of key then salt, as 40 lower-case hex digits:
    // the same names in every process.
    static QString makeKeyHash(const QString &key, const QString &salt);

    // True when this process may run: it created the block, or the block
    // could not be made for another reason than another instance holding
    // it (then failure() says why). False only when another instance runs.
    bool tryToRun();
    // Why the guard could not be taken; empty when it was, or when another
    // instance holds it.
    QString failure() const { return failureText; }

private:
    // A block left by an instance that ended without detaching (killed)
    // goes with its last attachment: attaching and detaching once releases
    // it, while a running instance's block stays.
    void releaseStaleBlock();

    const QString key;
    const QString memLockKey;
    const QString sharedmemKey;
    // Declared after the names and before the semaphore: the semaphore
    // handle goes first, then the block's, which detaches.
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
    QString failureText;
};
