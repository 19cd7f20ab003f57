#include "processfilelocks.h"

#include "enginelog.h"

#include <QRandomGenerator>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    // Threads waiting to hold the file alone: new readers let them go first.
    int exclusiveWaiters = 0;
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

// Never through a link, never waiting on a pipe.
int openMark(const QByteArray &path, int flags)
{
    return ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

// What a waiting writer writes in its mark: one wait's own bytes, so that
// readers tell one wait from the next in a mark used again.
constexpr qsizetype waitTagBytes = 16;

bool isRegular(int fd, struct stat *status)
{
    return ::fstat(fd, status) == 0 && S_ISREG(status->st_mode);
}

// The mark of a writer waiting for a file, up while the object holds it.
class WaitingMark
{
public:
    WaitingMark() = default;
    ~WaitingMark() { takeDown(); }
    WaitingMark(const WaitingMark &) = delete;
    WaitingMark &operator=(const WaitingMark &) = delete;

    // Puts the mark up unless it is or another writer holds it (then that
    // writer's mark serves while it lasts; this is tried again later).
    void putUp(const QByteArray &path)
    {
        if (m_fd >= 0 || path.isEmpty())
            return;
        int fd = openMark(path, O_CREAT | O_RDWR);
        // Another user's mark is held all the same, its bytes left as they are.
        if (fd < 0 && errno == EACCES)
            fd = openMark(path, O_RDONLY);
        if (fd < 0)
            return;
        struct stat status;
        if (!isRegular(fd, &status) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return;
        }
        const FileIdentity identity = FileIdentity::ofStatus(status);
        // Taken down by its last writer between the opening and the lock:
        // a mark no reader finds.
        if (FileIdentity::ofPath(path, FileIdentity::Links::DoNotFollow) != identity) {
            ::close(fd);
            return;
        }
        m_fd = fd;
        m_path = path;
        m_identity = identity;
        QByteArray tag(waitTagBytes, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(tag.data()),
                                              waitTagBytes / 4);
        // A mark whose bytes cannot be written still serves: its readers
        // take the waits in it for one.
        [[maybe_unused]] const bool tagged = ::pwrite(fd, tag.constData(), std::size_t(tag.size()),
                                                      0)
                                                 == tag.size()
                                             && ::ftruncate(fd, tag.size()) == 0;
    }

    void takeDown()
    {
        if (m_fd < 0)
            return;
        // Only its holder removes the name, so it still names the mark.
        if (FileIdentity::ofPath(m_path, FileIdentity::Links::DoNotFollow) == m_identity)
            ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    QByteArray m_path;
    FileIdentity m_identity;
};

// How long this program's readers have let each writer's wait go first:
// a wait (the bytes of its mark) first seen when. A writer that does not
// take the file within its turn is stopped or gone, and is waited for no
// longer.
class WriterTurns
{
public:
    bool readerYields(const QByteArray &waitingMark)
    {
        QByteArray tag;
        if (!ProcessFileLocks::writerWaits(waitingMark, &tag)) {
            const std::lock_guard guard(m_mutex);
            m_seen.erase(waitingMark);
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        const std::lock_guard guard(m_mutex);
        // Marks of files whose writers stopped pile up no further.
        if (m_seen.size() > maxMarks)
            m_seen.clear();
        auto [seen, isNew] = m_seen.try_emplace(waitingMark, Wait{tag, now});
        if (!isNew && seen->second.tag != tag)
            seen->second = Wait{tag, now};
        return now - seen->second.since < ProcessFileLocks::writerTurn;
    }

private:
    static constexpr std::size_t maxMarks = 256;
    struct Wait
    {
        QByteArray tag;
        std::chrono::steady_clock::time_point since;
    };
    std::mutex m_mutex;
    std::map<QByteArray, Wait> m_seen;
};

bool readerYields(const QByteArray &waitingMark)
{
    if (waitingMark.isEmpty())
        return false;
    static WriterTurns turns;
    return turns.readerYields(waitingMark);
}

void warnNoFlock(int error)
{
    // A file system without flock(), or no descriptor left: the program's
    // threads are still ordered, other programs are not kept out.
    static std::once_flag told;
    std::call_once(told, [error] {
        qCWarning(lcEngine).noquote()
            << "(ProcessFileLocks) session files cannot be locked against other programs here:"
            << qt_error_string(error);
    });
}

// Takes the kernel's lock on a descriptor of its own (the one it was given
// may be closed first), trying until the deadline; false when it stayed
// held elsewhere. A reader lets a waiting writer go first.
bool takeKernelLock(int fd, ProcessFileLocks::Kind kind, FileLockWait::Deadline &deadline,
                    const QByteArray &waitingMark, int *lockFd)
{
    *lockFd = -1;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        warnNoFlock(errno);
        return true;
    }
    const bool exclusive = kind == ProcessFileLocks::Kind::Exclusive;
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    WaitingMark mark;
    for (;;) {
        int result;
        do {
            result = ::flock(own, operation);
        } while (result != 0 && errno == EINTR);
        const int error = errno;
        if (result == 0) {
            if (exclusive || !readerYields(waitingMark)) {
                *lockFd = own;
                return true;
            }
            ::flock(own, LOCK_UN);
        } else if (error != EWOULDBLOCK) {
            warnNoFlock(error);
            ::close(own);
            return true;
        } else if (exclusive) {
            mark.putUp(waitingMark);
        }
        if (!deadline.pause()) {
            ::close(own);
            return false;
        }
    }
}

} // namespace

bool ProcessFileLocks::writerWaits(const QByteArray &waitingMark, QByteArray *tag)
{
    if (waitingMark.isEmpty())
        return false;
    const int fd = openMark(waitingMark, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat status;
    bool waits = false;
    if (isRegular(fd, &status) && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        waits = errno == EWOULDBLOCK;
    if (waits && tag) {
        tag->resize(waitTagBytes);
        const ssize_t n = ::pread(fd, tag->data(), std::size_t(tag->size()), 0);
        tag->resize(n > 0 ? qsizetype(n) : 0);
    }
    // Closing lets go of the shared lock taken to look.
    ::close(fd);
    return waits;
}

bool ProcessFileLocks::isHeldAcrossPrograms(const FileIdentity &file)
{
    Registry &r = registry();
    const std::lock_guard guard(r.mutex);
    const auto found = r.entries.find(Key(file.device, file.inode));
    return found != r.entries.end() && found->second.lockFd >= 0;
}

ProcessFileLocks::Result ProcessFileLocks::acquire(int fd, const FileIdentity &file, Kind kind,
                                                   const FileLockWait &wait,
                                                   const QByteArray &waitingMark)
{
    FileLockWait::Deadline deadline(wait);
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
        const bool writerFirst = kind == Kind::Shared && entry.exclusiveWaiters > 0;
        const bool free = !entry.taking && !exclusiveElsewhere && !writerFirst
                          && (kind == Kind::Shared || entry.holders.empty());
        // Others of the program read it: the program's shared lock serves,
        // unless a writer of another program waits for it.
        if (free && !entry.holders.empty() && !readerYields(waitingMark)) {
            entry.holders[self] = 1;
            return Result::Held;
        }
        if (free && entry.holders.empty()) {
            entry.taking = true;
            guard.unlock();
            int lockFd = -1;
            const bool taken = takeKernelLock(fd, kind, deadline, waitingMark, &lockFd);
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
        if (deadline.isOver()) {
            forget();
            return Result::Busy;
        }
        ++entry.waiters;
        if (kind == Kind::Exclusive)
            ++entry.exclusiveWaiters;
        r.changed.wait_until(guard, deadline.nextWake());
        if (kind == Kind::Exclusive)
            --entry.exclusiveWaiters;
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
