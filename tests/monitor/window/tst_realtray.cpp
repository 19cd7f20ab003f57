// The Monitor in a real system tray: an X server with a tray host, named by
// VRIN_TRAY_DISPLAY (./vrin test starts one); the test skips without it.
// The icon is placed by the tray, its menu opens on a click, a click on it
// shows the window, the window's close button hides it in the tray, and a
// second start of the program is refused with exit code 0.

#include "eventwait.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "qtraymonitorwindow.h"
#include "runguard.h"
#include "systemtrayicon.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <X11/Xlib.h>

#include <functional>

namespace {

const QByteArray display = qgetenv("VRIN_TRAY_DISPLAY");

bool xdotool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}

// Clicks the icon where the tray shows it now until the condition holds:
// the tray host may still move an icon it has just docked.
bool clickIcon(const SystemTrayIcon &icon, int button, const std::function<bool()> &condition)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QPoint centre = icon.geometry().center();
        if (!xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                      QString::number(centre.y()), QStringLiteral("click"),
                      QString::number(button)}))
            return false;
        if (waitUntil(condition, 2000))
            return true;
    }
    return false;
}

// What the window manager sends when the user clicks a window's close
// button.
void sendCloseRequest(QWidget *window)
{
    Display *x = XOpenDisplay(display.constData());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window->winId());
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
}

QByteArray readLog()
{
    QFile log(UserFolders::monitorLogPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

} // namespace

class TestRealTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconMenuAndClick();
    void closeButtonHidesInTheTray();
    void secondStartExitsZero();
};

void TestRealTray::initTestCase()
{
    if (display.isEmpty())
        QSKIP("No X server with a tray host (VRIN_TRAY_DISPLAY): ./vrin test provides one");
    MonitorTestKit::useOwnTemporaryFolder();
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
}

void TestRealTray::iconMenuAndClick()
{
    MonitorRig rig;
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue("InfoMessageTrayIconShown", true);
    MonitorPlatform platform = rig.platform();
    auto icon = std::make_unique<SystemTrayIcon>();
    SystemTrayIcon *tray = icon.get();
    platform.trayIcon = std::move(icon);
    QtrayMonitorWindow window(std::move(platform));
    QVERIFY(!window.isVisible());
    QVERIFY(tray->isVisible());

    // The tray host docks the icon and places it.
    QVERIFY(waitUntil(
        [&] { return !tray->geometry().isEmpty() && tray->geometry().topLeft() != QPoint(0, 0); }));

    QVERIFY(clickIcon(*tray, 3, [&] { return window.getTrayIconMenu()->isVisible(); }));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QVERIFY(waitUntil([&] { return !window.getTrayIconMenu()->isVisible(); }));

    QVERIFY(clickIcon(*tray, 1, [&] { return window.isVisible(); }));
    QCOMPARE(window.getTrayIconMenu()->actions().first()->text(), QStringLiteral("&Hide"));
}

// The first close shows where the program went, once.
void TestRealTray::closeButtonHidesInTheTray()
{
    MonitorRig rig;
    MonitorPlatform platform = rig.platform();
    platform.trayIcon = std::make_unique<SystemTrayIcon>();
    QtrayMonitorWindow window(std::move(platform));
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString text;
    ModalDialog information([&](QWidget *box) {
        text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QVERIFY(clickButton(box, QStringLiteral("OK")));
    });
    sendCloseRequest(&window);
    QVERIFY(waitUntil([&] { return information.handled() && !window.isVisible(); }));
    QVERIFY(text.contains(QStringLiteral("<b>Quit</b>")));
    QVERIFY(QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
                .value("InfoMessageTrayIconShown")
                .toBool());
    QCOMPARE(window.getTrayIconMenu()->actions().first()->text(), QStringLiteral("&Show"));

    window.getTrayIconMenu()->actions().first()->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalDialog none([](QWidget *box) { box->close(); });
    sendCloseRequest(&window);
    QVERIFY(waitUntil([&] { return !window.isVisible(); }));
    QVERIFY(!none.handled());
}

// The program itself: the second start shows its warning, and the user's
// OK ends it with code 0 while the first runs on with its log.
void TestRealTray::secondStartExitsZero()
{
    TemporaryHome home;
    MonitorTestKit::installMap();
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue("InfoMessageTrayIconShown", true);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(VRIN_MONITOR_PROGRAM));
    QVERIFY(waitUntil(
        [] { return readLog().contains("(main) Vrin Monitor runs in the system tray"); }, 30000));
    const QByteArray log = readLog();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(VRIN_MONITOR_PROGRAM));
    QVERIFY(second.waitForStarted());
    QByteArray box;
    QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(second.processId()), QStringLiteral("--name"),
                     QStringLiteral("Vrin Monitor")},
                    &box));
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                     QString::fromLatin1(box), QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(readLog().startsWith(log));
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    // The ended instance's block goes with the next guard.
    QVERIFY(RunGuard(QLatin1String(RunGuard::monitorKey)).tryToRun());
}

int main(int argc, char *argv[])
{
    if (!display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    QApplication app(argc, argv);
    TestRealTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realtray.moc"
