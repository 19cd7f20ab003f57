// The tray entry through its own interface, on the stand-in tray: its menu
// of seven actions and the two that carry their state in their names, what
// each state shows on the tray and the window's information line, with the
// setup notice or without, the animation while files move, and the
// balloons.

#include "monitortray.h"
#include "traystandin.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// A tray and what it showed of the window.
class Tray
{
public:
    Tray()
    {
        tray.createActions();
        auto icon = std::make_unique<TrayStandIn>();
        standIn = icon.get();
        tray.createTrayIcon(std::move(icon));
    }

    TrayStandIn *standIn = nullptr;
    QStringList information;
    int resets = 0;
    QString linked;
    MonitorTray tray{{[this](const QString &text) { information.append(text); },
                      [this] { ++resets; }, [this] { return linked; }}};
};

} // namespace

class TestMonitorTray : public QObject
{
    Q_OBJECT

private slots:
    void menu();
    void states_data();
    void states();
    void sameStateChangesNothing();
    void setupNotice();
    void animation();
    void windowShownAndHidden();
    void warning();
};

// No adapter: the notice takes the line of a scan or of a state with no
// line of its own, a pause keeps its own, and the tooltip says both; the
// notice taken away, the states say their own again.
void TestMonitorTray::setupNotice()
{
    const char *noAdapter = "No Bluetooth adapter found on this computer: VrinMonitor cannot "
                            "reach a Vrin. Connect or turn on a Bluetooth adapter, then refresh "
                            "the Vrin list.";
    const QString scanning = QStringLiteral("VrinMonitor is scanning for Vrin bluetooth devices");
    Tray t;
    t.tray.setSetupNotice({noAdapter});
    QCOMPARE(t.tray.setupNotice(), QList<const char *>{noAdapter});
    QCOMPARE(t.information.last(), QString::fromLatin1(noAdapter));
    QCOMPARE(t.standIn->toolTip(), scanning + '\n' + QString::fromLatin1(noAdapter));

    t.tray.setSystemState(RUNNING);
    QCOMPARE(t.information.last(), QString::fromLatin1(noAdapter));
    QCOMPARE(t.standIn->toolTip(),
             QStringLiteral("VrinMonitor is running\n") + QString::fromLatin1(noAdapter));
    t.tray.setSystemState(PAUSED);
    QCOMPARE(t.information.last(),
             QStringLiteral("VrinMonitor Bluetooth communications are paused."));

    t.tray.setSystemState(SCANNING);
    t.tray.setSetupNotice({});
    QCOMPARE(t.information.last(), QStringLiteral("Please wait during Vrin bluetooth scan..."));
    QCOMPARE(t.standIn->toolTip(), scanning);
}

// Seven actions in order, a separator before the last; the show and pause
// actions named for what they do.
void TestMonitorTray::menu()
{
    Tray t;
    QCOMPARE(t.standIn->menu.data(), t.tray.menu());
    QStringList texts;
    for (const QAction *action : t.tray.menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(texts,
             (QStringList{"&Show", "Vrin &List", "Vrin S&tatus and configuration", "&Settings",
                          "&About Vrin Monitor", "&Pause Vrin communications", "|", "&Quit"}));
    QCOMPARE(t.tray.action(MonitorTray::Show)->objectName(), QStringLiteral("Show"));
    QCOMPARE(t.tray.action(MonitorTray::Pause)->objectName(), QStringLiteral("Pause"));
    QVERIFY(!t.tray.isPaused());
    // Made in the scanning state.
    QCOMPARE(t.tray.state(), SCANNING);
    QCOMPARE(t.standIn->picture(), QStringLiteral(":/Resources/logoGray.ico"));
    QCOMPARE(t.information, QStringList{"Please wait during Vrin bluetooth scan..."});
    QCOMPARE(t.resets, 1);
}

void TestMonitorTray::states_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("information");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("resets");

    QTest::newRow("paused") << int(PAUSED) << ":/Resources/logoGray.ico"
                            << "VrinMonitor Bluetooth communications are paused"
                            << "VrinMonitor Bluetooth communications are paused." << true << 2;
    QTest::newRow("running") << int(RUNNING) << ":/Resources/logo.ico"
                             << "VrinMonitor is running"
                             << "" << false << 1;
    QTest::newRow("connected") << int(CONNECTED) << ":/Resources/logoGreen.ico"
                               << "VrinMonitor is connected to Vrin : Vrin 12"
                               << "" << false << 1;
    QTest::newRow("in error") << int(IN_ERROR) << ":/Resources/logoRed.ico"
                              << "VrinMonitor has an error"
                              << "" << false << 1;
}

// What each state shows, the linked logger named in the tooltip.
void TestMonitorTray::states()
{
    QFETCH(int, state);
    QFETCH(QString, picture);
    QFETCH(QString, toolTip);
    QFETCH(QString, information);
    QFETCH(bool, paused);
    QFETCH(int, resets);

    Tray t;
    t.linked = QStringLiteral("Vrin 12");
    t.tray.setSystemState(SYSTEMSTATE(state));
    QCOMPARE(t.tray.state(), SYSTEMSTATE(state));
    QCOMPARE(t.standIn->picture(), picture);
    QCOMPARE(t.standIn->toolTip(), toolTip);
    QCOMPARE(t.information.last(), information);
    QCOMPARE(t.tray.isPaused(), paused);
    QCOMPARE(t.resets, resets);
}

// The state already applied: nothing refreshed, even a tooltip whose name
// changed meanwhile.
void TestMonitorTray::sameStateChangesNothing()
{
    Tray t;
    t.linked = QStringLiteral("Vrin 12");
    t.tray.setSystemState(CONNECTED);
    const qsizetype pictures = t.standIn->pictures.size();
    t.linked = QStringLiteral("Another name");
    t.tray.setSystemState(CONNECTED);
    QCOMPARE(t.standIn->pictures.size(), pictures);
    QCOMPARE(t.standIn->toolTip(), QStringLiteral("VrinMonitor is connected to Vrin : Vrin 12"));
}

// While synchronising, the pictures come in turn, the first one at the first
// tick; another state shows its own.
void TestMonitorTray::animation()
{
    Tray t;
    t.linked = QStringLiteral("Vrin 12");
    QObject::connect(&t.tray, &MonitorTray::animationTick, &t.tray,
                     [&] { t.tray.updateTrayIcon(); });
    QSignalSpy ticks(&t.tray, &MonitorTray::animationTick);
    t.tray.setSystemState(SYNCHRONIZING);
    QCOMPARE(t.standIn->picture(), QStringLiteral(":/Resources/logoGray.ico"));
    QVERIFY(ticks.wait(3000));
    QCOMPARE(t.standIn->picture(), QStringLiteral(":/Resources/Icon 1 32x32.png"));
    t.tray.setSystemState(CONNECTED);
    QCOMPARE(t.standIn->picture(), QStringLiteral(":/Resources/logoGreen.ico"));
}

// The first action says what a click does next.
void TestMonitorTray::windowShownAndHidden()
{
    Tray t;
    QVERIFY(!t.tray.isWindowShown());
    t.tray.windowShown();
    QVERIFY(t.tray.isWindowShown());
    QCOMPARE(t.tray.action(MonitorTray::Show)->text(), QStringLiteral("&Hide"));
    t.tray.retranslate();
    QCOMPARE(t.tray.action(MonitorTray::Show)->text(), QStringLiteral("&Hide"));
    t.tray.windowHidden();
    QCOMPARE(t.tray.action(MonitorTray::Show)->objectName(), QStringLiteral("Show"));
    QCOMPARE(t.tray.action(MonitorTray::Show)->text(), QStringLiteral("&Show"));
}

void TestMonitorTray::warning()
{
    Tray t;
    t.tray.showWarning(QStringLiteral("No Vrin paired"));
    QCOMPARE(t.standIn->balloons.size(), 1);
    QCOMPARE(t.standIn->balloons.first().title, QStringLiteral("Warning"));
    QCOMPARE(t.standIn->balloons.first().message, QStringLiteral("No Vrin paired"));
    QCOMPARE(t.standIn->balloons.first().icon, QSystemTrayIcon::Warning);
    QCOMPARE(t.standIn->balloons.first().milliseconds, 5000);
}

QTEST_MAIN(TestMonitorTray)
#include "tst_monitortray.moc"
