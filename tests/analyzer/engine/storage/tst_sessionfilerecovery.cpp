// What becomes of a rewrite cut short, where riders keep their files: a
// drive plugged in again under another device number, a torn file renamed
// outside the program, a record whose offsets would cut the recording,
// programs setting aside one bad journal at once, the long trailers of an
// older writer, a drive whose file system makes up its inode numbers at each
// mount, an inode number given to another recording, a backup copied over
// a torn file, a journal of another file that the reader cannot set aside,
// and a power cut after a file went to another folder and came back.

#include "fileidentity.h"
#include "logcapture.h"
#include "peerprocess.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilehold.h"
#include "sessionfilejournal.h"
#include "sessionfilelayout.h"
#include "sessionfileownjournal.h"
#include "sessionfilepeek.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessionfilewrites.h"
#include "sessionfolderjournal.h"
#include "sessiontrailer.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using Builder = SessionFileBuilder;

namespace {

const QString journalName = QStringLiteral(".sessions.journal");

// A program killed halfway through a rewrite's tail: the record is whole,
// the tail half written, and nothing after that happens (the undo of the
// failed write fails too). The disk is not waited for.
class TearWrites : public SessionFileWrites
{
public:
    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        if (m_dead)
            return false;
        const bool tail = bytes.size() > 1 && !bytes.startsWith("TQ1UNDO")
                          && bytes != QByteArray(bytes.size(), '\0');
        if (!tail)
            return SessionFileWrites::write(file, offset, bytes);
        SessionFileWrites::write(file, offset, bytes.first(bytes.size() / 2));
        m_dead = true;
        return false;
    }
    bool resize(QFileDevice &file, quint64 size) override
    {
        return !m_dead && SessionFileWrites::resize(file, size);
    }
    bool sync(QFileDevice &file) override { return !m_dead && file.flush(); }
    bool syncFolder(const QString &) override { return !m_dead; }

private:
    bool m_dead = false;
};

// A disk that loses at a power cut what was not synced: every file changed
// through it is put back, by powerCut(), as it was at its last sync (or
// before its first change). Names made, moved or removed stay as they are.
class PowerCutWrites : public SessionFileWrites
{
public:
    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        remember(file);
        return SessionFileWrites::write(file, offset, bytes);
    }
    bool resize(QFileDevice &file, quint64 size) override
    {
        remember(file);
        return SessionFileWrites::resize(file, size);
    }
    bool sync(QFileDevice &file) override
    {
        if (!SessionFileWrites::sync(file))
            return false;
        m_onDisk[inodeOf(file)] = bytesOf(file);
        return true;
    }

    // Every file changed, found by its inode among the folders' files, put
    // back as the disk holds it; false when one is not found.
    bool powerCut(const QStringList &folders)
    {
        for (const auto &[inode, bytes] : m_onDisk) {
            QString found;
            for (const QString &folder : folders) {
                for (const QFileInfo &entry :
                     QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
                    struct stat status;
                    if (::lstat(QFile::encodeName(entry.filePath()).constData(), &status) == 0
                        && quint64(status.st_ino) == inode)
                        found = entry.filePath();
                }
            }
            QFile file(found);
            if (found.isEmpty() || !file.open(QIODevice::ReadWrite) || !file.resize(0)
                || file.write(bytes) != bytes.size())
                return false;
        }
        return true;
    }

private:
    static quint64 inodeOf(const QFileDevice &file)
    {
        struct stat status;
        return ::fstat(file.handle(), &status) == 0 ? quint64(status.st_ino) : 0;
    }
    static QByteArray bytesOf(const QFileDevice &file)
    {
        struct stat status;
        if (::fstat(file.handle(), &status) != 0)
            return {};
        QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
        const ssize_t n = ::pread(file.handle(), bytes.data(), std::size_t(bytes.size()), 0);
        return bytes.left(qsizetype(std::max<ssize_t>(n, 0)));
    }
    void remember(const QFileDevice &file) { m_onDisk.try_emplace(inodeOf(file), bytesOf(file)); }

    std::map<quint64, QByteArray> m_onDisk;
};

SessionTrailer trailerWithNotes(const QString &notes)
{
    SessionTrailer trailer;
    trailer.notes = notes;
    return trailer;
}

// Tears the file at path; false unless it is left torn with its record.
bool tear(const QString &path)
{
    const QByteArray before = readTestFile(path);
    TearWrites writes;
    const LogCapture quiet;
    return !SessionFileRewriter::rewrite(path, false, trailerWithNotes("torn"), writes)
           && readTestFile(path) != before && SessionFolderJournal::isPendingFor(path);
}

FileIdentity identityOf(const QString &path)
{
    return FileIdentity::ofPath(QFile::encodeName(path), FileIdentity::Links::DoNotFollow)
        .value_or(FileIdentity());
}

// The folder's entries set aside, of any kind.
QStringList setAsideIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.set-aside-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What an entry is: a link and its target, a folder and what it holds, or
// a file's bytes.
QString describe(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget();
    if (info.isDir())
        return "folder of "
               + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',');
    return QString::fromLatin1(readTestFile(path).toHex());
}

// The record pending in the folder's journal beside path, changed as
// given and written back.
bool changeRecord(const QString &path, const std::function<void(SessionFileJournal &)> &change)
{
    const QString journal = SessionFolderJournal::pathFor(path);
    std::optional<SessionFileJournal> record = SessionFileJournal::decode(readTestFile(journal));
    if (!record)
        return false;
    change(*record);
    return writeFileBytes(journal, record->encode());
}

QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/sbin", "/usr/sbin"}) : found;
}

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

// A file system image attached to loop devices and mounted, let go of at
// the end whatever happens.
class LoopMount
{
public:
    explicit LoopMount(const QString &mountPoint)
        : m_mountPoint(mountPoint)
    {
    }
    ~LoopMount()
    {
        unmount();
        for (const QString &device : m_devices)
            run("losetup", {"-d", device});
    }

    // A new loop device for the image; empty when none can be had.
    QString attach(const QString &image)
    {
        QString device;
        if (!run("losetup", {"-f", "--show", image}, &device) || device.isEmpty())
            return {};
        m_devices.append(device);
        return device;
    }
    void detach(const QString &device)
    {
        if (run("losetup", {"-d", device}))
            m_devices.removeAll(device);
    }
    bool mount(const QString &device, const QString &type = {})
    {
        m_mounted = run("mount", (type.isEmpty() ? QStringList() : QStringList{"-t", type})
                                     + QStringList{device, m_mountPoint});
        return m_mounted;
    }
    bool unmount()
    {
        if (m_mounted && run("umount", {m_mountPoint}))
            m_mounted = false;
        return !m_mounted;
    }

private:
    QString m_mountPoint;
    QStringList m_devices;
    bool m_mounted = false;
};

} // namespace

class TestSessionFileRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void recordOfAnotherDeviceNumberPutsBack_data();
    void recordOfAnotherDeviceNumberPutsBack();
    void driveAttachedAgainUnderAnotherDevice();
    void renamedTornFileIsPutBack_data();
    void renamedTornFileIsPutBack();
    void wrongTailOffsetNeverCutsTheRecording_data();
    void wrongTailOffsetNeverCutsTheRecording();
    void programsSetAsideOneJournalAtOnce_data();
    void programsSetAsideOneJournalAtOnce();
    void olderWritersLongTrailers_data();
    void olderWritersLongTrailers();
    void copyOfTheRecordingKeepsItsBytes_data();
    void copyOfTheRecordingKeepsItsBytes();
    void inodeGivenToAnotherRecording_data();
    void inodeGivenToAnotherRecording();
    void backupCopiedOverATornFile();
    void journalOfAnotherFileTheReaderCannotSetAside_data();
    void journalOfAnotherFileTheReaderCannotSetAside();
    void powerCutAfterMovesKeepsTheLastSave();

private:
    QString sessions() const { return m_root.filePath("sessions"); }
    QString session(const QString &name) const { return sessions() + "/" + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QDir m_root;
    QByteArray m_original;
};

void TestSessionFileRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QDir(m_dir->path());
    QVERIFY(m_root.mkdir("sessions"));
    Builder::Trailer stored;
    stored.driver.bytes = "Ann";
    stored.notes.bytes = QByteArray(80, 'n');
    m_original = Builder::ride(300, true).newFlag(1).trailer(stored).bytes();
    QVERIFY(writeFileBytes(session("a.tq1"), m_original));
    QVERIFY(writeFileBytes(session("c.tq1"), Builder::ride(20, false).bytes()));
}

void TestSessionFileRecovery::recordOfAnotherDeviceNumberPutsBack_data()
{
    QTest::addColumn<bool>("ownJournal");
    QTest::newRow("in the folder's journal") << false;
    QTest::newRow("waiting in the file's own journal") << true;
}

// A record whose file is the same in all but the device number (a drive
// plugged in again, a volume mapped anew) is undone: the file reads as it
// was before, nothing is set aside.
void TestSessionFileRecovery::recordOfAnotherDeviceNumberPutsBack()
{
    QFETCH(bool, ownJournal);
    const QString path = session("a.tq1");
    QVERIFY(tear(path));
    const QString journal = SessionFolderJournal::pathFor(path);
    std::optional<SessionFileJournal> record = SessionFileJournal::decode(readTestFile(journal));
    QVERIFY(record);
    record->file.device ^= 0x10001;
    if (ownJournal) {
        QVERIFY(writeFileBytes(SessionFileOwnJournal::pathFor(path, record->file.inode),
                               record->encode()));
        QVERIFY(writeFileBytes(journal, QByteArray(SessionFileJournal::spentMarkSize, '\0')));
    } else {
        QVERIFY(writeFileBytes(journal, record->encode()));
    }

    const LogCapture log;
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), m_original);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QVERIFY(!SessionFileOwnJournal::pendingFor(path, identityOf(path)));
    QVERIFY(log.lines().filter("is undone").size() == 1);
    QCOMPARE(setAsideIn(sessions()), QStringList());
}

// The same on a real file system: an image torn while mounted on one loop
// device, mounted again on another, reads as it was before.
void TestSessionFileRecovery::driveAttachedAgainUnderAnotherDevice()
{
    if (::geteuid() != 0)
        QSKIP("mounting an image needs root");
    for (const char *tool : {"losetup", "mount", "umount", "mkfs.ext4"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()
            && QStandardPaths::findExecutable(tool, {"/sbin", "/usr/sbin"}).isEmpty())
            QSKIP("a tool to mount an image is missing");
    }
    const QString image = m_root.filePath("drive.img");
    const QString mountPoint = m_root.filePath("drive");
    QVERIFY(m_root.mkdir("drive"));
    {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(16 << 20));
    }
    const QString mkfs = QStandardPaths::findExecutable("mkfs.ext4").isEmpty()
                             ? QStandardPaths::findExecutable("mkfs.ext4", {"/sbin", "/usr/sbin"})
                             : QStandardPaths::findExecutable("mkfs.ext4");
    QVERIFY(run(mkfs, {"-q", "-F", image}));
    LoopMount drive(mountPoint);
    const QString first = drive.attach(image);
    if (first.isEmpty() || !drive.mount(first))
        QSKIP("no loop device can be mounted here");
    const QString path = mountPoint + "/a.tq1";
    QVERIFY(writeFileBytes(path, m_original));
    QVERIFY(tear(path));
    const FileIdentity torn = identityOf(path);
    QVERIFY(drive.unmount());
    // The first device still taken, the image gets another.
    const QString second = drive.attach(image);
    if (second.isEmpty())
        QSKIP("no second loop device here");
    drive.detach(first);
    QVERIFY(drive.mount(second));
    const FileIdentity plugged = identityOf(path);
    QCOMPARE(plugged.inode, torn.inode);
    QVERIFY(plugged.device != torn.device);

    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), m_original);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(setAsideIn(mountPoint), QStringList());
}

void TestSessionFileRecovery::renamedTornFileIsPutBack_data()
{
    QTest::addColumn<bool>("nameGiven");
    QTest::addColumn<QString>("then");

    QTest::newRow("found by a rewrite of another file") << false << "rewrite c.tq1";
    QTest::newRow("its name given to another file, found by a rewrite of another file")
        << true << "rewrite c.tq1";
    QTest::newRow("read under its new name") << false << "read b.tq1";
    QTest::newRow("its name given to another file, read under it") << true << "read a.tq1";
}

// A torn file renamed in its folder (a file manager, a shell) is found by
// its inode and put back, whoever comes upon its record; a file given its
// old name since is left as it is.
void TestSessionFileRecovery::renamedTornFileIsPutBack()
{
    QFETCH(bool, nameGiven);
    QFETCH(QString, then);
    QVERIFY(tear(session("a.tq1")));
    QVERIFY(QFile::rename(session("a.tq1"), session("b.tq1")));
    const QByteArray newcomer = Builder::ride(40, true).newFlag(0).bytes();
    if (nameGiven)
        QVERIFY(writeFileBytes(session("a.tq1"), newcomer));

    const LogCapture log;
    const QString target = session(then.section(' ', 1));
    if (then.startsWith("rewrite")) {
        QVERIFY(SessionFileRewriter::rewrite(target, false, trailerWithNotes("other")));
        QCOMPARE(SessionFileReader::read(target)->getInfosNotes(), QString("other"));
    } else {
        QVERIFY(SessionFileReader::read(target));
    }
    QCOMPARE(readTestFile(session("b.tq1")), m_original);
    if (nameGiven)
        QCOMPARE(readTestFile(session("a.tq1")), newcomer);
    QVERIFY(!SessionFolderJournal::isPendingFor(session("b.tq1")));
    QCOMPARE(setAsideIn(sessions()), QStringList());
    QCOMPARE(log.lines().filter("is undone").size(), 1);
}

void TestSessionFileRecovery::wrongTailOffsetNeverCutsTheRecording_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("ownJournal");
    for (const bool own : {false, true}) {
        for (const char *where : {"inside the samples", "a byte before the trailer",
                                  "inside the trailer", "flag and tail inside the points"}) {
            QTest::addRow("%s, %s", where, own ? "own journal" : "folder's journal")
                << QString(where) << own;
        }
    }
}

// A record of the file (its inode, its recording before the recorded tail,
// a size between the two) whose tail does not start where the file's
// layout ends its recording: the file is left alone and reads as it is,
// whole; the record is set aside.
void TestSessionFileRecovery::wrongTailOffsetNeverCutsTheRecording()
{
    QFETCH(QString, where);
    QFETCH(bool, ownJournal);
    const QString path = session("a.tq1");
    // Tails are never longer than a trailer: the points end near the end of
    // a short file without samples.
    const bool inPoints = where.contains("points");
    const int points = inPoints ? 30 : 300;
    const QByteArray original = inPoints ? Builder::ride(points, false).newFlag(1).bytes()
                                         : m_original;
    QVERIFY(writeFileBytes(path, original));
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    QVERIFY(layout);

    SessionFileJournal record;
    record.fileName = "a.tq1";
    record.file = identityOf(path);
    record.flagOffset = *layout->flagOffset;
    if (where == "inside the samples")
        record.tailOffset = layout->rearOffset + 12 * (layout->rearCount - 4);
    else if (where == "a byte before the trailer")
        record.tailOffset = layout->trailerOffset - 1;
    else if (where == "inside the trailer")
        record.tailOffset = layout->trailerOffset + 5;
    else
        record.flagOffset = layout->pointsOffset + 28 * 7 + 2,
        record.tailOffset = layout->pointsOffset + 28 * 20;
    record.oldFlag = original[qsizetype(record.flagOffset)];
    record.newFlag = char(record.oldFlag ^ 1);
    record.oldTail = QByteArray(40, 'X');
    record.newTail = original.mid(qsizetype(record.tailOffset));
    record.newTail.back() = char(record.newTail.back() ^ 1);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly) && record.identify(file));
    }
    QCOMPARE(record.fault(), QString());
    const QString journal = ownJournal ? SessionFileOwnJournal::pathFor(path, record.file.inode)
                                       : SessionFolderJournal::pathFor(path);
    QVERIFY(writeFileBytes(journal, record.encode()));

    const LogCapture log;
    const auto read = SessionFileReader::read(path);
    QVERIFY(read);
    QCOMPARE(read->getAcquisitionList().size(), points);
    QCOMPARE(readTestFile(path), original);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QVERIFY(!SessionFileOwnJournal::pendingFor(path, record.file));
    const QStringList aside = setAsideIn(sessions());
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.first().startsWith(QFileInfo(journal).fileName() + ".set-aside-"));
    QCOMPARE(readTestFile(sessions() + "/" + aside.first()), record.encode());
    QCOMPARE(log.lines().filter("does not match").size(), 1);
    QCOMPARE(log.lines().filter("is undone").size(), 0);
    // And the file is rewritten as any other.
    QVERIFY(SessionFileRewriter::rewrite(path, false, trailerWithNotes("after")));
    QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), QString("after"));
}

void TestSessionFileRecovery::programsSetAsideOneJournalAtOnce_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<bool>("peers");
    const QList<std::pair<const char *, QString>> bad{
        {"larger than any record", "large"},
        {"with another name", "hard link"},
        {"of an earlier version", "earlier"},
        {"naming a file of another folder", "outside"},
        {"a folder", "folder"},
        {"a symbolic link", "link"}};
    for (const bool peers : {false, true}) {
        for (const auto &[name, kind] : bad)
            QTest::addRow("%s, %s", name, peers ? "programs" : "threads") << kind << peers;
    }
}

// Programs (or threads of one) rewriting files of one folder at once, each
// finding the same bad journal: it is set aside once and kept as it was,
// and no journal made by one of them meanwhile is set aside. Round after
// round.
void TestSessionFileRecovery::programsSetAsideOneJournalAtOnce()
{
    QFETCH(QString, bad);
    QFETCH(bool, peers);
    constexpr int programs = 4;
    const int rounds = peers ? 6 : 25;
    const QString journal = sessions() + "/" + journalName;
    const QString outside = m_root.filePath("outside.txt");
    QVERIFY(writeFileBytes(outside, "precious"));
    QStringList files;
    for (int i = 0; i < programs; ++i) {
        files << session(QStringLiteral("s%1.tq1").arg(i));
        QVERIFY(writeFileBytes(files.last(), Builder::ride(30, true).bytes()));
    }
    SessionFileJournal outsider;
    outsider.fileName = "../other/victim.tq1";
    outsider.flagOffset = 10;
    outsider.tailOffset = 20;
    outsider.stretchHash = QByteArray(32, 'h');

    for (int round = 0; round < rounds; ++round) {
        QFile::remove(journal);
        for (const QString &aside : setAsideIn(sessions())) {
            const QString path = sessions() + "/" + aside;
            QVERIFY(QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
                        ? QDir(path).removeRecursively()
                        : QFile::remove(path));
        }
        if (bad == "large")
            QVERIFY(
                writeFileBytes(journal, QByteArray(SessionFileJournal::maxEncodedBytes + 1, 'g')));
        else if (bad == "hard link")
            QVERIFY(::link(QFile::encodeName(outside).constData(),
                           QFile::encodeName(journal).constData())
                    == 0);
        else if (bad == "earlier")
            QVERIFY(writeFileBytes(journal, QByteArray("TQ1UNDO2") + QByteArray(60, '\x01')));
        else if (bad == "outside")
            QVERIFY(writeFileBytes(journal, outsider.encode()));
        else if (bad == "folder")
            QVERIFY(QDir().mkpath(journal) && writeFileBytes(journal + "/inside", "kept"));
        else
            QVERIFY(QFile::link("../outside.txt", journal));
        const QString planted = describe(journal);

        std::atomic<int> ready = 0;
        std::atomic<int> saved = 0;
        const LogCapture log;
        if (peers) {
            std::vector<std::unique_ptr<PeerProcess>> started;
            for (int i = 0; i < programs; ++i)
                started.push_back(std::make_unique<PeerProcess>(
                    QStringList{"rewrite", QString::number(round), files[i]}));
            for (const auto &peer : started)
                saved += peer->waitForLine("saved").isEmpty() ? 0 : 1;
        } else {
            std::vector<std::thread> threads;
            for (int i = 0; i < programs; ++i) {
                threads.emplace_back([&, i] {
                    ++ready;
                    while (ready < programs)
                        std::this_thread::yield();
                    if (SessionFileRewriter::rewrite(files[i], round % 2 == 0,
                                                     trailerWithNotes(QString::number(round))))
                        ++saved;
                });
            }
            for (std::thread &thread : threads)
                thread.join();
        }
        const QByteArray where = "round " + QByteArray::number(round);
        QVERIFY2(saved == programs, where);
        const QStringList aside = setAsideIn(sessions());
        QVERIFY2(aside.size() == 1, where + ": " + aside.join(' ').toUtf8());
        QVERIFY2(describe(sessions() + "/" + aside.first()) == planted, where);
        QVERIFY2(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink(), where);
        // The programs say it on their own error output.
        QVERIFY2(peers || log.lines().filter("is set aside").size() == 1, where);
        QCOMPARE(readTestFile(outside), QByteArray("precious"));
    }
}

void TestSessionFileRecovery::olderWritersLongTrailers_data()
{
    QTest::addColumn<Builder::Trailer>("trailer");
    Builder::Trailer texts;
    for (Builder::Text *text :
         {&texts.mapName, &texts.event, &texts.driver, &texts.bestLap, &texts.idealTime,
          &texts.vehicle, &texts.trackCondition, &texts.tires, &texts.notes})
        text->bytes = QByteArray(255, 'e');
    QTest::newRow("every text of 255 bytes") << texts;
    Builder::Trailer laps = texts;
    for (int i = 0; i < 255; ++i)
        laps.invalidLaps.append(qint8(i % 100 + 1));
    laps.invalidLapCountByte = 255;
    QTest::newRow("every length and count at 255") << laps;
    Builder::Trailer notes;
    notes.notes.bytes = QByteArray(200, 'n');
    notes.notes.lengthByte = 200;
    QTest::newRow("notes of 200 bytes") << notes;
}

// A file of an older writer, whose length bytes say up to 255: its trailer
// is journaled like any other (a rewrite torn in it is put back) and
// rewritten, its new flag cleared. More bytes after the recording than any
// trailer are still left alone.
void TestSessionFileRecovery::olderWritersLongTrailers()
{
    QFETCH(Builder::Trailer, trailer);
    const QString path = session("old.tq1");
    const QByteArray original = Builder::ride(50, true).newFlag(1).trailer(trailer).bytes();
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    QVERIFY(layout);
    QVERIFY(writeFileBytes(path, original));

    QVERIFY(tear(path));
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), original);

    QVERIFY(SessionFileReader::isNew(path));
    QVERIFY(SessionFileRewriter::rewrite(path, false, trailerWithNotes("kept")));
    QVERIFY(!SessionFileReader::isNew(path));
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getInfosNotes(), QString("kept"));
    QCOMPARE(back->getAcquisitionList().size(), 50);
    const QByteArray after = readTestFile(path);
    const qsizetype flag = qsizetype(*layout->flagOffset);
    QCOMPARE(after.left(flag), original.left(flag));
    QCOMPARE(after.mid(flag + 1, qsizetype(layout->trailerOffset) - flag - 1),
             original.mid(flag + 1, qsizetype(layout->trailerOffset) - flag - 1));

    const QByteArray beyond = Builder::ride(50, true)
                                  .newFlag(1)
                                  .rawTrailer(QByteArray(SessionFileJournal::maxTailBytes + 1, 'x'))
                                  .bytes();
    QVERIFY(writeFileBytes(path, beyond));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more bytes after its recording"));
    QVERIFY(!SessionFileRewriter::rewrite(path, false, trailerWithNotes("refused")));
    QCOMPARE(readTestFile(path), beyond);
}

void TestSessionFileRecovery::copyOfTheRecordingKeepsItsBytes_data()
{
    QTest::addColumn<bool>("exfat");
    QTest::newRow("a record whose inode number is now the copy's") << false;
    QTest::newRow("an exFAT drive plugged in again") << true;
}

// A torn file and a copy of its recording with notes of its own, of a size
// between the torn file's two: once the record's inode number is the
// copy's (a drive whose file system has no inode numbers makes them up at
// each mount, in the order files are looked up), the copy keeps its bytes,
// whichever is read first, and the torn file is put back as it was.
void TestSessionFileRecovery::copyOfTheRecordingKeepsItsBytes()
{
    QFETCH(bool, exfat);
    QString folder = sessions();
    std::unique_ptr<LoopMount> drive;
    QString device;
    if (exfat) {
        if (::geteuid() != 0)
            QSKIP("mounting an image needs root");
        if (!QFileInfo::exists("/dev/fuse"))
            QSKIP("no /dev/fuse here");
        const QString mkfs = findTool("mkfs.exfat");
        if (mkfs.isEmpty() || findTool("mount.exfat-fuse").isEmpty()
            || findTool("losetup").isEmpty())
            QSKIP("no exFAT tools here (Debian's exfat-fuse and exfatprogs)");
        const QString image = m_root.filePath("exfat.img");
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(16 << 20));
        }
        QVERIFY(run(mkfs, {image}));
        folder = m_root.filePath("drive");
        QVERIFY(m_root.mkdir("drive"));
        drive = std::make_unique<LoopMount>(folder);
        device = drive->attach(image);
        if (device.isEmpty() || !drive->mount(device, "exfat-fuse"))
            QSKIP("no loop device can be mounted through the exFAT driver here");
    }
    const QString torn = folder + "/a.tq1";
    const QString copy = folder + "/b.tq1";
    Builder::Trailer own;
    own.driver.bytes = "Bo";
    own.notes.bytes = QByteArray(40, 'm');
    const QByteArray copied = Builder::ride(300, true).newFlag(1).trailer(own).bytes();
    QVERIFY(writeFileBytes(torn, m_original) && writeFileBytes(copy, copied));
    QVERIFY(tear(torn));
    const std::optional<SessionFileJournal> record = SessionFileJournal::decode(
        readTestFile(SessionFolderJournal::pathFor(torn)));
    QVERIFY(record && record->isFor(identityOf(torn)));
    QVERIFY(quint64(copied.size()) > std::min(record->oldSize(), record->newSize())
            && quint64(copied.size()) < std::max(record->oldSize(), record->newSize()));

    if (exfat) {
        QVERIFY(drive->unmount());
        QVERIFY(drive->mount(device, "exfat-fuse"));
        // The copy looked up first takes the number the torn file had.
        if (identityOf(copy).inode != record->file.inode)
            QSKIP("this exFAT driver keeps its inode numbers across mounts");
    } else {
        QVERIFY(changeRecord(
            torn, [&](SessionFileJournal &r) { r.file.inode = identityOf(copy).inode; }));
    }

    const LogCapture log;
    QVERIFY(SessionFileReader::read(copy));
    QCOMPARE(readTestFile(copy), copied);
    QVERIFY(SessionFileReader::read(torn));
    QCOMPARE(readTestFile(torn), m_original);
    QCOMPARE(readTestFile(copy), copied);
    QVERIFY(!SessionFolderJournal::isPendingFor(torn) && !SessionFolderJournal::isPendingFor(copy));
    QCOMPARE(log.lines().filter("is undone").size(), 1);
    QCOMPARE(setAsideIn(folder), QStringList());
}

void TestSessionFileRecovery::inodeGivenToAnotherRecording_data()
{
    QTest::addColumn<QString>("differs");
    QTest::addColumn<bool>("madeAtKnown");
    QTest::newRow("in its first points, on a file system that keeps no birth time")
        << "first points" << false;
    QTest::newRow("in the middle of its points, made after the record") << "middle" << true;
}

// A torn file deleted, its inode number given to another file, of the same
// layout, the same last bytes before the tail and a tail that the record
// could have left, whose recording differs before the hashed stretch: that
// file is left as it is, and the record set aside.
void TestSessionFileRecovery::inodeGivenToAnotherRecording()
{
    QFETCH(QString, differs);
    QFETCH(bool, madeAtKnown);
    const QString torn = session("a.tq1");
    QVERIFY(tear(torn));
    QByteArray other = readTestFile(torn);
    const auto layout = SessionFileLayout::scan(toByteVector(other));
    QVERIFY(layout && layout->trailerOffset > 3 * SessionFileJournal::stretchBytes);
    const qsizetype at = differs == "first points"
                             ? qsizetype(layout->pointsOffset) + 4
                             : qsizetype(layout->pointsOffset + 28 * (layout->pointCount / 2) + 4);
    QVERIFY(quint64(at) < layout->trailerOffset - SessionFileJournal::stretchBytes);
    other[at] = char(other[at] ^ 0x40);
    QVERIFY(QFile::remove(torn));
    const QString path = session("b.tq1");
    QVERIFY(writeFileBytes(path, other));
    QVERIFY(changeRecord(torn, [&](SessionFileJournal &r) {
        QVERIFY(r.madeAt.has_value());
        r.file.inode = identityOf(path).inode;
        if (!madeAtKnown)
            r.madeAt.reset();
    }));

    const LogCapture log;
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), other);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(log.lines().filter("does not match").size(), 1);
    QCOMPARE(log.lines().filter("is undone").size(), 0);
    QCOMPARE(setAsideIn(sessions()).size(), 1);
}

// A save from one trailer to another dies; the rider copies a backup of the
// file (the same recording, an older trailer of a size in between) over it
// in place: the file stays the backup, and the record is set aside.
void TestSessionFileRecovery::backupCopiedOverATornFile()
{
    const QString path = session("a.tq1");
    const QString backup = m_root.filePath("backup.tq1");
    QVERIFY(writeFileBytes(backup, m_original));
    SessionTrailer saved = trailerWithNotes(QString(120, 'x'));
    saved.driver = QStringLiteral("Zed");
    QVERIFY(SessionFileRewriter::rewrite(path, false, saved));
    QVERIFY(tear(path));
    const std::optional<SessionFileJournal> record = SessionFileJournal::decode(
        readTestFile(SessionFolderJournal::pathFor(path)));
    QVERIFY(record);
    QVERIFY(quint64(m_original.size()) > record->newSize()
            && quint64(m_original.size()) < record->oldSize());
    const FileIdentity before = identityOf(path);
    const QString cp = findTool("cp");
    if (cp.isEmpty())
        QVERIFY(writeFileBytes(path, m_original));
    else
        QVERIFY(run(cp, {backup, path}));
    QCOMPARE(identityOf(path), before);

    const LogCapture log;
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), m_original);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(log.lines().filter("does not match").size(), 1);
    QCOMPARE(setAsideIn(sessions()).size(), 1);
}

void TestSessionFileRecovery::journalOfAnotherFileTheReaderCannotSetAside_data()
{
    QTest::addColumn<bool>("itsOwn");
    QTest::newRow("a record of another file, whole as it is") << false;
    QTest::newRow("the file's own record, the file torn") << true;
}

// A file the reader can write, in a folder it cannot (the sessions of
// another user, shared), whose own journal, which the reader cannot write
// either, holds a record: one of another file (an earlier file of its inode
// number) leaves the file readable and says why the journal stays; the
// file's own, the file torn, makes it read as damaged and says why. The
// user who can write the folder settles it.
void TestSessionFileRecovery::journalOfAnotherFileTheReaderCannotSetAside()
{
    QFETCH(bool, itsOwn);
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to read as a user who cannot write the folder");
    const QString path = session("a.tq1");
    const quint64 inode = identityOf(path).inode;
    const QString own = SessionFileOwnJournal::pathFor(path, inode);
    if (itsOwn) {
        QVERIFY(tear(path));
        const QString journal = SessionFolderJournal::pathFor(path);
        QVERIFY(writeFileBytes(own, readTestFile(journal)));
        QVERIFY(writeFileBytes(journal, QByteArray(SessionFileJournal::spentMarkSize, '\0')));
    } else {
        QVERIFY(tear(session("c.tq1")));
        const QString journal = SessionFolderJournal::pathFor(path);
        std::optional<SessionFileJournal> record = SessionFileJournal::decode(
            readTestFile(journal));
        QVERIFY(record);
        record->fileName = "gone.tq1";
        record->file.inode = inode;
        QVERIFY(writeFileBytes(own, record->encode()));
        QVERIFY(writeFileBytes(journal, QByteArray(SessionFileJournal::spentMarkSize, '\0')));
        QVERIFY(SessionFileReader::read(session("c.tq1")));
    }
    const QByteArray before = readTestFile(path);
    const QByteArray nativePath = QFile::encodeName(path);
    QVERIFY(::chown(QFile::encodeName(m_dir->path()).constData(), 0, 0) == 0
            && ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    QVERIFY(::chown(nativePath.constData(), PeerProcess::nobodyUid(), PeerProcess::nobodyGid())
            == 0);

    PeerProcess peek({"--as-nobody", "peek", path});
    QVERIFY(peek.finish());
    const auto expected = itsOwn ? SessionFilePeek::Verdict::Unfinished
                                 : SessionFilePeek::Verdict::Whole;
    QCOMPARE(peek.lines(), QStringList({QStringLiteral("peek 0 %1").arg(int(expected))}));
    const QString said = QString::fromLocal8Bit(peek.process().readAllStandardError());
    QVERIFY2(said.contains(own) && said.contains(qt_error_string(EACCES)), qPrintable(said));
    if (itsOwn)
        QVERIFY2(said.contains("cannot be undone yet"), qPrintable(said));
    else
        QVERIFY2(said.contains("cannot be set aside") && said.contains("does not match"),
                 qPrintable(said));
    QCOMPARE(readTestFile(path), before);
    QVERIFY(QFileInfo::exists(own));

    // Who can write the folder settles it.
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), m_original);
    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(setAsideIn(sessions()).size(), itsOwn ? 0 : 1);
}

// Saved in its folder (the record there marked spent, not yet on the
// disk), moved to another folder, saved there, moved back: a power cut that
// loses what was not synced brings back no record of the first save, and
// the file keeps the last one.
void TestSessionFileRecovery::powerCutAfterMovesKeepsTheLastSave()
{
    QVERIFY(m_root.mkdir("elsewhere"));
    const QString here = session("a.tq1");
    const QString there = m_root.filePath("elsewhere/a.tq1");
    PowerCutWrites disk;
    auto moveFile = [&disk](const QString &from, const QString &to) {
        SessionFileHold hold(from, SessionFileHold::Purpose::Move, disk);
        return hold.isHeld() && hold.moveTo(to);
    };

    QVERIFY(SessionFileRewriter::rewrite(here, false, trailerWithNotes("first"), disk));
    QVERIFY(moveFile(here, there));
    QVERIFY(SessionFileRewriter::rewrite(there, false, trailerWithNotes("second"), disk));
    QVERIFY(moveFile(there, here));
    const QByteArray saved = readTestFile(here);

    QVERIFY(disk.powerCut({sessions(), m_root.filePath("elsewhere")}));
    const LogCapture log;
    const auto read = SessionFileReader::read(here);
    QVERIFY(read);
    QCOMPARE(read->getInfosNotes(), QString("second"));
    QCOMPARE(readTestFile(here), saved);
    QCOMPARE(log.lines().filter("is undone").size(), 0);
}

QTEST_GUILESS_MAIN(TestSessionFileRecovery)
#include "tst_sessionfilerecovery.moc"
