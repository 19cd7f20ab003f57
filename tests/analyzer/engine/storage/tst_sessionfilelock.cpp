// The lock held on a session file by whoever reads, rewrites or moves it:
// shared to read and exclusive otherwise, against this thread, another
// thread and another program; never waited for past its bound or once
// stopped; and, once taken, a rewrite of the file cut short by a crash put
// back before anything of it is read.

#include "eventwait.h"
#include "filefailure.h"
#include "fileidentity.h"
#include "filelockwait.h"
#include "peerprocess.h"
#include "sessionfilebuilder.h"
#include "sessionfilelock.h"
#include "sessionfilewrites.h"
#include "sessionfolderjournal.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>

Q_DECLARE_METATYPE(SessionFileLock::Purpose)
Q_DECLARE_METATYPE(FileFailure::Kind)

namespace {

using Purpose = SessionFileLock::Purpose;

// A lock that does not end by then never will.
constexpr int boundMs = 20000;
// How long a lock that must be refused is waited for.
const FileLockWait briefly(std::chrono::milliseconds(200));

// The file held by another thread of the program until it is let go.
class HeldOnAThread
{
public:
    HeldOnAThread(const QString &path, Purpose purpose)
        : m_thread([this, path, purpose] {
            const SessionFileLock lock(path, purpose);
            m_held = lock.isLocked();
            m_taken = true;
            while (!m_letGo)
                std::this_thread::yield();
        })
    {
    }
    ~HeldOnAThread()
    {
        m_letGo = true;
        m_thread.join();
    }

    bool waitUntilHeld() const
    {
        return QTest::qWaitFor([this] { return m_taken.load(); }, boundMs) && m_held;
    }

private:
    std::atomic<bool> m_held = false;
    std::atomic<bool> m_taken = false;
    std::atomic<bool> m_letGo = false;
    std::thread m_thread;
};

} // namespace

class TestSessionFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sharedOrExclusive_data();
    void sharedOrExclusive();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void waitIsBounded_data();
    void waitIsBounded();
    void putsBackWhatIsPending_data();
    void putsBackWhatIsPending();
    void pendingWaitsForItsHolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QByteArray m_original;
};

void TestSessionFileLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("2026-05-01 at 09h05.tq1");
    m_original = SessionFileBuilder::ride(40, true).bytes();
    QVERIFY(writeFileBytes(m_path, m_original));
}

void TestSessionFileLock::sharedOrExclusive_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<Purpose>("held");
    QTest::addColumn<Purpose>("asked");
    QTest::addColumn<bool>("granted");

    const QString self = "this thread";
    const QString thread = "another thread";
    const QString program = "another program";
    QTest::newRow("this thread reads, reads") << self << Purpose::Read << Purpose::Read << true;
    // Granted, it would wait for itself.
    QTest::newRow("this thread reads, rewrites")
        << self << Purpose::Read << Purpose::Rewrite << false;
    QTest::newRow("this thread rewrites, reads")
        << self << Purpose::Rewrite << Purpose::Read << true;
    QTest::newRow("this thread moves, reads") << self << Purpose::Move << Purpose::Read << true;
    QTest::newRow("a thread reads, reads") << thread << Purpose::Read << Purpose::Read << true;
    QTest::newRow("a thread reads, rewrites")
        << thread << Purpose::Read << Purpose::Rewrite << false;
    QTest::newRow("a thread reads, moves") << thread << Purpose::Read << Purpose::Move << false;
    QTest::newRow("a thread rewrites, reads")
        << thread << Purpose::Rewrite << Purpose::Read << false;
    QTest::newRow("a thread moves, reads") << thread << Purpose::Move << Purpose::Read << false;
    QTest::newRow("a program reads, reads") << program << Purpose::Read << Purpose::Read << true;
    QTest::newRow("a program reads, rewrites")
        << program << Purpose::Read << Purpose::Rewrite << false;
    QTest::newRow("a program reads, moves") << program << Purpose::Read << Purpose::Move << false;
    QTest::newRow("a program rewrites, reads")
        << program << Purpose::Rewrite << Purpose::Read << false;
}

void TestSessionFileLock::sharedOrExclusive()
{
    QFETCH(QString, holder);
    QFETCH(Purpose, held);
    QFETCH(Purpose, asked);
    QFETCH(bool, granted);

    std::optional<SessionFileLock> here;
    std::optional<HeldOnAThread> thread;
    std::optional<PeerProcess> program;
    if (holder == "this thread") {
        here.emplace(m_path, held);
        QVERIFY(here->isLocked());
    } else if (holder == "another thread") {
        thread.emplace(m_path, held);
        QVERIFY(thread->waitUntilHeld());
    } else {
        program.emplace(held == Purpose::Read ? QStringList{"hold", m_path}
                                              : QStringList{"hold", "--alone", m_path});
        QVERIFY(!program->waitForLine("held").isEmpty());
    }

    const SessionFileLock lock(m_path, asked, SessionFileWrites::system(), briefly);
    QCOMPARE(lock.isLocked(), granted);
    if (granted) {
        QCOMPARE(lock.failure().kind, FileFailure::Kind::None);
        QCOMPARE(lock.identity(),
                 *FileIdentity::ofPath(QFile::encodeName(m_path), FileIdentity::Links::Follow));
        return;
    }
    QCOMPARE(lock.failure().kind, FileFailure::Kind::InUse);
    QVERIFY(!lock.errorString().isEmpty());
}

void TestSessionFileLock::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<Purpose>("purpose");
    QTest::addColumn<FileFailure::Kind>("kind");

    QTest::newRow("a folder, read") << "folder" << Purpose::Read << FileFailure::Kind::NotAFile;
    QTest::newRow("a folder, rewritten")
        << "folder" << Purpose::Rewrite << FileFailure::Kind::NotAFile;
    QTest::newRow("a pipe, read") << "pipe" << Purpose::Read << FileFailure::Kind::NotAFile;
    QTest::newRow("a pipe, moved") << "pipe" << Purpose::Move << FileFailure::Kind::NotAFile;
    QTest::newRow("nothing, read") << "nothing" << Purpose::Read << FileFailure::Kind::Missing;
}

// Refused at once, never waiting for a writer at a pipe's other end.
void TestSessionFileLock::refusesWhatIsNoFile()
{
    QFETCH(QString, what);
    QFETCH(Purpose, purpose);
    QFETCH(FileFailure::Kind, kind);
    const QString path = m_dir->filePath("odd.tq1");
    if (what == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("odd.tq1"));
    else if (what == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

    auto failure = std::make_shared<FileFailure>();
    QVERIFY(finishesWithin(
        [path, purpose, failure] {
            const SessionFileLock lock(path, purpose);
            *failure = lock.isLocked() ? FileFailure() : lock.failure();
        },
        boundMs));
    QCOMPARE(failure->kind, kind);
}

void TestSessionFileLock::waitIsBounded_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("stopped");

    QTest::newRow("no wait") << 0 << false;
    QTest::newRow("a short wait") << 200 << false;
    // Ends when the waiter is stopped, long before its bound.
    QTest::newRow("a wait of an hour, stopped") << 3600 * 1000 << true;
}

// A file rewritten by another thread is waited for within the bound, then
// said to be in use.
void TestSessionFileLock::waitIsBounded()
{
    QFETCH(int, waitMs);
    QFETCH(bool, stopped);
    const HeldOnAThread writer(m_path, Purpose::Rewrite);
    QVERIFY(writer.waitUntilHeld());

    auto failure = std::make_shared<FileFailure>();
    const QString path = m_path;
    QVERIFY(finishesWithin(
        [path, waitMs, stopped, failure] {
            // Stopped once the wait is under way.
            auto looks = std::make_shared<int>(0);
            const FileLockWait wait(std::chrono::milliseconds(waitMs),
                                    [stopped, looks] { return stopped && ++*looks > 3; });
            const SessionFileLock lock(path, Purpose::Read, SessionFileWrites::system(), wait);
            *failure = lock.isLocked() ? FileFailure() : lock.failure();
        },
        boundMs));
    QCOMPARE(failure->kind, FileFailure::Kind::InUse);
}

void TestSessionFileLock::putsBackWhatIsPending_data()
{
    QTest::addColumn<Purpose>("purpose");

    QTest::newRow("read") << Purpose::Read;
    QTest::newRow("rewritten") << Purpose::Rewrite;
    QTest::newRow("moved") << Purpose::Move;
}

// A file torn by a program killed in its rewrite: whoever takes it next,
// for whatever purpose, finds it as it was, and nothing left pending.
void TestSessionFileLock::putsBackWhatIsPending()
{
    QFETCH(Purpose, purpose);
    QVERIFY(PeerProcess::tear(m_path));
    QVERIFY(readTestFile(m_path) != m_original);
    QVERIFY(SessionFolderJournal::isPendingFor(m_path));

    SessionFileLock lock(m_path, purpose);
    QVERIFY2(lock.isLocked(), qPrintable(lock.errorString()));
    QVERIFY(!lock.isUnfinished());
    QCOMPARE(lock.file().pos(), 0);
    QCOMPARE(lock.file().readAll(), m_original);
    QCOMPARE(readTestFile(m_path), m_original);
    QVERIFY(!SessionFolderJournal::isPendingFor(m_path));
}

// A torn file that another program reads as it is (without the storage's
// rules) cannot be put back meanwhile: it is not read torn, the wait for it
// is bounded, and it is put back once that program lets it go.
void TestSessionFileLock::pendingWaitsForItsHolder()
{
    QVERIFY(PeerProcess::tear(m_path));
    const QByteArray torn = readTestFile(m_path);
    {
        PeerProcess holder({"hold", m_path});
        QVERIFY(!holder.waitForLine("held").isEmpty());
        const SessionFileLock reading(m_path, Purpose::Read, SessionFileWrites::system(), briefly);
        QVERIFY(!reading.isLocked());
        QCOMPARE(reading.failure().kind, FileFailure::Kind::InUse);
        QCOMPARE(readTestFile(m_path), torn);
        QVERIFY(SessionFolderJournal::isPendingFor(m_path));
        holder.closeInput();
        QVERIFY(holder.finish());
    }
    SessionFileLock reading(m_path, Purpose::Read);
    QVERIFY2(reading.isLocked(), qPrintable(reading.errorString()));
    QCOMPARE(reading.file().readAll(), m_original);
}

QTEST_GUILESS_MAIN(TestSessionFileLock)
#include "tst_sessionfilelock.moc"
