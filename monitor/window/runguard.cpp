/*
 * Decides at start whether this process may run, by clearing a leftover block and then trying to
 * create the named one, both under the semaphore when it can be had.
 */
#include "runguard.h"

#include <QCryptographicHash>

namespace {

// Only the block's existence matters.
constexpr qsizetype blockSize = 8;

} // namespace

// Two salts give the semaphore and the block different names. Open sets the count to 1 if the
// semaphore is new and otherwise keeps the count it has.
RunGuard::RunGuard(const QString &key)
    : key(key)
    , memLockKey(makeKeyHash(key, QStringLiteral("_memLockKey")))
    , sharedmemKey(makeKeyHash(key, QStringLiteral("_sharedMemKey")))
    , sharedMem(sharedmemKey)
    , memLock(memLockKey, 1, QSystemSemaphore::Open)
{
}

RunGuard::~RunGuard() = default;

QString RunGuard::makeKeyHash(const QString &key, const QString &salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool RunGuard::tryToRun()
{
    failureText.clear();
    // Without the semaphore two starts may race for the block; the block
    // itself still lets only one of them create it.
    const bool locked = memLock.acquire();
    // Must come before create(), which would take a leftover block for a running instance.
    releaseStaleBlock();
    const bool created = sharedMem.create(blockSize);
    const QSharedMemory::SharedMemoryError error = sharedMem.error();
    const QString errorText = sharedMem.errorString();
    if (locked)
        memLock.release();

    if (created)
        return true;
    if (error == QSharedMemory::AlreadyExists)
        return false;
    failureText = errorText;
    if (!locked)
        failureText += QStringLiteral("; ") + memLock.errorString();
    // A guard that fails for another reason does not keep the program from starting.
    return true;
}

void RunGuard::releaseStaleBlock()
{
    QSharedMemory stale(sharedmemKey);
    if (stale.attach())
        stale.detach();
}
