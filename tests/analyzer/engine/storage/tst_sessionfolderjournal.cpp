// What a folder's rewrite journal does with what it finds on disk under its
// name: links, folders, pipes, files with other names, journals larger than
// any record, and whole records that name what a rewrite never names or a
// file that is not the one they were made for.

#include "eventwait.h"
#include "fileidentity.h"
#include "filelockwait.h"
#include "logcapture.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilejournal.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessionfilewrites.h"
#include "sessionfolderjournal.h"
#include "sessiontrailer.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using Builder = SessionFileBuilder;

namespace {

const QString sessionName = QStringLiteral("2026-05-01 at 09h05.tq1");
const QString neighbourName = QStringLiteral("2026-05-01 at 10h30.tq1");
const QString journalName = QStringLiteral(".sessions.journal");
// A read or a rewrite that does not end by then never will.
constexpr int boundMs = 20000;

bool finishes(const std::function<void()> &work)
{
    return finishesWithin(work, boundMs);
}

// What every entry below a folder is: a link and its target, a folder, a
// pipe, or a file's size and hash (of its ends when it is large).
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString key = QDir(root).relativeFilePath(path);
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        if (S_ISLNK(status.st_mode)) {
            entries[key] = "link to " + info.symLinkTarget();
        } else if (S_ISDIR(status.st_mode)) {
            entries[key] = "folder";
        } else if (S_ISFIFO(status.st_mode)) {
            entries[key] = "pipe";
        } else {
            QFile file(path);
            QByteArray ends;
            if (file.open(QIODevice::ReadOnly)) {
                ends = file.read(1 << 16);
                if (file.size() > (1 << 17) && file.seek(file.size() - (1 << 16)))
                    ends += file.read(1 << 16);
            }
            entries[key] = QStringLiteral("%1 bytes %2")
                               .arg(status.st_size)
                               .arg(QString::fromLatin1(
                                   QCryptographicHash::hash(ends, QCryptographicHash::Sha1)
                                       .toHex()));
        }
    }
    return entries;
}

// A record as a rewrite of the file at path would write it, its old tail
// made plain to see, named and placed as the test says.
SessionFileJournal recordFor(const QString &path, const QByteArray &name)
{
    SessionFileJournal record;
    QFile file(path);
    const auto layout = SessionFileLayout::scan(toByteVector(readTestFile(path)));
    if (!layout || !file.open(QIODevice::ReadOnly))
        return record;
    record.fileName = name;
    record.file = *FileIdentity::ofPath(QFile::encodeName(path), FileIdentity::Links::Follow);
    record.flagOffset = *layout->flagOffset;
    record.oldFlag = 1;
    record.newFlag = 0;
    record.tailOffset = layout->trailerOffset;
    record.oldTail = QByteArray(40, 'X');
    record.newTail = readTestFile(path).mid(qsizetype(layout->trailerOffset));
    record.identify(file);
    return record;
}

// A file held by another thread of the program until it is let go.
class HeldOnAThread
{
public:
    HeldOnAThread(const QString &path, SessionFileLock::Purpose purpose)
        : m_thread([this, path, purpose] {
            const SessionFileLock lock(path, purpose);
            m_held = lock.isLocked();
            while (!m_letGo)
                std::this_thread::yield();
        })
    {
    }
    ~HeldOnAThread() { letGo(); }

    bool waitUntilHeld() const
    {
        return QTest::qWaitFor([this] { return m_held.load(); }, boundMs);
    }
    void letGo()
    {
        m_letGo = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_held = false;
    std::atomic<bool> m_letGo = false;
    std::thread m_thread;
};

SessionTrailer trailerWithNotes(const QString &notes)
{
    SessionTrailer trailer;
    trailer.trackCondition = QStringLiteral("Dry");
    trailer.trackTemperature = 20;
    trailer.notes = notes;
    return trailer;
}

} // namespace

class TestSessionFolderJournal : public QObject
{
    Q_OBJECT

public:
    enum class Found {
        LinkToAFile,
        DanglingLink,
        HardLinkToAFile,
        Folder,
        Pipe,
        NameWithASeparator,
        DotDot,
        AbsoluteName,
        NameWithANul,
        RecordNamingALink,
        AnotherFoldersRecord,
        TailLongerThanAnyTrailer,
        HugeJournal,
        SparseJournal,
        RecordBeyondTheFilesEnd,
        FileReplacedSince,
        EarlierFormat,
    };
    Q_ENUM(Found)

private slots:
    void init();

    void hostileJournal_data();
    void hostileJournal();
    void threadHoldingAFileReadsItAgain();
    void hostileOwnJournal_data();
    void hostileOwnJournal();
    void waitEndsAtItsBoundOrWhenStopped();
    void writerGoesBeforeNewReaders();

private:
    QString sessions() const { return m_root.filePath("sessions"); }
    QString other() const { return m_root.filePath("other"); }
    bool plant(Found found);

    std::unique_ptr<QTemporaryDir> m_dir;
    QDir m_root;
};

void TestSessionFolderJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QDir(m_dir->path());
    QVERIFY(m_root.mkdir("sessions") && m_root.mkdir("other"));
    Builder::Trailer stored;
    stored.driver.bytes = "Ann";
    QVERIFY(writeFileBytes(sessions() + "/" + sessionName, Builder::ride(30, true).bytes()));
    QVERIFY(writeFileBytes(sessions() + "/" + neighbourName,
                           Builder::ride(20, false).newFlag(0).trailer(stored).bytes()));
    QVERIFY(writeFileBytes(other() + "/victim.tq1",
                           Builder::ride(25, true).newFlag(0).trailer(stored).bytes()));
    QVERIFY(writeFileBytes(other() + "/.profile", "export PATH=/usr/bin\n"));
    QVERIFY(writeFileBytes(m_root.filePath("outside.txt"), "precious"));
}

bool TestSessionFolderJournal::plant(Found found)
{
    const QString journal = sessions() + "/" + journalName;
    const QByteArray journalPath = QFile::encodeName(journal);
    const QString session = sessions() + "/" + sessionName;
    const QString victim = other() + "/victim.tq1";
    auto writeRecord = [&journal](const SessionFileJournal &record) {
        return writeFileBytes(journal, record.encode());
    };
    switch (found) {
    case Found::LinkToAFile:
        return QFile::link("../outside.txt", journal);
    case Found::DanglingLink:
        return QFile::link("../made-by-the-journal", journal);
    case Found::HardLinkToAFile:
        return ::link(QFile::encodeName(m_root.filePath("outside.txt")).constData(),
                      journalPath.constData())
               == 0;
    case Found::Folder:
        return QDir().mkpath(journal) && writeFileBytes(journal + "/inside", "kept");
    case Found::Pipe:
        return ::mkfifo(journalPath.constData(), 0600) == 0;
    case Found::NameWithASeparator:
        return writeRecord(recordFor(victim, "../other/victim.tq1"));
    case Found::DotDot:
        return writeRecord(recordFor(victim, ".."));
    case Found::AbsoluteName:
        return writeRecord(recordFor(victim, QFile::encodeName(victim)));
    case Found::NameWithANul:
        return writeRecord(
            recordFor(session, QFile::encodeName(sessionName) + QByteArray("\0x.tq1", 6)));
    case Found::RecordNamingALink:
        return QFile::link("../other/victim.tq1", sessions() + "/linked.tq1")
               && writeRecord(recordFor(victim, "linked.tq1"));
    case Found::AnotherFoldersRecord:
        // A copy of the folder, as a backup makes it, beside the journal of
        // the folder copied.
        return QFile::copy(victim, sessions() + "/victim.tq1")
               && writeRecord(recordFor(victim, "victim.tq1"));
    case Found::TailLongerThanAnyTrailer: {
        SessionFileJournal record = recordFor(session, QFile::encodeName(sessionName));
        record.oldTail = QByteArray(SessionFileJournal::maxTailBytes + 700, 'X');
        return writeRecord(record);
    }
    case Found::HugeJournal: {
        SessionFileJournal record = recordFor(session, QFile::encodeName(sessionName));
        record.oldTail = QByteArray(50 << 20, 'X');
        return writeRecord(record);
    }
    case Found::SparseJournal: {
        SessionFileJournal record = recordFor(session, QFile::encodeName(sessionName));
        QFile file(journal);
        return file.open(QIODevice::WriteOnly) && file.write(record.encode()) > 0
               && file.resize(qint64(1) << 30);
    }
    case Found::RecordBeyondTheFilesEnd: {
        SessionFileJournal record = recordFor(session, QFile::encodeName(sessionName));
        record.tailOffset = quint64(1) << 30;
        return writeRecord(record);
    }
    case Found::FileReplacedSince: {
        const SessionFileJournal record = recordFor(session, QFile::encodeName(sessionName));
        return QFile::remove(session)
               && writeFileBytes(session, Builder::ride(30, true).chrono(100).bytes())
               && writeRecord(record);
    }
    case Found::EarlierFormat:
        return writeFileBytes(journal, QByteArray("TQ1UNDO2") + QByteArray(60, '\x01'));
    }
    return false;
}

void TestSessionFolderJournal::hostileJournal_data()
{
    QTest::addColumn<Found>("found");
    const QMetaEnum names = QMetaEnum::fromType<Found>();
    for (int i = 0; i < names.keyCount(); ++i)
        QTest::newRow(names.key(i)) << Found(names.value(i));
}

// After a reading of a file of the folder, and after a rewrite of it, no
// byte outside that file changed and no file appeared elsewhere: what was
// found is set aside in the folder as it was, with one warning, and the
// rewrite goes on with a journal of its own. Both end, whatever was found.
void TestSessionFolderJournal::hostileJournal()
{
    QFETCH(Found, found);
    QVERIFY(plant(found));
    const QString session = sessions() + "/" + sessionName;
    const QString journal = sessions() + "/" + journalName;
    const QByteArray before = readTestFile(session);
    QMap<QString, QString> expected = snapshot(m_dir->path());
    const QString plantedAs = expected.take("sessions/" + journalName);
    for (auto it = expected.begin(); it != expected.end();) {
        // What a journal that is a folder holds goes with it.
        if (it.key().startsWith("sessions/" + journalName + "/"))
            it = expected.erase(it);
        else
            ++it;
    }

    const LogCapture log;
    auto read = std::make_shared<bool>(false);
    QVERIFY2(finishes([session, read] { *read = SessionFileReader::read(session) != nullptr; }),
             "the reading hangs");
    QVERIFY(*read);
    QCOMPARE(readTestFile(session), before);

    auto rewritten = std::make_shared<bool>(false);
    QVERIFY2(finishes([session, rewritten] {
                 *rewritten = SessionFileRewriter::rewrite(session, false,
                                                           trailerWithNotes("after"));
             }),
             "the rewrite hangs");
    QVERIFY(*rewritten);
    const auto back = SessionFileReader::read(session);
    QVERIFY(back);
    QCOMPARE(back->getInfosNotes(), QString("after"));
    QCOMPARE(back->getAcquisitionList().size(), 30);

    // Found set aside once, as it was; a journal of the rewrite's own.
    QMap<QString, QString> after = snapshot(m_dir->path());
    after.remove("sessions/" + sessionName);
    const QStringList aside = QDir(sessions())
                                  .entryList({journalName + ".set-aside-*"},
                                             QDir::AllEntries | QDir::Hidden | QDir::System);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(after.take("sessions/" + aside.first()), plantedAs);
    for (auto it = after.begin(); it != after.end();) {
        if (it.key().startsWith("sessions/" + aside.first() + "/"))
            it = after.erase(it);
        else
            ++it;
    }
    QVERIFY(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink());
    after.remove("sessions/" + journalName);
    expected.remove("sessions/" + sessionName);
    QCOMPARE(after, expected);
    QVERIFY(!QFileInfo::exists(m_root.filePath("made-by-the-journal")));
    QCOMPARE(readTestFile(m_root.filePath("outside.txt")), QByteArray("precious"));

    QStringList setAside;
    for (const QString &line : log.lines()) {
        if (line.contains("set aside"))
            setAside.append(line);
    }
    QCOMPARE(setAside.size(), 1);
    QVERIFY(setAside.first().contains(journal));
}

// A thread that holds a file (a rename in the tree) and reads it at its new
// name (the tree then marks it) is not left waiting for itself; asking to
// rewrite a file it only reads is refused rather than waited for.
void TestSessionFolderJournal::threadHoldingAFileReadsItAgain()
{
    const QString session = sessions() + "/" + sessionName;
    auto ok = std::make_shared<bool>(false);
    QVERIFY(finishes([session, ok] {
        const SessionFileLock held(session, SessionFileLock::Purpose::Move);
        const bool read = held.isLocked() && SessionFileReader::read(session) != nullptr
                          && SessionFileReader::isNew(session);
        const SessionFileLock reading(session, SessionFileLock::Purpose::Read);
        const SessionFileLock again(session, SessionFileLock::Purpose::Read);
        *ok = read && reading.isLocked() && again.isLocked();
    }));
    QVERIFY(*ok);

    auto refused = std::make_shared<bool>(false);
    QVERIFY(finishes([session, refused] {
        const SessionFileLock reading(session, SessionFileLock::Purpose::Read);
        const SessionFileLock rewriting(session, SessionFileLock::Purpose::Rewrite);
        *refused = reading.isLocked() && !rewriting.isLocked();
    }));
    QVERIFY(*refused);
}

void TestSessionFolderJournal::hostileOwnJournal_data()
{
    QTest::addColumn<QString>("found");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("another file's record") << "record";
}

// What is found under the name of a session file's own journal is outside
// input as the folder's journal is: no link is followed, the file reads
// whole and is rewritten, a record made for another file is set aside as it
// was, and nothing outside the file changes.
void TestSessionFolderJournal::hostileOwnJournal()
{
    QFETCH(QString, found);
    const QString session = sessions() + "/" + sessionName;
    const FileIdentity identity = *FileIdentity::ofPath(QFile::encodeName(session),
                                                        FileIdentity::Links::Follow);
    const QString own = sessions() + "/.sessions.journal-" + QString::number(identity.inode);
    if (found == "link") {
        QVERIFY(QFile::link("../outside.txt", own));
    } else if (found == "folder") {
        QVERIFY(QDir().mkpath(own));
    } else {
        SessionFileJournal record = recordFor(sessions() + "/" + neighbourName, "victim.tq1");
        record.file.inode = identity.inode;
        QVERIFY(writeFileBytes(own, record.encode()));
    }
    const QByteArray before = readTestFile(session);

    const auto read = SessionFileReader::read(session);
    QVERIFY(read);
    QCOMPARE(readTestFile(session), before);
    // Held alone (as the tree does, or a rewrite), what was found goes aside.
    {
        const SessionFileLock held(session, SessionFileLock::Purpose::Move);
        QVERIFY(held.isLocked() && !held.isUnfinished());
    }
    QVERIFY(SessionFileRewriter::rewrite(session, false, trailerWithNotes("after")));
    QCOMPARE(SessionFileReader::read(session)->getInfosNotes(), QString("after"));
    QCOMPARE(readTestFile(m_root.filePath("outside.txt")), QByteArray("precious"));
    // A record made for another file is set aside, kept as it was.
    if (found == "record") {
        QVERIFY(!QFileInfo::exists(own));
        QCOMPARE(
            QDir(sessions())
                .entryList({QFileInfo(own).fileName() + ".set-aside-*"}, QDir::Files | QDir::Hidden)
                .size(),
            1);
    }
}

// A file held by another thread: a wait for it ends at its bound, or at
// once when whoever waits is asked to stop, with the file busy.
void TestSessionFolderJournal::waitEndsAtItsBoundOrWhenStopped()
{
    const QString session = sessions() + "/" + sessionName;
    HeldOnAThread holder(session, SessionFileLock::Purpose::Rewrite);
    QVERIFY(holder.waitUntilHeld());

    auto failures = std::make_shared<QList<FileFailure::Kind>>();
    QVERIFY2(finishes([session, failures] {
                 const SessionFileLock bounded(session, SessionFileLock::Purpose::Read,
                                               SessionFileWrites::system(),
                                               FileLockWait(std::chrono::milliseconds(50)));
                 const SessionFileLock stopped(
                     session, SessionFileLock::Purpose::Rewrite, SessionFileWrites::system(),
                     FileLockWait(std::chrono::hours(1), [] { return true; }));
                 *failures << bounded.failure().kind << stopped.failure().kind;
             }),
             "a wait goes past its bound");
    holder.letGo();
    QCOMPARE(*failures, QList<FileFailure::Kind>(2, FileFailure::Kind::InUse));
}

// A thread waiting to rewrite a file that others read goes before threads
// that come to read it afterwards: one that would only glance at the file
// finds it busy until the writer has had it.
void TestSessionFolderJournal::writerGoesBeforeNewReaders()
{
    const QString session = sessions() + "/" + sessionName;
    HeldOnAThread reader(session, SessionFileLock::Purpose::Read);
    QVERIFY(reader.waitUntilHeld());
    std::atomic<bool> rewritten = false;
    std::thread writer([&] {
        rewritten = SessionFileRewriter::rewrite(session, false, trailerWithNotes("writer"));
    });

    // Once the writer waits, a new reader glancing at the file finds it busy.
    auto glance = [&session] {
        return SessionFileLock(session, SessionFileLock::Purpose::Read, SessionFileWrites::system(),
                               FileLockWait::none())
            .failure()
            .kind;
    };
    const bool turnedAway = QTest::qWaitFor([&] { return glance() == FileFailure::Kind::InUse; },
                                            boundMs);
    reader.letGo();
    writer.join();
    QVERIFY(turnedAway);
    QVERIFY(rewritten);
    QCOMPARE(glance(), FileFailure::Kind::None);
    QCOMPARE(SessionFileReader::read(session)->getInfosNotes(), QString("writer"));
}

QTEST_GUILESS_MAIN(TestSessionFolderJournal)
#include "tst_sessionfolderjournal.moc"
