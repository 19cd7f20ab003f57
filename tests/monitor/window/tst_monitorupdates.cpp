/*
 * Drives firmware and installer update passes against a test HTTPS server and checks the requests,
 * files, log lines, message boxes and signals that result. A test sets the server's responses,
 * makes an UpdateApp whose verifier and opener record into m_calls, then runs a pass to its end
 * with runPass, or starts it by hand where it must be interrupted. The server serves the whole run
 * and its request list keeps growing, so tests look at it from an index taken beforehand, while
 * init gives each test a new home and an empty feed. The last tests put the UpdateApp into the
 * monitor's window and watch its timer, button and status line.
 */
#include "aboutpanel.h"
#include "downloadinprogress.h"
#include "eventwait.h"
#include "firmwarefile.h"
#include "httpstestserver.h"
#include "logcapture.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "qtraymonitorwindow.h"
#include "recordinginstaller.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "updateapp.h"
#include "userfolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The text each showing of the dialog carried.
class ShownTexts : public QObject
{
public:
    // The label is looked up once and belongs to the dialog, so the dialog must stay alive as long
    // as showings are recorded. A dialog without a child named "lb_update" would leave a null
    // pointer for the first showing to read.
    explicit ShownTexts(DownloadInProgress *dialog)
        : m_label(dialog->findChild<QLabel *>("lb_update"))
    {
        dialog->installEventFilter(this);
    }
    // Reads the label at the moment of the Show event, so a text set after the dialog is shown
    // would be recorded as the previous one. Returning false lets the dialog handle the event
    // itself; true would swallow it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            texts << m_label->text();
        return false;
    }
    QStringList texts;

private:
    QLabel *m_label;
};

// One entry of the update feed. feedName becomes the item's name attribute, which tells the kind
// ("Vrin Firmware"); name becomes the name element, which ends up in the header of the file
// written ("VrinFirm").
struct Item
{
    QString feedName;
    QString name;
    QString version;
    QString url; // none: the item has no "url" element
};

// Builds the feed by plain joining, without escaping: a value holding & or < would make the XML
// invalid.
QByteArray feed(const QList<Item> &items)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<infos>\n";
    for (const Item &item : items) {
        xml += "<item name=\"" + item.feedName.toUtf8() + "\"><name>" + item.name.toUtf8()
               + "</name><version>" + item.version.toUtf8() + "</version>";
        // Null and empty differ here: QString() leaves the element out, while "" would write an
        // empty url element.
        if (!item.url.isNull())
            xml += "<url>" + item.url.toUtf8() + "</url>";
        xml += "</item>\n";
    }
    return xml + "</infos>\n";
}

const QString feedPath = QStringLiteral("/downloads/_Infos.xml");
// These two lists run in parallel, and their order is the order in which a pass downloads.
// serveFirmware and fourDownloadsInOrder pair them by index, so a change in one needs the same
// change in the other.
const QStringList firmwareFiles{"Uf", "Ub", "Ud", "Uo"};
const QStringList firmwareNames{"Vrin Firmware", "BT Firmware", "Display Firmware",
                                "Vrin Oxa Firmware"};

// Distinct bytes per image, so that one landing in the wrong file shows.
QByteArray image(int size, char seed)
{
    // The bytes are uninitialised until the loop has set them. With seed 1 they begin 1, 14, 27,
    // and byte 20 wraps to 261 % 251 = 10; another seed shifts the whole pattern, so equal
    // positions in two images differ.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) % 251);
    return bytes;
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as around each plain test, so rows
// share no home folder. What does carry over is the server: its request list, and the responses
// set for paths other than the feed's.
class TestMonitorUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionChecks_data();
    void versionChecks();
    void fourDownloadsInOrder();
    void upToDateFilesStay_data();
    void upToDateFilesStay();
    void notFoundKeepsTheOldFile();
    void cancelDuringTheFirstStopsWriting();
    void feedOverUntrustedTls();
    void firmwareOverUntrustedTls();
    void firmwareRefused_data();
    void firmwareRefused();
    void itemWithoutUrlTakesNothingOfTheNext();
    void brokenLocalFileIsReplaced();
    void installerSavedVerifiedOpened();
    void installerRefusedOrMissingOpensNothing_data();
    void installerRefusedOrMissingOpensNothing();
    void installerCancelled();
    void monitorFolderMissingMarksNothing();
    void onePassAtATime();
    void noHostNoPass();
    void progressValues_data();
    void progressValues();
    void progressDialog();
    void windowChecksAtStartHourlyAndOnTheButton();
    void windowRereadsTheFilesOnceAPassWroteThem();
    void windowSaysHowTheCheckEnded_data();
    void windowSaysHowTheCheckEnded();

private:
    std::unique_ptr<UpdateApp> makeUpdate();
    // Serves the four images under /firm/<file> and a feed naming them with
    // the given version; the images by file.
    QMap<QString, QByteArray> serveFirmware(const QString &version, QList<Item> extra = {});
    // Runs one pass to its end, answering the installer question with answer.
    bool runPass(UpdateApp &update, const QString &answer = "Cancel");
    static QString firmwareFile(const QString &file)
    {
        return UserFolders::monitorFolder() + '/' + file;
    }
    // Writes a "Uf" older than the feeds' and returns its bytes.
    static QByteArray keepOlderUf();

    // Started once in initTestCase. A response set for an image stays until another test sets that
    // path again, so a test that needs a given answer has to set it itself.
    HttpsTestServer m_server;
    std::unique_ptr<TemporaryHome> m_home;
    // The recorders made by makeUpdate hold this object's address. init therefore assigns a new
    // value in place, and a test sets accept after init and before its pass.
    InstallerCalls m_calls;
    // The first entry of m_told after a pass, empty when no box was shown.
    QString m_question;
    // Every message box of the last pass, title and text.
    QStringList m_told;
};

void TestMonitorUpdates::initTestCase()
{
    // The server's trust is set up here for the whole run, so a test of a failed handshake has to
    // take it away again or use another server.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_server.trustByDefault();
    QCoreApplication::setApplicationVersion("1.7.0.0");
}

void TestMonitorUpdates::init()
{
    // The home comes first, since the UserFolders paths below must lead into it and not into the
    // real user's folders.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(UserFolders::monitorFolder()));
    QVERIFY(QDir().mkpath(UserFolders::installerDownloadFolder()));
    m_calls = InstallerCalls{};
    m_question.clear();
    // An empty feed by default, so a feed left by the previous test cannot start downloads in this
    // one.
    m_server.setResponse(feedPath, {200, feed({}), false});
}

void TestMonitorUpdates::cleanup()
{
    // Ends the old home before the next init makes its own. The assignment in init alone would
    // build the new home while the old one still existed and destroy the old one afterwards.
    m_home.reset();
}

std::unique_ptr<UpdateApp> TestMonitorUpdates::makeUpdate()
{
    // The UpdateApp owns both recorders, but what they note goes to m_calls, so it can still be
    // read after the pass. No installer is really checked or opened.
    return std::make_unique<UpdateApp>(m_server.host(),
                                       std::make_unique<RecordingVerifier>(&m_calls),
                                       std::make_unique<RecordingOpener>(&m_calls));
}

// Items in extra come before the four firmware items in the feed. A test that needs another image
// or feed calls this first and then replaces the single response.
QMap<QString, QByteArray> TestMonitorUpdates::serveFirmware(const QString &version,
                                                            QList<Item> extra)
{
    QMap<QString, QByteArray> images;
    QList<Item> items = extra;
    for (int i = 0; i < firmwareFiles.size(); ++i) {
        const QString path = "/firm/" + firmwareFiles[i];
        // Sizes run 900, 1000, 1100 and 1200 and seeds 1 to 4, so two images differ in length as
        // well as in content.
        images.insert(firmwareFiles[i], image(900 + 100 * i, char(i + 1)));
        m_server.setResponse(path, {200, images.value(firmwareFiles[i]), false});
        // The name is cut to 8 characters: "Vrin Firmware" gives "Vrin Fir", which is what the
        // headers checked later contain.
        items << Item{firmwareNames[i], firmwareNames[i].left(8), version, m_server.url(path)};
    }
    m_server.setResponse(feedPath, {200, feed(items), false});
    return images;
}

QByteArray TestMonitorUpdates::keepOlderUf()
{
    const QByteArray kept = *FirmwareFile::compose("VrinFirm", "1.5.0.0", "old image");
    return writeFileBytes(firmwareFile("Uf"), kept) ? kept : QByteArray();
}

// Returns false when the pass has not ended within 20 seconds, again because QVERIFY needs a void
// function. The answers must be in place before checkForUpdate, since the question waits for a
// reply during the pass. The "OK" is used when a second box follows, as it does for an installer
// that was refused.
bool TestMonitorUpdates::runPass(UpdateApp &update, const QString &answer)
{
    // The question, and whatever the installer step tells afterwards.
    const MessageBoxAnswers boxes({answer, "OK"});
    update.checkForUpdate();
    const bool ended = QTest::qWaitFor([&] { return !update.isPassRunning(); }, 20000);
    m_told.clear();
    for (qsizetype i = 0; i < boxes.texts.size(); ++i)
        m_told << boxes.titles[i] + '|' + boxes.texts[i];
    // value(0) gives an empty string when no box was shown, where indexing would assert.
    m_question = m_told.value(0);
    return ended;
}

void TestMonitorUpdates::versionChecks_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("newer");

    // 6 against 5 in the second part decides, although both later parts are smaller.
    QTest::newRow("minor") << "1.6.0.0"
                           << "1.5.9.9" << true;
    // The first parts, 1 against 2, settle it; comparing part by part without stopping would let
    // the 5 in the third part win over 0.
    QTest::newRow("no downgrade: the first difference decides") << "1.0.5.0"
                                                                << "2.0.0.0" << false;
    QTest::newRow("build") << "1.6.0.1"
                           << "1.6.0.0" << true;
    QTest::newRow("short is zeros") << "1.6"
                                    << "1.6.0.0" << false;
    QTest::newRow("a letter is 0") << "1.6.b.0"
                                   << "1.6.0.0" << false;
    QTest::newRow("equal") << "1.6.0.0"
                           << "1.6.0.0" << false;
    // With no current version, as when no file is there yet, a candidate counts as newer; the row
    // after it has the reverse, where an empty candidate does not.
    QTest::newRow("no current") << "1.0.0.0"
                                << "" << true;
    QTest::newRow("no candidate") << ""
                                  << "1.0.0.0" << false;
}

void TestMonitorUpdates::versionChecks()
{
    QFETCH(QString, candidate);
    QFETCH(QString, current);
    QTEST(UpdateApp::checkVersionNumbers(candidate, current), "newer");
}

void TestMonitorUpdates::fourDownloadsInOrder()
{
    const QMap<QString, QByteArray> images = serveFirmware("1.6.0.0");
    auto update = makeUpdate();
    // Attached before the pass, since showings that came earlier are not recorded.
    ShownTexts shown(update->progressDialog());
    // The signal comes once, at the end: the last file is written by then.
    QStringList presentAtSignal;
    // Looks at the disk inside the signal itself. A check after runPass could not tell a signal
    // sent too early from one sent once the files were there.
    connect(update.get(), &UpdateApp::uFilesDownloaded, this, [&] {
        for (const QString &file : firmwareFiles) {
            if (QFile::exists(firmwareFile(file)))
                presentAtSignal << file;
        }
    });
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    const qsizetype before = m_server.requests().size();
    QVERIFY(runPass(*update));

    // The order is that of firmwareFiles, not the alphabetical one, and the exact list also rules
    // out a file being fetched twice.
    QCOMPARE(m_server.requests().mid(before),
             (QStringList{feedPath, "/firm/Uf", "/firm/Ub", "/firm/Ud", "/firm/Uo"}));
    QCOMPARE(written.size(), 1);
    QCOMPARE(presentAtSignal, firmwareFiles);
    // One showing for each download. The texts do not follow the feed: "BT Firmware" is shown as
    // "BlueTooth Firmware update".
    QCOMPARE(shown.texts, (QStringList{"Vrin Firmware update", "BlueTooth Firmware update",
                                       "Display Firmware update", "Vrin Oxa Firmware update"}));
    QVERIFY(!update->progressDialog()->isVisible());
    QVERIFY(m_question.isEmpty());

    // The header: length and name, length and version, then the image.
    const QByteArray uf = readTestFile(firmwareFile("Uf"));
    // The header takes 1 + 8 + 1 + 7 = 17 bytes. The literal is split after \x07 because a hex
    // escape takes in the hex digits that follow it: joined, the "1" of the version would become
    // part of the escape.
    QCOMPARE(uf.left(17), QByteArray("\x08Vrin Fir\x07"
                                     "1.6.0.0"));
    QCOMPARE(uf.mid(17), images.value("Uf"));
    for (int i = 0; i < firmwareFiles.size(); ++i) {
        QCOMPARE(readTestFile(firmwareFile(firmwareFiles[i])),
                 *FirmwareFile::compose(firmwareNames[i].left(8), "1.6.0.0",
                                        images.value(firmwareFiles[i])));
        // Relies on the kinds from DeviceFirmware on being consecutive and in the order of
        // firmwareFiles.
        QCOMPARE(update->item(UpdateApp::Kind(UpdateApp::DeviceFirmware + i)).version, "1.6.0.0");
    }
    // entryList sorts by name, hence the different order here. Hidden files are listed too, so
    // that a temporary file left behind would show.
    QCOMPARE(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Ub", "Ud", "Uf", "Uo"}));

    // The next pass finds everything current: only the feed.
    const qsizetype second = m_server.requests().size();
    QVERIFY(runPass(*update));
    QCOMPARE(m_server.requests().mid(second), QStringList{feedPath});
    // Still 1 from the first pass: a pass that writes nothing does not send the signal.
    QCOMPARE(written.size(), 1);
}

void TestMonitorUpdates::upToDateFilesStay_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("downloaded");
    QTest::newRow("older") << "1.5.9.9" << true;
    QTest::newRow("same") << "1.6.0.0" << false;
    QTest::newRow("newer: no downgrade") << "2.0.0.0" << false;
    QTest::newRow("newer by the first part only") << "2.0.0.0" << false;
}

void TestMonitorUpdates::upToDateFilesStay()
{
    QFETCH(QString, local);
    QFETCH(bool, downloaded);
    // The feed offers 1.0.5.0 for "Ub" beside 1.6.0.0 for the others.
    serveFirmware("1.6.0.0");
    // serveFirmware was called for its images; its feed gives one version to all four, so it is
    // replaced by one with a lower version for "Ub".
    QByteArray feedXml = feed(
        {{"Vrin Firmware", "VrinFirm", "1.6.0.0", m_server.url("/firm/Uf")},
         {"BT Firmware", "BTFirm", "1.0.5.0", m_server.url("/firm/Ub")},
         {"Display Firmware", "DispFirm", "1.6.0.0", m_server.url("/firm/Ud")},
         {"Vrin Oxa Firmware", "OxaFirm", "1.6.0.0", m_server.url("/firm/Uo")}});
    m_server.setResponse(feedPath, {200, feedXml, false});
    QMap<QString, QByteArray> kept;
    for (const QString &file : firmwareFiles) {
        // The name "old" differs from the feed's names and changes nothing: the versions alone
        // decide whether a file is fetched.
        kept.insert(file,
                    *FirmwareFile::compose("old", file == "Ub" ? "2.0.0.0" : local, "old image"));
        QVERIFY(writeFileBytes(firmwareFile(file), kept.value(file)));
    }
    auto update = makeUpdate();
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    const qsizetype before = m_server.requests().size();
    QVERIFY(runPass(*update));

    const QStringList expected = downloaded
                                     ? QStringList{feedPath, "/firm/Uf", "/firm/Ud", "/firm/Uo"}
                                     : QStringList{feedPath};
    QCOMPARE(m_server.requests().mid(before), expected);
    QCOMPARE(written.size(), downloaded ? 1 : 0);
    // "Ub" at 2.0.0.0 is never downgraded to 1.0.5.0.
    QCOMPARE(readTestFile(firmwareFile("Ub")), kept.value("Ub"));
    // Compares two booleans: the file equals the kept one exactly when no download was expected.
    // For "older", the new image must have replaced it.
    QCOMPARE(readTestFile(firmwareFile("Uf")) == kept.value("Uf"), !downloaded);
}

void TestMonitorUpdates::notFoundKeepsTheOldFile()
{
    serveFirmware("1.6.0.0");
    m_server.setResponse("/firm/Uf", {404, "no such page", false});
    const QByteArray kept = keepOlderUf();
    QVERIFY(!kept.isEmpty());
    auto update = makeUpdate();
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    LogCapture log;
    QVERIFY(runPass(*update));

    QCOMPARE(readTestFile(firmwareFile("Uf")), kept);
    QVERIFY(log.lines().contains(
        "(UpdateApp::errorInNewFirmDownload) ErrorInNewFirmDownload, code : ContentNotFoundError"));
    // The chain goes on with the other kinds.
    for (const QString &file : firmwareFiles.mid(1))
        QVERIFY(QFile::exists(firmwareFile(file)));
    // The signal comes although one kind failed, because the other three were written.
    QCOMPARE(written.size(), 1);
    // The old "Uf" and three new files, with no temporary file from the failed download.
    QCOMPARE(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void TestMonitorUpdates::cancelDuringTheFirstStopsWriting()
{
    serveFirmware("1.6.0.0");
    // With true in the last field the image never comes whole, so the pass stays in this download
    // until it is cancelled.
    m_server.setResponse("/firm/Uf", {200, image(400000, 9), true});
    auto update = makeUpdate();
    DownloadInProgress *dialog = update->progressDialog();
    auto *bar = dialog->findChild<QProgressBar *>("progressBar");
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    const qsizetype before = m_server.requests().size();
    update->checkForUpdate();
    QTRY_VERIFY(dialog->isVisible());
    // Waiting for 50 makes sure that part of the image has arrived, so the cancel falls in the
    // middle of a transfer and not before it.
    QTRY_COMPARE(bar->value(), 50);
    QVERIFY(clickButton(dialog, "Cancel"));

    // The pass ends at once: no other download, nothing written.
    QVERIFY(!update->isPassRunning());
    QVERIFY(!dialog->isVisible());
    // Serves as a barrier: a request the cancelled pass still sent would be in the list before
    // this one. Without it, the exact comparison below could run before a stray request arrived.
    QVERIFY(m_server.requestAndWait("/later"));
    QCOMPARE(m_server.requests().mid(before), (QStringList{feedPath, "/firm/Uf", "/later"}));
    QVERIFY(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(written.size(), 0);

    // The next pass downloads again.
    m_server.setResponse("/firm/Uf", {200, image(1000, 9), false});
    // Shows that a cancel leaves no lasting mark: the same UpdateApp runs a full pass, now that
    // the image is complete.
    QVERIFY(runPass(*update));
    QCOMPARE(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    QCOMPARE(written.size(), 1);
}

void TestMonitorUpdates::feedOverUntrustedTls()
{
    serveFirmware("1.6.0.0");
    auto update = makeUpdate();
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    LogCapture log;
    // Must be a named object, because its effect has to last through the pass; an unnamed
    // temporary would be gone by the end of this statement.
    const SystemTrustOnly untrusted;
    // The pass has to end by itself after the failed handshake. One left marked as running would
    // block the later checks.
    QVERIFY(runPass(*update));

    QVERIFY(!log.linesStartingWith(
                    "(UpdateApp::errorSSLInConfFileDownload) errorSSLInConfFileDownload, "
                    "error number : 0, reason :")
                 .isEmpty());
    QVERIFY(
        log.lines().contains("(UpdateApp::errorInConfFileDownload) ErrorInConfFileDownload, code : "
                             "SslHandshakeFailedError"));
    QVERIFY(log.lines().contains(
        "(UpdateApp::downloadConfFileFinished) Conf file _infos.xml is empty"));
    // Nothing was read: the kinds have no address, and nothing is fetched.
    QCOMPARE(update->item(UpdateApp::DeviceFirmware).url, QString());
    QVERIFY(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(written.size(), 0);
}

void TestMonitorUpdates::firmwareOverUntrustedTls()
{
    // The feed is trusted; the image lies on a server nobody vouches for.
    HttpsTestServer stranger;
    // trustByDefault is not called on this server, so the handshake with it fails while the feed
    // still loads from m_server.
    QVERIFY2(stranger.start(), qPrintable(stranger.errorString()));
    serveFirmware("1.6.0.0");
    stranger.setResponse("/firm/Uf", {200, image(1000, 3), false});
    m_server.setResponse(
        feedPath,
        {200, feed({{"Vrin Firmware", "VrinFirm", "1.6.0.0", stranger.url("/firm/Uf")}}), false});
    const QByteArray kept = keepOlderUf();
    QVERIFY(!kept.isEmpty());
    auto update = makeUpdate();
    LogCapture log;
    QVERIFY(runPass(*update));
    QCOMPARE(readTestFile(firmwareFile("Uf")), kept);
    QVERIFY(
        log.lines().contains("(UpdateApp::errorInNewFirmDownload) ErrorInNewFirmDownload, code : "
                             "SslHandshakeFailedError"));
}

// The first three rows are refused for their address, before a request, so their body is never
// served. The other three are downloaded and refused when the file is to be written.
void TestMonitorUpdates::firmwareRefused_data()
{
    QTest::addColumn<QString>("url"); // path on the server, or a whole address
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // the start of the log line

    QTest::newRow("plain http")
        << "http://localhost/firm/Uf" << QByteArray("image") << "VrinFirm"
        << "(UpdateApp::updateNewFirmware) Uf not downloaded: not an https address";
    QTest::newRow("local file")
        << "file:///etc/passwd" << QByteArray("image") << "VrinFirm"
        << "(UpdateApp::updateNewFirmware) Uf not downloaded: not an https address";
    QTest::newRow("data")
        << "data:application/octet-stream;base64,AAAA" << QByteArray("image") << "VrinFirm"
        << "(UpdateApp::updateNewFirmware) Uf not downloaded: not an https address";
    QTest::newRow("empty body")
        << "/firm/Uf" << QByteArray() << "VrinFirm"
        << "(UpdateApp::downloadFinished) Vrin Firmware not written (Empty)";
    // One byte more than the cap, the smallest size that must be refused.
    QTest::newRow("over the cap")
        << "/firm/Uf" << QByteArray(UpdateApp::firmwareMaxBytes + 1, 'x') << "VrinFirm"
        << "(UpdateApp::downloadFinished) Vrin Firmware not written (TooLarge)";
    // The name is stored behind a one-byte length, and 128 characters are more than the header
    // accepts. The image itself is fine, so the name alone causes the refusal.
    QTest::newRow("name the header cannot carry")
        << "/firm/Uf" << QByteArray("image") << QString(128, 'n')
        << "(UpdateApp::downloadFinished) Vrin Firmware not written (Rejected)";
}

void TestMonitorUpdates::firmwareRefused()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Paths are completed here with the server's own address; the other rows already hold a whole
    // one.
    const QString address = url.startsWith('/') ? m_server.url(url) : url;
    m_server.setResponse("/firm/Uf", {200, body, false});
    m_server.setResponse(feedPath,
                         {200, feed({{"Vrin Firmware", name, "1.6.0.0", address}}), false});
    const QByteArray kept = keepOlderUf();
    QVERIFY(!kept.isEmpty());
    auto update = makeUpdate();
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    LogCapture log;
    QVERIFY(runPass(*update));

    // Prints the captured log on failure, since a missing line alone would not show what was
    // logged instead.
    QVERIFY2(!log.linesStartingWith(reason).isEmpty(), qPrintable(log.lines().join('\n')));
    QCOMPARE(readTestFile(firmwareFile("Uf")), kept);
    QCOMPARE(QDir(UserFolders::monitorFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Uf"});
    QCOMPARE(written.size(), 0);
}

void TestMonitorUpdates::itemWithoutUrlTakesNothingOfTheNext()
{
    // Before, the display item's name and version went to the Bluetooth
    // record and its image into "Ub": display firmware for the module.
    const QByteArray display = image(800, 4);
    m_server.setResponse("/firm/Ud", {200, display, false});
    // The QString() leaves the Bluetooth item without a url element. The two items have different
    // names and versions, so a value that slipped from one to the other would show.
    m_server.setResponse(
        feedPath, {200,
                   feed({{"BT Firmware", "BTFirm", "1.6.0.0", QString()},
                         {"Display Firmware", "DispFirm", "1.7.0.0", m_server.url("/firm/Ud")}}),
                   false});
    auto update = makeUpdate();
    QVERIFY(runPass(*update));

    QCOMPARE(update->item(UpdateApp::BluetoothFirmware).name, "BTFirm");
    QCOMPARE(update->item(UpdateApp::BluetoothFirmware).url, QString());
    QCOMPARE(update->item(UpdateApp::DisplayFirmware).url, m_server.url("/firm/Ud"));
    QVERIFY(!QFile::exists(firmwareFile("Ub")));
    QCOMPARE(readTestFile(firmwareFile("Ud")),
             *FirmwareFile::compose("DispFirm", "1.7.0.0", display));
}

void TestMonitorUpdates::brokenLocalFileIsReplaced()
{
    // A file cut inside its header is downloaded again even when the feed's
    // version is not newer than what the header seems to hold.
    const QMap<QString, QByteArray> images = serveFirmware("1.6.0.0");
    QVERIFY(writeFileBytes(firmwareFile("Uf"),
                           FirmwareFile::compose("VrinFirm", "9.9.9.9", "x")->left(12)));
    auto update = makeUpdate();
    QVERIFY(runPass(*update));
    QCOMPARE(readTestFile(firmwareFile("Uf")),
             *FirmwareFile::compose("Vrin Fir", "1.6.0.0", images.value("Uf")));
}

void TestMonitorUpdates::installerSavedVerifiedOpened()
{
    const QByteArray installer(200 * 1024, 'I');
    m_server.setResponse("/files/VrinMonitor-1.8.pkg", {200, installer, false});
    // The feed's name carries folders on purpose: they must not reach the path on disk.
    serveFirmware("1.6.0.0", {{"Vrin Monitor MacOS", "some/folder/VrinMonitor-1.8.pkg", "1.8.0.0",
                               m_server.url("/files/VrinMonitor-1.8.pkg")}});
    auto update = makeUpdate();
    QSignalSpy quit(update.get(), &UpdateApp::quitRequested);
    const qsizetype before = m_server.requests().size();
    QVERIFY(runPass(*update, "Yes"));

    QCOMPARE(m_question,
             "Vrin Monitor update|A new version of the application is available. \nDo you want to "
             "download it now?");
    // Saved under the last component of the feed's name, verified, opened.
    const QString target = UserFolders::installerDownloadFolder() + "/VrinMonitor-1.8.pkg";
    QCOMPARE(readTestFile(target), installer);
    // Verified in the Downloads folder under a temporary name of its own,
    // then renamed: the file opened is the very file verified.
    QCOMPARE(m_calls.verifiedBytes, QList<QByteArray>{installer});
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // directory.
    QCOMPARE(QFileInfo(m_calls.verified[0]).absolutePath(), UserFolders::installerDownloadFolder());
    QVERIFY(m_calls.verified[0] != target);
    QCOMPARE(m_calls.openedFiles, m_calls.verifiedFiles);
    QCOMPARE(m_calls.opened, QStringList{target});
    // The question and nothing more: a successful installer shows no second box.
    QCOMPARE(m_told.size(), 1);
    // The signal is not connected to the application here, so the test carries on and can look at
    // the requests.
    QCOMPARE(quit.size(), 1);
    // The program quits: the firmware is left for its next start.
    QCOMPARE(m_server.requests().mid(before),
             (QStringList{feedPath, "/files/VrinMonitor-1.8.pkg"}));
}

// Each row breaks one condition and leaves the others good, so each shows by itself that nothing
// is opened.
void TestMonitorUpdates::installerRefusedOrMissingOpensNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("downloadsFolder");
    QTest::addColumn<QString>("answer");

    QTest::newRow("not verified") << 200 << false << true << "Yes";
    QTest::newRow("not found") << 404 << true << true << "Yes";
    QTest::newRow("no Downloads folder") << 200 << true << false << "Yes";
    QTest::newRow("declined") << 200 << true << true << "Cancel";
}

void TestMonitorUpdates::installerRefusedOrMissingOpensNothing()
{
    // An installer of the same name from an earlier day lies in Downloads;
    // it must never be opened in place of the one that did not come.
    QFETCH(int, status);
    QFETCH(bool, verified);
    QFETCH(bool, downloadsFolder);
    QFETCH(QString, answer);

    const QString target = UserFolders::installerDownloadFolder() + "/VrinMonitor-1.8.pkg";
    if (downloadsFolder)
        QVERIFY(writeFileBytes(target, "earlier installer"));
    else
        QVERIFY(QDir(UserFolders::installerDownloadFolder()).removeRecursively());
    m_calls.accept = verified;
    m_server.setResponse("/files/VrinMonitor-1.8.pkg", {status, "new installer", false});
    serveFirmware("1.6.0.0", {{"Vrin Monitor MacOS", "VrinMonitor-1.8.pkg", "1.8.0.0",
                               m_server.url("/files/VrinMonitor-1.8.pkg")}});
    auto update = makeUpdate();
    QSignalSpy quit(update.get(), &UpdateApp::quitRequested);
    QVERIFY(runPass(*update, answer));

    // The question comes in every row, also without a Downloads folder: it is asked before the
    // download is tried.
    QVERIFY(!m_question.isEmpty());
    QVERIFY(m_calls.opened.isEmpty());
    QCOMPARE(quit.size(), 0);
    // Downloads exactly as it was: a refused installer is deleted, never
    // kept beside or over the earlier one.
    if (downloadsFolder) {
        QCOMPARE(QDir(UserFolders::installerDownloadFolder())
                     .entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"VrinMonitor-1.8.pkg"});
        QCOMPARE(readTestFile(target), QByteArray("earlier installer"));
    }
    // Only a refused installer is told of, once it was downloaded.
    const QStringList told{"Vrin Monitor update|The update could not be verified and was not "
                           "kept."};
    // mid(1) skips the question. A box about a failed check is expected in the "not verified" row
    // alone; a 404, a missing folder and a declined question end without a word.
    QCOMPARE(m_told.mid(1), !verified && status == 200 && answer == "Yes" ? told : QStringList());
    for (const QByteArray &bytes : m_calls.verifiedBytes)
        QCOMPARE(bytes, QByteArray("new installer"));
    // The temporary file given to the verifier must be gone. In rows where nothing reached the
    // verifier, both loops run zero times.
    for (const QString &path : m_calls.verified)
        QVERIFY(!QFileInfo::exists(path));
    // The firmware chain goes on.
    for (const QString &file : firmwareFiles)
        QVERIFY(QFile::exists(firmwareFile(file)));
}

// A cancelled download ends the whole pass, unlike a declined question, after which the firmware
// is still fetched. The pass is started by hand because runPass would wait for its end.
void TestMonitorUpdates::installerCancelled()
{
    m_server.setResponse("/files/VrinMonitor-1.8.pkg", {200, QByteArray(400000, 'I'), true});
    serveFirmware("1.6.0.0", {{"Vrin Monitor MacOS", "VrinMonitor-1.8.pkg", "1.8.0.0",
                               m_server.url("/files/VrinMonitor-1.8.pkg")}});
    auto update = makeUpdate();
    QSignalSpy quit(update.get(), &UpdateApp::quitRequested);
    const qsizetype before = m_server.requests().size();
    ModalDialog asked([](QWidget *modal) { clickButton(modal, "Yes"); });
    update->checkForUpdate();
    QTRY_VERIFY(update->progressDialog()->isVisible());
    QCOMPARE(update->progressDialog()->findChild<QLabel *>("lb_update")->text(),
             "Vrin Monitor update");
    // The dialog may be visible before the request reaches the server. Cancelling that early could
    // leave the installer out of the request list compared below.
    QTRY_VERIFY(m_server.requests().mid(before).contains("/files/VrinMonitor-1.8.pkg"));
    QVERIFY(clickButton(update->progressDialog(), "Cancel"));

    // Nothing saved, opened or quit; no firmware comes in this pass.
    QVERIFY(!update->isPassRunning());
    // Whatever the cancelled download still had coming is in before a later
    // request's answer.
    QVERIFY(m_server.requestAndWait("/later"));
    QVERIFY(deliverPostedEvents());
    QVERIFY(QDir(UserFolders::installerDownloadFolder()).isEmpty());
    QVERIFY(m_calls.verified.isEmpty());
    QVERIFY(m_calls.opened.isEmpty());
    QCOMPARE(quit.size(), 0);
    QCOMPARE(m_server.requests().mid(before),
             (QStringList{feedPath, "/files/VrinMonitor-1.8.pkg", "/later"}));
}

void TestMonitorUpdates::monitorFolderMissingMarksNothing()
{
    // A file that could not be written is never reported as written.
    serveFirmware("1.6.0.0");
    auto update = makeUpdate();
    // Removed after init made it and before the pass starts, so the writes fail while the
    // downloads themselves succeed.
    QVERIFY(QDir(UserFolders::monitorFolder()).removeRecursively());
    QSignalSpy written(update.get(), &UpdateApp::uFilesDownloaded);
    LogCapture log;
    QVERIFY(runPass(*update));
    QCOMPARE(written.size(), 0);
    // The pass does not create the folder again on its own.
    QVERIFY(!QDir(UserFolders::monitorFolder()).exists());
    QCOMPARE(log.linesStartingWith(
                    "(UpdateApp::downloadFinished) Vrin Firmware not written (NotWritten)")
                 .size(),
             1);
}

// Calls checkForUpdate a second time from within the first pass's question. The inner call must
// return after its log line and leave the outer pass intact, which then goes on to the firmware
// because the question is cancelled.
void TestMonitorUpdates::onePassAtATime()
{
    serveFirmware("1.6.0.0", {{"Vrin Monitor MacOS", "VrinMonitor-1.8.pkg", "1.8.0.0",
                               m_server.url("/x.pkg")}});
    auto update = makeUpdate();
    const qsizetype before = m_server.requests().size();
    LogCapture log;
    // The hourly check comes while the question waits.
    ModalDialog asked([&](QWidget *modal) {
        update->checkForUpdate();
        clickButton(modal, "Cancel");
    });
    update->checkForUpdate();
    // Also waits for the question to have been handled, so a pass that ended without asking cannot
    // satisfy the condition.
    QVERIFY(QTest::qWaitFor([&] { return asked.handled() && !update->isPassRunning(); }, 20000));
    QVERIFY(m_server.requestAndWait("/later"));

    QCOMPARE(m_server.requests().mid(before).count(feedPath), 1);
    QCOMPARE(m_server.requests().mid(before).count("/firm/Uf"), 1);
    QVERIFY(log.lines().contains(
        "(UpdateApp::checkForUpdate) An update pass runs already: no second one"));
}

void TestMonitorUpdates::noHostNoPass()
{
    auto update = std::make_unique<UpdateApp>(QString(),
                                              std::make_unique<RecordingVerifier>(&m_calls),
                                              std::make_unique<RecordingOpener>(&m_calls));
    const qsizetype before = m_server.requests().size();
    // Has to be set before the call. Qt Test fails the test if the announced message does not
    // come, so this line also checks that it is logged.
    QTest::ignoreMessage(
        QtInfoMsg, "(UpdateApp::checkForUpdate) No update server configured, no update check");
    update->checkForUpdate();
    QVERIFY(!update->isPassRunning());
    QVERIFY(m_server.requestAndWait("/later"));
    QCOMPARE(m_server.requests().mid(before), QStringList{"/later"});
}

void TestMonitorUpdates::progressValues_data()
{
    QTest::addColumn<qlonglong>("received");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<int>("value");
    // 500000 * 100 / 2000000 = 25. The next row gives 99.9, cut to 99, so the bar shows 100 only
    // when the last byte is in.
    QTest::newRow("a quarter") << 500000LL << 2000000LL << 25;
    QTest::newRow("truncated") << 999LL << 1000LL << 99;
    QTest::newRow("whole") << 1000LL << 1000LL << 100;
    // With a total of 0 there is nothing to divide by, and the received count goes to the bar as
    // it is: 50 is shown, while the 500 of the next row is out of range and changes nothing.
    QTest::newRow("no total passes the count") << 50LL << 0LL << 50;
    QTest::newRow("a count beyond the bar leaves it") << 500LL << 0LL << 7;
    QTest::newRow("unknown total leaves the bar") << 50LL << -1LL << 7;
}

void TestMonitorUpdates::progressValues()
{
    QFETCH(qlonglong, received);
    QFETCH(qlonglong, total);
    auto update = makeUpdate();
    // Starts from 7, not 0, so that a bar left alone can be told from one set back to zero.
    update->progressDialog()->updateProgress(7);
    update->downloadProgress(received, total);
    QTEST(update->progressDialog()->findChild<QProgressBar *>("progressBar")->value(), "value");
}

void TestMonitorUpdates::progressDialog()
{
    DownloadInProgress dialog;
    QSignalSpy cancelled(&dialog, &DownloadInProgress::cancelUpdate);
    auto *bar = dialog.findChild<QProgressBar *>("progressBar");
    auto *label = dialog.findChild<QLabel *>("lb_update");
    QCOMPARE(dialog.windowTitle(), "Vrin Tools Suite update");
    QCOMPARE(dialog.size(), QSize(396, 94));
    QCOMPARE(label->text(), "Update");
    QVERIFY(dialog.isModal());
    QVERIFY(!dialog.windowIcon().pixmap(16).isNull());

    dialog.updateSoftName("Vrin Firmware update");
    dialog.updateProgress(42);
    // Values outside 0 to 100 are ignored, not clamped: 101 does not give 100, nor -1 give 0.
    dialog.updateProgress(101);
    dialog.updateProgress(-1);
    QCOMPARE(bar->value(), 42);
    QCOMPARE(label->text(), "Vrin Firmware update");

    // Escape hides it without cancelling.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MonitorTestKit::saveScreenshot(&dialog, "monitor_update_progress");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // Without the signal nothing tells the update to stop, so a download goes on behind the hidden
    // dialog.
    QCOMPARE(cancelled.size(), 0);

    // Cancel hides it, then tells the update once.
    dialog.show();
    QVERIFY(clickButton(&dialog, "Cancel"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(cancelled.at(0).at(0).toBool(), true);
    // The bar keeps its value for the next download.
    QCOMPARE(bar->value(), 42);
}

void TestMonitorUpdates::windowChecksAtStartHourlyAndOnTheButton()
{
    // The Uf image never comes whole: the first pass waits on it.
    serveFirmware("1.6.0.0");
    m_server.setResponse("/firm/Uf", {200, image(400000, 9), true});
    // Declared before the window so that it is destroyed after it, as the window uses what the rig
    // provides.
    MonitorRig rig;
    MonitorPlatform platform = rig.platform();
    platform.updateApp = makeUpdate();
    const qsizetype before = m_server.requests().size();
    QtrayMonitorWindow window(std::move(platform));
    // The window took over the UpdateApp with the platform, so this pointer is good for as long as
    // the window lives.
    UpdateApp *update = window.getUpdateApp();
    QTRY_VERIFY(update->progressDialog()->isVisible());
    QTRY_VERIFY(m_server.requests().mid(before).contains("/firm/Uf"));

    auto *timer = window.findChild<QTimer *>("updateTimer");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3600 * 1000);
    // The hour strikes and the button is clicked while the pass runs.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QPushButton *search = named<QPushButton>(window.aboutPanel(), "pb_searchUpdate");
    // The button stays enabled during a pass; it is checkForUpdate that turns the second start
    // away.
    QVERIFY(search->isEnabled());
    QTest::mouseClick(search, Qt::LeftButton);
    // A second feed request would come before a later request's answer.
    QVERIFY(m_server.requestAndWait("/later"));
    QCOMPARE(m_server.requests().mid(before), (QStringList{feedPath, "/firm/Uf", "/later"}));

    QVERIFY(clickButton(update->progressDialog(), "Cancel"));
    QVERIFY(!update->isPassRunning());
    // From here the image is complete, so the passes below can end by themselves. They bring the
    // feed requests to 2 with the button and 3 with the timer.
    m_server.setResponse("/firm/Uf", {200, image(1000, 9), false});
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_VERIFY(!update->isPassRunning());
    QCOMPARE(m_server.requests().mid(before).count(feedPath), 2);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QTRY_COMPARE(m_server.requests().mid(before).count(feedPath), 3);
    // Lets the last pass end before the window and its UpdateApp are destroyed.
    QTRY_VERIFY(!update->isPassRunning());
}

void TestMonitorUpdates::windowRereadsTheFilesOnceAPassWroteThem()
{
    serveFirmware("1.6.0.0");
    MonitorRig rig;
    MonitorPlatform platform = rig.platform();
    platform.updateApp = makeUpdate();
    // Set up before the window, so that the lines from its first reading of the files are caught
    // too.
    LogCapture log;
    QtrayMonitorWindow window(std::move(platform));
    QTRY_VERIFY(!window.getUpdateApp()->isPassRunning());
    QVERIFY(deliverPostedEvents());
    QCOMPARE(log.lines().count("(QtrayMonitorWindow::readUFiles) Read U files after an update"), 1);
    // The link found the new files the second time, and took them whole.
    for (const QString &file : firmwareFiles) {
        // One line per file comes from the first reading, when the new home had none. A second
        // would mean that the reading after the pass missed the files as well.
        QCOMPARE(log.lines().filter(QStringLiteral("No %1 Firm file").arg(file)).size(), 1);
        QVERIFY(log.lines().filter(QStringLiteral("%1 Firm file refused").arg(file)).isEmpty());
    }
}

void TestMonitorUpdates::windowSaysHowTheCheckEnded_data()
{
    QTest::addColumn<QString>("server"); // what the update server does
    QTest::addColumn<QString>("first");  // after the check at start
    QTest::addColumn<QString>("second"); // after the button's check
    const QString upToDate = "Everything is up to date.";
    const QString notAll = "Some updates were not downloaded. Please try again later.";
    const QString unreachable = "The update server could not be reached. Please try again later.";
    const QString none = "No update server is set: Vrin Monitor cannot search for updates.";
    QTest::newRow("no update server") << "none" << none << none;
    QTest::newRow("feed not found") << "no feed" << unreachable << unreachable;
    QTest::newRow("files as the feed's") << "same" << upToDate << upToDate;
    // The two texts differ because the first pass writes the files, and the button's check then
    // finds them current.
    QTest::newRow("new firmware")
        << "new"
        << "New firmware was downloaded: the Vrin gets it at its next connection." << upToDate;
    // The same text twice: the first pass writes the other three files, but "Uf" is still missing,
    // so the second pass tries it again and fails again.
    QTest::newRow("an image not found") << "missing image" << notAll << notAll;
}

// The About tab says when the search runs and how it ended, from the
// check at start and from its button.
void TestMonitorUpdates::windowSaysHowTheCheckEnded()
{
    QFETCH(QString, server);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The rig's home is the one the window and the files below live in.
    MonitorRig rig;
    // The folder made by init lies in the home of m_home, so it has to be made again in the rig's.
    QVERIFY(QDir().mkpath(UserFolders::monitorFolder()));
    if (server == "no feed") {
        m_server.setResponse(feedPath, {404, "no such page", false});
    } else if (server != "none") {
        serveFirmware("1.6.0.0");
        if (server == "missing image")
            m_server.setResponse("/firm/Uf", {404, "no such page", false});
        if (server == "same") {
            // Equal versions are enough to count as up to date; the name "kept" and the image
            // differ from the feed's.
            for (const QString &file : firmwareFiles)
                QVERIFY(writeFileBytes(firmwareFile(file),
                                       *FirmwareFile::compose("kept", "1.6.0.0", "image")));
        }
    }
    MonitorPlatform platform = rig.platform();
    platform.updateApp = server == "none" ? std::make_unique<UpdateApp>(
                             QString(), std::make_unique<RecordingVerifier>(&m_calls),
                             std::make_unique<RecordingOpener>(&m_calls))
                                          : makeUpdate();
    QtrayMonitorWindow window(std::move(platform));
    UpdateApp *update = window.getUpdateApp();
    const QLabel *status = named<QLabel>(window.aboutPanel(), "lb_updateStatus");
    QTRY_VERIFY(!update->isPassRunning());
    QTRY_COMPARE(status->text(), first);

    QTest::mouseClick(named<QPushButton>(window.aboutPanel(), "pb_searchUpdate"), Qt::LeftButton);
    // Without a server no pass starts, so there is no searching text to look for. Otherwise it
    // must stand there right after the click, before the event loop has brought an answer.
    if (server != "none") {
        QVERIFY(update->isPassRunning());
        QCOMPARE(status->text(), "Searching for updates...");
    }
    QTRY_VERIFY(!update->isPassRunning());
    // Retried rather than compared once, so the test does not depend on the text being set at the
    // very moment the pass ends.
    QTRY_COMPARE(status->text(), second);
}

QTEST_MAIN(TestMonitorUpdates)
#include "tst_monitorupdates.moc"
