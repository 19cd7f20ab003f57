// The tree's drag-and-drop copy and move of a session file while another
// program rewrites it, or after one died halfway through a rewrite.

#include "filelockwait.h"
#include "peerforms.h"
#include "sessionfilebuilder.h"
#include "sessionfilesystemmodel.h"
#include "sessionfolderjournal.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

const QString sessionName = QStringLiteral("2026-05-01 at 09h05.tq1");
// Bounds only.
constexpr int boundMs = 60000;

} // namespace

class TestSessionFileSystemModel : public QObject
{
    Q_OBJECT

private slots:
    void dropWhileAnotherProgramRewrites_data();
    void dropWhileAnotherProgramRewrites();
};

void TestSessionFileSystemModel::dropWhileAnotherProgramRewrites_data()
{
    QTest::addColumn<Qt::DropAction>("action");
    QTest::addColumn<bool>("killed");
    QTest::newRow("copy during the rewrite") << Qt::CopyAction << false;
    QTest::newRow("move during the rewrite") << Qt::MoveAction << false;
    QTest::newRow("copy after a rewrite killed halfway") << Qt::CopyAction << true;
    QTest::newRow("move after a rewrite killed halfway") << Qt::MoveAction << true;
}

// A drop waits for the rewrite under way and then copies or moves the
// rewritten file; after a rewrite killed halfway it copies or moves the
// file as it was before, never the torn bytes the kill left (which the
// folder's journal would no longer mend once the file left the folder).
void TestSessionFileSystemModel::dropWhileAnotherProgramRewrites()
{
    QFETCH(Qt::DropAction, action);
    QFETCH(bool, killed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkdir("originals") && root.mkpath("tree/Vrin (00.11.22.33.44.55)")
            && root.mkpath("tree/Spring"));
    const QByteArray original = SessionFileBuilder::ride(200, true).bytes();
    const QString source = root.filePath("tree/Vrin (00.11.22.33.44.55)/" + sessionName);
    QVERIFY(writeFileBytes(root.filePath("originals/" + sessionName), original));
    QVERIFY(writeFileBytes(source, original));

    const QString go = root.filePath("go");
    QProcess peer;
    peer.setProgram(QStringLiteral(VRIN_SESSION_FILE_PEER));
    peer.setArguments(QStringList{"rounds"}
                      + (killed ? QStringList{"--die-in", "1"} : QStringList{"--stop-in", go})
                      + QStringList{"B", "1", root.filePath("originals"), source});
    peer.start();
    if (killed) {
        QVERIFY(peer.waitForFinished(boundMs));
        QCOMPARE(peer.exitStatus(), QProcess::CrashExit);
        QVERIFY(readTestFile(source) != original);
    } else {
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += peer.readAllStandardOutput()).contains("stopped"),
                                 boundMs);
    }

    // The peer goes on once the drop waits for the file: its waits, asked
    // whether to stop while they last, tell it.
    std::atomic<bool> sawWaiting = false;
    const FileLockWait::Scope watched(FileLockWait(FileLockWait::standardBound, [&sawWaiting] {
        sawWaiting = true;
        return false;
    }));
    std::thread release;
    if (!killed) {
        release = std::thread([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
            while (!sawWaiting && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            writeFileBytes(go, "go");
        });
    }

    SessionFileSystemModel model;
    model.setReadOnly(false);
    model.setRootPath(root.filePath("tree"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source)});
    const bool dropped = model.dropMimeData(&data, action, -1, 0,
                                            model.index(root.filePath("tree/Spring")));
    if (release.joinable())
        release.join();
    QVERIFY(dropped);
    QVERIFY(killed || sawWaiting);
    if (!killed) {
        QVERIFY(peer.waitForFinished(boundMs));
        QVERIFY2(peer.exitStatus() == QProcess::NormalExit && peer.exitCode() == 0,
                 peer.readAllStandardError().constData());
    }

    const QByteArray expected = killed ? original : PeerForms::rewritten(original, "B 1");
    QCOMPARE(readTestFile(root.filePath("tree/Spring/" + sessionName)), expected);
    if (action == Qt::CopyAction) {
        QCOMPARE(readTestFile(source), expected);
        QVERIFY(!SessionFolderJournal::isPendingFor(source));
    } else {
        QVERIFY(!QFileInfo::exists(source));
    }
}

QTEST_MAIN(TestSessionFileSystemModel)
#include "tst_sessionfilesystemmodel.moc"
