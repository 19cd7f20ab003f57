#include "newmarkwatch.h"
#include "sessionfilebuilder.h"
#include "sessionfilelock.h"
#include "tracksimulator.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <optional>
#include <thread>

namespace {

// Holds a file to rewrite it, on a thread of its own (the thread that
// holds a file may read it again), until it lets it go.
class OtherWriter
{
public:
    explicit OtherWriter(const QString &path)
        : m_thread([this, path] {
            const SessionFileLock lock(path, SessionFileLock::Purpose::Rewrite);
            m_taken.set_value(lock.isLocked());
            m_letGo.get_future().wait();
        })
    {
        m_holding = m_taken.get_future().get();
    }
    ~OtherWriter() { letGo(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    bool isHolding() const { return m_holding; }
    void letGo()
    {
        if (!m_thread.joinable())
            return;
        m_letGo.set_value();
        m_thread.join();
    }

private:
    std::promise<bool> m_taken;
    std::promise<void> m_letGo;
    bool m_holding = false;
    std::thread m_thread;
};

} // namespace

// The new marks of session files that appear while the program runs,
// followed until each file is written up to its new flag.
class TestNewMarkWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writtenFileIsReadAtOnce_data();
    void writtenFileIsReadAtOnce();
    void fileIsReadAgainOnceWritten_data();
    void fileIsReadAgainOnceWritten();
    void removedFileIsLetGo();

private:
    QString path() const { return m_dir->filePath("2026-05-02 at 11h15.tq1"); }
    static QByteArray sessionBytes(quint8 flag);
    static bool writeFile(const QString &path, const QByteArray &bytes,
                          QIODevice::OpenMode mode = QIODevice::WriteOnly);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestNewMarkWatch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray TestNewMarkWatch::sessionBytes(quint8 flag)
{
    return TrackSimulator({}, {}).sessionFile().newFlag(flag).bytes();
}

bool TestNewMarkWatch::writeFile(const QString &path, const QByteArray &bytes,
                                 QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

void TestNewMarkWatch::writtenFileIsReadAtOnce_data()
{
    QTest::addColumn<quint8>("flag");
    QTest::newRow("new") << quint8(1);
    QTest::newRow("seen") << quint8(0);
}

// Renamed into place, as the Monitor saves a download: nothing to follow.
void TestNewMarkWatch::writtenFileIsReadAtOnce()
{
    QFETCH(quint8, flag);
    QVERIFY(writeFile(path(), sessionBytes(flag)));
    NewMarkWatch watch;
    QSignalSpy marks(&watch, &NewMarkWatch::markRead);
    watch.follow(path());
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.constFirst(), (QVariantList{path(), flag == 1}));
    QVERIFY(!watch.isFollowing(path()));
}

void TestNewMarkWatch::fileIsReadAgainOnceWritten_data()
{
    QTest::addColumn<int>("firstPart");
    QTest::addColumn<bool>("held");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("header only") << 16 << false;
    QTest::newRow("into its points") << 200 << false;
    // Held by its writer (here another task of this program): looked at
    // again until let go, without waiting for it meanwhile.
    QTest::newRow("held by its writer") << -1 << true;
}

// Seen while its writer is at it: not new until its flag is written and the
// file let go, then as the flag says; let go once read.
void TestNewMarkWatch::fileIsReadAgainOnceWritten()
{
    QFETCH(int, firstPart);
    QFETCH(bool, held);
    const QByteArray bytes = sessionBytes(1);
    QVERIFY(writeFile(path(), firstPart < 0 ? bytes : bytes.left(firstPart)));
    std::optional<OtherWriter> writer;
    if (held) {
        writer.emplace(path());
        QVERIFY(writer->isHolding());
    }
    NewMarkWatch watch;
    QSignalSpy marks(&watch, &NewMarkWatch::markRead);
    watch.follow(path());
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.constFirst(), (QVariantList{path(), false}));
    QVERIFY(watch.isFollowing(path()));

    if (writer)
        writer->letGo();
    else
        QVERIFY(writeFile(path(), bytes.mid(firstPart), QIODevice::Append));
    QVERIFY(marks.wait(10000));
    QCOMPARE(marks.constLast(), (QVariantList{path(), true}));
    QVERIFY(!watch.isFollowing(path()));
}

void TestNewMarkWatch::removedFileIsLetGo()
{
    QVERIFY(writeFile(path(), QByteArray()));
    NewMarkWatch watch;
    watch.follow(path());
    QVERIFY(watch.isFollowing(path()));
    QVERIFY(QFile::remove(path()));
    QTRY_VERIFY_WITH_TIMEOUT(!watch.isFollowing(path()), 10000);
}

QTEST_GUILESS_MAIN(TestNewMarkWatch)
#include "tst_newmarkwatch.moc"
