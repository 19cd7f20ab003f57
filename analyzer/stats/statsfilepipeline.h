#pragma once

#include "preparedsession.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Helper threads that prepare the files of a work list ahead of the one
// thread that takes them, one at a time and in list order. A helper starts a
// file only while it lies less than `ahead` files beyond the one being
// taken, so what waits stays bounded; what was prepared but not taken is
// dropped when the pipeline goes.
class StatsFilePipeline
{
public:
    using Prepare = std::function<PreparedSession(const QString &path)>;

    StatsFilePipeline(const QStringList &paths, Prepare prepare, int helpers, int ahead);
    // Stops the helpers once their current file is done and waits for them.
    ~StatsFilePipeline();
    StatsFilePipeline(const StatsFilePipeline &) = delete;
    StatsFilePipeline &operator=(const StatsFilePipeline &) = delete;

    // The file of index k, once a helper has prepared it; every file before
    // it is given up. Nothing when stop() says to stop first (it is asked
    // while waiting).
    std::optional<PreparedSession> take(qsizetype k, const std::function<bool()> &stop);
    qsizetype size() const { return m_paths.size(); }

    // A number of helpers that leaves a core to the taking thread.
    static int helperCount();

private:
    void help();

    const QStringList m_paths;
    const Prepare m_prepare;
    const qsizetype m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_prepared;
    std::condition_variable m_room;
    std::vector<std::optional<PreparedSession>> m_results;
    qsizetype m_next = 0;  // the next file a helper starts
    qsizetype m_taken = 0; // the file being taken; those before it are gone
    bool m_stopping = false;
    std::vector<std::thread> m_helpers;
};
