/*
 * Runs downloads against one HTTPS server and checks how each ends: the result reported, how many
 * times, and what is left on disk. Before every test init() makes a new folder with a file of
 * known bytes at m_target, so both an unwanted overwrite and a leftover file show up. Most tests
 * go through run(), which starts a request, waits for its end and collects the results. Tests of
 * refused addresses, cancelling and overlapping downloads drive the downloader directly, because
 * they look at moments that run() hides.
 */
#include "eventwait.h"
#include "httpstestserver.h"
#include "recordinginstaller.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "updatedownloader.h"
#include "userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// One MiB is above every body served here, the largest being 400000 bytes, so the limit matters
// only where a test passes a smaller one.
constexpr qint64 cap = 1024 * 1024;

} // namespace

class TestUpdateDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fetchesTheBody();
    void savesThroughTheCheck();
    void refusedAddresses_data();
    void refusedAddresses();
    void endsWithoutWriting_data();
    void endsWithoutWriting();
    void installerVerifiedBeforeItIsKept_data();
    void installerVerifiedBeforeItIsKept();
    void installerWithoutItsFolderIsNotVerified();
    void cancelStopsWriting();
    void untrustedServerFails();
    void silentServerTimesOut();
    void oneDownloadAtATime();
    void installerPath_data();
    void installerPath();

private:
    // Runs one download to its end; the results it reported.
    QList<UpdateDownloader::Result> run(UpdateDownloader &downloader,
                                        const UpdateDownloader::Request &request);

    // Shared by all tests of the class, so a test sets the response for its path before asking for
    // it, and compares request counts as differences.
    HttpsTestServer m_server;
    // Replaced in init(), which deletes the previous test's folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
};

void TestUpdateDownloader::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // From here on downloads accept the server's certificate; untrustedServerFails() takes that
    // trust away for its own run.
    m_server.trustByDefault();
    qRegisterMetaType<UpdateDownloader::Result>();
}

void TestUpdateDownloader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_target = m_dir->filePath("Uf");
    QVERIFY(writeFileBytes(m_target, "the file kept so far"));
}

// The list is empty when the request is refused, when it still runs after 10 seconds or when the
// server does not answer the later request. Callers compare with a list of one result, so each of
// these fails the test, and so does a result reported twice.
QList<UpdateDownloader::Result> TestUpdateDownloader::run(UpdateDownloader &downloader,
                                                          const UpdateDownloader::Request &request)
{
    // Connected before start(), so that even a report made during the start is recorded.
    QSignalSpy finished(&downloader, &UpdateDownloader::finished);
    if (!downloader.start(request))
        return {};
    if (!QTest::qWaitFor([&] { return !downloader.isRunning(); }, 10000))
        return {};
    // A second report would come before a later request is answered.
    if (!m_server.requestAndWait("/later"))
        return {};
    QList<UpdateDownloader::Result> results;
    // The result is the first argument of each recorded signal.
    for (const QList<QVariant> &arguments : finished)
        results << arguments.at(0).value<UpdateDownloader::Result>();
    return results;
}

void TestUpdateDownloader::fetchesTheBody()
{
    m_server.setResponse("/feed.xml", {200, "<infos/>", false});
    UpdateDownloader downloader;
    // With neither a target nor a check the body stays in memory: the result is Fetched instead of
    // Saved, and there is no saved path.
    const auto results = run(downloader, {m_server.url("/feed.xml"), cap, {}, {}, nullptr});
    QCOMPARE(results, QList{UpdateDownloader::Result::Fetched});
    QCOMPARE(downloader.body(), QByteArray("<infos/>"));
    QVERIFY(downloader.savedPath().isEmpty());
}

void TestUpdateDownloader::savesThroughTheCheck()
{
    // At 307200 bytes the body is too large for one TLS record, so it has to be put together from
    // several.
    const QByteArray image(300 * 1024, 'F');
    m_server.setResponse("/firm.bin", {200, image, false});
    UpdateDownloader downloader;
    QSignalSpy progress(&downloader, &UpdateDownloader::progress);
    // What the check returns is what gets written, not the body received. Here it puts 6 bytes in
    // front, so the file has 307206 bytes.
    const auto check = [](const QByteArray &body, QString *) -> std::optional<QByteArray> {
        return "header" + body;
    };
    const auto results = run(downloader,
                             {m_server.url("/firm.bin"), cap, m_target, check, nullptr});
    QCOMPARE(results, QList{UpdateDownloader::Result::Saved});
    QCOMPARE(downloader.savedPath(), m_target);
    QCOMPARE(readTestFile(m_target), "header" + image);
    QVERIFY(!progress.isEmpty());
    // Progress counts the bytes received, 307200, without the 6 that the check adds.
    QCOMPARE(progress.last().at(0).toLongLong(), image.size());
    // No temporary file left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Uf"});
}

// The file and data schemes matter because Qt's network classes can serve them without any server.
// The row without a host has the right scheme and must still be refused.
void TestUpdateDownloader::refusedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("plain http") << "http://localhost/x";
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:application/octet-stream;base64,AAAA";
    QTest::newRow("no host") << "https:///x";
    QTest::newRow("relative") << "/x";
    QTest::newRow("empty") << "";
    QTest::newRow("other scheme") << "ftp://localhost/x";
}

void TestUpdateDownloader::refusedAddresses()
{
    QFETCH(QString, url);
    // Counted before the attempt, since earlier tests have already made requests to the same
    // server.
    const qsizetype requests = m_server.requests().size();
    UpdateDownloader downloader;
    QSignalSpy finished(&downloader, &UpdateDownloader::finished);
    // A refusal is told by the return value alone, so no finished signal may follow it.
    QVERIFY(!downloader.start({url, cap, m_target, {}, nullptr}));
    QVERIFY(downloader.errorString().contains("https"));
    QVERIFY(!downloader.isRunning());
    // A report queued for later would be delivered here, which makes the empty spy below
    // meaningful.
    QVERIFY(deliverPostedEvents());
    QVERIFY(finished.isEmpty());
    QCOMPARE(m_server.requests().size(), requests);
    QCOMPARE(readTestFile(m_target), QByteArray("the file kept so far"));
}

// Each row is a different way to end without a file. The error name is Qt's own for a network
// error, the status for a success other than 200, and empty where the downloader itself turns the
// body down.
void TestUpdateDownloader::endsWithoutWriting_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("reject");
    QTest::addColumn<QString>("target"); // relative to the test folder
    QTest::addColumn<UpdateDownloader::Result>("result");
    QTest::addColumn<QString>("errorName");

    using R = UpdateDownloader::Result;
    QTest::newRow("not found") << 404 << QByteArray("error page") << cap << false << "Uf"
                               << R::Failed << "ContentNotFoundError";
    QTest::newRow("server error") << 500 << QByteArray("error page") << cap << false << "Uf"
                                  << R::Failed << "InternalServerError";
    // Qt reports no error for a 203, so the downloader has to look at the status itself, and the
    // name becomes "HTTP 203".
    QTest::newRow("success without 200")
        << 203 << QByteArray("page") << cap << false << "Uf" << R::Failed << "HTTP 203";
    QTest::newRow("empty body") << 200 << QByteArray() << cap << false << "Uf" << R::Empty << "";
    // The body has 1001 bytes and the limit is 1000, so a single byte too many is enough for
    // TooLarge.
    QTest::newRow("one byte over the cap")
        << 200 << QByteArray(1001, 'x') << qint64(1000) << false << "Uf" << R::TooLarge << "";
    QTest::newRow("refused by the check")
        << 200 << QByteArray("junk") << cap << true << "Uf" << R::Rejected << "";
    // The target's folder does not exist and is not made for it, so even a good body ends as
    // NotWritten.
    QTest::newRow("folder missing")
        << 200 << QByteArray("image") << cap << false << "missing/Uf" << R::NotWritten << "";
}

void TestUpdateDownloader::endsWithoutWriting()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, reject);
    QFETCH(QString, target);
    QFETCH(UpdateDownloader::Result, result);

    m_server.setResponse("/answer", {status, body, false});
    // Left empty unless the row rejects, which means that no check is made.
    UpdateDownloader::Check check;
    if (reject)
        check = [](const QByteArray &, QString *why) -> std::optional<QByteArray> {
            *why = "not firmware";
            return std::nullopt;
        };
    UpdateDownloader downloader;
    // The target comes from the row and may lie in a missing folder, while the checks below look
    // at m_target, the file that init() wrote.
    const auto results = run(
        downloader, {m_server.url("/answer"), maxBytes, m_dir->filePath(target), check, nullptr});
    QCOMPARE(results, QList{result});
    // QTEST fetches the expected value from the row's column itself, which is why errorName has no
    // QFETCH above.
    QTEST(downloader.errorName(), "errorName");
    QVERIFY(!downloader.errorString().isEmpty());
    QVERIFY(downloader.savedPath().isEmpty());
    QVERIFY(downloader.body().isEmpty());
    // The file kept so far stays, and nothing else appears.
    QCOMPARE(readTestFile(m_target), QByteArray("the file kept so far"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Uf"});
}

// Both verdicts are tried with and without an earlier installer at the target, since a refusal
// must keep it and an acceptance must replace it.
void TestUpdateDownloader::installerVerifiedBeforeItIsKept_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("refused") << false << false;
    QTest::newRow("refused, an earlier installer of that name kept") << false << true;
    QTest::newRow("accepted") << true << false;
    QTest::newRow("accepted, replacing an earlier installer") << true << true;
}

void TestUpdateDownloader::installerVerifiedBeforeItIsKept()
{
    QFETCH(bool, accept);
    QFETCH(bool, earlierFile);

    // The temporary files of this test apart, to see that none stays.
    const QTemporaryDir temporary;
    const QByteArray previousTemporary = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix. The target's folder was made in init(),
    // before this change, so the two stay apart and a file in the wrong one can be noticed.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString target = m_dir->filePath("installer.pkg");
    if (earlierFile)
        QVERIFY(writeFileBytes(target, "earlier installer"));
    // Taken after the earlier installer is written, so it holds "Uf" and, in two of the rows,
    // "installer.pkg" as well.
    const QStringList before = QDir(m_dir->path())
                                   .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);

    m_server.setResponse("/installer.pkg", {200, "new installer", false});
    InstallerCalls calls;
    calls.accept = accept;
    // Declared before the downloader that gets its address, so it is destroyed after it.
    const RecordingVerifier verifier(&calls);
    UpdateDownloader downloader;
    const auto results = run(downloader,
                             {m_server.url("/installer.pkg"), cap, target, {}, &verifier});
    // Put back before the comparisons below, because a failing one returns from the test at once
    // and would leave the changed variable to the tests that follow.
    qputenv("TMPDIR", previousTemporary);

    // Verified as a temporary file of its own in the target's folder, under
    // a name that ends like the installer's; the temporary folder is not used.
    QCOMPARE(calls.verified.size(), 1);
    // The verifier recorded these bytes while it was called; by now the temporary file is gone,
    // renamed or deleted.
    QCOMPARE(calls.verifiedBytes, QList<QByteArray>{"new installer"});
    QCOMPARE(QFileInfo(calls.verified[0]).absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY(calls.verified[0] != target);
    QVERIFY(calls.verified[0].endsWith("installer.pkg"));
    QVERIFY(!QFileInfo::exists(calls.verified[0]));
    QVERIFY(QDir(temporary.path()).isEmpty());
    if (accept) {
        QCOMPARE(results, QList{UpdateDownloader::Result::Saved});
        QCOMPARE(downloader.savedPath(), target);
        QCOMPARE(readTestFile(target), QByteArray("new installer"));
        // The file kept is the file verified, renamed: not a copy of it.
        struct stat kept;
        // A rename within a folder keeps the inode number, while a copy would get a new one. Equal
        // numbers therefore show that the verified file itself became the installer.
        QVERIFY(::stat(QFile::encodeName(target).constData(), &kept) == 0);
        QCOMPARE(calls.verifiedFiles, QList<quint64>{quint64(kept.st_ino)});
        // Nothing else beside it.
        QStringList files = QDir(m_dir->path())
                                .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // Without an earlier installer the folder goes from "Uf" to "Uf" and "installer.pkg"; with
        // one the list stays as it was. Both lists are sorted so that the appended name does not
        // have to be in its place.
        QStringList expected = before;
        if (!expected.contains("installer.pkg"))
            expected.append("installer.pkg");
        files.sort();
        expected.sort();
        QCOMPARE(files, expected);
        return;
    }
    // Refused: deleted, and the folder exactly as it was.
    QCOMPARE(results, QList{UpdateDownloader::Result::NotVerified});
    QVERIFY(downloader.savedPath().isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    if (earlierFile)
        QCOMPARE(readTestFile(target), QByteArray("earlier installer"));
}

// The file to verify would be created in the target's folder. Without that folder there is nothing
// to verify, so the end is NotWritten, the verifier is not called and the folder is not made.
void TestUpdateDownloader::installerWithoutItsFolderIsNotVerified()
{
    m_server.setResponse("/installer.pkg", {200, "new installer", false});
    InstallerCalls calls;
    const RecordingVerifier verifier(&calls);
    UpdateDownloader downloader;
    const QString target = m_dir->filePath("missing/installer.pkg");
    QCOMPARE(run(downloader, {m_server.url("/installer.pkg"), cap, target, {}, &verifier}),
             QList{UpdateDownloader::Result::NotWritten});
    QVERIFY(calls.verified.isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath("missing")));
}

void TestUpdateDownloader::cancelStopsWriting()
{
    // The last value keeps the answer from completing by itself; silentServerTimesOut() depends on
    // the same setting to run into its timeout.
    m_server.setResponse("/stalled", {200, QByteArray(400000, 'S'), true});
    UpdateDownloader downloader;
    QSignalSpy finished(&downloader, &UpdateDownloader::finished);
    QSignalSpy progress(&downloader, &UpdateDownloader::progress);
    QVERIFY(downloader.start({m_server.url("/stalled"), cap, m_target, {}, nullptr}));
    // Waits until part of the body has arrived, so that the cancel meets a transfer in progress
    // and not one still connecting.
    QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toLongLong() > 0);

    downloader.cancel();
    // The end is reported at once, inside cancel().
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<UpdateDownloader::Result>(),
             UpdateDownloader::Result::Cancelled);
    QVERIFY(!downloader.isRunning());
    // The rest of the body would have come before a later request's answer.
    QVERIFY(m_server.requestAndWait("/later"));
    // Checked again after the later request, because cancelling must not be followed by a second
    // report when the connection closes.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(readTestFile(m_target), QByteArray("the file kept so far"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Uf"});
}

void TestUpdateDownloader::untrustedServerFails()
{
    m_server.setResponse("/firm.bin", {200, "image", false});
    UpdateDownloader downloader;
    QSignalSpy sslErrors(&downloader, &UpdateDownloader::sslErrors);
    // The object has to be named: a temporary would be destroyed at the end of its statement,
    // before the download runs. It lasts until the test ends, and the tests after this one reach
    // the same server again.
    const SystemTrustOnly untrusted;
    const auto results = run(downloader, {m_server.url("/firm.bin"), cap, m_target, {}, nullptr});

    QCOMPARE(results, QList{UpdateDownloader::Result::Failed});
    QCOMPARE(downloader.errorName(), "SslHandshakeFailedError");
    // The downloader passes the certificate errors on through its own signal, but the download
    // fails all the same.
    QVERIFY(!sslErrors.isEmpty());
    QCOMPARE(readTestFile(m_target), QByteArray("the file kept so far"));
}

void TestUpdateDownloader::silentServerTimesOut()
{
    m_server.setResponse("/stalled", {200, QByteArray(400000, 'S'), true});
    UpdateDownloader downloader;
    // 700 milliseconds is far below the 10 seconds run() waits, so the downloader's own timeout
    // ends the transfer and not the test's.
    downloader.setTransferTimeout(700);
    const auto results = run(downloader, {m_server.url("/stalled"), cap, m_target, {}, nullptr});
    // Qt names a transfer timeout like an abort, OperationCanceledError. The result has to be
    // Failed nevertheless, since Cancelled stands for a call of cancel().
    QCOMPARE(results, QList{UpdateDownloader::Result::Failed});
    QCOMPARE(downloader.errorName(), "OperationCanceledError");
    QCOMPARE(readTestFile(m_target), QByteArray("the file kept so far"));
}

void TestUpdateDownloader::oneDownloadAtATime()
{
    m_server.setResponse("/stalled", {200, QByteArray(400000, 'S'), true});
    UpdateDownloader downloader;
    QVERIFY(downloader.start({m_server.url("/stalled"), cap, m_target, {}, nullptr}));
    // The second start is turned down and leaves the first download running, as the next line
    // checks.
    QVERIFY(!downloader.start({m_server.url("/stalled"), cap, m_target, {}, nullptr}));
    QVERIFY(downloader.isRunning());
    // The stalled transfer would not complete by itself, so it is ended here before the downloader
    // is destroyed.
    downloader.cancel();
    QVERIFY(!downloader.isRunning());
}

// Only the last part of the offered name may count, so a name cannot lead out of the download
// folder. Where that part is empty, "." or "..", there is no file name and the path is empty.
void TestUpdateDownloader::installerPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "VrinMonitor-1.8.pkg"
                           << "VrinMonitor-1.8.pkg";
    QTest::newRow("folders dropped") << "a/b/VrinMonitor-1.8.pkg"
                                     << "VrinMonitor-1.8.pkg";
    QTest::newRow("parent folders dropped") << "../../escape.pkg"
                                            << "escape.pkg";
    QTest::newRow("absolute path dropped") << "/etc/profile"
                                           << "profile";
    QTest::newRow("parent folder only") << ".."
                                        << "";
    QTest::newRow("ends in a parent folder") << "folder/.."
                                             << "";
    QTest::newRow("ends in this folder") << "folder/."
                                         << "";
    QTest::newRow("folder only") << "folder/"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestUpdateDownloader::installerPath()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    // Made before either path is worked out, so that the expected and the actual one are based on
    // the same home. For "../../escape.pkg" both are the download folder followed by
    // "/escape.pkg".
    TemporaryHome home;
    const QString expected = fileName.isEmpty()
                                 ? QString()
                                 : UserFolders::installerDownloadFolder() + '/' + fileName;
    QCOMPARE(UpdateDownloader::installerPath(name), expected);
}

// Network and files need only a core application, so no display is required.
QTEST_GUILESS_MAIN(TestUpdateDownloader)
#include "tst_updatedownloader.moc"
