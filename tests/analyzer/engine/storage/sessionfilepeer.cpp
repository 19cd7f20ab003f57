// A second program that reads and rewrites session files beside a test, to
// show that the files' locks and journals hold across programs. Commands:
//
//   rounds [--die-in <round> | --stop-in <file>] <tag> <rounds> <originals> <file>...
//       Every round reads each file, checks that it is whole (the original
//       or a peer's rewrite of it, PeerForms), rewrites it with this round's
//       notes and prints "done <file index> <round>" once the rewrite
//       succeeded. "--die-in" kills it with SIGKILL halfway through the
//       first tail write of that round; "--stop-in" stops it there once,
//       saying "stopped", until that file exists. Exits 2 when a file is
//       torn, 3 when a rewrite fails. The disk is not waited for: what is
//       tried is programs meeting, not crashes of the machine.
//   tear <file>
//       Rewrites the file and dies (SIGKILL) halfway through its tail
//       write: a torn file and its pending record, as a crash leaves them.
//   hold [--alone] <file>
//       Holds a shared flock() on the file, as any program reading it may
//       (an exclusive one with "--alone", as one rewriting it), says "held"
//       and keeps it until its input ends.
//   read <file>
//       Reads the file whole again and again, as the Analyzer does, until
//       its input ends; says "reading" after the first reading and then
//       "read <count>". Exits 2 when a reading fails.
//   rewrite <tag> <file>...
//       Rewrites each file once with the notes "<tag>", saying "saved
//       <index>" or "failed <index> <reason>".
//   notes <file>...
//       As the window saves notes, file after file, each once a line comes
//       in its input: reads the session, types the notes "notes <index>" and
//       clears its new flag, saves, and says "notes <index> saved" or
//       "notes <index> failed <reason>".
//   move [--die-at <step>] <file> <target>
//   delete <file>
//       As the session tree moves, renames or deletes a file it holds,
//       saying "moved", "deleted" or "refused <reason>". "--die-at" kills
//       it with SIGKILL before the given step (counted from 0) of the
//       storage's writes, syncs, makings, renamings and removals.
//   peek <file>...
//       Says "peek <index> <verdict>" (its number) as the tree's look at
//       each file tells.
//   write [--held] <source> <file>...
//       As a program downloading sessions writes them: each file made anew
//       from the bytes of the session file source, in three steps (into
//       its points; up to its new-session flag, with it; the rest), each
//       after a line comes in its input but the first, saying
//       "wrote <index> <step>" after each. "--held" holds an exclusive
//       flock() on each file from its first step to its last. Exits 3 when
//       it cannot.
//   lock [--no-descriptors] shared|exclusive <bound in ms> <file>
//       Asks the program's lock on the file (ProcessFileLocks, with the
//       file's waiting mark), waiting up to the bound: says "held" and
//       keeps it until its input ends, then "released"; or says "busy".
//       "--no-descriptors" uses up every descriptor first, so that no
//       kernel lock can be held, and logs no warning; then it says "held
//       here only" when the lock keeps no other program out.
//
// "--as-nobody" before the command drops to the unprivileged user nobody
// first (the caller being root); it exits 4 when it cannot.

#include "fileidentity.h"
#include "filelockwait.h"
#include "peerforms.h"
#include "processfilelocks.h"
#include "session.h"
#include "sessionfilebytes.h"
#include "sessionfilehold.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessionfilewrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The journal's records start so; any other write of more than one byte is
// a session file's tail.
constexpr char recordMagic[] = "TQ1UNDO";

class PeerWrites : public SessionFileWrites
{
public:
    bool dieInTail = false;
    QString stopUntil;
    // The step before which it dies; -1: none.
    int dieAt = -1;

    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        step();
        const bool tail = bytes.size() > 1 && !bytes.startsWith(recordMagic)
                          && bytes != QByteArray(bytes.size(), '\0');
        if (tail && (dieInTail || !stopUntil.isEmpty())) {
            const qsizetype half = bytes.size() / 2;
            if (!SessionFileWrites::write(file, offset, bytes.first(half)))
                return false;
            if (dieInTail)
                std::raise(SIGKILL);
            say("stopped");
            while (!QFileInfo::exists(stopUntil))
                QThread::msleep(1);
            stopUntil.clear();
            return SessionFileWrites::write(file, offset + quint64(half), bytes.sliced(half));
        }
        return SessionFileWrites::write(file, offset, bytes);
    }
    bool resize(QFileDevice &file, quint64 size) override
    {
        step();
        return SessionFileWrites::resize(file, size);
    }
    bool sync(QFileDevice &file) override
    {
        step();
        return file.flush();
    }
    bool syncFolder(const QString &) override
    {
        step();
        return true;
    }
    bool syncDrive(const QString &) override
    {
        step();
        return true;
    }
    int create(const QString &path) override
    {
        step();
        return SessionFileWrites::create(path);
    }
    bool remove(const QString &path) override
    {
        step();
        return SessionFileWrites::remove(path);
    }
    bool rename(const QString &from, const QString &to) override
    {
        step();
        return SessionFileWrites::rename(from, to);
    }

    static void say(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

private:
    void step()
    {
        if (m_steps++ == dieAt)
            std::raise(SIGKILL);
    }

    int m_steps = 0;
};

void say(const QString &line)
{
    PeerWrites::say(line);
}

// Until the test closes this program's input.
void waitForEndOfInput()
{
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

bool dropToNobody()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0
           && ::setuid(nobody->pw_uid) == 0 && ::getuid() == nobody->pw_uid;
}

QByteArray bytesOf(const QString &path)
{
    const auto bytes = readSessionFileBytes(path, "(peer)");
    return bytes
               ? QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()))
               : QByteArray();
}

int rounds(QStringList args)
{
    PeerWrites writes;
    int dieIn = 0;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--die-in")) {
        dieIn = args.at(1).toInt();
        args = args.mid(2);
    } else if (args.size() >= 2 && args.at(0) == QLatin1String("--stop-in")) {
        writes.stopUntil = args.at(1);
        args = args.mid(2);
    }
    if (args.size() < 4)
        return 1;
    const QString tag = args.at(0);
    const int count = args.at(1).toInt();
    const QDir originals(args.at(2));
    const QStringList files = args.mid(3);

    for (int round = 1; round <= count; ++round) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString &path = files.at(i);
            QFile source(originals.filePath(QFileInfo(path).fileName()));
            const QByteArray original = source.open(QIODevice::ReadOnly) ? source.readAll()
                                                                         : QByteArray();
            if (!PeerForms::formOf(bytesOf(path), original)) {
                std::fprintf(stderr, "%s torn in round %d\n", qPrintable(path), round);
                return 2;
            }
            writes.dieInTail = round == dieIn && i == 0;
            if (!SessionFileRewriter::rewrite(path, PeerForms::flagNew(tag),
                                              PeerForms::trailer(tag, round), writes)) {
                std::fprintf(stderr, "%s not rewritten in round %d\n", qPrintable(path), round);
                return 3;
            }
            say(QStringLiteral("done %1 %2").arg(i).arg(round));
        }
    }
    return 0;
}

int tear(const QString &path)
{
    PeerWrites writes;
    writes.dieInTail = true;
    SessionFileRewriter::rewrite(path, false, PeerForms::trailer(QStringLiteral("torn"), 1),
                                 writes);
    return 3;
}

int hold(const QString &path, bool alone)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, alone ? LOCK_EX : LOCK_SH) != 0)
        return 3;
    say(QStringLiteral("held"));
    waitForEndOfInput();
    ::close(fd);
    return 0;
}

int read(const QString &path)
{
    // Stopped by the end of its input, read on another thread.
    std::atomic<bool> ended = false;
    std::thread input([&ended] {
        waitForEndOfInput();
        ended = true;
    });
    int count = 0;
    int status = 0;
    while (!ended) {
        if (bytesOf(path).isEmpty()) {
            status = 2;
            break;
        }
        if (++count == 1)
            say(QStringLiteral("reading"));
    }
    input.join();
    say(QStringLiteral("read %1").arg(count));
    return status;
}

int rewrite(const QString &tag, const QStringList &files)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        const SessionFileSave save = SessionFileRewriter::save(files.at(i), SessionFileOrigin(),
                                                               false, PeerForms::trailer(tag, 1));
        say(save ? QStringLiteral("saved %1").arg(i)
                 : QStringLiteral("failed %1 %2").arg(i).arg(save.reasonForLog()));
    }
    return 0;
}

int notes(const QStringList &files)
{
    std::string cue;
    for (qsizetype i = 0; i < files.size() && std::getline(std::cin, cue); ++i) {
        const std::unique_ptr<Session> session = SessionFileReader::read(files.at(i));
        if (!session) {
            say(QStringLiteral("notes %1 failed unreadable").arg(i));
            continue;
        }
        session->setInfosNotes(QStringLiteral("notes %1").arg(i));
        session->setFlagNew(false);
        const SessionFileSave save = session->encodeSessionToTQ1();
        say(save ? QStringLiteral("notes %1 saved").arg(i)
                 : QStringLiteral("notes %1 failed %2").arg(i).arg(save.reasonForLog()));
    }
    return 0;
}

int move(QStringList args)
{
    PeerWrites writes;
    if (args.size() == 4 && args.at(0) == QLatin1String("--die-at")) {
        writes.dieAt = args.at(1).toInt();
        args = args.mid(2);
    }
    if (args.size() != 2)
        return 1;
    const QString &path = args.at(0);
    const QString &target = args.at(1);
    SessionFileHold hold(path, SessionFileHold::Purpose::Move, writes);
    say(!hold.isHeld()        ? QStringLiteral("refused %1").arg(hold.errorString())
        : hold.moveTo(target) ? QStringLiteral("moved")
                              : QStringLiteral("refused %1").arg(qt_error_string(errno)));
    return 0;
}

int remove(const QString &path)
{
    SessionFileHold hold(path, SessionFileHold::Purpose::Move);
    if (!hold.isHeld() || !QFile::remove(path)) {
        say(QStringLiteral("refused %1").arg(hold.errorString()));
        return 0;
    }
    hold.removed();
    say(QStringLiteral("deleted"));
    return 0;
}

int peek(const QStringList &files)
{
    for (qsizetype i = 0; i < files.size(); ++i)
        say(QStringLiteral("peek %1 %2")
                .arg(i)
                .arg(int(SessionFileReader::peek(files.at(i)).verdict)));
    return 0;
}

// Takes every descriptor left, a few of them at most; they are given back.
std::vector<int> useUpDescriptors()
{
    rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 64);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<int> taken;
    for (int fd = ::dup(STDERR_FILENO); fd >= 0; fd = ::dup(STDERR_FILENO))
        taken.push_back(fd);
    return taken;
}

int lock(QStringList args)
{
    const bool noDescriptors = args.value(0) == QLatin1String("--no-descriptors");
    if (noDescriptors)
        args.removeFirst();
    if (args.size() != 3)
        return 1;
    const QString &kind = args.at(0);
    const int boundMs = args.at(1).toInt();
    const QString &path = args.at(2);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const std::optional<FileIdentity> identity = FileIdentity::ofDescriptor(fd);
    if (fd < 0 || !identity)
        return 3;
    std::vector<int> taken;
    if (noDescriptors) {
        // Nothing is logged meanwhile: a sanitizer's runtime, checking the
        // log's stream, would find no descriptor to look at the program with.
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        taken = useUpDescriptors();
    }
    const FileIdentity file = *identity;
    const auto result = ProcessFileLocks::acquire(
        fd, file,
        kind == QLatin1String("shared") ? ProcessFileLocks::Kind::Shared
                                        : ProcessFileLocks::Kind::Exclusive,
        FileLockWait(std::chrono::milliseconds(boundMs)),
        SessionFileLock::waitingMarkFor(path, file.inode));
    ::close(fd);
    for (const int spare : taken)
        ::close(spare);
    if (result != ProcessFileLocks::Result::Held) {
        say(QStringLiteral("busy"));
        return 0;
    }
    say(ProcessFileLocks::isHeldAcrossPrograms(file) ? QStringLiteral("held")
                                                     : QStringLiteral("held here only"));
    waitForEndOfInput();
    ProcessFileLocks::release(file);
    say(QStringLiteral("released"));
    return 0;
}

} // namespace

int writeInSteps(const QString &source, const QStringList &files, bool held)
{
    const QByteArray bytes = bytesOf(source);
    const std::optional<SessionFileLayout> layout = SessionFileLayout::scan(
        std::vector<unsigned char>(bytes.cbegin(), bytes.cend()));
    if (!layout || !layout->flagOffset || layout->pointCount < 2)
        return 3;
    const qint64 ends[] = {qint64(layout->pointsOffset
                                  + SessionFileLayout::pointRecordSize * (layout->pointCount / 2)),
                           qint64(*layout->flagOffset) + 1, bytes.size()};
    std::string cue;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int fd = ::open(QFile::encodeName(files.at(i)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || (held && ::flock(fd, LOCK_EX) != 0))
            return 3;
        qint64 from = 0;
        for (int step = 0; step < 3; ++step) {
            if (step > 0 && !std::getline(std::cin, cue))
                return 3;
            const qint64 length = ends[step] - from;
            if (::write(fd, bytes.constData() + from, std::size_t(length)) != length)
                return 3;
            from = ends[step];
            // The last step's word comes once the file is let go.
            if (step < 2)
                say(QStringLiteral("wrote %1 %2").arg(i).arg(step + 1));
        }
        ::close(fd);
        say(QStringLiteral("wrote %1 3").arg(i));
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!args.isEmpty() && args.first() == QLatin1String("--as-nobody")) {
        if (!dropToNobody())
            return 4;
        args.removeFirst();
    }
    QCoreApplication app(argc, argv);
    const QString command = args.value(0);
    args = args.mid(1);
    if (command == QLatin1String("rounds"))
        return rounds(args);
    if (command == QLatin1String("tear") && args.size() == 1)
        return tear(args.first());
    if (command == QLatin1String("hold") && args.size() == 1)
        return hold(args.first(), false);
    if (command == QLatin1String("hold") && args.size() == 2
        && args.first() == QLatin1String("--alone"))
        return hold(args.at(1), true);
    if (command == QLatin1String("read") && args.size() == 1)
        return read(args.first());
    if (command == QLatin1String("rewrite") && args.size() >= 2)
        return rewrite(args.first(), args.mid(1));
    if (command == QLatin1String("notes"))
        return notes(args);
    if (command == QLatin1String("move"))
        return move(args);
    if (command == QLatin1String("delete") && args.size() == 1)
        return remove(args.first());
    if (command == QLatin1String("peek"))
        return peek(args);
    if (command == QLatin1String("write") && args.size() >= 3
        && args.first() == QLatin1String("--held"))
        return writeInSteps(args.at(1), args.mid(2), true);
    if (command == QLatin1String("write") && args.size() >= 2)
        return writeInSteps(args.first(), args.mid(1), false);
    if (command == QLatin1String("lock"))
        return lock(args);
    std::fprintf(stderr, "usage: sessionfilepeer [--as-nobody] rounds|tear|hold|read|rewrite|"
                         "notes|move|delete|peek|write|lock ...\n");
    return 1;
}
