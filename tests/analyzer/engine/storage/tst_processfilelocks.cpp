// The program's locks on files, between its threads and across programs:
// readers share a file and a writer holds it alone, a writer waiting goes
// before new readers but a stopped one not for long, no wait outlasts its
// bound, what a program that ended held is free again, and a program that
// can take no kernel lock knows it holds the file for itself only.

#include "fileidentity.h"
#include "filelockwait.h"
#include "peerprocess.h"
#include "processfilelocks.h"
#include "sessionfilelock.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using Kind = ProcessFileLocks::Kind;
using Result = ProcessFileLocks::Result;

namespace {

enum class Where { ThisThread, OtherThread, OtherProgram };

QString nameOf(Kind kind)
{
    return kind == Kind::Shared ? QStringLiteral("shared") : QStringLiteral("exclusive");
}

FileLockWait waitOf(int boundMs, std::function<bool()> stop = {})
{
    return FileLockWait(std::chrono::milliseconds(boundMs), std::move(stop));
}

// Asks for the file as the session files are locked (with their waiting
// mark), on a descriptor closed at once: the lock outlives it.
Result acquire(const QString &path, Kind kind, const FileLockWait &wait,
               std::optional<FileIdentity> *taken = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const std::optional<FileIdentity> file = FileIdentity::ofDescriptor(fd);
    if (!file)
        return Result::Busy;
    const Result result = ProcessFileLocks::acquire(
        fd, *file, kind, wait, SessionFileLock::waitingMarkFor(path, file->inode));
    ::close(fd);
    if (taken)
        *taken = *file;
    return result;
}

// What this thread gets asking for the file now, let go again at once.
Result ask(const QString &path, Kind kind, const FileLockWait &wait = FileLockWait::none())
{
    std::optional<FileIdentity> file;
    const Result result = acquire(path, kind, wait, &file);
    if (result == Result::Held)
        ProcessFileLocks::release(*file);
    return result;
}

// One who asks for the file, waiting up to a bound, and holds it until let
// go: this thread, another one, or another program (sessionfilepeer).
class Holder
{
public:
    Holder(Where where, const QString &path, Kind kind, int boundMs = 0)
        : m_where(where)
    {
        switch (where) {
        case Where::ThisThread:
            m_result.set_value(acquire(path, kind, waitOf(boundMs), &m_file));
            break;
        case Where::OtherThread:
            m_thread = std::thread([this, path, kind, boundMs] {
                std::optional<FileIdentity> file;
                const Result result = acquire(path, kind, waitOf(boundMs), &file);
                m_result.set_value(result);
                if (result != Result::Held)
                    return;
                m_letGo.get_future().wait();
                ProcessFileLocks::release(*file);
            });
            break;
        case Where::OtherProgram:
            m_peer = std::make_unique<PeerProcess>(
                QStringList{"lock", nameOf(kind), QString::number(boundMs), path});
            break;
        }
    }
    ~Holder() { letGo(); }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

    // Whether it holds the file, once its wait ended.
    bool holds()
    {
        if (m_peer) {
            const QString said = m_peer->waitForLine(QString());
            return said == QLatin1String("held");
        }
        if (!m_held)
            m_held = m_result.get_future().get() == Result::Held;
        return *m_held;
    }
    // Killed: the system closes what it had open.
    void kill()
    {
        m_peer->process().kill();
        m_peer->process().waitForFinished();
    }
    void letGo()
    {
        if (m_peer) {
            m_peer->closeInput();
            m_peer->finish();
        } else if (m_where == Where::ThisThread) {
            if (holds() && !m_released)
                ProcessFileLocks::release(*m_file);
        } else if (m_thread.joinable()) {
            m_letGo.set_value();
            m_thread.join();
        }
        m_released = true;
    }

private:
    Where m_where;
    std::optional<FileIdentity> m_file;
    std::promise<Result> m_result;
    std::optional<bool> m_held;
    std::promise<void> m_letGo;
    std::thread m_thread;
    std::unique_ptr<PeerProcess> m_peer;
    bool m_released = false;
};

// What a reader of another thread or program gets when it asks now.
Result askFrom(Where where, const QString &path, Kind kind)
{
    if (where != Where::OtherProgram)
        return ask(path, kind);
    Holder other(where, path, kind);
    return other.holds() ? Result::Held : Result::Busy;
}

} // namespace

class TestProcessFileLocks : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readersShareWritersHoldAlone_data();
    void readersShareWritersHoldAlone();
    void writerGoesBeforeNewReaders_data();
    void writerGoesBeforeNewReaders();
    void waitEndsAtItsBound_data();
    void waitEndsAtItsBound();
    void programThatEndedHoldsNothing_data();
    void programThatEndedHoldsNothing();
    void stoppedWriterIsPassedBy();
    void withoutKernelLockHeldForThisProgramOnly();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestProcessFileLocks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = writeTestFile(*m_dir, QStringLiteral("2026-05-01 at 09h05.tq1"), "a session");
    QVERIFY(!m_path.isEmpty());
}

void TestProcessFileLocks::readersShareWritersHoldAlone_data()
{
    QTest::addColumn<Where>("where"); // of the one who holds the file first
    QTest::addColumn<Kind>("held");
    QTest::addColumn<Kind>("asked"); // by this thread
    QTest::addColumn<Result>("expected");
    const std::pair<Where, const char *> places[] = {{Where::OtherThread, "another thread"},
                                                     {Where::OtherProgram, "another program"}};
    for (const auto &[where, name] : places) {
        QTest::addRow("%s reads, this one reads", name)
            << where << Kind::Shared << Kind::Shared << Result::Held;
        QTest::addRow("%s reads, this one writes", name)
            << where << Kind::Shared << Kind::Exclusive << Result::Busy;
        QTest::addRow("%s writes, this one reads", name)
            << where << Kind::Exclusive << Kind::Shared << Result::Busy;
        QTest::addRow("%s writes, this one writes", name)
            << where << Kind::Exclusive << Kind::Exclusive << Result::Busy;
    }
    // A thread asking again for what it holds never waits for itself.
    QTest::newRow("this thread reads, reads again")
        << Where::ThisThread << Kind::Shared << Kind::Shared << Result::Held;
    QTest::newRow("this thread reads, asks to write")
        << Where::ThisThread << Kind::Shared << Kind::Exclusive << Result::Refused;
    QTest::newRow("this thread writes, reads too")
        << Where::ThisThread << Kind::Exclusive << Kind::Shared << Result::Held;
    QTest::newRow("this thread writes, asks to write again")
        << Where::ThisThread << Kind::Exclusive << Kind::Exclusive << Result::Held;
}

// Once the first holder lets go, the file is free for whatever was asked.
void TestProcessFileLocks::readersShareWritersHoldAlone()
{
    QFETCH(Where, where);
    QFETCH(Kind, held);
    QFETCH(Kind, asked);
    QFETCH(Result, expected);
    Holder holder(where, m_path, held);
    QVERIFY(holder.holds());
    QCOMPARE(ask(m_path, asked), expected);
    holder.letGo();
    QCOMPARE(ask(m_path, asked), Result::Held);
}

void TestProcessFileLocks::writerGoesBeforeNewReaders_data()
{
    QTest::addColumn<Where>("where"); // of the readers; the writer is a thread of this program
    QTest::newRow("readers of this program") << Where::OtherThread;
    QTest::newRow("readers of another program") << Where::OtherProgram;
}

// A reader holds the file and new readers join it, until a writer waits:
// then new readers wait too, the first one's end gives the writer the file,
// and once it is done readers come in again, its mark gone.
void TestProcessFileLocks::writerGoesBeforeNewReaders()
{
    QFETCH(Where, where);
    const FileIdentity file = *FileIdentity::ofPath(QFile::encodeName(m_path),
                                                    FileIdentity::Links::Follow);
    const QByteArray mark = SessionFileLock::waitingMarkFor(m_path, file.inode);
    Holder reader(where, m_path, Kind::Shared);
    QVERIFY(reader.holds());
    QCOMPARE(askFrom(where, m_path, Kind::Shared), Result::Held);

    Holder writer(Where::OtherThread, m_path, Kind::Exclusive, 60000);
    if (where == Where::OtherProgram) {
        // The writer's mark is up once the other program's lock kept it out.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessFileLocks::writerWaits(mark), 20000);
        QCOMPARE(askFrom(where, m_path, Kind::Shared), Result::Busy);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(askFrom(where, m_path, Kind::Shared), Result::Busy, 20000);
    }

    reader.letGo();
    QVERIFY(writer.holds());
    QCOMPARE(askFrom(where, m_path, Kind::Shared), Result::Busy);
    writer.letGo();
    QVERIFY(!QFile::exists(QFile::decodeName(mark)));
    QCOMPARE(askFrom(where, m_path, Kind::Shared), Result::Held);
}

void TestProcessFileLocks::waitEndsAtItsBound_data()
{
    QTest::addColumn<Where>("where"); // of the writer holding the file
    QTest::addColumn<Kind>("asked");
    QTest::addColumn<bool>("stopped"); // the waiter is asked to stop from the start
    const std::pair<Where, const char *> places[] = {{Where::OtherThread, "another thread"},
                                                     {Where::OtherProgram, "another program"}};
    for (const auto &[where, name] : places) {
        QTest::addRow("reading, %s writes", name) << where << Kind::Shared << false;
        QTest::addRow("writing, %s writes", name) << where << Kind::Exclusive << false;
        QTest::addRow("writing, %s writes, stopped", name) << where << Kind::Exclusive << true;
    }
}

// Asked for while another one holds it alone, the file is busy at the end
// of the bound, never sooner; a waiter stopped gives up long before.
void TestProcessFileLocks::waitEndsAtItsBound()
{
    QFETCH(Where, where);
    QFETCH(Kind, asked);
    QFETCH(bool, stopped);
    Holder writer(where, m_path, Kind::Exclusive);
    QVERIFY(writer.holds());

    const int boundMs = stopped ? 60000 : 300;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ask(m_path, asked, waitOf(boundMs, [stopped] { return stopped; })), Result::Busy);
    const qint64 waited = clock.elapsed();
    if (stopped)
        QVERIFY2(waited < boundMs / 2, qPrintable(QString::number(waited)));
    else
        QVERIFY2(waited >= boundMs && waited < boundMs + 20000,
                 qPrintable(QString::number(waited)));
    writer.letGo();
    QCOMPARE(ask(m_path, asked), Result::Held);
}

void TestProcessFileLocks::programThatEndedHoldsNothing_data()
{
    QTest::addColumn<Kind>("held");
    QTest::addColumn<bool>("waiting"); // it was waiting to write, its mark up
    QTest::newRow("a reader") << Kind::Shared << false;
    QTest::newRow("a writer") << Kind::Exclusive << false;
    QTest::newRow("a writer waiting behind a reader") << Kind::Exclusive << true;
}

// A program killed while it holds the file, or while it waits for it with
// its mark up, leaves the file free: the system closed its descriptors,
// and a mark left behind keeps no reader out.
void TestProcessFileLocks::programThatEndedHoldsNothing()
{
    QFETCH(Kind, held);
    QFETCH(bool, waiting);
    const FileIdentity file = *FileIdentity::ofPath(QFile::encodeName(m_path),
                                                    FileIdentity::Links::Follow);
    const QByteArray mark = SessionFileLock::waitingMarkFor(m_path, file.inode);
    std::optional<Holder> reader;
    if (waiting) {
        reader.emplace(Where::OtherThread, m_path, Kind::Shared);
        QVERIFY(reader->holds());
    }
    Holder other(Where::OtherProgram, m_path, held, waiting ? 60000 : 0);
    if (waiting)
        QTRY_VERIFY_WITH_TIMEOUT(ProcessFileLocks::writerWaits(mark), 20000);
    else
        QVERIFY(other.holds());
    QCOMPARE(askFrom(Where::OtherThread, m_path, Kind::Shared),
             held == Kind::Shared ? Result::Held : Result::Busy);

    other.kill();
    QCOMPARE(QFile::exists(QFile::decodeName(mark)), waiting);
    QVERIFY(!ProcessFileLocks::writerWaits(mark));
    QCOMPARE(askFrom(Where::OtherThread, m_path, Kind::Shared), Result::Held);
    if (reader)
        reader->letGo();
    QCOMPARE(ask(m_path, Kind::Exclusive), Result::Held);
}

// A writer of another program stopped (a signal, a debugger) while it waits
// with its mark up: once the file is free, a reader of a third program
// waiting up to ten minutes gets it after the writer's turn, long before
// its bound; the writer, let go on, gets the file after it.
void TestProcessFileLocks::stoppedWriterIsPassedBy()
{
    const FileIdentity file = *FileIdentity::ofPath(QFile::encodeName(m_path),
                                                    FileIdentity::Links::Follow);
    const QByteArray mark = SessionFileLock::waitingMarkFor(m_path, file.inode);
    Holder reader(Where::OtherThread, m_path, Kind::Shared);
    QVERIFY(reader.holds());
    PeerProcess writer({"lock", "exclusive", "600000", m_path});
    QTRY_VERIFY_WITH_TIMEOUT(ProcessFileLocks::writerWaits(mark), 20000);
    const qint64 writerId = writer.process().processId();
    QCOMPARE(::kill(pid_t(writerId), SIGSTOP), 0);
    reader.letGo();

    PeerProcess late({"lock", "shared", "600000", m_path});
    // Said only once held: a reader that waited its whole bound would say
    // "busy" ten minutes on.
    QCOMPARE(late.waitForLine(QString(), 300000), QString("held"));
    QVERIFY(ProcessFileLocks::writerWaits(mark));
    QCOMPARE(::kill(pid_t(writerId), SIGCONT), 0);
    late.closeInput();
    QVERIFY(late.finish());
    QCOMPARE(writer.waitForLine(QString(), 300000), QString("held"));
    writer.closeInput();
    QVERIFY(writer.finish());
    QCOMPARE(ask(m_path, Kind::Exclusive), Result::Held);
}

// A program with no descriptor left to hold the kernel's lock on: its lock
// counts as held, for its own threads, while this one holds the file
// alone; it knows so.
void TestProcessFileLocks::withoutKernelLockHeldForThisProgramOnly()
{
    Holder writer(Where::ThisThread, m_path, Kind::Exclusive);
    QVERIFY(writer.holds());
    PeerProcess crowded({"lock", "--no-descriptors", "exclusive", "0", m_path});
    QCOMPARE(crowded.waitForLine(QString()), QString("held here only"));
    crowded.closeInput();
    QVERIFY(crowded.finish());
    QCOMPARE(crowded.lines().last(), QString("released"));
}

QTEST_GUILESS_MAIN(TestProcessFileLocks)
#include "tst_processfilelocks.moc"
