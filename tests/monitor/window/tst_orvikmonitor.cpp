// The status tab offscreen, driven by a simulated logger linked through the
// real link: error bits, GPS level and recording from its status replies,
// live position, angle and acceleration from its motion records, the
// questions asked when it links and what their answers store and start,
// the choice of logger on the tab, and deleting every session on it.

#include "bluetoothmanager.h"
#include "darkstyle.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "orvikmonitor.h"
#include "qtraymonitorwindow.h"
#include "statuspanel.h"
#include "userfolders.h"
#include "wireframebuilder.h"

#include <QApplication>
#include <QBluetoothAddress>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <limits>

namespace {

// mac and macKey name the same logger in two spellings. The program shows and stores addresses
// with colons, as in "Vrin 12 (00:11:22:33:44:55)", while its settings groups use dots. A change
// of one needs the same change in the other, and in the texts below that spell the address out.
const QString mac = QString::fromLatin1(MonitorTestKit::loggerMac);
const QString macKey = QStringLiteral("00.11.22.33.44.55");
const QString mapTgm = QStringLiteral("0:/Map.tgm");

QString picture(const char *name)
{
    return QStringLiteral(":/Resources/VrinMonitor/") + QLatin1String(name);
}

// Whether the label shows the picture of that resource.
bool shows(const QLabel *label, const QString &resource)
{
    const QImage expected = QPixmap(resource).toImage();
    // The null check keeps a wrong resource path from passing: a picture that cannot be loaded and
    // a label without a picture both give a null QImage, and two null images compare equal. The
    // comparison itself is of pixels, so the label may hold its own copy.
    return !expected.isNull() && label->pixmap().toImage() == expected;
}

const QWidget *status(const QtrayMonitorWindow &window)
{
    return window.statusPanel();
}

QTabWidget *tabs(const QtrayMonitorWindow &window)
{
    // Found by object name, so renaming the widget in the form makes this null, and the callers
    // use the result without a check.
    return window.findChild<QTabWidget *>(QStringLiteral("tw_Monitor"));
}

// Runs a check the moment a message box shows, inside its exec() and
// before its event loop lets anything else in: what the program set up
// before asking, not what arrived while the box waited to be answered.
class OnMessageBoxShown : public QObject
{
public:
    // The check runs for each message box shown while this object lives, so it is kept in the
    // scope of one test. Qt drops the filter when the object is destroyed.
    explicit OnMessageBoxShown(std::function<void()> check)
        : m_check(std::move(check))
    {
        // The filter sits on the application because the box is created deep inside the program,
        // where a test has no pointer to it. An application filter sees an event before its
        // receiver does.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widgets inside a box get Show events of their own; the cast lets only the box itself
        // through, so that one box does not run the check several times.
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            m_check();
        // Returning true would swallow the event, and the box would not handle its own showing.
        return false;
    }

private:
    std::function<void()> m_check;
};

QVariant monitorSetting(const QString &key)
{
    // Each read opens the file anew, so it gives what the program has stored by then. A key that
    // was not written gives an invalid QVariant, whose text is empty and so equals neither "true"
    // nor "false".
    return QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat).value(key);
}

// Status replies every few milliseconds, and an attempt at once after a
// link ends.
void paceForTests(QtrayMonitorWindow &window)
{
    // Intervals that are not set here keep their defaults. The timer is started after the new
    // values are handed over, and calling this again in the middle of a test asks for an attempt
    // at once, which deleteAnswerAppliesToTheLoggerAsked uses to show that none succeeds while its
    // box is open.
    BluetoothManager::Intervals intervals;
    intervals.connexion = 100;
    intervals.status = 20;
    window.getBluetoothManager()->setIntervals(intervals);
    window.getBluetoothManager()->startConnexionTimer();
}

bool linked(const QtrayMonitorWindow &window)
{
    return window.getBluetoothManager()->getVrinconnected() != nullptr;
}

// Angle and acceleration are the signed bytes the wire carries, not degrees and g; measurement()
// below makes the decoded record instead. Passing 18 here means about 12.76 degrees, there it
// would mean 18.
SimulatedLogger::LiveMotion liveMotion(float longitude, float latitude, qint8 angle, qint8 accel)
{
    SimulatedLogger::LiveMotion motion;
    motion.coordX = longitude;
    motion.coordY = latitude;
    motion.angle = angle;
    motion.accelX = accel;
    return motion;
}

// The record as it looks after decoding, in degrees and g, for tests that skip the wire. The
// position is fixed and valid, so it does not influence what a test sees of the angle and the
// acceleration.
CMotionMeasurement measurement(float angle, float accel)
{
    CMotionMeasurement m;
    m.coordX = 4.5f;
    m.coordY = 45.5f;
    m.angle = angle;
    m.accelXPH = accel;
    return m;
}

} // namespace

// Each test builds its own rig and window. The rig comes first because the window is given its
// platform, and so the window is destroyed before it. Answers to message boxes are also prepared
// before the window where a box is expected on linking: a box runs its own event loop and would
// otherwise hold the test.
class TestOrvikMonitor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the tests. They write paired loggers and stored answers
    // into the monitor's settings files, so the folder has to be changed before any of them opens
    // one.
    void initTestCase() { MonitorTestKit::useOwnTemporaryFolder(); }
    void unlinkedLook();
    void errorBitsThroughTheLink();
    void gpsLevelThroughTheLink_data();
    void gpsLevelThroughTheLink();
    void recordFrames();
    void liveValuesThroughTheLink();
    void anglesAndAccelerations_data();
    void anglesAndAccelerations();
    void valuesNotFiniteAreSkipped();
    void firstLinkAsksInOrder();
    void storedAnswersAskNothing();
    void mapSynchroBox();
    void oxaLoggerGetsNoCalibration_data();
    void oxaLoggerGetsNoCalibration();
    void oxaRevealedDuringTheCalibrationQuestion();
    void mapAnswerStoredUnderTheLoggerAsked();
    void calibrationYesAfterTheLinkDropped();
    void comboChoosesByAddress();
    void deleteAllSessions();
    void deleteAnswerAppliesToTheLoggerAsked();
};

void TestOrvikMonitor::unlinkedLook()
{
    // The rig is built without the argument that the linking tests give it, and no event loop is
    // run here, so what is checked is the look the window has straight from its constructor.
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    const QWidget *ui = status(window);
    // A label without a pixmap gives a null image, so the first half of the check asks for some
    // picture on each indicator. The object name goes into the message because the loop would
    // otherwise not tell which label failed.
    for (const QLabel *label :
         {named<QLabel>(ui, "lb_1"), named<QLabel>(ui, "lb_2"), named<QLabel>(ui, "lb_3"),
          named<QLabel>(ui, "lb_4"), named<QLabel>(ui, "lb_5"), named<QLabel>(ui, "lb_6"),
          named<QLabel>(ui, "lb_7"), named<QLabel>(ui, "lb_8")})
        QVERIFY2(label->pixmap().toImage() != QImage()
                     && !shows(label, picture("_networkGreen.png")),
                 qPrintable(label->objectName()));
    QVERIFY(shows(named<QLabel>(ui, "lb_1"), picture("_networkRed.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_5"), picture("_motionSensorRed2.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_8"), picture("_antennaRed.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_level"), picture("_level.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_record"), picture("_record.png")));
    QCOMPARE(named<QLabel>(ui, "lb_levelText")->text(), QStringLiteral("0"));
    QCOMPARE(named<QLabel>(ui, "lb_accel")->text(), QStringLiteral("0.0 g"));
    QCOMPARE(named<QLabel>(ui, "lb_leftAngle")->text(), QStringLiteral("0"));
    // Page 1 is the angle page. Its title is emptied as well as the page disabled, so both are
    // checked, here and wherever a test expects the page closed.
    QVERIFY(!named<QTabWidget>(ui, "configTabWidget")->isTabEnabled(1));
    QVERIFY(named<QTabWidget>(ui, "configTabWidget")->tabText(1).isEmpty());
    // A language change sets the texts of the form again, which would bring the title of the
    // closed page back. sendEvent() delivers at once, so the result can be checked on the next
    // line.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window.statusPanel(), &change);
    QVERIFY(named<QTabWidget>(ui, "configTabWidget")->tabText(1).isEmpty());
    QVERIFY(!named<QPushButton>(ui, "pb_deleteSessions")->isEnabled());
    QVERIFY(!named<QCheckBox>(ui, "cb_synchronizeMaps")->isEnabled());
    // Enabled, on its tab that is not.
    QVERIFY(
        named<QPushButton>(ui, "pb_performCalibration")->isEnabledTo(named<QWidget>(ui, "tab_6")));
}

// 0x21 turns two indicators red and the tray red with one balloon; the same
// bits again change nothing; no bit turns the tray green once.
void TestOrvikMonitor::errorBitsThroughTheLink()
{
    MonitorRig rig(true);
    // 0x21 is binary 100001, bits 0 and 5: the first belongs to lb_1 and the other to lb_4, the
    // two expected red below. The status is set before the window exists, so the first reply
    // already carries it.
    rig.logger.setStatus(0x21, 25, false);
    QtrayMonitorWindow window(rig.platform());
    paceForTests(window);
    QSignalSpy statuses(window.getBluetoothManager(), &BluetoothManager::deviceStatusReceived);
    const QWidget *ui = status(window);
    // Three replies and not one: the second and third repeat the same bits, which gives a repeated
    // balloon or tray picture the chance to show up in the counts below.
    QVERIFY(waitUntil([&] { return statuses.size() >= 3; }));

    QVERIFY(shows(named<QLabel>(ui, "lb_1"), picture("_networkRed.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_4"), picture("_bluetooth2Red.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_2"), picture("_core2Green.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_3"), picture("_clockGreen.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_5"), picture("_motionSensorGreen2.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_6"), picture("_sdCard2Green.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_7"), picture("_satelliteGreen.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_8"), picture("_antennaGreen.png")));
    QList<TrayStandIn::Balloon> errors;
    // Other events may raise balloons too, so only those titled "Error" are counted.
    for (const TrayStandIn::Balloon &balloon : std::as_const(rig.tray->balloons)) {
        if (balloon.title == QLatin1String("Error"))
            errors << balloon;
    }
    QCOMPARE(errors.size(), 1);
    // One balloon names both faults, one text after the other. The words are compared exactly as
    // the program writes them, spelling and closing space included.
    QCOMPARE(errors.first().message,
             QStringLiteral("Error on Data Acquisition file Blutooth error "));
    QCOMPARE(errors.first().icon, QSystemTrayIcon::Warning);
    QCOMPARE(errors.first().milliseconds, 5000);
    // count() looks at the whole history of tray pictures, so 1 means that the repeated replies
    // did not set the red one again; picture() tells the one shown now.
    QCOMPARE(rig.tray->pictures.count(QStringLiteral(":/Resources/logoRed.ico")), 1);
    QCOMPARE(rig.tray->picture(), QStringLiteral(":/Resources/logoRed.ico"));
    // The tray's state is the link's, not the error's.
    QCOMPARE(window.getSystemState(), CONNECTED);

    // The sizes are taken before the bits are cleared, and no event loop runs in between. Whatever
    // lies beyond these positions later was caused by the change to 0.
    const qsizetype pictures = rig.tray->pictures.size();
    const qsizetype balloons = rig.tray->balloons.size();
    rig.logger.setStatus(0, 25, false);
    const qsizetype seen = statuses.size();
    // A reply that was already under way may still carry the old bits, so the check waits for
    // three more. The later ones must not set the green picture again either.
    QVERIFY(waitUntil([&] { return statuses.size() >= seen + 3; }));
    QVERIFY(shows(named<QLabel>(ui, "lb_1"), picture("_networkGreen.png")));
    QVERIFY(shows(named<QLabel>(ui, "lb_4"), picture("_bluetooth2Green.png")));
    // mid() leaves only the pictures set since the sizes were taken: exactly one, the green. Going
    // back to no error raises no balloon.
    QCOMPARE(rig.tray->pictures.mid(pictures), QStringList{":/Resources/logoGreen.ico"});
    QCOMPARE(rig.tray->balloons.size(), balloons);
}

void TestOrvikMonitor::gpsLevelThroughTheLink_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("picture");
    // The rows sit on both sides of the steps: 9 still has the lowest picture and 10 the next, 39
    // has the third and 40 the fourth.
    QTest::newRow("9") << 9 << picture("_level.png");
    QTest::newRow("10") << 10 << picture("_level1b.png");
    QTest::newRow("39") << 39 << picture("_level3b.png");
    QTest::newRow("40") << 40 << picture("_level4b.png");
}

void TestOrvikMonitor::gpsLevelThroughTheLink()
{
    QFETCH(int, level);
    QFETCH(QString, picture);
    MonitorRig rig(true);
    rig.logger.setStatus(0, quint8(level), true);
    QtrayMonitorWindow window(rig.platform());
    const QWidget *ui = status(window);
    // The text is "0" before the link and no row uses level 0, so seeing the row's number proves
    // that a status reply was handled. The picture and the recording state come with the same
    // reply and need no wait of their own.
    QVERIFY(waitUntil(
        [&] { return named<QLabel>(ui, "lb_levelText")->text() == QString::number(level); }));
    QVERIFY(shows(named<QLabel>(ui, "lb_level"), picture));
    // The fetched column hides the helper of the same name, hence the :: before it.
    QVERIFY(shows(named<QLabel>(ui, "lb_record"), ::picture("_recordRed.png")));
}

void TestOrvikMonitor::recordFrames()
{
    MonitorRig rig(true);
    QtrayMonitorWindow window(rig.platform());
    // The record label has three pictures: _record.png while nothing is linked, _record2.png when
    // a linked logger is not recording, _recordRed.png when it is. Waiting for the second is
    // therefore also the wait for the link, without which the frames sent next would reach nobody.
    const QWidget *ui = status(window);
    QVERIFY(
        waitUntil([&] { return shows(named<QLabel>(ui, "lb_record"), picture("_record2.png")); }));
    rig.logger.sendStartRecord();
    QVERIFY(waitUntil(
        [&] { return shows(named<QLabel>(ui, "lb_record"), picture("_recordRed.png")); }));
    rig.logger.sendStopRecord();
    QVERIFY(
        waitUntil([&] { return shows(named<QLabel>(ui, "lb_record"), picture("_record2.png")); }));
}

// What the wire carries, as the tab shows it: the angle byte 18 is 12.76°,
// the acceleration byte -32 is -0.504 g; and the screenshots of the tab.
void TestOrvikMonitor::liveValuesThroughTheLink()
{
    // The style applies to the whole application, which takes ownership of it and deletes it when
    // the end of this test sets Fusion for the tests that follow.
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
    MonitorRig rig(true);
    // Stored before the window is built, so that the list finds the custom name; it is expected
    // after the dash in the list's text below.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(macKey + QStringLiteral("/CustomVrinName"), QStringLiteral("Race bike"));
    // 0x04 is bit 2, which belongs to lb_7, the satellite indicator checked further down.
    rig.logger.setStatus(0x04, 34, true);
    rig.logger.setFirmwareVersion("1.7.2.0");
    QtrayMonitorWindow window(rig.platform());
    paceForTests(window);
    const QWidget *ui = status(window);
    // The motion record is sent only once the level has arrived, because only then is the link
    // known to be up.
    QVERIFY(waitUntil(
        [&] { return named<QLabel>(ui, "lb_levelText")->text() == QLatin1String("34"); }));
    tabs(window)->setCurrentIndex(1);

    // The values below fit a scale of 90/127 degree and 2/127 g for each step of the byte: 18 * 90
    // / 127 = 12.76 and -32 * 2 / 127 = -0.504.
    rig.logger.sendMotions({liveMotion(4.848765f, 45.761234f, 18, -32)});
    QVERIFY(waitUntil([&] { return !named<QLineEdit>(ui, "le_latitude")->text().isEmpty(); }));
    // The expected text is made from the same float, because 4.848765 has no exact float value and
    // a literal could differ in the last decimal.
    QCOMPARE(named<QLineEdit>(ui, "le_longitude")->text(),
             QString::number(double(4.848765f), 'f', 6));
    QCOMPARE(named<QLineEdit>(ui, "le_latitude")->text(),
             QString::number(double(45.761234f), 'f', 6));
    // A positive angle leans right: 12.76 is rounded to 13 on the right, and the left side goes to
    // 0. A negative one fills the left side instead.
    QCOMPARE(named<QLabel>(ui, "lb_rightAngle")->text(), QStringLiteral("13"));
    QCOMPARE(named<QLabel>(ui, "lb_leftAngle")->text(), QStringLiteral("0"));
    QCOMPARE(named<QProgressBar>(ui, "progb_rightAngle")->value(), 13);
    // A negative acceleration goes to the deceleration side and keeps its sign in the text. The
    // bar counts thousandths of a g without the sign and cuts the rest off: 503.9 gives 503, not
    // 504.
    QCOMPARE(named<QLabel>(ui, "lb_decel")->text(), QStringLiteral("-0.5 g"));
    QCOMPARE(named<QLabel>(ui, "lb_accel")->text(), QStringLiteral("0.0 g"));
    QCOMPARE(named<QProgressBar>(ui, "progb_decel")->value(), 503);
    QCOMPARE(named<QLineEdit>(ui, "le_bluetoothAdress")->text(), mac);
    QCOMPARE(named<QLineEdit>(ui, "le_firemwareVersion")->text(), QStringLiteral("1.7.2.0"));
    QCOMPARE(named<QLineEdit>(ui, "le_BTfiremwareVersion")->text(), QStringLiteral("1.3 / Vrin"));
    QCOMPARE(named<QComboBox>(ui, "cb_VrinList")->currentText(),
             QStringLiteral("Vrin 12 (00:11:22:33:44:55) - Race bike"));
    QVERIFY(shows(named<QLabel>(ui, "lb_7"), picture("_satelliteRed.png")));
    MonitorTestKit::saveScreenshot(&window, QStringLiteral("status-tab-live"));
    named<QTabWidget>(ui, "configTabWidget")->setCurrentIndex(1);
    QCOMPARE(named<QTabWidget>(ui, "configTabWidget")->tabText(1),
             QStringLiteral("Angle and Accel"));
    MonitorTestKit::saveScreenshot(&window, QStringLiteral("status-tab-angle-live"));

    // No position: the mark is on the latitude, whatever the longitude.
    rig.logger.sendMotions({liveMotion(4.8f, FLT_MAX, -40, 20)});
    // This record comes after a valid position, so the text has to change for the wait to end. Its
    // other bytes still count: -40 * 90 / 127 = -28.3 gives "-28" with a bar of 28, and 20 * 2 /
    // 127 = 0.3149 g gives a bar of 314.
    QVERIFY(waitUntil([&] {
        return named<QLineEdit>(ui, "le_latitude")->text() == QLatin1String("No GPS data");
    }));
    QCOMPARE(named<QLineEdit>(ui, "le_longitude")->text(), QStringLiteral("No GPS data"));
    QCOMPARE(named<QLabel>(ui, "lb_leftAngle")->text(), QStringLiteral("-28"));
    QCOMPARE(named<QProgressBar>(ui, "progb_leftAngle")->value(), 28);
    QCOMPARE(named<QLabel>(ui, "lb_rightAngle")->text(), QStringLiteral("0"));
    QCOMPARE(named<QLabel>(ui, "lb_accel")->text(), QStringLiteral("0.3 g"));
    QCOMPARE(named<QProgressBar>(ui, "progb_accel")->value(), 314);
    QCOMPARE(named<QProgressBar>(ui, "progb_decel")->value(), 0);

    // A position that is not a number is no position either.
    rig.logger.sendMotions({liveMotion(4.8f, 45.7f, 0, 0)});
    // The valid position must be seen first. Otherwise the "No GPS data" awaited next could be the
    // one left by the record before, and the wait would end without the new record having been
    // handled.
    QVERIFY(waitUntil([&] {
        return named<QLineEdit>(ui, "le_latitude")->text() != QLatin1String("No GPS data");
    }));
    // Only the longitude is not a number here, while the mark above was on the latitude; each of
    // them alone is enough to drop the position.
    rig.logger.sendMotions({liveMotion(std::numeric_limits<float>::quiet_NaN(), 45.7f, 0, 0)});
    QVERIFY(waitUntil([&] {
        return named<QLineEdit>(ui, "le_latitude")->text() == QLatin1String("No GPS data");
    }));

    // The link's end resets the tab (automatic connection stopped, so that
    // the logger stays unlinked).
    window.getBluetoothManager()->stopConnexionTimer();
    // There is no wait before these checks: the link has to be ended and the tab reset by the time
    // stopConnexionTimer() returns.
    QVERIFY(named<QLineEdit>(ui, "le_bluetoothAdress")->text().isEmpty());
    QVERIFY(named<QLineEdit>(ui, "le_latitude")->text().isEmpty());
    QVERIFY(shows(named<QLabel>(ui, "lb_1"), picture("_networkRed.png")));
    QVERIFY(!named<QTabWidget>(ui, "configTabWidget")->isTabEnabled(1));
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestOrvikMonitor::anglesAndAccelerations_data()
{
    // The values of each row follow the order of these columns, and the names are the ones QFETCH
    // and QTEST use below. A plain string literal in a row is stored as a QString, so it fits the
    // text columns.
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("accel");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("leftBar");
    QTest::addColumn<int>("rightBar");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("accelText");
    QTest::addColumn<QString>("decelText");
    QTest::addColumn<int>("accelBar");
    QTest::addColumn<int>("decelBar");

    // 12.5 is rounded away from zero to 13, for the label, the bar and the signal alike. 0.75 g
    // shows as "0.8 g" with one decimal, while the bar keeps 750 thousandths.
    QTest::newRow("12.5, 0.75 g") << 12.5f << 0.75f << "0"
                                  << "13" << 0 << 13 << 13 << "0.8 g"
                                  << "0.0 g" << 750 << 0;
    // The mirror case: label and signal keep the minus, the bar does not. Rounding away from zero
    // makes it -13, not -12.
    QTest::newRow("-12.5, -0.5 g") << -12.5f << -0.5f << "-13"
                                   << "0" << 13 << 0 << -13 << "0.0 g"
                                   << "-0.5 g" << 0 << 500;
    QTest::newRow("0.4, 0 g") << 0.4f << 0.0f << "0"
                              << "0" << 0 << 0 << 0 << "0.0 g"
                              << "0.0 g" << 0 << 0;
    // A small negative angle is rounded to a plain 0 and must not appear as "-0".
    QTest::newRow("-0.4") << -0.4f << 0.0f << "0"
                          << "0" << 0 << 0 << 0 << "0.0 g"
                          << "0.0 g" << 0 << 0;
    // Values far beyond the range of an int. The angle is limited to 180 for the label and the
    // signal and to 90 for its bar; the acceleration text is not limited, but its bar stops at
    // 1000.
    QTest::newRow("huge values") << 1.0e30f << -FLT_MAX << "0"
                                 << "180" << 0 << 90 << 180 << "0.0 g"
                                 << QString::number(-double(FLT_MAX), 'f', 1) + " g" << 0 << 1000;
}

// The record as the link hands it over: the tab and the angle sent on.
void TestOrvikMonitor::anglesAndAccelerations()
{
    QFETCH(float, angle);
    QFETCH(float, accel);
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy angles(window.getStatusController(), &OrvikMonitor::angleChanged);
    const QWidget *ui = status(window);
    // The first record leaves 33 on the right and 0.2 g on the acceleration side. Without it, a
    // "0" expected after the second could simply be the value from the start and would not show
    // that the side was cleared. Emitting the link's signal directly allows values that a byte on
    // the wire could not carry.
    emit window.getBluetoothManager()->motionMeasurementReceived(measurement(33.0f, 0.2f));
    emit window.getBluetoothManager()->motionMeasurementReceived(measurement(angle, accel));
    QTEST(named<QLabel>(ui, "lb_leftAngle")->text(), "left");
    QTEST(named<QLabel>(ui, "lb_rightAngle")->text(), "right");
    QTEST(named<QProgressBar>(ui, "progb_leftAngle")->value(), "leftBar");
    QTEST(named<QProgressBar>(ui, "progb_rightAngle")->value(), "rightBar");
    // Each of the two records sends one angle, even when it is rounded to 0.
    QCOMPARE(angles.size(), 2);
    QTEST(angles.last().first().toInt(), "emitted");
    QTEST(named<QLabel>(ui, "lb_accel")->text(), "accelText");
    QTEST(named<QLabel>(ui, "lb_decel")->text(), "decelText");
    QTEST(named<QProgressBar>(ui, "progb_accel")->value(), "accelBar");
    QTEST(named<QProgressBar>(ui, "progb_decel")->value(), "decelBar");
}

// A value that is not a finite number keeps what was shown, and no angle
// is sent on for it.
void TestOrvikMonitor::valuesNotFiniteAreSkipped()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy angles(window.getStatusController(), &OrvikMonitor::angleChanged);
    const QWidget *ui = status(window);
    BluetoothManager *link = window.getBluetoothManager();
    // Good values first, different from the starting look, so that there is something to keep.
    emit link->motionMeasurementReceived(measurement(-20.0f, 0.6f));
    emit link->motionMeasurementReceived(measurement(std::numeric_limits<float>::quiet_NaN(),
                                                     std::numeric_limits<float>::infinity()));
    QCOMPARE(named<QLabel>(ui, "lb_leftAngle")->text(), QStringLiteral("-20"));
    QCOMPARE(named<QProgressBar>(ui, "progb_leftAngle")->value(), 20);
    QCOMPARE(named<QLabel>(ui, "lb_accel")->text(), QStringLiteral("0.6 g"));
    QCOMPARE(named<QProgressBar>(ui, "progb_accel")->value(), 600);
    // The angle of the good record only. The tab skips value by value and not by record: the
    // position that came with the bad angle is valid and stays shown.
    QCOMPARE(angles.size(), 1);
    QCOMPARE(named<QLineEdit>(ui, "le_latitude")->text(), QStringLiteral("45.500000"));
}

// The map question, then the calibration question; "/" and the address
// stored; a Yes to the map sends Map.tgm; the next link asks nothing.
void TestOrvikMonitor::firstLinkAsksInOrder()
{
    MonitorRig rig(true);
    // A rig for a linking logger comes with both answers already stored, as
    // storedAnswersAskNothing shows. This call is what makes the map and the calibration question
    // appear.
    rig.askOnFirstLink();
    // Each box that opens adds its result with "and", so one box without a link is enough to make
    // it false. It would also stay true if no box opened, which is why the number of titles is
    // waited for first.
    bool busyWhileAsked = true;
    MessageBoxAnswers answers(
        {QStringLiteral("Yes"), QStringLiteral("Later")},
        [&](int, QWidget *) { busyWhileAsked = busyWhileAsked && rig.logger.isLinked(); });
    QtrayMonitorWindow window(rig.platform());
    paceForTests(window);
    const QWidget *ui = status(window);
    QVERIFY(waitUntil([&] { return answers.titles.size() == 2; }));
    QCOMPARE(answers.titles, (QStringList{"Map Synchronization", "Vrin Calibration"}));
    QCOMPARE(answers.texts.first(), QStringLiteral("                       Vrin 00:11:22:33:44:55 "
                                                   "\n\nDo you want to synchronize maps on your "
                                                   "Vrin from this computer? \n\nYou can modify "
                                                   "your choice later from the \"Vrin Status and "
                                                   "configuration\" tab"));
    QCOMPARE(answers.texts.at(1),
             QStringLiteral("You connected a new Vrin, do you want to calibrate it ?"));
    QVERIFY(busyWhileAsked);
    QCOMPARE(monitorSetting(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("true"));
    // The answer was "Later", yet the address is stored: the list holds the loggers that were
    // asked, not only those calibrated. That is what keeps the second link below from asking
    // again.
    QCOMPARE(monitorSetting("CalibratedVrinList").toString(), QStringLiteral("/") + mac);
    QVERIFY(named<QCheckBox>(ui, "cb_synchronizeMaps")->isChecked());
    QVERIFY(named<QCheckBox>(ui, "cb_synchronizeMaps")->isEnabled());
    QVERIFY(named<QPushButton>(ui, "pb_deleteSessions")->isEnabled());
    QVERIFY(named<QTabWidget>(ui, "configTabWidget")->isTabEnabled(1));
    QCOMPARE(named<QTabWidget>(ui, "configTabWidget")->tabText(1),
             QStringLiteral("Angle and Accel"));
    QVERIFY(!window.getBluetoothManager()->getCalibrationInProgress());
    // Waited for, because the map is sent in steps after the questions are closed.
    QVERIFY(waitUntil([&] { return rig.logger.fileSystem().file(mapTgm).has_value(); }));
    // Another language names the angle tab again.
    named<QTabWidget>(ui, "configTabWidget")->setTabText(1, QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window.statusPanel(), &change);
    QCOMPARE(named<QTabWidget>(ui, "configTabWidget")->tabText(1),
             QStringLiteral("Angle and Accel"));

    // The spy is created after the first link, so a size of 1 means the second one. The button is
    // part of the condition because the tab has to be set up for the new link before the titles
    // are counted.
    QSignalSpy links(window.getBluetoothManager(), &BluetoothManager::connectedVrin);
    rig.logger.dropLink();
    QVERIFY(waitUntil([&] {
        return links.size() == 1 && named<QPushButton>(ui, "pb_deleteSessions")->isEnabled();
    }));
    QCOMPARE(answers.titles.size(), 2);
}

// "false" stored and the logger offered calibration before: no box, the
// map box unticked and "false" written again, no map sent.
void TestOrvikMonitor::storedAnswersAskNothing()
{
    MonitorRig rig(true);
    // No answers are prepared, but the object still notes the title of a box that opens.
    MessageBoxAnswers answers({});
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy transfers(window.getBluetoothManager(), &BluetoothManager::fileDownloading);
    const QWidget *ui = status(window);
    // "Vrin ready" is reported when the steps that follow a link are done. The map would have been
    // sent before it, so the missing Map.tgm below means that it was not sent, not that it was
    // looked for too early.
    QVERIFY(waitUntil([&] {
        return std::any_of(transfers.cbegin(), transfers.cend(), [](const QList<QVariant> &t) {
            return t.first().toString() == QLatin1String("Vrin ready");
        });
    }));
    QVERIFY(answers.titles.isEmpty());
    QVERIFY(named<QCheckBox>(ui, "cb_synchronizeMaps")->isEnabled());
    QVERIFY(!named<QCheckBox>(ui, "cb_synchronizeMaps")->isChecked());
    QCOMPARE(monitorSetting(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("false"));
    QVERIFY(!rig.logger.fileSystem().file(mapTgm));
    QVERIFY(named<QTabWidget>(ui, "configTabWidget")->isTabEnabled(1));
}

// The user's tick stores "true" and sends the map; a tick already stored
// starts nothing; an untick stores "false".
void TestOrvikMonitor::mapSynchroBox()
{
    MonitorRig rig(true);
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy transfers(window.getBluetoothManager(), &BluetoothManager::fileDownloading);
    const QWidget *ui = status(window);
    tabs(window)->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return named<QCheckBox>(ui, "cb_synchronizeMaps")->isEnabled(); }));
    // The first chain has to end before the click, so that what follows comes from the tick.
    // count() compares all the arguments of an emission, here the text and -1.
    QVERIFY(waitUntil([&] { return transfers.count({QStringLiteral("Vrin ready"), -1}) == 1; }));

    // A real click, as the user's choice is what gets stored; setChecked() further down changes
    // the box without counting as a choice.
    QTest::mouseClick(named<QCheckBox>(ui, "cb_synchronizeMaps"), Qt::LeftButton);
    QVERIFY(named<QCheckBox>(ui, "cb_synchronizeMaps")->isChecked());
    QCOMPARE(monitorSetting(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("true"));
    QVERIFY(waitUntil([&] { return rig.logger.fileSystem().file(mapTgm).has_value(); }));
    QVERIFY(waitUntil([&] {
        return transfers.count({QStringLiteral("Map file updated "), 100}) == 1;
    }));

    // The map check asks for the logger's Map.tgm first (the other steps of
    // the chain ask for other files).
    const auto mapChecks = [&] {
        // The list is held in a local variable so that both iterators belong to the same one.
        const QList<SimulatedLogger::Request> requests = rig.logger.requests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [](const SimulatedLogger::Request &request) {
                                 return request.command == SimulatedFileSystem::GetFileInfo
                                        && request.payload.startsWith("0:/Map.tgm");
                             });
    };
    // The first chain made no check of the map because "false" was stored then, so this one comes
    // from the tick.
    QCOMPARE(mapChecks(), 1);
    {
        LogCapture log;
        // The box is unticked by the program, which stores nothing, so "true" stays in the
        // settings. The click then ticks it again, and the user's choice equals the stored one.
        named<QCheckBox>(ui, "cb_synchronizeMaps")->setChecked(false);
        QTest::mouseClick(named<QCheckBox>(ui, "cb_synchronizeMaps"), Qt::LeftButton);
        QVERIFY(log.linesStartingWith(QStringLiteral("(OrvikMonitor::onActivateMapSynchro)"))
                    .isEmpty());
    }
    // A map check started by mistake gets the time to reach the logger before the requests are
    // counted again.
    QVERIFY(MonitorTestKit::waitForNextStatusRequest(rig.logger));
    QCOMPARE(mapChecks(), 1);

    QTest::mouseClick(named<QCheckBox>(ui, "cb_synchronizeMaps"), Qt::LeftButton);
    QVERIFY(!named<QCheckBox>(ui, "cb_synchronizeMaps")->isChecked());
    QCOMPARE(monitorSetting(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("false"));
}

void TestOrvikMonitor::oxaLoggerGetsNoCalibration_data()
{
    QTest::addColumn<bool>("knownAsOxa");
    QTest::newRow("known as of the Oxa edition") << true;
    QTest::newRow("reveals itself while the map question is open") << false;
}

// The map question only; the angle tab stays disabled. The logger's second
// announcement while the question is open leaves the link held.
void TestOrvikMonitor::oxaLoggerGetsNoCalibration()
{
    QFETCH(bool, knownAsOxa);
    MonitorRig rig(true);
    rig.askOnFirstLink();
    // The known logger has the edition in its paired name and in the name of its peer, so its type
    // is clear when it links. In the other row only the product name, asked for over the link,
    // tells it.
    if (knownAsOxa) {
        QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("PairedVrinList"), QStringLiteral("Vrin Oxa 7 (%1)").arg(mac));
        rig.logger.setPeer(QStringLiteral("Vrin Oxa 7"), QBluetoothAddress(mac));
    }
    rig.logger.setProductName("Vrin Oxa");
    int linkedReports = 0;
    // Filled in once the window exists. The handler below uses it only when a box opens, which
    // happens later, while the test waits in the event loop.
    BluetoothManager *link = nullptr;
    // A QVERIFY that fails inside the handler leaves only the handler. This flag then stays false,
    // and the check of it in the test itself fails as well.
    bool heldAfterTheSecondAnnouncement = false;
    MessageBoxAnswers answers({QStringLiteral("No")}, [&](int, QWidget *) {
        // The product name's reply announces the logger again, now of the
        // Oxa edition, while this box is open (its status report goes just
        // before).
        QVERIFY(waitUntil([&] { return linkedReports == 2; }));
        const Device *device = link->getVrinconnected();
        QVERIFY(device && device->getType() == DEVICE_OXA);
        heldAfterTheSecondAnnouncement = link->getCalibrationInProgress();
    });
    QtrayMonitorWindow window(rig.platform());
    link = window.getBluetoothManager();
    // The window is the context object, so the connection ends with it. The counter is declared
    // before the window and outlives it.
    QObject::connect(link, &BluetoothManager::connexionStatus, &window,
                     [&](const QString &, const QString &state) {
                         if (state == QLatin1String("Connected"))
                             ++linkedReports;
                     });
    const QWidget *ui = status(window);
    QVERIFY(
        waitUntil([&] { return answers.titles.size() == 1 && !link->getCalibrationInProgress(); }));
    QVERIFY(heldAfterTheSecondAnnouncement);
    QCOMPARE(answers.titles, QStringList{"Map Synchronization"});
    QVERIFY(!named<QTabWidget>(ui, "configTabWidget")->isTabEnabled(1));
    // The key must not exist at all: the logger was not offered calibration, so it must not be
    // listed as asked.
    QVERIFY(!QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
                 .contains("CalibratedVrinList"));
    QCOMPARE(monitorSetting(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("false"));
    // One more status request gives a second question the time to appear before the boxes are
    // counted.
    QVERIFY(MonitorTestKit::waitForNextStatusRequest(rig.logger));
    QCOMPARE(answers.titles.size(), 1);
}

// A logger whose map answer is stored links as a standard one and is asked
// about calibration; its edition's answer announces it again, now of the
// Oxa edition, while that box is open. A Yes then opens no wizard, and the
// angle tab its first announcement opened is closed again.
void TestOrvikMonitor::oxaRevealedDuringTheCalibrationQuestion()
{
    MonitorRig rig(true);
    // Only the calibration list is removed. The map answer stays stored, so the calibration
    // question is the first and only box.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .remove(QStringLiteral("CalibratedVrinList"));
    rig.logger.setProductName("Vrin Oxa");
    int linkedReports = 0;
    QtrayMonitorWindow *shown = nullptr;
    bool angleTabWhileAsked = false;
    // The angle page has to be looked at when the box shows. The answer handler below runs the
    // event loop until the second announcement has come, and by then the page may have been closed
    // again.
    const OnMessageBoxShown asked([&] {
        if (shown)
            angleTabWhileAsked = named<QTabWidget>(status(*shown), "configTabWidget")
                                     ->isTabEnabled(1);
    });
    MessageBoxAnswers answers({QStringLiteral("Yes")}, [&](int, QWidget *) {
        QVERIFY(waitUntil([&] { return linkedReports == 2; }));
        const Device *device = shown->getBluetoothManager()->getVrinconnected();
        QVERIFY(device && device->getType() == DEVICE_OXA);
    });
    bool wizardOpened = false;
    // Closes a wizard that opens against expectation, so that its event loop cannot hold the test.
    // Message boxes are left out by the second function, as they belong to the answers above.
    ModalDialog wizard(
        [&](QWidget *widget) {
            wizardOpened = true;
            static_cast<QDialog *>(widget)->reject();
        },
        [](const QWidget *widget) { return !qobject_cast<const QMessageBox *>(widget); });
    QtrayMonitorWindow window(rig.platform());
    shown = &window;
    BluetoothManager *link = window.getBluetoothManager();
    QObject::connect(link, &BluetoothManager::connexionStatus, &window,
                     [&](const QString &, const QString &state) {
                         if (state == QLatin1String("Connected"))
                             ++linkedReports;
                     });
    // The link is held from the answer until the wizard is decided on.
    QVERIFY(
        waitUntil([&] { return answers.titles.size() == 1 && !link->getCalibrationInProgress(); }));
    QCOMPARE(answers.titles, QStringList{"Vrin Calibration"});
    QVERIFY(angleTabWhileAsked);
    QVERIFY(!wizardOpened);
    QVERIFY(!window.getStatusController()->calibrationWizard());
    QVERIFY(tabs(window)->isEnabled());
    QVERIFY(!named<QTabWidget>(status(window), "configTabWidget")->isTabEnabled(1));
    QVERIFY(named<QTabWidget>(status(window), "configTabWidget")->tabText(1).isEmpty());
    // The address is stored because the question was answered, although no wizard followed.
    QCOMPARE(monitorSetting("CalibratedVrinList").toString(), QStringLiteral("/") + mac);
    QVERIFY(link->getVrinconnected());
}

// The link drops while the map question is open: the answer is the
// logger's, stored in its group, never under an empty address; and it is
// offered no calibration while gone.
void TestOrvikMonitor::mapAnswerStoredUnderTheLoggerAsked()
{
    MonitorRig rig(true);
    rig.askOnFirstLink();
    QtrayMonitorWindow *shown = nullptr;
    // The link is dropped from inside the box, and the handler returns only when the tab has
    // emptied its address. The Yes is therefore given when the tab no longer names a logger, and
    // the address it is stored under must have been kept from before the question.
    MessageBoxAnswers answers({QStringLiteral("Yes")}, [&](int, QWidget *) {
        rig.logger.dropLink();
        QVERIFY(waitUntil([&] {
            return named<QLineEdit>(status(*shown), "le_bluetoothAdress")->text().isEmpty();
        }));
    });
    QtrayMonitorWindow window(rig.platform());
    shown = &window;
    QVERIFY(waitUntil([&] {
        return answers.titles.size() == 1
               && !window.getBluetoothManager()->getCalibrationInProgress();
    }));
    const QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    QStringList mapKeys;
    for (const QString &key : settings.allKeys()) {
        if (key.contains(QLatin1String("MapSynchroEnabled")))
            mapKeys << key;
    }
    // The whole list is compared, so a second key written under an empty or another address fails
    // the test even when the right one exists.
    QCOMPARE(mapKeys, QStringList{macKey + "/MapSynchroEnabled"});
    QCOMPARE(settings.value(macKey + "/MapSynchroEnabled").toString(), QStringLiteral("true"));
    QVERIFY(!settings.contains("CalibratedVrinList"));
    // The tab shows the logger gone.
    QVERIFY(!named<QCheckBox>(status(window), "cb_synchronizeMaps")->isChecked());
    QVERIFY(!named<QCheckBox>(status(window), "cb_synchronizeMaps")->isEnabled());
    QVERIFY(!named<QTabWidget>(status(window), "configTabWidget")->isTabEnabled(1));
}

// Yes to the calibration once the link has dropped: no wizard, the link is
// let go, and automatic connection links the logger again.
void TestOrvikMonitor::calibrationYesAfterTheLinkDropped()
{
    MonitorRig rig(true);
    rig.askOnFirstLink();
    QtrayMonitorWindow *shown = nullptr;
    MessageBoxAnswers answers({QStringLiteral("No"), QStringLiteral("Yes")},
                              [&](int index, QWidget *) {
                                  // Boxes are numbered from 0: the map question is 0 and is
                                  // answered with the link up, the calibration question is 1.
                                  if (index != 1)
                                      return;
                                  rig.logger.dropLink();
                                  QVERIFY(waitUntil([&] { return !linked(*shown); }));
                              });
    QtrayMonitorWindow window(rig.platform());
    shown = &window;
    paceForTests(window);
    QVERIFY(waitUntil([&] { return answers.titles.size() == 2; }));
    QCOMPARE(answers.titles.last(), QStringLiteral("Vrin Calibration"));
    // A wizard would hold the link until closed.
    QVERIFY(waitUntil([&] { return !window.getBluetoothManager()->getCalibrationInProgress(); }));
    QVERIFY(!window.getStatusController()->calibrationWizard());
    QVERIFY(tabs(window)->isEnabled());
    // The new link is the proof that the Yes did not leave the link held: automatic connection
    // waits as long as it is.
    QVERIFY(waitUntil([&] { return linked(window); }));
    QCOMPARE(monitorSetting("CalibratedVrinList").toString(), QStringLiteral("/") + mac);
    QCOMPARE(answers.titles.size(), 2);
}

// The tab's list names each logger with its custom name; the choice goes by
// the item's address, even when a name holds another logger's address.
void TestOrvikMonitor::comboChoosesByAddress()
{
    MonitorRig rig(true);
    const QString other = QStringLiteral("66:77:88:99:AA:BB");
    // Entries are separated by "/", each with its address in brackets.
    QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("PairedVrinList"),
                  QStringLiteral("Vrin 12 (%1)/Vrin 3 (%2)").arg(mac, other));
    QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    // The custom name holds the other logger's address in the same brackets, so the text of item 1
    // contains two addresses. Reading the address out of the text could pick the wrong logger.
    settings.setValue(macKey + "/CustomVrinName", QStringLiteral("Bike of Vrin 3 (%1)").arg(other));
    // The other logger is out of automatic connection, so the first links
    // at once.
    settings.setValue(QStringLiteral("66.77.88.99.AA.BB/ConnectionAttempt"), false);
    // This object lives until the end of the test, so the values are written out here, before the
    // window is built and reads them.
    settings.sync();
    QtrayMonitorWindow window(rig.platform());
    BluetoothManager *link = window.getBluetoothManager();
    QComboBox *combo = named<QComboBox>(status(window), "cb_VrinList");
    QVERIFY(waitUntil([&] { return linked(window); }));

    tabs(window)->setCurrentIndex(1);
    // The empty item and the two paired loggers. The one linked automatically is also the one
    // selected.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QString());
    QCOMPARE(combo->itemText(1),
             QStringLiteral("Vrin 12 (%1) - Bike of Vrin 3 (%2)").arg(mac, other));
    QCOMPARE(combo->itemText(2), QStringLiteral("Vrin 3 (%1)").arg(other));
    QCOMPARE(combo->currentIndex(), 1);

    // The empty item drops the logger and the link, and nothing links.
    combo->setCurrentIndex(0);
    // The choice is dropped at once, while the link needs the event loop to come down; only the
    // latter is waited for.
    QVERIFY(!window.getStatusController()->chosenVrin());
    QVERIFY(waitUntil([&] { return !rig.logger.isLinked(); }));
    QVERIFY(!link->getVrinelected());

    combo->setCurrentIndex(1);
    QVERIFY(window.getStatusController()->chosenVrin());
    // Checked on the tab, in the link's own choice and, once linked, on the logger reached,
    // because the choice passes from the first to the last.
    QCOMPARE(window.getStatusController()->chosenVrin()->getMacAddress(), mac);
    QCOMPARE(link->getVrinelected()->getMacAddress(), mac);
    QCOMPARE(combo->toolTip(), combo->itemText(1));
    QVERIFY(waitUntil([&] { return linked(window); }));
    QCOMPARE(link->getVrinconnected()->getMacAddress(), mac);
}

void TestOrvikMonitor::deleteAllSessions()
{
    MonitorRig rig(true);
    SimulatedFileSystem &files = rig.logger.fileSystem();
    files.addFile(SimulatedFileSystem::root, {"0001.KPW",
                                              KpwFileBuilder::ride(40).bytes(),
                                              FatDateTime::pack(2024, 5, 17, 10, 1, 0),
                                              {}});
    files.addFile(SimulatedFileSystem::root, {"0002.KPW",
                                              KpwFileBuilder::ride(40).bytes(),
                                              FatDateTime::pack(2024, 5, 17, 11, 1, 0),
                                              {}});
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy transfers(window.getBluetoothManager(), &BluetoothManager::fileDownloading);
    // Both sessions are on the logger when it links, so the steps before "Vrin ready" have more to
    // do, and the wait gets a longer limit.
    QVERIFY(waitUntil(
        [&] {
            return transfers.count({QStringLiteral("Vrin ready"), -1}) == 1;
        },
        30000));
    QPushButton *button = named<QPushButton>(status(window), "pb_deleteSessions");
    QVERIFY(button->isEnabled());
    {
        // The answers live only in this block, so each click has its own list. The click returns
        // after the box has been answered, which is why the titles can be compared at once.
        MessageBoxAnswers answers({QStringLiteral("Cancel")});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answers.titles, QStringList{"Delete all sessions on Vrin"});
        QCOMPARE(
            answers.texts,
            QStringList{"Do you really want to delete irreversibly all sessions on the Vrin ?"});
    }
    // Counted after the Cancel and compared after another status request: neither a new listing of
    // the folder nor a deletion may have been asked for by then.
    const int listings = rig.logger.requestCount(SimulatedFileSystem::OpenDirectory);
    QVERIFY(MonitorTestKit::waitForNextStatusRequest(rig.logger));
    QCOMPARE(rig.logger.requestCount(SimulatedFileSystem::OpenDirectory), listings);
    QCOMPARE(rig.logger.requestCount(SimulatedFileSystem::DeleteFile), 0);
    {
        MessageBoxAnswers answers({QStringLiteral("Yes")});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answers.titles.size(), 1);
    }
    QVERIFY(waitUntil([&] { return files.fileNames(SimulatedFileSystem::root).isEmpty(); }));
    // One request for each of the two files.
    QCOMPARE(rig.logger.requestCount(SimulatedFileSystem::DeleteFile), 2);
    QVERIFY(!window.getBluetoothManager()->getCalibrationInProgress());
}

// The link drops while the question is open: the answer is about that
// logger, so nothing is deleted on the one linked next.
void TestOrvikMonitor::deleteAnswerAppliesToTheLoggerAsked()
{
    MonitorRig rig(true);
    rig.logger.fileSystem().addFile(SimulatedFileSystem::root,
                                    {"0001.KPW",
                                     KpwFileBuilder::ride(40).bytes(),
                                     FatDateTime::pack(2024, 5, 17, 10, 1, 0),
                                     {}});
    QtrayMonitorWindow window(rig.platform());
    QSignalSpy transfers(window.getBluetoothManager(), &BluetoothManager::fileDownloading);
    QVERIFY(waitUntil(
        [&] {
            return transfers.count({QStringLiteral("Vrin ready"), -1}) == 1;
        },
        30000));
    // Created after the first chain, so that it holds only what the question and its answer cause.
    LogCapture log;
    {
        MessageBoxAnswers answers({QStringLiteral("Yes")}, [&](int, QWidget *) {
            rig.logger.dropLink();
            QVERIFY(waitUntil([&] { return !linked(window); }));
            // Automatic connection waits while the box is open.
            QVERIFY(window.getBluetoothManager()->getCalibrationInProgress());
            // Asks for an attempt with short intervals although the link is held; the logger must
            // not be linked by this call.
            paceForTests(window);
            QVERIFY(!linked(window));
        });
        QTest::mouseClick(named<QPushButton>(status(window), "pb_deleteSessions"), Qt::LeftButton);
        QCOMPARE(answers.titles.size(), 1);
    }
    // The Yes was accepted but refers to a logger that has gone. Exactly one line says so, naming
    // the address that was asked about.
    QCOMPARE(log.linesStartingWith(QStringLiteral("(OrvikMonitor::askForDeleteAllFilesOnVrin)")),
             QStringList{"(OrvikMonitor::askForDeleteAllFilesOnVrin) The Vrin 00:11:22:33:44:55 is "
                         "no longer linked: "
                         "its sessions are not deleted"});
    // Once the box is closed the link is no longer held, and the same logger links again with its
    // session still on it.
    QVERIFY(waitUntil([&] { return linked(window); }));
    // The new link's first check of the sessions is where a deletion left
    // pending would run.
    QVERIFY(waitUntil(
        [&] {
            return transfers.count({QStringLiteral("Vrin ready"), -1}) == 2;
        },
        30000));
    QCOMPARE(rig.logger.requestCount(SimulatedFileSystem::DeleteFile), 0);
    QCOMPARE(rig.logger.fileSystem().fileNames(SimulatedFileSystem::root), QStringList{"0001.KPW"});
}

// Provides main() with a QApplication. The moc file included after it is needed because the class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestOrvikMonitor)
#include "tst_orvikmonitor.moc"
