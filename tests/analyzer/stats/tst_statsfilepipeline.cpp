#include "session.h"
#include "statsfilepipeline.h"

#include <QPointer>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

QStringList paths(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString("/sessions/%1.tq1").arg(i);
    return list;
}

int indexOf(const QString &path)
{
    return path.section('/', -1).section('.', 0, 0).toInt();
}

// Prepares the files for the pipeline and records what the helpers did: the
// files started, the threads that prepared them, the furthest file started
// beyond the one being taken, the sessions made. With scrambling, a file
// whose number ends in 0 waits until the next one is started, so that the
// helpers finish out of order.
class Helpers
{
public:
    Helpers(int count, bool scramble)
        : m_count(count)
        , m_scramble(scramble)
    {
    }

    PreparedSession prepare(const QString &path)
    {
        const int k = indexOf(path);
        {
            const std::lock_guard lock(m_mutex);
            m_started.insert(k);
            m_threads.insert(std::this_thread::get_id());
            m_furthestAhead = std::max(m_furthestAhead, k - m_taken);
        }
        m_changed.notify_all();
        if (m_scramble && k % 10 == 0 && k + 1 < m_count) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_started.count(k + 1) > 0 || m_release; });
        }
        PreparedSession prepared;
        prepared.outcome = PreparedSession::Outcome::Prepared;
        prepared.session = std::make_unique<Session>(path);
        const std::lock_guard lock(m_mutex);
        m_made.emplace_back(prepared.session.get());
        return prepared;
    }

    // The test is about to take file k.
    void taking(int k)
    {
        const std::lock_guard lock(m_mutex);
        m_taken = k;
    }
    // Files waiting for the next one go on.
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_changed.notify_all();
    }

    std::set<int> started() const
    {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }
    std::size_t threads() const
    {
        const std::lock_guard lock(m_mutex);
        return m_threads.size();
    }
    int furthestAhead() const
    {
        const std::lock_guard lock(m_mutex);
        return m_furthestAhead;
    }
    // The sessions made that still exist.
    int alive() const
    {
        const std::lock_guard lock(m_mutex);
        return int(
            std::count_if(m_made.cbegin(), m_made.cend(),
                          [](const QPointer<Session> &session) { return !session.isNull(); }));
    }

private:
    const int m_count;
    const bool m_scramble;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_started;
    std::set<std::thread::id> m_threads;
    std::vector<QPointer<Session>> m_made;
    int m_taken = 0;
    int m_furthestAhead = 0;
    bool m_release = false;
};

} // namespace

// The statistics worker's helper threads, apart from the worker: the files
// come out in list order whatever order the helpers finish them in, the
// helpers stay within their distance of the file being taken, and what was
// prepared but not taken goes with the pipeline.
class TestStatsFilePipeline : public QObject
{
    Q_OBJECT

private slots:
    void filesComeOutInListOrder_data();
    void filesComeOutInListOrder();
    void filesPassedOverAreNotPrepared();
    void stopWhileWaiting();
    void goingDropsWhatWasPrepared();
};

void TestStatsFilePipeline::filesComeOutInListOrder_data()
{
    QTest::addColumn<int>("helpers");
    QTest::addColumn<int>("ahead");
    QTest::newRow("one helper") << 1 << 1;
    QTest::newRow("three helpers") << 3 << 6;
    QTest::newRow("more helpers than files") << 40 << 40;
}

void TestStatsFilePipeline::filesComeOutInListOrder()
{
    QFETCH(int, helpers);
    QFETCH(int, ahead);
    constexpr int count = 31;
    Helpers seen(count, helpers > 1);
    {
        StatsFilePipeline pipeline(
            paths(count), [&](const QString &path) { return seen.prepare(path); }, helpers, ahead);
        for (int k = 0; k < count; ++k) {
            seen.taking(k);
            std::optional<PreparedSession> prepared = pipeline.take(k, [] { return false; });
            QVERIFY(prepared && prepared->session);
            QCOMPARE(indexOf(prepared->session->getFileSessionPath()), k);
        }
    }
    QCOMPARE(seen.started().size(), std::size_t(count));
    QVERIFY(seen.threads() >= 1 && seen.threads() <= std::size_t(std::min(helpers, count)));
    // A file is started only while it lies fewer than `ahead` files beyond
    // the one being taken.
    QVERIFY(seen.furthestAhead() < ahead);
    QCOMPARE(seen.alive(), 0);
}

// The taker went past files (the library held them): they are not started
// once passed.
void TestStatsFilePipeline::filesPassedOverAreNotPrepared()
{
    // Not scrambled: file 0 would wait for file 1, which may be passed over.
    Helpers seen(40, false);
    StatsFilePipeline pipeline(
        paths(40), [&](const QString &path) { return seen.prepare(path); }, 2, 2);
    seen.taking(30);
    std::optional<PreparedSession> prepared = pipeline.take(30, [] { return false; });
    QVERIFY(prepared && prepared->session);
    QCOMPARE(indexOf(prepared->session->getFileSessionPath()), 30);
    for (const int k : seen.started())
        QVERIFY2(k < 2 || k >= 30, qPrintable(QString::number(k)));
}

void TestStatsFilePipeline::stopWhileWaiting()
{
    // File 0 waits for file 1, which its only helper may not start while
    // file 0 is taken.
    Helpers seen(5, true);
    std::atomic<bool> stop = false;
    StatsFilePipeline pipeline(
        paths(5), [&](const QString &path) { return seen.prepare(path); }, 1, 1);
    std::thread stopper([&] {
        while (seen.started().empty())
            std::this_thread::yield();
        stop = true;
    });
    QVERIFY(!pipeline.take(0, [&] { return stop.load(); }));
    stopper.join();
    seen.release();
}

void TestStatsFilePipeline::goingDropsWhatWasPrepared()
{
    Helpers seen(12, true);
    std::optional<PreparedSession> first;
    {
        StatsFilePipeline pipeline(
            paths(12), [&](const QString &path) { return seen.prepare(path); }, 3, 6);
        first = pipeline.take(1, [] { return false; });
        QVERIFY(first && first->session);
    }
    // Files 0 to 6 at most were started; all but the one taken are gone.
    QVERIFY(*seen.started().rbegin() <= 6);
    QCOMPARE(seen.alive(), 1);
    QCOMPARE(indexOf(first->session->getFileSessionPath()), 1);
}

QTEST_GUILESS_MAIN(TestStatsFilePipeline)
#include "tst_statsfilepipeline.moc"
