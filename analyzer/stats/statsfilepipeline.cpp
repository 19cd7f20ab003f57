/*
 * Helpers claim indices from m_next, prepare files without the lock and leave each result in the
 * slot of its index, while one taking thread moves through the list and empties the slots behind
 * it. One mutex guards slots, counters and stop flag; m_room wakes helpers, m_prepared the taker.
 * The k passed to take must stay below size() and increase from call to call, since a slot once
 * emptied is not filled again.
 */
#include "statsfilepipeline.h"

#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

constexpr int maxHelpers = 4;
// How often a waiting taker looks whether it should stop.
constexpr std::chrono::milliseconds stopCheck{10};

} // namespace

StatsFilePipeline::StatsFilePipeline(const QStringList &paths, Prepare prepare, int helpers,
                                     int ahead)
    : m_paths(paths)
    , m_prepare(std::move(prepare))
    , m_ahead(std::max(ahead, 1))
    , m_results(std::size_t(paths.size()))
{
    // No more helpers than files: 2 paths with 4 helpers asked start 2, an empty list none.
    const int count = int(std::min<qsizetype>(std::max(helpers, 1), paths.size()));
    for (int i = 0; i < count; ++i)
        m_helpers.emplace_back([this] { help(); });
}

StatsFilePipeline::~StatsFilePipeline()
{
    {
        // Set under the mutex, so a helper between its check and its sleep cannot miss the
        // wake-up.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
}

int StatsFilePipeline::helperCount()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, maxHelpers);
}

std::optional<PreparedSession> StatsFilePipeline::take(qsizetype k,
                                                       const std::function<bool()> &stop)
{
    std::unique_lock lock(m_mutex);
    // What lies before k is not wanted any more.
    for (qsizetype i = m_taken; i < k; ++i)
        m_results[std::size_t(i)].reset();
    // Moves the window: with m_ahead 8 and k 3, helpers may start files up to index 10.
    m_taken = k;
    m_room.notify_all();
    std::optional<PreparedSession> &result = m_results[std::size_t(k)];
    while (!result) {
        if (stop())
            return std::nullopt;
        // Timed, because nothing notifies m_prepared when stop() turns true.
        m_prepared.wait_for(lock, stopCheck);
    }
    std::optional<PreparedSession> taken = std::move(result);
    // A moved-from optional still holds a value, so the slot is emptied explicitly.
    result.reset();
    return taken;
}

void StatsFilePipeline::help()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_room.wait(lock, [this] {
            return m_stopping || m_next >= m_paths.size() || m_next < m_taken + m_ahead;
        });
        if (m_stopping || m_next >= m_paths.size())
            return;
        // Files the taker went past are not started.
        m_next = std::max(m_next, m_taken);
        if (m_next >= m_paths.size())
            return;
        const qsizetype k = m_next++;
        lock.unlock();
        PreparedSession prepared = m_prepare(m_paths.at(k));
        lock.lock();
        // A file given up meanwhile is dropped here, on its helper's thread.
        if (k >= m_taken) {
            m_results[std::size_t(k)] = std::move(prepared);
            m_prepared.notify_all();
        } else {
            // Destroying a session may take long, so the others get the mutex meanwhile.
            lock.unlock();
            prepared = {};
            lock.lock();
        }
    }
}
