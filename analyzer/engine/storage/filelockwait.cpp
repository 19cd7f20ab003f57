/*
 * Finds the wait that applies to a thread and paces its tries. The innermost Scope comes first,
 * then the thread's own default, then standardBound. A Deadline fixes its end once, and its pauses
 * double from 1 ms up to 16 ms without sleeping past that end.
 */
#include "filelockwait.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

// The longest pause between two tries, and how often a wait on a
// condition looks whether it was stopped.
constexpr std::chrono::milliseconds longestStep{16};

thread_local FileLockWait *threadWait = nullptr;
thread_local std::unique_ptr<FileLockWait> threadDefault;

} // namespace

FileLockWait::FileLockWait(Milliseconds bound, std::function<bool()> stop)
    : m_bound(std::max(bound, Milliseconds(0)))
    , m_stop(std::move(stop))
{
}

FileLockWait FileLockWait::ofThisThread()
{
    if (threadWait)
        return *threadWait;
    return threadDefault ? *threadDefault : FileLockWait(standardBound);
}

void FileLockWait::setForThisThread(FileLockWait wait)
{
    threadDefault = std::make_unique<FileLockWait>(std::move(wait));
}

// Each scope restores the pointer it found, so scopes must end in reverse order, on the thread
// that began them.
FileLockWait::Scope::Scope(FileLockWait wait)
    : m_previous(threadWait)
    , m_wait(std::make_unique<FileLockWait>(std::move(wait)))
{
    threadWait = m_wait.get();
}

FileLockWait::Scope::~Scope()
{
    threadWait = m_previous;
}

// Only a reference to the wait is kept, so the wait must outlive the deadline.
FileLockWait::Deadline::Deadline(const FileLockWait &wait)
    : m_wait(wait)
    , m_end(Clock::now() + wait.bound())
{
}

bool FileLockWait::Deadline::isOver() const
{
    return Clock::now() >= m_end || m_wait.isStopped();
}

bool FileLockWait::Deadline::pause()
{
    if (isOver())
        return false;
    std::this_thread::sleep_until(std::min(m_end, Clock::now() + m_step));
    m_step = std::min(m_step * 2, longestStep);
    // Asked again because the end or a stop may have come during the sleep.
    return !isOver();
}

FileLockWait::Deadline::Clock::time_point FileLockWait::Deadline::nextWake() const
{
    return std::min(m_end, Clock::now() + longestStep);
}

FileLockWait FileLockWait::Deadline::remaining() const
{
    const auto left = std::chrono::duration_cast<Milliseconds>(m_end - Clock::now());
    // The stop function goes along, so stopping the outer wait also ends the inner one.
    return FileLockWait(std::max(left, Milliseconds(0)), m_wait.m_stop);
}
