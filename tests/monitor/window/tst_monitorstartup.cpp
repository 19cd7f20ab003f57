// What main decides before the window: the texts of its two start-up
// messages, the boxes that end a second start or a start without a system
// tray, and, with the program itself, that a killed instance does not block
// the next and that a refused start leaves the running instance's log.

#include "eventwait.h"
#include "modaldialog.h"
#include "monitorstartup.h"
#include "monitortestkit.h"
#include "runguard.h"
#include "userfolders.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

namespace {

const QString english = QStringLiteral("This application is already running. \nYou can open it by "
                                       "clicking on the icon in your notification area");
const QString french = QStringLiteral("L'application est déjà lancee. \nVous pouvez l'ouvrir en "
                                      "cliquant sur l'icone dans votre zone de notification");
const QString englishNoTray = QStringLiteral("I couldn't detect any system tray on this system.");
const QString frenchNoTray = QStringLiteral("Pas de systeme de Tray Icon detectee sur ce systeme.");

QByteArray readLog()
{
    QFile log(UserFolders::monitorLogPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// The program, offscreen: without a system tray it takes the guard and
// waits in its critical box until it is killed.
void startMonitor(QProcess &process)
{
    process.setProgram(QStringLiteral(VRIN_MONITOR_PROGRAM));
    process.start();
}

const QByteArray startLine = "Info default: (main) Vrin Monitor 1.7.0.0 starts";

} // namespace

class TestMonitorStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messages_data();
    void messages();
    void refusal_data();
    void refusal();
    void startsWhenFirstWithTray();
    void killedInstanceDoesNotBlockTheNext();
    void refusedStartKeepsTheRunningLog();
};

void TestMonitorStartup::initTestCase()
{
    MonitorTestKit::useOwnTemporaryFolder();
}

void TestMonitorStartup::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("alreadyRunning");
    QTest::addColumn<QString>("noSystemTray");
    QTest::newRow("fr") << "fr" << french << frenchNoTray;
    QTest::newRow("en") << "en" << english << englishNoTray;
    QTest::newRow("none") << "" << english << englishNoTray;
    QTest::newRow("capitals") << "FR" << english << englishNoTray;
    QTest::newRow("region") << "fr_FR" << english << englishNoTray;
}

void TestMonitorStartup::messages()
{
    QFETCH(QString, language);
    const StartupMessages messages = StartupMessages::forLanguage(language);
    QTEST(messages.alreadyRunning, "alreadyRunning");
    QTEST(messages.noSystemTray, "noSystemTray");
}

void TestMonitorStartup::refusal_data()
{
    QTest::addColumn<bool>("firstInstance");
    QTest::addColumn<bool>("systemTray");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("second instance")
        << false << true << "" << int(QMessageBox::Warning) << english << 0;
    QTest::newRow("second instance, French")
        << false << true << "fr" << int(QMessageBox::Warning) << french << 0;
    // A second start says so even where there is no tray.
    QTest::newRow("second instance, no tray")
        << false << false << "" << int(QMessageBox::Warning) << english << 0;
    QTest::newRow("no tray") << true << false << "" << int(QMessageBox::Critical) << englishNoTray
                             << 1;
    QTest::newRow("no tray, French")
        << true << false << "fr" << int(QMessageBox::Critical) << frenchNoTray << 1;
}

void TestMonitorStartup::refusal()
{
    QFETCH(bool, firstInstance);
    QFETCH(bool, systemTray);
    QFETCH(QString, language);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    ModalDialog answer([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        QVERIFY(!box->parent());
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        QVERIFY(clickButton(box, QStringLiteral("OK")));
    });
    const std::optional<int> exitCode = MonitorStartup::refusal(
        firstInstance, systemTray, StartupMessages::forLanguage(language));
    QVERIFY(answer.handled());
    QVERIFY(exitCode);
    QTEST(*exitCode, "exitCode");
    QTEST(int(icon), "icon");
    QCOMPARE(title, QStringLiteral("Vrin Monitor"));
    QTEST(text, "text");
}

void TestMonitorStartup::startsWhenFirstWithTray()
{
    ModalDialog unexpected([](QWidget *widget) { widget->close(); });
    QVERIFY(!MonitorStartup::refusal(true, true, StartupMessages::forLanguage(QString())));
    QVERIFY(!unexpected.handled());
}

// The program killed while it holds the guard: the next start runs.
void TestMonitorStartup::killedInstanceDoesNotBlockTheNext()
{
    QFile::remove(UserFolders::monitorLogPath());
    QProcess first;
    startMonitor(first);
    QVERIFY(waitUntil([] { return readLog().contains(startLine); }, 30000));
    {
        RunGuard whileRunning(QLatin1String(RunGuard::monitorKey));
        QVERIFY(!whileRunning.tryToRun());
    }
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    RunGuard next(QLatin1String(RunGuard::monitorKey));
    QVERIFY(next.tryToRun());
    QVERIFY(next.failure().isEmpty());
}

// A second start is refused before it touches the log: the running
// instance's log keeps its lines.
void TestMonitorStartup::refusedStartKeepsTheRunningLog()
{
    QFile::remove(UserFolders::monitorLogPath());
    QProcess first;
    startMonitor(first);
    QVERIFY(waitUntil([] { return readLog().contains(startLine); }, 30000));
    const QByteArray logBefore = readLog();

    QProcess second;
    startMonitor(second);
    QByteArray errors;
    QVERIFY(waitUntil(
        [&] {
            errors += second.readAllStandardError();
            return errors.contains("Vrin Monitor is already running");
        },
        30000));
    QVERIFY(readLog().startsWith(logBefore));

    second.kill();
    first.kill();
    QVERIFY(second.waitForFinished(10000));
    QVERIFY(first.waitForFinished(10000));
    // The killed instance's block goes with the next guard.
    QVERIFY(RunGuard(QLatin1String(RunGuard::monitorKey)).tryToRun());
}

QTEST_MAIN(TestMonitorStartup)
#include "tst_monitorstartup.moc"
