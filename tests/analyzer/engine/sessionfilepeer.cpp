// A second program that reads and rewrites the same session files as a
// test does, to show that the files' locks and journal hold across
// programs. It is given its tag, a number of rounds and its files (with the
// folder of their original forms); every round it reads each file, checks
// that it is whole (the original or a peer's rewrite of it), rewrites it
// with this round's notes and prints "done <file index> <round>" once the
// rewrite succeeded.
//
// "--die-in <round>" kills it with SIGKILL halfway through the first tail
// write of that round; "--stop-in <file>" stops it there once, saying
// "stopped", until that file exists. It exits 2 when a file is torn, 3 when
// a rewrite fails. The disk is not waited for: what is tried is programs
// meeting, not crashes of the machine.

#include "peerforms.h"
#include "sessionfilebytes.h"
#include "sessionfilerewriter.h"
#include "sessionfilewrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

// The journal's records start so; any other write of more than one byte is
// a session file's tail.
constexpr char recordMagic[] = "TQ1UNDO";

class PeerWrites : public SessionFileWrites
{
public:
    bool dieInTail = false;
    QString stopUntil;

    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        const bool tail = bytes.size() > 1 && !bytes.startsWith(recordMagic)
                          && bytes != QByteArray(bytes.size(), '\0');
        if (tail && (dieInTail || !stopUntil.isEmpty())) {
            const qsizetype half = bytes.size() / 2;
            if (!SessionFileWrites::write(file, offset, bytes.first(half)))
                return false;
            if (dieInTail)
                std::raise(SIGKILL);
            std::printf("stopped\n");
            std::fflush(stdout);
            while (!QFileInfo::exists(stopUntil))
                QThread::msleep(1);
            stopUntil.clear();
            return SessionFileWrites::write(file, offset + quint64(half), bytes.sliced(half));
        }
        return SessionFileWrites::write(file, offset, bytes);
    }
    bool sync(QFileDevice &file) override { return file.flush(); }
    bool syncFolder(const QString &) override { return true; }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    PeerWrites writes;
    int dieIn = 0;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--die-in")) {
        dieIn = args.at(1).toInt();
        args = args.mid(2);
    } else if (args.size() >= 2 && args.at(0) == QLatin1String("--stop-in")) {
        writes.stopUntil = args.at(1);
        args = args.mid(2);
    }
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: sessionfilepeer [--die-in <round> | --stop-in <file>] <tag> "
                             "<rounds> <originals folder> <file>...\n");
        return 1;
    }
    const QString tag = args.at(0);
    const int rounds = args.at(1).toInt();
    const QDir originals(args.at(2));
    const QStringList files = args.mid(3);

    for (int round = 1; round <= rounds; ++round) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString &path = files.at(i);
            QFile source(originals.filePath(QFileInfo(path).fileName()));
            const QByteArray original = source.open(QIODevice::ReadOnly) ? source.readAll()
                                                                         : QByteArray();
            const auto bytes = readSessionFileBytes(path, "(peer)");
            const QByteArray read = bytes
                                        ? QByteArray(reinterpret_cast<const char *>(bytes->data()),
                                                     qsizetype(bytes->size()))
                                        : QByteArray();
            if (!PeerForms::formOf(read, original)) {
                std::fprintf(stderr, "%s torn in round %d\n", qPrintable(path), round);
                return 2;
            }
            writes.dieInTail = round == dieIn && i == 0;
            if (!SessionFileRewriter::rewrite(path, PeerForms::flagNew(tag),
                                              PeerForms::trailer(tag, round), writes)) {
                std::fprintf(stderr, "%s not rewritten in round %d\n", qPrintable(path), round);
                return 3;
            }
            std::printf("done %lld %d\n", static_cast<long long>(i), round);
            std::fflush(stdout);
        }
    }
    return 0;
}
