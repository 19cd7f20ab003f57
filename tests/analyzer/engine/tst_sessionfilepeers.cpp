// Two programs read and rewrite the same session files at once, as two
// Analyzers (or an Analyzer and a copy of it run by hand) would.

#include "peerforms.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"
#include "testfiles.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int rounds = 300;
// Bounds only: a run takes a second or two.
constexpr int finishWithinMs = 120000;

// What one peer reported: the last round each file was rewritten in.
QMap<int, int> lastRounds(QProcess &peer)
{
    QMap<int, int> last;
    const QList<QByteArray> lines = peer.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words.at(0) == "done")
            last[words.at(1).toInt()] = words.at(2).toInt();
    }
    return last;
}

} // namespace

class TestSessionFilePeers : public QObject
{
    Q_OBJECT

private slots:
    void twoProgramsRewriteTheSameFiles_data();
    void twoProgramsRewriteTheSameFiles();
};

void TestSessionFilePeers::twoProgramsRewriteTheSameFiles_data()
{
    QTest::addColumn<int>("dieIn"); // the round in which the second one dies; 0: never
    QTest::newRow("both to the end") << 0;
    QTest::newRow("one killed in its tail write") << rounds / 2;
}

// Each reading, in both programs, finds every file whole: as it was or as
// one of them rewrote it. At the end each file holds the last rewrite of
// one of them that said it succeeded: the other one's later rewrite, or a
// rewrite cut short by a kill and undone, never took it back.
void TestSessionFilePeers::twoProgramsRewriteTheSameFiles()
{
    QFETCH(int, dieIn);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkdir("originals") && root.mkdir("sessions"));
    QStringList files;
    QList<QByteArray> originals;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("2026-05-0%1 at 10h00.tq1").arg(i + 1);
        originals.append(SessionFileBuilder::ride(40 + 30 * i, true).bytes());
        QVERIFY(writeFileBytes(root.filePath("originals/" + name), originals.last()));
        files.append(root.filePath("sessions/" + name));
        QVERIFY(writeFileBytes(files.last(), originals.last()));
    }

    auto start = [&](const QString &tag, const QStringList &options) {
        auto peer = std::make_unique<QProcess>();
        peer->setProgram(QStringLiteral(VRIN_SESSION_FILE_PEER));
        peer->setArguments(options
                           + QStringList{tag, QString::number(rounds), root.filePath("originals")}
                           + files);
        peer->setProcessChannelMode(QProcess::SeparateChannels);
        peer->start();
        return peer;
    };
    const auto a = start("A", {});
    const auto b = start("B", dieIn > 0 ? QStringList{"--die-in", QString::number(dieIn)}
                                        : QStringList{});
    QVERIFY(a->waitForFinished(finishWithinMs) && b->waitForFinished(finishWithinMs));
    QVERIFY2(a->exitStatus() == QProcess::NormalExit && a->exitCode() == 0,
             a->readAllStandardError().constData());
    if (dieIn > 0)
        QCOMPARE(b->exitStatus(), QProcess::CrashExit);
    else
        QVERIFY2(b->exitStatus() == QProcess::NormalExit && b->exitCode() == 0,
                 b->readAllStandardError().constData());

    const QMap<int, int> lastA = lastRounds(*a);
    const QMap<int, int> lastB = lastRounds(*b);
    for (int i = 0; i < files.size(); ++i) {
        // Read as the Analyzer would: what a kill left is undone first.
        QVERIFY(SessionFileReader::read(files.at(i)));
        const std::optional<QString> form = PeerForms::formOf(readTestFile(files.at(i)),
                                                              originals.at(i));
        QVERIFY2(form, qPrintable(files.at(i)));
        QCOMPARE(lastA.value(i), rounds);
        const QStringList last{QStringLiteral("A %1").arg(lastA.value(i)),
                               QStringLiteral("B %1").arg(lastB.value(i))};
        QVERIFY2(last.contains(*form), qPrintable(*form + " in " + files.at(i)));
    }
    // Both wrote every file, and the one killed in its round rewrote none of
    // them from it on.
    QVERIFY(!lastB.isEmpty());
    if (dieIn > 0)
        QVERIFY(lastB.value(0) < dieIn);
    QCOMPARE(QDir(root.filePath("sessions")).entryList(QDir::Files | QDir::Hidden).size(),
             files.size() + 1);
}

QTEST_GUILESS_MAIN(TestSessionFilePeers)
#include "tst_sessionfilepeers.moc"
