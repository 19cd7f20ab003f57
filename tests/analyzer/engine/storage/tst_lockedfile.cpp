// How a file of the storage is taken: what is found at its path (a link, a
// folder, a pipe, nothing) is refused or opened as the taker asks, the
// identity is that of what was opened, a file moved or replaced between
// the opening and the lock is found out, and a journal is made anew only
// where nothing is.

#include "fileidentity.h"
#include "filelockwait.h"
#include "lockedfile.h"
#include "processfilelocks.h"
#include "sessionfilewrites.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(FileIdentity::Links)
Q_DECLARE_METATYPE(LockedFile::Opening)

namespace {

const QByteArray contents("a file of the storage");

// A disk that is full: nothing can be made on it.
class FullDisk : public SessionFileWrites
{
public:
    int create(const QString &) override
    {
        errno = ENOSPC;
        return -1;
    }
};

FileIdentity identityOf(const QString &path)
{
    return FileIdentity::ofPath(QFile::encodeName(path), FileIdentity::Links::DoNotFollow)
        .value_or(FileIdentity());
}

} // namespace

class TestLockedFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opens_data();
    void opens();
    void findsItMovedOrReplaced_data();
    void findsItMovedOrReplaced();
    void createsOnlyWhereNothingIs_data();
    void createsOnlyWhereNothingIs();
    void letGoFreesItForOthers();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLockedFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFileBytes(path("file"), contents));
    QVERIFY(::symlink(QFile::encodeName(path("file")).constData(),
                      QFile::encodeName(path("link")).constData())
            == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0);
}

void TestLockedFile::opens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileIdentity::Links>("links");
    QTest::addColumn<LockedFile::Opening>("opening");
    // errno, or LockedFile::notRegular
    QTest::addColumn<int>("error");
    // What it is, when opened.
    QTest::addColumn<QString>("target");

    using Links = FileIdentity::Links;
    using Opening = LockedFile::Opening;
    QTest::newRow("a file, to read")
        << "file" << Links::DoNotFollow << Opening::Read << 0 << "file";
    QTest::newRow("a file, to write")
        << "file" << Links::DoNotFollow << Opening::Write << 0 << "file";
    QTest::newRow("a link, not followed")
        << "link" << Links::DoNotFollow << Opening::Read << ELOOP << "";
    QTest::newRow("a link, followed") << "link" << Links::Follow << Opening::Write << 0 << "file";
    QTest::newRow("a folder, to read")
        << "folder" << Links::DoNotFollow << Opening::Read << LockedFile::notRegular << "";
    QTest::newRow("a folder, to write")
        << "folder" << Links::DoNotFollow << Opening::Write << EISDIR << "";
    // Opened without waiting for a writer at its other end.
    QTest::newRow("a pipe, to read")
        << "pipe" << Links::DoNotFollow << Opening::Read << LockedFile::notRegular << "";
    QTest::newRow("a pipe, to write, followed")
        << "pipe" << Links::Follow << Opening::Write << LockedFile::notRegular << "";
    QTest::newRow("nothing") << "missing" << Links::Follow << Opening::Read << ENOENT << "";
}

void TestLockedFile::opens()
{
    QFETCH(QString, name);
    QFETCH(FileIdentity::Links, links);
    QFETCH(LockedFile::Opening, opening);
    QFETCH(int, error);
    QFETCH(QString, target);

    LockedFile file(path(name), links);
    QCOMPARE(file.open(opening), error);
    QCOMPARE(file.file().isOpen(), error == 0);
    if (error != 0)
        return;
    QCOMPARE(file.identity(), identityOf(path(target)));
    QCOMPARE(file.file().readAll(), contents);
    QCOMPARE(file.file().isWritable(), opening == LockedFile::Opening::Write);
    QCOMPARE(file.lock(ProcessFileLocks::Kind::Exclusive, FileLockWait::none()),
             ProcessFileLocks::Result::Held);
    QVERIFY(file.isLocked());
    QVERIFY(file.isStillNamed());
}

void TestLockedFile::findsItMovedOrReplaced_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("stillNamed");

    QTest::newRow("nothing happens") << "nothing" << true;
    QTest::newRow("another file renamed over it") << "replaced" << false;
    QTest::newRow("removed") << "removed" << false;
    QTest::newRow("renamed away") << "renamed" << false;
    // Its name now a link, even one to the very file.
    QTest::newRow("a link to it put in its place") << "linked" << false;
}

// Between the opening and the lock, as another program may do while this
// one waits for the lock.
void TestLockedFile::findsItMovedOrReplaced()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, stillNamed);

    LockedFile file(path("file"));
    QCOMPARE(file.open(LockedFile::Opening::Write), 0);
    const FileIdentity opened = file.identity();
    const QByteArray native = QFile::encodeName(path("file"));
    if (meanwhile == "replaced") {
        QVERIFY(writeFileBytes(path("other"), "another file"));
        QVERIFY(::rename(QFile::encodeName(path("other")).constData(), native.constData()) == 0);
    } else if (meanwhile == "removed") {
        QVERIFY(::unlink(native.constData()) == 0);
    } else if (meanwhile == "renamed") {
        QVERIFY(::rename(native.constData(), QFile::encodeName(path("moved")).constData()) == 0);
    } else if (meanwhile == "linked") {
        QVERIFY(::rename(native.constData(), QFile::encodeName(path("moved")).constData()) == 0);
        QVERIFY(::symlink(QFile::encodeName(path("moved")).constData(), native.constData()) == 0);
    }

    QCOMPARE(file.lock(ProcessFileLocks::Kind::Exclusive, FileLockWait::none()),
             ProcessFileLocks::Result::Held);
    QCOMPARE(file.isStillNamed(), stillNamed);
    // What is held is what was opened, whatever the name says now.
    QCOMPARE(file.identity(), opened);
    QCOMPARE(file.file().readAll(), contents);
}

void TestLockedFile::createsOnlyWhereNothingIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("error");

    QTest::newRow("nothing there") << "new" << false << 0;
    QTest::newRow("a file there") << "file" << false << EEXIST;
    // Never made at the link's target.
    QTest::newRow("a link to nothing there") << "dangling" << false << EEXIST;
    // Made through the writes that a test cuts.
    QTest::newRow("a full disk") << "new" << true << ENOSPC;
}

void TestLockedFile::createsOnlyWhereNothingIs()
{
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);
    QFETCH(int, error);
    QVERIFY(::symlink(QFile::encodeName(path("nowhere")).constData(),
                      QFile::encodeName(path("dangling")).constData())
            == 0);

    FullDisk full;
    LockedFile file(path(name));
    QCOMPARE(file.create(fullDisk ? full : SessionFileWrites::system()), error);
    QVERIFY(!QFileInfo::exists(path("nowhere")));
    QCOMPARE(readTestFile(path("file")), contents);
    if (error != 0) {
        QVERIFY(!file.file().isOpen());
        QCOMPARE(QFileInfo::exists(path("new")), false);
        return;
    }
    QCOMPARE(file.identity(), identityOf(path(name)));
    QCOMPARE(file.file().size(), 0);
    QVERIFY(file.file().write("record") == 6);
    QCOMPARE(file.lock(ProcessFileLocks::Kind::Exclusive, FileLockWait::none()),
             ProcessFileLocks::Result::Held);
    QVERIFY(file.isStillNamed());
}

// Another thread waits in vain while it is held, and takes it once it is
// let go; the file is closed with its lock.
void TestLockedFile::letGoFreesItForOthers()
{
    LockedFile held(path("file"));
    QCOMPARE(held.open(LockedFile::Opening::Write), 0);
    QCOMPARE(held.lock(ProcessFileLocks::Kind::Exclusive, FileLockWait::none()),
             ProcessFileLocks::Result::Held);

    auto tryOnAnotherThread = [this] {
        ProcessFileLocks::Result result = ProcessFileLocks::Result::Refused;
        std::thread other([&] {
            LockedFile file(path("file"));
            if (file.open(LockedFile::Opening::Read) == 0)
                result = file.lock(ProcessFileLocks::Kind::Shared, FileLockWait::none());
        });
        other.join();
        return result;
    };
    QCOMPARE(tryOnAnotherThread(), ProcessFileLocks::Result::Busy);
    held.letGo();
    QVERIFY(!held.isLocked());
    QVERIFY(!held.file().isOpen());
    QCOMPARE(tryOnAnotherThread(), ProcessFileLocks::Result::Held);
}

QTEST_GUILESS_MAIN(TestLockedFile)
#include "tst_lockedfile.moc"
