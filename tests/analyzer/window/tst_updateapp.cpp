#include "downloadinprogress.h"
#include "httpstestserver.h"
#include "logcapture.h"
#include "modaldialog.h"
#include "recordinginstaller.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "updateapp.h"
#include "userfolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <algorithm>

namespace {

// The path UpdateApp asks for by itself, being given just a host; a response set under another
// path would not reach it.
const QString feedPath = QStringLiteral("/downloads/_Infos.xml");
const QString installerPath = QStringLiteral("/files/VrinAnalyzer-1.8.pkg");

// Builds a feed of two items. The Monitor item comes first with version 9.9, so a reader that took
// the first item, or the highest version, would give itself away. The three texts go in with one
// arg() call, which leaves a "%1" inside an argument alone.
QByteArray feed(const QString &version, const QString &url,
                const QString &name = "VrinAnalyzer-1.8.pkg")
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?><infos>"
               "<item name=\"Vrin Monitor MacOS\"><name>m.pkg</name><version>9.9</version>"
               "<url>https://localhost/m.pkg</url></item>"
               "<item name=\"Vrin Analyzer MacOS\"><name>%3</name><version>%1</version>"
               "<url>%2</url></item></infos>")
        .arg(version, url, name)
        .toUtf8();
}

// Every file of a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    // Keyed by name, so two snapshots compare equal when names and bytes agree, whatever order the
    // folder is listed in. Subfolders are not looked into.
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        contents.insert(name, readTestFile(dir.filePath(name)));
    return contents;
}

// Whether every request of update has been answered and handled.
bool repliesFinished(const UpdateApp &update)
{
    // With no reply among the children all_of gives true, so a caller has to start the request
    // before it waits on this.
    const auto replies = update.findChildren<QNetworkReply *>();
    return std::all_of(replies.cbegin(), replies.cend(),
                       [](const QNetworkReply *reply) { return reply->isFinished(); });
}

} // namespace

// The slots run in the order declared here, each data row with its own init(). A test sets its
// responses before the check, and waits for an event that comes last before it looks at the folder
// or the recorded calls.
class TestUpdateApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void versionComparison_data();
    void versionComparison();
    void noHostNoRequest();
    void feedOffersNewerVersion_data();
    void feedOffersNewerVersion();
    void feedErrorOffersNothing();
    void untrustedServerOffersNothing();
    void installerVerifiedAndOpened();
    void refusedInstallerLeavesDownloadsAsItWas_data();
    void refusedInstallerLeavesDownloadsAsItWas();
    void installerNotFoundWritesNothing();
    void unusableInstallerName_data();
    void unusableInstallerName();
    void cancelWritesNothing();

private:
    // Runs one check against the server, answering the question with
    // answer (when it is asked); returns the question's text, empty if none.
    QString check(UpdateApp &update, const QString &answer);
    std::unique_ptr<UpdateApp> makeUpdate(const QString &host);

    // Shared by all tests, with its list of requests: a test that counts requests compares with a
    // count taken just before.
    HttpsTestServer m_server;
    std::unique_ptr<TemporaryHome> m_home;
    // The verifier and the opener hold its address, so it has to outlive every UpdateApp; those
    // are locals of the tests.
    InstallerCalls m_calls;
};

void TestUpdateApp::initTestCase()
{
    // The server has to run before a test asks for its host or a url on it.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_server.trustByDefault();
    QCoreApplication::setApplicationVersion("1.7.0.0");
}

void TestUpdateApp::init()
{
    // The old home goes before the new one is made. The assignment alone would build the new one
    // first and destroy the old one after it.
    m_home.reset();
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(UserFolders::installerDownloadFolder()));
    // Clears the calls and whatever a test changed, such as accept set to false, while the object
    // keeps its address.
    m_calls = InstallerCalls{};
}

// UpdateApp takes ownership of both recorders; they share m_calls, so a test can compare the file
// verified with the file opened.
std::unique_ptr<UpdateApp> TestUpdateApp::makeUpdate(const QString &host)
{
    return std::make_unique<UpdateApp>(host, std::make_unique<RecordingVerifier>(&m_calls),
                                       std::make_unique<RecordingOpener>(&m_calls));
}

QString TestUpdateApp::check(UpdateApp &update, const QString &answer)
{
    // Earlier tests have fetched the feed too, so a new request shows as a count above this one,
    // not as a count above zero.
    const qsizetype before = m_server.requests().count(feedPath);
    QString question;
    // Has to exist before the check starts, as the question may come during any wait below. A
    // modal widget that is no message box is left alone. Title and text are joined with "|" so
    // that one comparison covers both.
    ModalDialog asked([&question, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        question = box->windowTitle() + '|' + box->text();
        clickButton(box, answer);
    });
    update.checkForUpdate();
    // A QPointer turns null when the reply is deleted, which the wait below counts as finished; a
    // plain pointer would dangle there. The lookup expects a fresh UpdateApp, with no reply of an
    // earlier check among its children.
    const QPointer<QNetworkReply> feedReply = update.findChild<QNetworkReply *>();
    // The feed is fetched, then either the question comes or nothing does;
    // either way it is over once its reply has finished.
    if (!QTest::qWaitFor([&] { return m_server.requests().count(feedPath) > before; }, 5000))
        return QStringLiteral("<no feed request>");
    if (!QTest::qWaitFor([&] { return !feedReply || feedReply->isFinished(); }, 5000))
        return QStringLiteral("<no feed reply>");
    // Still empty when no message box came. The two timeouts return texts of their own, so a test
    // that expects no question does not mistake a silent server for one.
    return question;
}

void TestUpdateApp::versionComparison_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("newer");

    QTest::newRow("1.8 minor") << "1.8"
                               << "1.7.0.0" << true;
    QTest::newRow("2.0 major") << "2.0"
                               << "1.7.0.0" << true;
    QTest::newRow("1.8.0.0") << "1.8.0.0"
                             << "1.7.0.0" << true;
    // The minor part is a number of its own: 10 is above 7, although 1.10 read as a decimal would
    // be below 1.7.
    QTest::newRow("1.10 is not 1.1") << "1.10"
                                     << "1.7.0.0" << true;
    // Major and minor are equal, and the third part, 5 against 0, does not count.
    QTest::newRow("same minor, later patch") << "1.7.5.0"
                                             << "1.7.0.0" << false;
    QTest::newRow("same") << "1.7.0.0"
                          << "1.7.0.0" << false;
    QTest::newRow("older minor") << "1.6"
                                 << "1.7.0.0" << false;
    QTest::newRow("older major") << "0.9"
                                 << "1.7.0.0" << false;
    // A version needs two parts to be compared: "2" is not newer, although its major part is above
    // 1.
    QTest::newRow("one part") << "2"
                              << "1.7.0.0" << false;
    QTest::newRow("empty") << ""
                           << "1.7.0.0" << false;
    // A part that is no number counts as 0, so this compares 1.0 with 1.7; in the next row the
    // major part, 2 against 1, decides before the minor.
    QTest::newRow("1.x counts as 1.0") << "1.x"
                                       << "1.7.0.0" << false;
    QTest::newRow("2.x counts as 2.0") << "2.x"
                                       << "1.7.0.0" << true;
    // The major part is above 2147483647, the largest 32-bit int, and must not pass for a newer
    // version.
    QTest::newRow("major beyond int") << "99999999999.0"
                                      << "1.7.0.0" << false;
    // The rule of two parts holds for the local version as well: nothing is newer than "1", not
    // even 9.9.
    QTest::newRow("local of one part") << "9.9"
                                       << "1" << false;
}

void TestUpdateApp::versionComparison()
{
    QFETCH(QString, remote);
    QFETCH(QString, local);
    // QTEST compares with the "newer" column of the current row, so that column needs no QFETCH.
    QTEST(UpdateApp::isNewerVersion(remote, local), "newer");
}

void TestUpdateApp::noHostNoRequest()
{
    const qsizetype before = m_server.requests().size();
    auto update = makeUpdate(QString());
    // Also a check in itself: the test fails if this exact message does not come. It has to be
    // announced before the call that logs it.
    QTest::ignoreMessage(
        QtInfoMsg, "(UpdateApp::checkForUpdate) No update server configured, no update check");
    update->checkForUpdate();
    // A request of the test's own closes the list: had the check sent one, it would stand beside
    // "/later" in what was added since before.
    QVERIFY(m_server.requestAndWait("/later"));
    QCOMPARE(m_server.requests().mid(before), QStringList{"/later"});
}

void TestUpdateApp::feedOffersNewerVersion_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("offered");

    QTest::newRow("newer") << feed("1.8.0.0", "https://localhost/x.pkg") << true;
    QTest::newRow("same version") << feed("1.7.0.0", "https://localhost/x.pkg") << false;
    QTest::newRow("later patch only") << feed("1.7.5.0", "https://localhost/x.pkg") << false;
    // Version 2.0 would be offered over 1.7, so the address alone decides in this row and the
    // next.
    QTest::newRow("plain http address refused") << feed("2.0", "http://localhost/x.pkg") << false;
    QTest::newRow("file address refused") << feed("2.0", "file:///etc/passwd") << false;
    // The item name, the version and the https address would all do; here url stands ahead of
    // version, the reverse of what feed() writes.
    QTest::newRow("url before version")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><url>https://localhost/x</url>"
                      "<version>2.0</version></item></i>")
        << false;
    QTest::newRow("other product's newer version")
        << QByteArray("<i><item name=\"Vrin Monitor MacOS\"><version>9.0</version>"
                      "<url>https://localhost/x</url></item></i>")
        << false;
}

void TestUpdateApp::feedOffersNewerVersion()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, offered);

    m_server.setResponse(feedPath, {200, body, false});
    auto update = makeUpdate(m_server.host());
    // Counted before the check, so that the one request allowed after it is the feed's own.
    const qsizetype requests = m_server.requests().size();
    const QString question = check(*update, "Cancel");
    if (offered)
        QCOMPARE(question, "Vrin Analyzer update|A new version of the application is available. "
                           "\nDo you want to download it now?");
    else
        QCOMPARE(question, QString());
    // Cancel downloads nothing.
    QCOMPARE(m_server.requests().size(), requests + 1);
    QVERIFY(QDir(UserFolders::installerDownloadFolder()).isEmpty());
}

void TestUpdateApp::feedErrorOffersNothing()
{
    // The body is a good feed with a newer version, so an empty item shows that the status was
    // heeded and the body not read.
    m_server.setResponse(feedPath, {404, feed("9.0", "https://localhost/x.pkg"), false});
    auto update = makeUpdate(m_server.host());
    QCOMPARE(check(*update, "Yes"), QString());
    QCOMPARE(update->item().version, QString());
}

void TestUpdateApp::untrustedServerOffersNothing()
{
    // Without the test CA the handshake fails as it must; nothing is read.
    m_server.setResponse(feedPath, {200, feed("9.0", m_server.url(installerPath)), false});
    auto update = makeUpdate(m_server.host());
    {
        // Covers just the call that sends the request; the block ends before the wait, and later
        // tests need the server trusted again.
        const SystemTrustOnly untrusted;
        update->checkForUpdate();
    }
    QTRY_VERIFY(repliesFinished(*update));
    QCOMPARE(update->item().version, QString());
    QVERIFY(QDir(UserFolders::installerDownloadFolder()).isEmpty());
}

void TestUpdateApp::installerVerifiedAndOpened()
{
    // 300 * 1024 is 307200 bytes. The feed names the file with folders in front, of which the
    // target below keeps just the last part.
    const QByteArray installer(300 * 1024, 'I');
    m_server.setResponse(
        feedPath,
        {200, feed("1.8.0.0", m_server.url(installerPath), "some/folder/VrinAnalyzer-1.8.pkg"),
         false});
    m_server.setResponse(installerPath, {200, installer, false});
    auto update = makeUpdate(m_server.host());
    QVERIFY(!check(*update, "Yes").isEmpty());

    const QString target = UserFolders::installerDownloadFolder() + "/VrinAnalyzer-1.8.pkg";
    // Opening is the last step, so once it is recorded the checks below look at a finished update.
    QTRY_COMPARE(m_calls.opened, QStringList{target});
    // Verified in the Downloads folder under a temporary name of its own,
    // then renamed: the file opened is the very file verified.
    QCOMPARE(m_calls.verifiedBytes, QList<QByteArray>{installer});
    QCOMPARE(QFileInfo(m_calls.verified[0]).absolutePath(), UserFolders::installerDownloadFolder());
    QVERIFY(m_calls.verified[0] != target);
    QCOMPARE(m_calls.openedFiles, m_calls.verifiedFiles);
    QCOMPARE(readTestFile(target), installer);
    // Only the file, no temporary left beside it.
    QCOMPARE(QDir(UserFolders::installerDownloadFolder()).entryList(QDir::Files),
             QStringList{"VrinAnalyzer-1.8.pkg"});
}

void TestUpdateApp::refusedInstallerLeavesDownloadsAsItWas_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("nothing there") << false;
    QTest::newRow("an earlier installer of that name") << true;
}

void TestUpdateApp::refusedInstallerLeavesDownloadsAsItWas()
{
    QFETCH(bool, earlierFile);
    const QDir downloads(UserFolders::installerDownloadFolder());
    if (earlierFile)
        QVERIFY(
            TemporaryHome::write(downloads.filePath("VrinAnalyzer-1.8.pkg"), "earlier installer"));
    // Taken after the earlier installer is written, so the comparison at the end covers its bytes
    // as well as its name.
    const QMap<QString, QByteArray> before = folderContents(downloads.path());

    // Makes the recording verifier refuse the file; init() sets it back for the next test.
    m_calls.accept = false;
    m_server.setResponse(feedPath, {200, feed("1.8.0.0", m_server.url(installerPath)), false});
    m_server.setResponse(installerPath, {200, "unsigned installer", false});
    auto update = makeUpdate(m_server.host());
    // Two boxes come in this test, answered in turn, so check(), which gives the same answer to
    // each box, is not used.
    const MessageBoxAnswers answers({"Yes", "OK"});
    update->checkForUpdate();

    // The question, then the news that the update was not kept.
    QTRY_COMPARE(answers.texts.size(), 2);
    QCOMPARE(answers.titles[1], "Vrin Analyzer update");
    QCOMPARE(answers.texts[1], "The update could not be verified and was not kept.");
    QCOMPARE(m_calls.verifiedBytes, QList<QByteArray>{"unsigned installer"});
    // The temporary file handed to the verifier is gone, not just left unopened.
    QVERIFY(!QFileInfo::exists(m_calls.verified[0]));
    QVERIFY(m_calls.opened.isEmpty());
    QCOMPARE(folderContents(downloads.path()), before);
}

void TestUpdateApp::installerNotFoundWritesNothing()
{
    // An error page must not replace the installer already downloaded.
    const QString target = UserFolders::installerDownloadFolder() + "/VrinAnalyzer-1.8.pkg";
    // It has the very name the feed gives, so a download saved without a look at its status would
    // overwrite it.
    QVERIFY(TemporaryHome::write(target, "earlier installer"));

    m_server.setResponse(feedPath,
                         {200, feed("1.8.0.0", m_server.url("/files/missing.pkg")), false});
    auto update = makeUpdate(m_server.host());
    QVERIFY(!check(*update, "Yes").isEmpty());
    // The request is awaited first: between the feed's end and the installer's request,
    // repliesFinished() could already be true.
    QTRY_VERIFY(m_server.requests().contains("/files/missing.pkg"));
    QTRY_VERIFY(repliesFinished(*update));

    QCOMPARE(readTestFile(target), QByteArray("earlier installer"));
    QCOMPARE(QDir(UserFolders::installerDownloadFolder()).entryList(QDir::Files),
             QStringList{"VrinAnalyzer-1.8.pkg"});
    QVERIFY(m_calls.verified.isEmpty());
    QVERIFY(m_calls.opened.isEmpty());
}

void TestUpdateApp::unusableInstallerName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    // The "written" column is the file expected in the Downloads folder, empty when there should
    // be none: "../../escape.pkg" keeps its last part, while ".." and "folder/" have none to keep.
    QTest::newRow("parent folders dropped") << "../../escape.pkg"
                                            << "escape.pkg";
    QTest::newRow("parent folder only") << ".."
                                        << "";
    QTest::newRow("ends in a parent folder") << "folder/.."
                                             << "";
    QTest::newRow("folder only") << "folder/"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestUpdateApp::unusableInstallerName()
{
    // The feed names the file; no name may place it outside the Downloads
    // folder, and a name without a file part writes nothing.
    QFETCH(QString, name);
    QFETCH(QString, written);

    m_server.setResponse(feedPath,
                         {200, feed("1.8.0.0", m_server.url(installerPath), name), false});
    m_server.setResponse(installerPath, {200, "installer", false});
    auto update = makeUpdate(m_server.host());
    QVERIFY(!check(*update, "Yes").isEmpty());
    // The installer is requested even for a name that cannot be used, so this wait ends in every
    // row.
    QTRY_VERIFY(m_server.requests().contains(installerPath));
    QTRY_VERIFY(repliesFinished(*update));

    const QDir downloads(UserFolders::installerDownloadFolder());
    const QStringList expected = written.isEmpty() ? QStringList() : QStringList{written};
    QCOMPARE(downloads.entryList(QDir::Files), expected);
    // For "../../escape.pkg" this path lies outside the folder. isFile() is asked rather than
    // exists(), because ".." and the empty name lead to folders that do exist.
    QVERIFY(!QFileInfo(downloads.filePath(name)).isFile());
    // One call each when a file is written, none otherwise: a download without a usable name
    // reaches neither verifier nor opener.
    QCOMPARE(m_calls.verified.size(), expected.size());
    QCOMPARE(m_calls.opened.size(), expected.size());
}

void TestUpdateApp::cancelWritesNothing()
{
    // Set up before the download so that the line logged at its end is caught. Without that line
    // to wait for, the empty folder could be checked before anything had a chance to be saved.
    LogCapture log;
    m_server.setResponse(feedPath, {200, feed("1.8.0.0", m_server.url(installerPath)), false});
    // The answer stops half way: 100000 of 200000 bytes give the 50 awaited on the bar, and leave
    // time to press Cancel.
    m_server.setResponse(installerPath, {200, QByteArray(200000, 'I'), true});
    auto update = makeUpdate(m_server.host());
    QVERIFY(!check(*update, "Yes").isEmpty());

    // The dialog shows half of the installer received, then Cancel.
    DownloadInProgress *dialog = nullptr;
    // The assignment is tried again until the active modal widget is the download dialog; the cast
    // gives null for the question box before it.
    QTRY_VERIFY((dialog = qobject_cast<DownloadInProgress *>(QApplication::activeModalWidget())));
    auto *bar = dialog->findChild<QProgressBar *>("progressBar");
    QTRY_COMPARE(bar->value(), 50);
    QVERIFY(clickButton(dialog, "Cancel"));

    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), "Cancellation...");
    // The download's end comes after the cancellation, and would save it.
    QTRY_VERIFY(!log.linesStartingWith("(InstallerUpdate::conclude)").isEmpty());
    QVERIFY(QDir(UserFolders::installerDownloadFolder()).isEmpty());
    QVERIFY(m_calls.verified.isEmpty());
    QVERIFY(m_calls.opened.isEmpty());
}

QTEST_MAIN(TestUpdateApp)
#include "tst_updateapp.moc"
