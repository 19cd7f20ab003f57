// The installer step both programs share, against a loopback HTTPS server:
// what it asks, what it downloads, what it keeps, what it opens.

#include "httpstestserver.h"
#include "installerprompt.h"
#include "installerupdate.h"
#include "logcapture.h"
#include "recordinginstaller.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "updateitem.h"
#include "userfolders.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Answers the question as told and counts what the step asks and tells.
class RecordingPrompt : public InstallerPrompt
{
public:
    // The defaults are a user who agrees and counters at zero; init() returns to them by assigning
    // a fresh object.
    bool answer = true;
    int asked = 0;
    int toldNotVerified = 0;

    bool askToDownload() override
    {
        ++asked;
        return answer;
    }
    void tellNotVerified() override { ++toldNotVerified; }
};

} // namespace

class TestInstallerUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void outcomes_data();
    void outcomes();
    void addressRefusedWithoutAsking_data();
    void addressRefusedWithoutAsking();

private:
    // The step gets pointers to m_calls and m_prompt, so it must not outlive the test object. The
    // tests keep it in a local variable, which ends with the test function.
    std::unique_ptr<InstallerUpdate> makeStep();

    HttpsTestServer m_server;
    std::unique_ptr<TemporaryHome> m_home;
    InstallerCalls m_calls;
    RecordingPrompt m_prompt;
};

void TestInstallerUpdate::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_server.trustByDefault();
    // QSignalSpy stores signal arguments as QVariant, so the enum is registered before a spy has
    // to record an outcome.
    qRegisterMetaType<InstallerUpdate::Outcome>();
}

void TestInstallerUpdate::init()
{
    // The old home goes first. A plain assignment would construct the new one while the old one
    // still exists and destroy the old one afterwards.
    m_home.reset();
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // outcomes() writes an earlier installer into this folder before the step runs, and the
    // refused addresses are expected to leave it empty.
    QVERIFY(QDir().mkpath(UserFolders::installerDownloadFolder()));
    m_calls = InstallerCalls{};
    m_prompt = RecordingPrompt{};
}

std::unique_ptr<InstallerUpdate> TestInstallerUpdate::makeStep()
{
    return std::make_unique<InstallerUpdate>(std::make_unique<RecordingVerifier>(&m_calls),
                                             std::make_unique<RecordingOpener>(&m_calls),
                                             &m_prompt);
}

// Each row sets the user's answer, the server's status and the verifier's verdict, then says how
// the step ends. Only the first row replaces the earlier installer; the others must leave its
// bytes alone.
void TestInstallerUpdate::outcomes_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("started");
    QTest::addColumn<InstallerUpdate::Outcome>("outcome");
    QTest::addColumn<QByteArray>("kept"); // in Downloads afterwards

    using O = InstallerUpdate::Outcome;
    QTest::newRow("verified, saved, opened") << true << 200 << true << "folder/Vrin-1.8.pkg" << true
                                             << O::Opened << QByteArray("new installer");
    QTest::newRow("refused") << true << 200 << false << "Vrin-1.8.pkg" << true << O::NotVerified
                             << QByteArray("earlier installer");
    QTest::newRow("not found") << true << 404 << true << "Vrin-1.8.pkg" << true << O::NotSaved
                               << QByteArray("earlier installer");
    // The name has no usable last part, yet the step starts: the user is asked and the request
    // goes out, and the outcome is NotSaved.
    QTest::newRow("no file name") << true << 200 << true << "folder/.." << true << O::NotSaved
                                  << QByteArray("earlier installer");
    // No outcome is reported when the user declines. The NotSaved here only makes the later checks
    // expect no opened file and no notice.
    QTest::newRow("declined") << false << 200 << true << "Vrin-1.8.pkg" << false << O::NotSaved
                              << QByteArray("earlier installer");
}

void TestInstallerUpdate::outcomes()
{
    QFETCH(bool, answer);
    QFETCH(int, status);
    QFETCH(bool, accept);
    QFETCH(QString, name);
    QFETCH(bool, started);
    QFETCH(InstallerUpdate::Outcome, outcome);
    QFETCH(QByteArray, kept);

    // The target is the same in every row, also where the offered name differs, so the file seeded
    // here shows whether anything was overwritten.
    const QString target = UserFolders::installerDownloadFolder() + "/Vrin-1.8.pkg";
    QVERIFY(writeFileBytes(target, "earlier installer"));
    m_server.setResponse("/Vrin-1.8.pkg", {status, "new installer", false});
    m_prompt.answer = answer;
    m_calls.accept = accept;
    auto step = makeStep();
    QSignalSpy ended(step.get(), &InstallerUpdate::transferEnded);
    QSignalSpy finished(step.get(), &InstallerUpdate::finished);

    // The server lives through all rows and keeps its list of requests, so only the difference
    // from this number counts.
    const qsizetype requests = m_server.requests().size();
    QCOMPARE(step->offer({"1.8", m_server.url("/Vrin-1.8.pkg"), name}), started);
    QCOMPARE(m_prompt.asked, 1);
    if (started) {
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(finished[0][0].value<InstallerUpdate::Outcome>(), outcome);
    }
    // This extra request gives a late or second report time to arrive. It also counts itself: a
    // started step makes 2 new requests, the installer and this one, and a declined one makes 1.
    QVERIFY(m_server.requestAndWait("/later"));
    QCOMPARE(m_server.requests().size(), requests + (started ? 2 : 1));
    QCOMPARE(finished.size(), started ? 1 : 0);

    QCOMPARE(readTestFile(target), kept);
    // Hidden files are listed too, so a temporary file left behind would fail the comparison.
    QCOMPARE(QDir(UserFolders::installerDownloadFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Vrin-1.8.pkg"});
    // The user is told exactly once when verification fails, and not at all for the other
    // outcomes.
    QCOMPARE(m_prompt.toldNotVerified, outcome == InstallerUpdate::Outcome::NotVerified ? 1 : 0);
    QCOMPARE(m_calls.opened,
             outcome == InstallerUpdate::Outcome::Opened ? QStringList{target} : QStringList());
    // The file opened is the one verified, not another one of its name.
    if (outcome == InstallerUpdate::Outcome::Opened)
        QCOMPARE(m_calls.openedFiles, m_calls.verifiedFiles);
}

void TestInstallerUpdate::addressRefusedWithoutAsking_data()
{
    // None of these is an https address: one has the wrong scheme, one names a local file and one
    // is empty.
    QTest::addColumn<QString>("url");
    QTest::newRow("plain http") << "http://localhost/x.pkg";
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("empty") << "";
}

void TestInstallerUpdate::addressRefusedWithoutAsking()
{
    QFETCH(QString, url);
    auto step = makeStep();
    // The capture begins after the step is made, so the lines compared below come from offer()
    // alone.
    LogCapture log;
    QVERIFY(!step->offer({"9.9", url, "x.pkg"}));
    QCOMPARE(log.lines(),
             QStringList{"(InstallerUpdate::offer) Refused installer address: \"" + url + "\""});
    // Apart from the rest of the program, so that an update can be followed
    // alone.
    QCOMPARE(log.categories(), QStringList{"vrin.common.net"});
    // The refusal comes before the question: the prompt stays unused, nothing runs, and the folder
    // that init() made is still empty.
    QCOMPARE(m_prompt.asked, 0);
    QVERIFY(!step->isRunning());
    QVERIFY(QDir(UserFolders::installerDownloadFolder()).isEmpty());
}

// The step needs an event loop but no windows, so the test runs without a GUI application. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInstallerUpdate)
#include "tst_installerupdate.moc"
