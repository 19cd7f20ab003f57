#include "processfilelocks.h"

#include "enginelog.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct Entry
{
    // Each holding thread and how many times it holds the file.
    std::map<std::thread::id, int> holders;
    // Set while one thread holds the file exclusively (then the only holder).
    std::thread::id exclusiveOwner;
    // The descriptor the program's flock() is held on; -1 when the file
    // system has no such locks.
    int lockFd = -1;
    // A thread is in flock() for the file, without the registry's mutex.
    bool taking = false;
    int waiters = 0;
};

using Key = std::pair<quint64, quint64>;

struct Registry
{
    std::mutex mutex;
    std::condition_variable changed;
    // Nodes of a map stay where they are while others come and go.
    std::map<Key, Entry> entries;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// Takes the kernel's lock on a descriptor of its own; the one it was given
// may be closed first. False when it is held elsewhere (without waiting).
bool takeKernelLock(int fd, ProcessFileLocks::Kind kind, ProcessFileLocks::Wait wait, int *lockFd)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        *lockFd = -1;
        return true;
    }
    int operation = kind == ProcessFileLocks::Kind::Exclusive ? LOCK_EX : LOCK_SH;
    if (wait == ProcessFileLocks::Wait::No)
        operation |= LOCK_NB;
    int result;
    do {
        result = ::flock(own, operation);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        *lockFd = own;
        return true;
    }
    const int error = errno;
    ::close(own);
    if (error == EWOULDBLOCK)
        return false;
    // A file system without flock(): the program's threads are still ordered.
    static std::once_flag told;
    std::call_once(told, [error] {
        qCWarning(lcEngine).noquote()
            << "(ProcessFileLocks) session files cannot be locked against other programs here:"
            << qt_error_string(error);
    });
    *lockFd = -1;
    return true;
}

} // namespace

ProcessFileLocks::Result ProcessFileLocks::acquire(int fd, const FileIdentity &file, Kind kind,
                                                   Wait wait)
{
    Registry &r = registry();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(r.mutex);
    Entry &entry = r.entries[Key(file.device, file.inode)];
    auto forget = [&] {
        if (entry.holders.empty() && !entry.taking && entry.waiters == 0)
            r.entries.erase(Key(file.device, file.inode));
    };

    for (;;) {
        const auto mine = entry.holders.find(self);
        const bool exclusiveElsewhere = entry.exclusiveOwner != std::thread::id()
                                        && entry.exclusiveOwner != self;
        if (mine != entry.holders.end()) {
            if (kind == Kind::Exclusive && entry.exclusiveOwner != self)
                return Result::Refused;
            ++mine->second;
            return Result::Held;
        }
        const bool free = !entry.taking && !exclusiveElsewhere
                          && (kind == Kind::Shared || entry.holders.empty());
        if (free && !entry.holders.empty()) {
            // Others of the program read it: the program's shared lock serves.
            entry.holders[self] = 1;
            return Result::Held;
        }
        if (free) {
            entry.taking = true;
            guard.unlock();
            int lockFd = -1;
            const bool taken = takeKernelLock(fd, kind, wait, &lockFd);
            guard.lock();
            entry.taking = false;
            r.changed.notify_all();
            if (!taken) {
                forget();
                return Result::Busy;
            }
            entry.lockFd = lockFd;
            entry.holders[self] = 1;
            if (kind == Kind::Exclusive)
                entry.exclusiveOwner = self;
            return Result::Held;
        }
        if (wait == Wait::No) {
            forget();
            return Result::Busy;
        }
        ++entry.waiters;
        r.changed.wait(guard);
        --entry.waiters;
    }
}

void ProcessFileLocks::release(const FileIdentity &file)
{
    Registry &r = registry();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard guard(r.mutex);
    const auto found = r.entries.find(Key(file.device, file.inode));
    if (found == r.entries.end())
        return;
    Entry &entry = found->second;
    const auto mine = entry.holders.find(self);
    if (mine == entry.holders.end() || --mine->second > 0)
        return;
    entry.holders.erase(mine);
    if (entry.exclusiveOwner == self)
        entry.exclusiveOwner = std::thread::id();
    if (entry.holders.empty()) {
        // Unlocked first: the holder whose descriptor was duplicated may
        // still have it open.
        if (entry.lockFd >= 0) {
            ::flock(entry.lockFd, LOCK_UN);
            ::close(entry.lockFd);
        }
        entry.lockFd = -1;
        if (!entry.taking && entry.waiters == 0)
            r.entries.erase(found);
    }
    r.changed.notify_all();
}
