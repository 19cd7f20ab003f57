// Programs read and rewrite the same session files at once, as two
// Analyzers (or an Analyzer and a copy of it run by hand, or any program
// reading the files) would, also as another user.

#include "eventwait.h"
#include "filelockwait.h"
#include "peerforms.h"
#include "peerprocess.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilejournal.h"
#include "sessionfileownjournal.h"
#include "sessionfilepeek.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessionfolderjournal.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int rounds = 300;
// Bounds only: a run takes a second or two.
constexpr int finishWithinMs = 120000;
// Work that does not end by then waits for something it must not wait for.
constexpr int boundMs = 20000;

// What one peer reported: the last round each file was rewritten in.
QMap<int, int> lastRounds(PeerProcess &peer)
{
    QMap<int, int> last;
    for (const QString &line : peer.lines()) {
        const QStringList words = line.split(' ');
        if (words.size() == 3 && words.at(0) == "done")
            last[words.at(1).toInt()] = words.at(2).toInt();
    }
    return last;
}

bool finishes(const std::function<void()> &work)
{
    return finishesWithin(work, boundMs);
}

SessionTrailer trailerWithNotes(const QString &notes)
{
    SessionTrailer trailer;
    trailer.trackCondition = QStringLiteral("Dry");
    trailer.trackTemperature = 20;
    trailer.notes = notes;
    return trailer;
}

QString sessionName(int i)
{
    return QStringLiteral("2026-05-%1 at 10h00.tq1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// The hidden files beside the sessions whose names start so.
QStringList hiddenFiles(const QString &folder, const QString &start)
{
    return QDir(folder).entryList({start + "*"}, QDir::Files | QDir::Hidden | QDir::System);
}

bool giveTo(const QString &path, uint uid, uint gid, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
}

// What the tree's look at the file tells the user nobody.
SessionFilePeek::Verdict peekAsNobody(const QString &path)
{
    PeerProcess peek({"--as-nobody", "peek", path});
    if (!peek.finish() || peek.lines().size() != 1)
        return SessionFilePeek::Verdict::CannotOpen;
    return SessionFilePeek::Verdict(peek.lines().first().section(' ', 2).toInt());
}

// The one of the paths that names a file; empty unless exactly one does.
QString whereItIs(const QStringList &paths)
{
    QStringList found;
    for (const QString &path : paths) {
        if (QFileInfo(path).isFile())
            found << path;
    }
    return found.size() == 1 ? found.first() : QString();
}

} // namespace

class TestSessionFilePeers : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void twoProgramsRewriteTheSameFiles_data();
    void twoProgramsRewriteTheSameFiles();
    void tornThroughALinkIsPutBackThroughEitherPath_data();
    void tornThroughALinkIsPutBackThroughEitherPath();
    void fileWithAnotherNameIsNotRewritten_data();
    void fileWithAnotherNameIsNotRewritten();
    void writerIsNotStarvedByReaders();
    void heldTornFileBlocksOnlyItself();
    void tornReadOnlyFileAsAnUnprivilegedUser();
    void journalOfAnotherUser_data();
    void journalOfAnotherUser();
    void tornReadOnlyFileMovedOrDeleted_data();
    void tornReadOnlyFileMovedOrDeleted();
    void moveOfATornFileStoppedAtEveryStep_data();
    void moveOfATornFileStoppedAtEveryStep();
    void linkToATornFileMovedOrDeleted_data();
    void linkToATornFileMovedOrDeleted();
    void journalThisUserCannotRead_data();
    void journalThisUserCannotRead();

private:
    QString sessions() const { return m_root.filePath("sessions"); }
    // Sessions fresh from the logger in the sessions folder.
    QStringList writeSessions(int count);
    // Symbolic links of the same names to the files, in a folder of their own.
    QStringList linksTo(const QStringList &files);
    // The folder and every file in it made the user nobody's, readOnly
    // (when given) readable only; the folders above it open to all.
    bool giveToNobody(const QString &folder, const QString &readOnly = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    QDir m_root;
    QList<QByteArray> m_originals;
};

void TestSessionFilePeers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QDir(m_dir->path());
    QVERIFY(m_root.mkdir("originals") && m_root.mkdir("sessions"));
    m_originals.clear();
}

QStringList TestSessionFilePeers::writeSessions(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        m_originals.append(SessionFileBuilder::ride(40 + 30 * (i % 3), true).bytes());
        if (!writeFileBytes(m_root.filePath("originals/" + sessionName(i)), m_originals.last()))
            return {};
        files.append(sessions() + "/" + sessionName(i));
        if (!writeFileBytes(files.last(), m_originals.last()))
            return {};
    }
    return files;
}

QStringList TestSessionFilePeers::linksTo(const QStringList &files)
{
    QStringList links;
    if (!m_root.mkpath("links"))
        return {};
    for (const QString &file : files) {
        links.append(m_root.filePath("links/" + QFileInfo(file).fileName()));
        if (!QFile::link("../sessions/" + QFileInfo(file).fileName(), links.last()))
            return {};
    }
    return links;
}

bool TestSessionFilePeers::giveToNobody(const QString &folder, const QString &readOnly)
{
    const uint uid = PeerProcess::nobodyUid();
    const uint gid = PeerProcess::nobodyGid();
    bool given = giveTo(m_dir->path(), 0, 0, 0755) && giveTo(folder, uid, gid, 0755);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = folder + "/" + name;
        given = given && giveTo(path, uid, gid, path == readOnly ? 0444 : 0644);
    }
    return given;
}

void TestSessionFilePeers::twoProgramsRewriteTheSameFiles_data()
{
    QTest::addColumn<int>("dieIn"); // the round in which the second one dies; 0: never
    // The second one reaches the files through symbolic links in another folder.
    QTest::addColumn<bool>("throughLinks");
    QTest::newRow("both to the end") << 0 << false;
    QTest::newRow("one killed in its tail write") << rounds / 2 << false;
    QTest::newRow("one through links, both to the end") << 0 << true;
    QTest::newRow("one through links, killed in its tail write") << rounds / 2 << true;
}

// Each reading, in both programs, finds every file whole: as it was or as
// one of them rewrote it. At the end each file holds the last rewrite of
// one of them that said it succeeded: the other one's later rewrite, or a
// rewrite cut short by a kill and undone, never took it back. Through a
// symbolic link a file is changed beside its own name: what a kill left
// there is found through either path, and nothing is left beside the links.
void TestSessionFilePeers::twoProgramsRewriteTheSameFiles()
{
    QFETCH(int, dieIn);
    QFETCH(bool, throughLinks);
    const QStringList files = writeSessions(3);
    QCOMPARE(files.size(), 3);
    const QStringList links = throughLinks ? linksTo(files) : files;
    QCOMPARE(links.size(), 3);

    auto start = [&](const QString &tag, const QStringList &options, const QStringList &paths) {
        return std::make_unique<PeerProcess>(
            QStringList{"rounds"} + options
            + QStringList{tag, QString::number(rounds), m_root.filePath("originals")} + paths);
    };
    const auto a = start("A", {}, files);
    const auto b = start(
        "B", dieIn > 0 ? QStringList{"--die-in", QString::number(dieIn)} : QStringList{}, links);
    QVERIFY(a->finish(finishWithinMs) && b->finish(finishWithinMs));
    QVERIFY2(a->process().exitStatus() == QProcess::NormalExit && a->process().exitCode() == 0,
             a->process().readAllStandardError().constData());
    if (dieIn > 0)
        QCOMPARE(b->process().exitStatus(), QProcess::CrashExit);
    else
        QVERIFY2(b->process().exitStatus() == QProcess::NormalExit && b->process().exitCode() == 0,
                 b->process().readAllStandardError().constData());

    const QMap<int, int> lastA = lastRounds(*a);
    const QMap<int, int> lastB = lastRounds(*b);
    for (int i = 0; i < files.size(); ++i) {
        // Read as the Analyzer would: what a kill left is undone first.
        QVERIFY(SessionFileReader::read(files.at(i)));
        const std::optional<QString> form = PeerForms::formOf(readTestFile(files.at(i)),
                                                              m_originals.at(i));
        QVERIFY2(form, qPrintable(files.at(i)));
        QCOMPARE(lastA.value(i), rounds);
        const QStringList last{QStringLiteral("A %1").arg(lastA.value(i)),
                               QStringLiteral("B %1").arg(lastB.value(i))};
        QVERIFY2(last.contains(*form), qPrintable(*form + " in " + files.at(i)));
        QCOMPARE(readTestFile(links.at(i)), readTestFile(files.at(i)));
    }
    // Both wrote every file, and the one killed in its round rewrote none of
    // them from it on.
    QVERIFY(!lastB.isEmpty());
    if (dieIn > 0)
        QVERIFY(lastB.value(0) < dieIn);
    QCOMPARE(QDir(sessions()).entryList(QDir::Files | QDir::Hidden).size(), files.size() + 1);
    if (throughLinks)
        QCOMPARE(
            QDir(m_root.filePath("links"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QDir(sessions()).entryList(QDir::Files));
}

void TestSessionFilePeers::tornThroughALinkIsPutBackThroughEitherPath_data()
{
    QTest::addColumn<bool>("readThroughTheLink");
    QTest::newRow("read through the file's own name") << false;
    QTest::newRow("read through the link") << true;
}

// A program killed in its rewrite through a symbolic link in another
// folder leaves its record beside the file itself: the next reading, through
// either path, finds it and reads the file as it was.
void TestSessionFilePeers::tornThroughALinkIsPutBackThroughEitherPath()
{
    QFETCH(bool, readThroughTheLink);
    const QStringList files = writeSessions(1);
    const QStringList links = linksTo(files);
    QCOMPARE(links.size(), 1);
    QVERIFY(PeerProcess::tear(links.first()));
    QVERIFY(readTestFile(files.first()) != m_originals.first());
    QVERIFY(SessionFolderJournal::isPendingFor(files.first()));

    QVERIFY(SessionFileReader::read(readThroughTheLink ? links.first() : files.first()));
    QCOMPARE(readTestFile(files.first()), m_originals.first());
    QVERIFY(!SessionFolderJournal::isPendingFor(files.first()));
    QCOMPARE(QDir(m_root.filePath("links"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{sessionName(0)});
}

void TestSessionFilePeers::fileWithAnotherNameIsNotRewritten_data()
{
    QTest::addColumn<bool>("throughTheLink"); // rewritten through its name in another folder
    QTest::newRow("through its first name") << false;
    QTest::newRow("through a hard link in another folder") << true;
}

// A file that a hard link in another folder names too: what a rewrite
// through one name left after a crash would be found by no one reading
// through the other, so no program rewrites it through either name. The
// refusal says why, the file reads as it was through both, its neighbour
// with one name is rewritten as ever; once the other name is gone, so is
// the refusal.
void TestSessionFilePeers::fileWithAnotherNameIsNotRewritten()
{
    QFETCH(bool, throughTheLink);
    const QStringList files = writeSessions(2);
    QCOMPARE(files.size(), 2);
    QVERIFY(m_root.mkdir("elsewhere"));
    const QString link = m_root.filePath("elsewhere/" + sessionName(0));
    QCOMPARE(
        ::link(QFile::encodeName(files.first()).constData(), QFile::encodeName(link).constData()),
        0);
    const QString rewritten = throughTheLink ? link : files.first();
    const QString other = throughTheLink ? files.first() : link;

    PeerProcess peer({"rewrite", "P", rewritten, files.at(1)});
    QVERIFY(peer.finish());
    QCOMPARE(peer.lines(), QStringList({"failed 0 it cannot be written (it has 2 names, hard "
                                        "links).",
                                        "saved 1"}));
    const SessionFileSave save = SessionFileRewriter::save(other, SessionFileOrigin(), false,
                                                           trailerWithNotes("here"));
    QCOMPARE(save.outcome, SessionFileSave::Outcome::Failed);
    QCOMPARE(save.cause, FileFailure::Kind::Linked);
    QCOMPARE(save.reason(), QString("it cannot be written (linked under other names)."));
    for (const QString &path : {rewritten, other}) {
        QCOMPARE(readTestFile(path), m_originals.first());
        const std::unique_ptr<Session> session = SessionFileReader::read(path);
        QVERIFY(session && session->getFlagNew() && session->getInfosNotes().isEmpty());
    }
    QCOMPARE(SessionFileReader::read(files.at(1))->getInfosNotes(), QString("P 1"));
    QCOMPARE(QDir(m_root.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden),
             QStringList{sessionName(0)});

    QVERIFY(QFile::remove(other));
    QVERIFY(SessionFileRewriter::save(rewritten, SessionFileOrigin(), false,
                                      trailerWithNotes("alone")));
    QCOMPARE(SessionFileReader::read(rewritten)->getInfosNotes(), QString("alone"));
}

// Eight programs read one file again and again, each starting a new
// reading as soon as the last ends, so that the file is never free: the
// writer, whose mark makes new readings wait, still gets it, ten times.
void TestSessionFilePeers::writerIsNotStarvedByReaders()
{
    const QStringList files = writeSessions(1);
    QCOMPARE(files.size(), 1);
    std::vector<std::unique_ptr<PeerProcess>> readers;
    for (int i = 0; i < 8; ++i)
        readers.push_back(std::make_unique<PeerProcess>(QStringList{"read", files.first()}));
    for (const auto &reader : readers)
        QVERIFY(!reader->waitForLine("reading").isEmpty());

    auto written = std::make_shared<std::atomic<int>>(0);
    const QString path = files.first();
    QVERIFY2(
        finishes([path, written] {
            for (int i = 0; i < 10; ++i) {
                if (SessionFileRewriter::rewrite(path, false, trailerWithNotes(QString::number(i))))
                    ++*written;
            }
        }),
        "the writer waits for ever");
    QCOMPARE(written->load(), 10);

    for (const auto &reader : readers) {
        reader->closeInput();
        QVERIFY(reader->finish());
        QCOMPARE(reader->process().exitCode(), 0);
        QVERIFY(!reader->waitForLine("read ").isEmpty());
    }
    QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), QString("9"));
    QVERIFY(hiddenFiles(sessions(), ".sessions.waiting-").isEmpty());
}

// One file torn by a program killed in its rewrite, then held by another
// program: the rewrite of its neighbour does not wait for that holder, the
// torn file's record waits for it alone, and a display of it says at once
// that it is busy. Once let go, it is put back as it was.
void TestSessionFilePeers::heldTornFileBlocksOnlyItself()
{
    const QStringList files = writeSessions(2);
    QCOMPARE(files.size(), 2);
    const QString torn = files.at(0);
    const QString neighbour = files.at(1);
    QVERIFY(PeerProcess::tear(torn));
    QVERIFY(readTestFile(torn) != m_originals.at(0));
    QVERIFY(SessionFolderJournal::isPendingFor(torn));

    PeerProcess holder({"hold", torn});
    QVERIFY(!holder.waitForLine("held").isEmpty());
    auto rewritten = std::make_shared<bool>(false);
    QVERIFY2(finishes([neighbour, rewritten] {
                 *rewritten = SessionFileRewriter::rewrite(neighbour, false,
                                                           trailerWithNotes("after"));
             }),
             "the neighbour's rewrite waits for the torn file's holder");
    QVERIFY(*rewritten);
    QCOMPARE(SessionFileReader::read(neighbour)->getInfosNotes(), QString("after"));
    // The torn file's record waits in its own journal.
    QVERIFY(!SessionFolderJournal::isPendingFor(torn));
    QCOMPARE(hiddenFiles(sessions(), ".sessions.journal-").size(), 1);

    auto verdict = std::make_shared<SessionFilePeek::Verdict>(SessionFilePeek::Verdict::Whole);
    QVERIFY(finishes([torn, verdict] {
        const FileLockWait::Scope window{FileLockWait(FileLockWait::windowBound)};
        *verdict = SessionFileReader::peek(torn).verdict;
    }));
    QCOMPARE(*verdict, SessionFilePeek::Verdict::Busy);
    QVERIFY(readTestFile(torn) != m_originals.at(0));

    holder.closeInput();
    QVERIFY(holder.finish());
    QVERIFY(SessionFileReader::read(torn));
    QCOMPARE(readTestFile(torn), m_originals.at(0));
    QVERIFY(hiddenFiles(sessions(), ".sessions.journal-").isEmpty());
}

// A folder of ten sessions, one torn by a crash and then made read-only,
// rewritten by a user who cannot write that one: the nine others are
// rewritten, the torn one reads as damaged, never as a whole session; the
// user who can write it puts it back.
void TestSessionFilePeers::tornReadOnlyFileAsAnUnprivilegedUser()
{
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as a user who cannot write the file");
    const QStringList files = writeSessions(10);
    QCOMPARE(files.size(), 10);
    QVERIFY(PeerProcess::tear(files.first()));
    QVERIFY(SessionFolderJournal::isPendingFor(files.first()));
    QVERIFY(giveToNobody(sessions(), files.first()));

    PeerProcess rewrite(QStringList{"--as-nobody", "rewrite", "N"} + files.mid(1));
    QVERIFY(rewrite.finish());
    QCOMPARE(rewrite.process().exitCode(), 0);
    QStringList saved;
    for (int i = 0; i < 9; ++i)
        saved << QStringLiteral("saved %1").arg(i);
    QCOMPARE(rewrite.lines(), saved);
    for (const QString &file : files.mid(1))
        QCOMPARE(SessionFileReader::read(file)->getInfosNotes(), QString("N 1"));

    PeerProcess peek({"--as-nobody", "peek", files.at(0), files.at(1)});
    QVERIFY(peek.finish());
    QCOMPARE(
        peek.lines(),
        QStringList({QStringLiteral("peek 0 %1").arg(int(SessionFilePeek::Verdict::Unfinished)),
                     QStringLiteral("peek 1 %1").arg(int(SessionFilePeek::Verdict::Whole))}));
    QVERIFY(readTestFile(files.first()) != m_originals.first());

    // Who can write it reads it whole, as it was before.
    QVERIFY(SessionFileReader::read(files.first()));
    QCOMPARE(readTestFile(files.first()), m_originals.first());
    QVERIFY(hiddenFiles(sessions(), ".sessions.journal-").isEmpty());
}

void TestSessionFilePeers::journalOfAnotherUser_data()
{
    QTest::addColumn<bool>("tornByItsOwner");
    QTest::newRow("spent") << false;
    QTest::newRow("holding an unfinished rewrite of another file") << true;
}

// A shared folder whose journal another user made: a user who cannot write
// it rewrites the sessions all the same, each through its own journal,
// which goes once done; a file whose unfinished rewrite only the journal's
// owner can undo reads as damaged until then.
void TestSessionFilePeers::journalOfAnotherUser()
{
    QFETCH(bool, tornByItsOwner);
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as a user who cannot write the journal");
    const QStringList files = writeSessions(3);
    QCOMPARE(files.size(), 3);
    QVERIFY(SessionFileRewriter::rewrite(files.at(2), false, trailerWithNotes("root")));
    if (tornByItsOwner)
        QVERIFY(PeerProcess::tear(files.first()));
    const QString journal = sessions() + "/.sessions.journal";
    const QByteArray journalBefore = readTestFile(journal);
    QVERIFY(giveTo(m_dir->path(), 0, 0, 0755));
    QVERIFY(giveTo(sessions(), 0, 0, 01777));
    QVERIFY(giveTo(journal, 0, 0, 0644));
    for (const QString &file : files)
        QVERIFY(giveTo(file, PeerProcess::nobodyUid(), PeerProcess::nobodyGid(), 0644));

    PeerProcess rewrite({"--as-nobody", "rewrite", "N", files.at(1), files.at(2)});
    QVERIFY(rewrite.finish());
    QCOMPARE(rewrite.lines(), QStringList({"saved 0", "saved 1"}));
    QCOMPARE(SessionFileReader::read(files.at(1))->getInfosNotes(), QString("N 1"));
    QCOMPARE(SessionFileReader::read(files.at(2))->getInfosNotes(), QString("N 1"));
    QVERIFY(hiddenFiles(sessions(), ".sessions.journal-").isEmpty());

    PeerProcess peek({"--as-nobody", "peek", files.first()});
    QVERIFY(peek.finish());
    const auto expected = tornByItsOwner ? SessionFilePeek::Verdict::Unfinished
                                         : SessionFilePeek::Verdict::Whole;
    QCOMPARE(peek.lines(), QStringList({QStringLiteral("peek 0 %1").arg(int(expected))}));
    QCOMPARE(readTestFile(journal), journalBefore);
    if (tornByItsOwner) {
        QVERIFY(SessionFileReader::read(files.first()));
        QCOMPARE(readTestFile(files.first()), m_originals.first());
    }
}

void TestSessionFilePeers::tornReadOnlyFileMovedOrDeleted_data()
{
    QTest::addColumn<QString>("target"); // below the temporary folder; empty: deleted
    QTest::newRow("renamed") << "sessions/renamed.tq1";
    QTest::newRow("moved to another folder") << "elsewhere/moved.tq1";
    QTest::newRow("deleted") << QString();
}

// A torn file that its user cannot write, so cannot put back, is still
// renamed, moved or deleted by the tree as that user: what waits for it goes
// with it, so that it reads as damaged where it went and the user who can
// write it puts it back there; deleted, nothing of it is left.
void TestSessionFilePeers::tornReadOnlyFileMovedOrDeleted()
{
    QFETCH(QString, target);
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as a user who cannot write the file");
    const QStringList files = writeSessions(2);
    QCOMPARE(files.size(), 2);
    const QString torn = files.first();
    QVERIFY(PeerProcess::tear(torn));
    QVERIFY(m_root.mkdir("elsewhere"));
    QVERIFY(giveToNobody(sessions(), torn) && giveToNobody(m_root.filePath("elsewhere")));

    const QString moved = target.isEmpty() ? QString() : m_root.filePath(target);
    PeerProcess tree(target.isEmpty() ? QStringList{"--as-nobody", "delete", torn}
                                      : QStringList{"--as-nobody", "move", torn, moved});
    QVERIFY(tree.finish());
    QCOMPARE(tree.lines(), QStringList({target.isEmpty() ? "deleted" : "moved"}));
    QVERIFY(!QFileInfo::exists(torn));
    QVERIFY(!SessionFolderJournal::isPendingFor(torn));
    QVERIFY(hiddenFiles(sessions(), ".sessions.journal-").isEmpty()
            || QFileInfo(moved).path() == sessions());
    if (target.isEmpty())
        return;

    PeerProcess peek({"--as-nobody", "peek", moved});
    QVERIFY(peek.finish());
    QCOMPARE(
        peek.lines(),
        QStringList({QStringLiteral("peek 0 %1").arg(int(SessionFilePeek::Verdict::Unfinished))}));
    QVERIFY(SessionFileReader::read(moved));
    QCOMPARE(readTestFile(moved), m_originals.first());
    QVERIFY(hiddenFiles(QFileInfo(moved).path(), ".sessions.journal-").isEmpty());
}

void TestSessionFilePeers::moveOfATornFileStoppedAtEveryStep_data()
{
    QTest::addColumn<bool>("journalOfAnotherUser");
    QTest::newRow("the folder's journal the user's") << false;
    QTest::newRow("the folder's journal another user's") << true;
}

// A torn file that its user cannot write, moved by the tree as that user
// to another folder, the mover killed before each step of its writes in
// turn: the file lies in one of the two places, never reads whole to that
// user there, and the user who can write it puts it back as it was.
void TestSessionFilePeers::moveOfATornFileStoppedAtEveryStep()
{
    QFETCH(bool, journalOfAnotherUser);
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as a user who cannot write the file");
    const QString elsewhere = m_root.filePath("elsewhere");
    bool moved = false;
    for (int step = 0; !moved; ++step) {
        QVERIFY2(step < 100, "the move never ends");
        const QByteArray where = "killed before step " + QByteArray::number(step);
        QVERIFY(QDir(sessions()).removeRecursively() && m_root.mkdir("sessions"));
        QVERIFY(QDir(elsewhere).removeRecursively() && m_root.mkdir("elsewhere"));
        m_originals.clear();
        const QStringList files = writeSessions(1);
        QCOMPARE(files.size(), 1);
        const QString torn = files.first();
        const QString target = elsewhere + "/" + sessionName(0);
        QVERIFY(PeerProcess::tear(torn));
        QVERIFY(giveToNobody(sessions(), torn) && giveToNobody(elsewhere));
        if (journalOfAnotherUser)
            QVERIFY(giveTo(sessions() + "/.sessions.journal", 0, 0, 0644));

        PeerProcess mover({"--as-nobody", "move", "--die-at", QString::number(step), torn, target});
        QVERIFY2(mover.finish(), where);
        moved = mover.process().exitStatus() == QProcess::NormalExit;
        if (moved)
            QCOMPARE(mover.lines(), QStringList{"moved"});
        const QString at = whereItIs({torn, target});
        QVERIFY2(!at.isEmpty(), where);
        QVERIFY2(!moved || at == target, where);
        QVERIFY2(peekAsNobody(at) == SessionFilePeek::Verdict::Unfinished,
                 where + " " + at.toUtf8());
        QVERIFY2(SessionFileReader::read(at), where);
        QVERIFY2(readTestFile(at) == m_originals.first(), where);
    }
}

void TestSessionFilePeers::linkToATornFileMovedOrDeleted_data()
{
    QTest::addColumn<bool>("asNobody"); // who cannot write the file, so cannot put it back
    QTest::addColumn<bool>("deleted");  // else moved to another folder
    QTest::newRow("deleted by its owner") << false << true;
    QTest::newRow("moved by its owner") << false << false;
    QTest::newRow("deleted by a user who cannot write the file") << true << true;
    QTest::newRow("moved by a user who cannot write the file") << true << false;
}

// A symbolic link beside a torn file, deleted or moved to another folder by
// the tree: only the link goes. The file is put back by one who can write
// it; for one who cannot, it waits with its record and reads as damaged,
// never as a whole session, until that one comes.
void TestSessionFilePeers::linkToATornFileMovedOrDeleted()
{
    QFETCH(bool, asNobody);
    QFETCH(bool, deleted);
    if (asNobody && !PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as a user who cannot write the file");
    const QStringList files = writeSessions(1);
    QCOMPARE(files.size(), 1);
    const QString torn = files.first();
    QVERIFY(PeerProcess::tear(torn));
    QVERIFY(m_root.mkdir("elsewhere"));
    if (asNobody)
        QVERIFY(giveToNobody(sessions(), torn) && giveToNobody(m_root.filePath("elsewhere")));
    const QString link = sessions() + "/link.tq1";
    QVERIFY(QFile::link(sessionName(0), link));

    const QStringList as = asNobody ? QStringList{"--as-nobody"} : QStringList{};
    PeerProcess tree(as
                     + (deleted
                            ? QStringList{"delete", link}
                            : QStringList{"move", link, m_root.filePath("elsewhere/link.tq1")}));
    QVERIFY(tree.finish());
    QCOMPARE(tree.lines(), QStringList({deleted ? "deleted" : "moved"}));
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(torn).isFile() && !QFileInfo(torn).isSymLink());
    if (asNobody)
        QCOMPARE(peekAsNobody(torn), SessionFilePeek::Verdict::Unfinished);
    else
        QCOMPARE(readTestFile(torn), m_originals.first());
    QVERIFY(SessionFileReader::read(torn));
    QCOMPARE(readTestFile(torn), m_originals.first());
    QVERIFY(hiddenFiles(m_root.filePath("elsewhere"), ".sessions.").isEmpty());
}

void TestSessionFilePeers::journalThisUserCannotRead_data()
{
    QTest::addColumn<QString>("journal");
    QTest::newRow("the folder's journal, readable by its owner alone") << "folder's";
    QTest::newRow("the file's own journal, readable by its owner alone") << "own";
    QTest::newRow("the folder's journal, made under a umask for its owner alone") << "umask";
}

// A folder shared by two users, where one of them tore a file and its
// record waits in a journal the other cannot write: a journal the other
// cannot read either keeps the file from being read or moved by the other
// (it may be torn), never taken for no journal at all; one made under a
// narrow umask can be read, being made for whoever reads the files. Either
// way the torn file never reads whole to the other, whose saves of the
// folder's files go on, and its owner puts it back as it was.
void TestSessionFilePeers::journalThisUserCannotRead()
{
    QFETCH(QString, journal);
    if (!PeerProcess::canDropToNobody())
        QSKIP("needs root and the user nobody, to act as another user of the folder");
    const QStringList files = writeSessions(3);
    QCOMPARE(files.size(), 3);
    const QString torn = files.first();
    const QString folderJournal = sessions() + "/.sessions.journal";
    if (journal == "umask") {
        const mode_t before = ::umask(077);
        QVERIFY(PeerProcess::tear(torn));
        ::umask(before);
    } else {
        QVERIFY(PeerProcess::tear(torn));
    }
    QString unreadable = folderJournal;
    if (journal == "own") {
        std::optional<SessionFileJournal> record = SessionFileJournal::decode(
            readTestFile(folderJournal));
        QVERIFY(record);
        unreadable = SessionFileOwnJournal::pathFor(torn, record->file.inode);
        QVERIFY(writeFileBytes(unreadable, record->encode()));
        QVERIFY(writeFileBytes(folderJournal, QByteArray(SessionFileJournal::spentMarkSize, '\0')));
    }
    QVERIFY(giveTo(m_dir->path(), 0, 0, 0755) && m_root.mkdir("elsewhere"));
    QVERIFY(giveTo(sessions(), PeerProcess::nobodyUid(), PeerProcess::nobodyGid(), 0755));
    QVERIFY(giveTo(m_root.filePath("elsewhere"), PeerProcess::nobodyUid(), PeerProcess::nobodyGid(),
                   0755));
    for (const QString &file : files)
        QVERIFY(giveTo(file, PeerProcess::nobodyUid(), PeerProcess::nobodyGid(), 0644));
    if (journal != "umask")
        QVERIFY(giveTo(unreadable, 0, 0, 0600));
    else
        QCOMPARE(QFileInfo(folderJournal).permissions() & QFileDevice::ReadOther,
                 QFileDevice::ReadOther);

    QCOMPARE(peekAsNobody(torn), SessionFilePeek::Verdict::Unfinished);
    const QString target = m_root.filePath("elsewhere/" + sessionName(0));
    PeerProcess mover({"--as-nobody", "move", torn, target});
    QVERIFY(mover.finish());
    QCOMPARE(mover.lines().size(), 1);
    // A record it can read goes along; one it cannot keeps the file where it is.
    QCOMPARE(mover.lines().first().startsWith("refused"), journal != "umask");
    const QString at = whereItIs({torn, target});
    QVERIFY(!at.isEmpty());
    // Where its record went with it, the user, who can write the file, puts
    // it back.
    const SessionFilePeek::Verdict there = peekAsNobody(at);
    QVERIFY(there == SessionFilePeek::Verdict::Unfinished
            || (there == SessionFilePeek::Verdict::Whole && at == target
                && readTestFile(at) == m_originals.first()));

    PeerProcess rewrite({"--as-nobody", "rewrite", "N", files.at(1), files.at(2)});
    QVERIFY(rewrite.finish());
    QCOMPARE(rewrite.lines(), QStringList({"saved 0", "saved 1"}));
    for (const QString &file : files.mid(1))
        QCOMPARE(SessionFileReader::read(file)->getInfosNotes(), QString("N 1"));

    QVERIFY(SessionFileReader::read(at));
    QCOMPARE(readTestFile(at), m_originals.first());
}

QTEST_GUILESS_MAIN(TestSessionFilePeers)
#include "tst_sessionfilepeers.moc"
