#pragma once

#include <chrono>
#include <functional>
#include <memory>

// How long a thread waits for a file that another thread or program holds,
// and what ends the wait sooner. No lock on a session file or a journal is
// waited for without a bound: past it the file counts as busy. The window's
// thread waits a short while only (the rider is told the file is busy and
// may try again, nothing freezes); other threads wait longer and may be
// stopped (a statistics run cancelled).
//
// Each thread has its own, set for its life (the window's) or for a
// stretch of its work by a Scope; a thread that set none waits
// standardBound.
class FileLockWait
{
public:
    using Milliseconds = std::chrono::milliseconds;

    static constexpr Milliseconds windowBound{100};
    static constexpr Milliseconds standardBound{10000};

    explicit FileLockWait(Milliseconds bound, std::function<bool()> stop = {});

    // The wait set for this thread (by a Scope, else setForThisThread),
    // else standardBound.
    static FileLockWait ofThisThread();
    // How this thread waits from now on, outside any Scope.
    static void setForThisThread(FileLockWait wait);
    // One try, no wait.
    static FileLockWait none() { return FileLockWait(Milliseconds(0)); }

    Milliseconds bound() const { return m_bound; }
    // Whether whoever waits has been asked to stop.
    bool isStopped() const { return m_stop && m_stop(); }

    // This thread waits so until the scope ends.
    class Scope
    {
    public:
        explicit Scope(FileLockWait wait);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        FileLockWait *m_previous;
        std::unique_ptr<FileLockWait> m_wait;
    };

    // One wait under way: when it ends, and the pause before each new try.
    class Deadline
    {
    public:
        using Clock = std::chrono::steady_clock;

        explicit Deadline(const FileLockWait &wait);

        // Past the bound, or stopped.
        bool isOver() const;
        // Sleeps until the next try, a little longer each time; false when
        // the wait is over instead.
        bool pause();
        // When a wait on a condition should wake next: its end, or sooner
        // to look whether it was stopped.
        Clock::time_point nextWake() const;
        // What is left of it, for a wait within this one.
        FileLockWait remaining() const;

    private:
        const FileLockWait &m_wait;
        Clock::time_point m_end;
        Milliseconds m_step{1};
    };

private:
    Milliseconds m_bound;
    std::function<bool()> m_stop;
};
