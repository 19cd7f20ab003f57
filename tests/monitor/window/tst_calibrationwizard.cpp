// The calibration wizard offscreen: its three steps, the live angle and the
// orientation box on their own; then a whole calibration run from the status
// tab against a simulated logger through the real link, with a screenshot of
// each step.

#include "bluetoothmanager.h"
#include "calibration1.h"
#include "darkstyle.h"
#include "eventwait.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "orvikmonitor.h"
#include "qtraymonitorwindow.h"
#include "statuspanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace {

// Which of the wizard's parts are shown, as a step shows them.
QString shownParts(const Calibration1 &wizard)
{
    const QWidget *ui = &wizard;
    QStringList parts;
    // The order of this list is the order of the names in the result, so the expected strings have
    // to follow it: step 1 gives "imageOK image pb_next2".
    for (const QWidget *part : std::initializer_list<const QWidget *>{
             named<QLabel>(ui, "imageOK"), named<QLabel>(ui, "image"),
             named<QWidget>(ui, "angle_widget"), named<QPushButton>(ui, "pb_next2"),
             named<QPushButton>(ui, "pb_calibration"), named<QPushButton>(ui, "pb_terminate")}) {
        // isHidden() tells whether the part itself was hidden, whereas isVisible() would be false
        // for each part of a wizard that was never shown, as in lastStepFromAnyStep().
        if (!part->isHidden())
            parts << part->objectName();
    }
    return parts.join(QLatin1Char(' '));
}

bool samePicture(const QLabel *label, const char *name)
{
    const QImage expected
        = QPixmap(QStringLiteral(":/Resources/VrinMonitor/") + QLatin1String(name)).toImage();
    // Two null images compare equal, so without the first test a missing resource and an empty
    // label would pass as the same picture.
    return !expected.isNull() && label->pixmap().toImage() == expected;
}

const QString stepOneText = QStringLiteral(
    "Check that your Vrin is correctly oriented, as described in the manual :");
const QString stepTwoText = QStringLiteral("Position your vehicle straight on level ground :");
const QString stepThreeText = QStringLiteral(
    "Tilt your vehicle to one side and check that the angle show below is on the right side. "
    "Otherwise, tick the checkbox below to invert the angle.");

} // namespace

// The slots up to orientation() drive a Calibration1 directly and play the logger's part by
// calling its slots; the last two reach the wizard through a window and a linked logger. Qt Test
// runs initTestCase() first, cleanupTestCase() last, and angle() once per row of angle_data().
class TestCalibrationWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void window();
    void steps();
    void lastStepFromAnyStep();
    void closingEmitsNothing();
    void angle_data();
    void angle();
    void orientation();
    void calibrationThroughTheLink();
    void calibrationQuestionOpensTheWizard();
};

void TestCalibrationWizard::initTestCase()
{
    MonitorTestKit::useOwnTemporaryFolder();
    // The application takes ownership of the style, and it stays in force for all the tests of
    // this class.
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
}

void TestCalibrationWizard::cleanupTestCase()
{
    // Setting another style makes the application delete the DarkStyle now, while it is still
    // fully alive, and not during its shutdown.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestCalibrationWizard::window()
{
    Calibration1 wizard;
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Calibration tutorial"));
    // Equal size, minimum and maximum mean that the user cannot resize the wizard.
    QCOMPARE(wizard.size(), QSize(800, 693));
    QCOMPARE(wizard.minimumSize(), QSize(800, 693));
    QCOMPARE(wizard.maximumSize(), QSize(800, 693));
    QVERIFY(wizard.isModal());
    QCOMPARE(wizard.windowModality(), Qt::WindowModal);
    const Qt::WindowFlags flags = wizard.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QWidget *ui = &wizard;
    QCOMPARE(named<QGroupBox>(ui, "groupBox")->title(), QStringLiteral("Check angle"));
    QCOMPARE(named<QCheckBox>(ui, "cb_switch")->text(), QStringLiteral("Switch angle and accel"));
    // Laid out right to left, the left bar fills from its right end, so a lean to the left grows
    // leftwards and one to the right grows rightwards.
    QCOMPARE(named<QProgressBar>(ui, "pb_leftAngle")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(named<QProgressBar>(ui, "pb_leftAngle")->maximum(), 90);
    QCOMPARE(named<QProgressBar>(ui, "pb_rightAngle")->maximum(), 90);
    QCOMPARE(named<QProgressBar>(ui, "pb_leftAngle")->toolTip(), QStringLiteral("Left angle"));
}

// Step 1 → Next → step 2 → calibration button (twice) → the logger's
// confirmation → step 3 → Terminate.
void TestCalibrationWizard::steps()
{
    Calibration1 wizard;
    QSignalSpy calibrations(&wizard, &Calibration1::performCalibration);
    QSignalSpy orientations(&wizard, &Calibration1::changeOrientation);
    wizard.show();
    // The clicks and the geometry compared below need a window that is really on screen and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    const QWidget *ui = &wizard;

    QCOMPARE(named<QLabel>(ui, "lb_display")->text(), stepOneText);
    QCOMPARE(shownParts(wizard), QStringLiteral("imageOK image pb_next2"));
    QVERIFY(samePicture(named<QLabel>(ui, "imageOK"), "calibrationOK.PNG"));
    QVERIFY(samePicture(named<QLabel>(ui, "image"), "calibrationNOK.PNG"));
    MonitorTestKit::saveScreenshot(&wizard, QStringLiteral("calibration-step1"));

    QTest::mouseClick(named<QPushButton>(ui, "pb_next2"), Qt::LeftButton);
    QCOMPARE(named<QLabel>(ui, "lb_display")->text(), stepTwoText);
    QCOMPARE(shownParts(wizard), QStringLiteral("imageOK pb_calibration"));
    QVERIFY(samePicture(named<QLabel>(ui, "imageOK"), "calibration3.png"));
    QCOMPARE(named<QPushButton>(ui, "pb_calibration")->text(), QStringLiteral("Calibration"));
    MonitorTestKit::saveScreenshot(&wizard, QStringLiteral("calibration-step2"));

    // mouseClick() delivers its events before it returns, so the new text can be checked without
    // waiting.
    QTest::mouseClick(named<QPushButton>(ui, "pb_calibration"), Qt::LeftButton);
    QCOMPARE(named<QPushButton>(ui, "pb_calibration")->text(),
             QStringLiteral("Calibration in progress..."));
    // The button stays usable while a calibration runs, so a second click asks again: two signals,
    // both carrying true.
    QVERIFY(named<QPushButton>(ui, "pb_calibration")->isEnabled());
    QTest::mouseClick(named<QPushButton>(ui, "pb_calibration"), Qt::LeftButton);
    QCOMPARE(calibrations.size(), 2);
    QCOMPARE(calibrations.first().first().toBool(), true);
    QCOMPARE(calibrations.last().first().toBool(), true);
    MonitorTestKit::saveScreenshot(&wizard, QStringLiteral("calibration-step2-in-progress"));

    // Stands in for the logger's confirmation; no click leads from step 2 to step 3.
    wizard.onFinishCalibration();
    QCOMPARE(named<QLabel>(ui, "lb_display")->text(), stepThreeText);
    QCOMPARE(shownParts(wizard), QStringLiteral("image angle_widget pb_terminate"));
    QVERIFY(samePicture(named<QLabel>(ui, "image"), "calibration2.png"));
    // A long number is shown whole, and the bars stay where they were.
    const QRect bars = named<QProgressBar>(ui, "pb_leftAngle")
                           ->geometry()
                           .united(named<QProgressBar>(ui, "pb_rightAngle")->geometry());
    // Four characters make a wide label; if the layout gave it room at the bars' expense, their
    // common rectangle would change.
    wizard.onAngleChanged(-120);
    // Layout changes are posted, not done at once. Without this the geometry below would still be
    // the old one and the comparison would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(named<QProgressBar>(ui, "pb_leftAngle")
                 ->geometry()
                 .united(named<QProgressBar>(ui, "pb_rightAngle")->geometry()),
             bars);
    QVERIFY(named<QLabel>(ui, "lb_angleGauche")->contentsRect().width()
            >= named<QLabel>(ui, "lb_angleGauche")
                   ->fontMetrics()
                   .horizontalAdvance(QStringLiteral("-120")));
    wizard.onAngleChanged(-17);
    MonitorTestKit::saveScreenshot(&wizard, QStringLiteral("calibration-step3"));

    QTest::mouseClick(named<QPushButton>(ui, "pb_terminate"), Qt::LeftButton);
    QVERIFY(!wizard.isVisible());
    // Terminate accepts the dialog, unlike Escape, which rejects it. The angles received on the
    // way have asked for no change of orientation.
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(orientations.isEmpty());
}

void TestCalibrationWizard::lastStepFromAnyStep()
{
    // The confirmation reaches a wizard that is still on step 1 and was never shown; it has to
    // skip step 2 and show the same parts as after the full run.
    Calibration1 wizard;
    wizard.onFinishCalibration();
    QCOMPARE(shownParts(wizard), QStringLiteral("image angle_widget pb_terminate"));
    QCOMPARE(named<QLabel>(&wizard, "lb_display")->text(), stepThreeText);
}

void TestCalibrationWizard::closingEmitsNothing()
{
    // The first pass closes the wizard on step 1, the second on step 2, with a new wizard and new
    // spies each time so that no signal carries over.
    for (const bool secondStep : {false, true}) {
        Calibration1 wizard;
        QSignalSpy calibrations(&wizard, &Calibration1::performCalibration);
        QSignalSpy orientations(&wizard, &Calibration1::changeOrientation);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        if (secondStep)
            QTest::mouseClick(named<QPushButton>(&wizard, "pb_next2"), Qt::LeftButton);
        // QDialog answers Escape with reject(), the way out a user has without finishing the
        // steps.
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(!wizard.isVisible());
        QVERIFY(calibrations.isEmpty());
        QVERIFY(orientations.isEmpty());
    }
}

void TestCalibrationWizard::angle_data()
{
    // A negative angle belongs to the left side and a positive one to the right, while the other
    // side shows 0. The label keeps the sign and the bar takes the magnitude: -35 gives the text
    // "-35" and a left bar of 35.
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("leftBar");
    QTest::addColumn<int>("rightBar");
    QTest::newRow("upright") << 0 << "0"
                             << "0" << 0 << 0;
    QTest::newRow("-35") << -35 << "-35"
                         << "0" << 35 << 0;
    QTest::newRow("12") << 12 << "0"
                        << "12" << 0 << 12;
    // Beyond the bar's range: the number, and a full bar.
    QTest::newRow("95") << 95 << "0"
                        << "95" << 0 << 90;
    QTest::newRow("-120") << -120 << "-120"
                          << "0" << 90 << 0;
}

void TestCalibrationWizard::angle()
{
    QFETCH(int, angle);
    Calibration1 wizard;
    const QWidget *ui = &wizard;
    // Leaves "-60" and a bar of 60 on the left first, so the row's angle has to clear what the
    // previous one set. For 12 the left side must come back to 0; on a new wizard that could not
    // be told from never having been touched.
    wizard.onAngleChanged(-60);
    wizard.onAngleChanged(angle);
    QTEST(named<QLabel>(ui, "lb_angleGauche")->text(), "left");
    QTEST(named<QLabel>(ui, "lb_angleDroit")->text(), "right");
    QTEST(named<QProgressBar>(ui, "pb_leftAngle")->value(), "leftBar");
    QTEST(named<QProgressBar>(ui, "pb_rightAngle")->value(), "rightBar");
}

// The user's click asks the logger; what the logger reports sets the box and
// asks nothing back.
void TestCalibrationWizard::orientation()
{
    Calibration1 wizard;
    QSignalSpy asked(&wizard, &Calibration1::changeOrientation);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.onFinishCalibration();
    QCheckBox *box = named<QCheckBox>(&wizard, "cb_switch");

    // Any of the three turned orientations ticks the box; only ORIENTATION_0 clears it. The box
    // thus does not tell 90 or 270 from 180.
    wizard.onOrientationChanged(ORIENTATION_180);
    QVERIFY(box->isChecked());
    wizard.onOrientationChanged(ORIENTATION_90);
    QVERIFY(box->isChecked());
    wizard.onOrientationChanged(ORIENTATION_270);
    QVERIFY(box->isChecked());
    wizard.onOrientationChanged(ORIENTATION_0);
    QVERIFY(!box->isChecked());
    // Four reports have changed the box twice without a request. A request here would send the
    // logger's own report back to it.
    QVERIFY(asked.isEmpty());

    // The box is clear after ORIENTATION_0, so the first click ticks it and asks for 180, and the
    // second asks for 0.
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.last().first().value<HKTORIENTATION>(), ORIENTATION_180);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last().first().value<HKTORIENTATION>(), ORIENTATION_0);
}

// From "Start calibration" on the status tab: the wizard starts with the
// logger's orientation, asks the calibration, goes on once the logger
// confirmed it and the box was closed, shows the live angle, switches the
// orientation once per click (the logger's echo sends nothing), and gives
// the link back when it closes.
void TestCalibrationWizard::calibrationThroughTheLink()
{
    // The rig is declared before the window and so destroyed after it, as the window's discovery
    // refers to the rig's logger. Its questions are already answered, so no box comes up when the
    // link is made.
    MonitorRig rig(true);
    // Set before the window exists, so that the wizard has to open with the box ticked; a wizard
    // that ignored the logger would show it clear.
    rig.logger.setOrientation(ORIENTATION_180);
    QtrayMonitorWindow window(rig.platform());
    window.show();
    BluetoothManager *link = window.getBluetoothManager();
    QSignalSpy reported(link, &BluetoothManager::orientationChanged);
    auto *mainTabs = window.findChild<QTabWidget *>(QStringLiteral("tw_Monitor"));
    const QWidget *status = window.statusPanel();
    // The calibration tab is enabled some time after the window opens, so the test waits for it
    // before going there to click.
    QVERIFY(
        waitUntil([&] { return named<QTabWidget>(status, "configTabWidget")->isTabEnabled(1); }));
    mainTabs->setCurrentIndex(1);
    named<QTabWidget>(status, "configTabWidget")->setCurrentIndex(1);

    // A failing QVERIFY inside the lambda leaves the lambda only. This flag, set on its last step,
    // lets the test itself notice that it did not run through.
    bool ran = false;
    QStringList confirmations;
    // Has to be in place before the click on "pb_performCalibration" below, because the wizard's
    // whole life passes during that click: ran is checked right after it.
    ModalDialog run([&](QWidget *widget) {
        auto *wizard = qobject_cast<Calibration1 *>(widget);
        QVERIFY(wizard);
        // Whatever fails below, the wizard closes and the test goes on.
        const auto close = qScopeGuard([&] { wizard->reject(); });
        const QWidget *ui = wizard;
        QCOMPARE(window.getStatusController()->calibrationWizard(), wizard);
        QVERIFY(!mainTabs->isEnabled());
        QVERIFY(link->getCalibrationInProgress());
        QVERIFY(named<QCheckBox>(ui, "cb_switch")->isChecked());
        MonitorTestKit::saveScreenshot(wizard, QStringLiteral("calibration-link-step1"));

        QTest::mouseClick(named<QPushButton>(ui, "pb_next2"), Qt::LeftButton);
        MonitorTestKit::saveScreenshot(wizard, QStringLiteral("calibration-link-step2"));
        // Ready before the click, since the confirmation box opens while the test waits for step
        // 3, and the wizard goes on only when that box is closed.
        MessageBoxAnswers done({QStringLiteral("OK")});
        QTest::mouseClick(named<QPushButton>(ui, "pb_calibration"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !named<QWidget>(ui, "angle_widget")->isHidden(); }));
        // The answers object ends with this lambda, so its titles and texts are copied out, titles
        // first, to be compared after the wizard has closed.
        confirmations = done.titles + done.texts;
        QCOMPARE(rig.logger.requestCount(SimulatedLogger::PerformCalibration), 1);

        // One sample sent by the logger has to travel through the link to the wizard, which shows
        // it as 18 on the right and 0 on the left.
        rig.logger.sendMotions({{0, 4.8f, 45.7f, 60, 25, 0, 0}});
        QVERIFY(waitUntil(
            [&] { return named<QLabel>(ui, "lb_angleDroit")->text() == QLatin1String("18"); }));
        QCOMPARE(named<QProgressBar>(ui, "pb_rightAngle")->value(), 18);
        QCOMPARE(named<QLabel>(ui, "lb_angleGauche")->text(), QStringLiteral("0"));
        MonitorTestKit::saveScreenshot(wizard, QStringLiteral("calibration-link-step3"));

        // Linking may already have reported an orientation, so the echoes are counted from here
        // and not from zero.
        const qsizetype before = reported.size();
        QTest::mouseClick(named<QCheckBox>(ui, "cb_switch"), Qt::LeftButton);
        // The box follows the click at once; after the echo it is checked again, because the
        // report must not flip it back.
        QVERIFY(!named<QCheckBox>(ui, "cb_switch")->isChecked());
        QVERIFY(waitUntil([&] { return reported.size() == before + 1; }));
        QCOMPARE(reported.last().first().value<HKTORIENTATION>(), ORIENTATION_0);
        QCOMPARE(rig.logger.orientation(), quint8(ORIENTATION_0));
        // One click makes one request. Had the echo been taken for a click, the count would be
        // higher.
        QCOMPARE(rig.logger.requestCount(SimulatedLogger::SetOrientation), 1);
        QVERIFY(!named<QCheckBox>(ui, "cb_switch")->isChecked());

        QTest::mouseClick(named<QCheckBox>(ui, "cb_switch"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return reported.size() == before + 2; }));
        QCOMPARE(rig.logger.orientation(), quint8(ORIENTATION_180));
        QCOMPARE(rig.logger.requestCount(SimulatedLogger::SetOrientation), 2);
        QVERIFY(named<QCheckBox>(ui, "cb_switch")->isChecked());

        // Set before the wizard closes, when the checks have passed; the guard's reject() still
        // runs after this click, on leaving the lambda.
        ran = true;
        QTest::mouseClick(named<QPushButton>(ui, "pb_terminate"), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(status, "pb_performCalibration"), Qt::LeftButton);
    QVERIFY(ran);
    // The list holds one title and one text, so exactly one box came up. The text ends in 24
    // spaces, which are part of the comparison.
    QCOMPARE(confirmations,
             (QStringList{"Vrin Calibration", "Calibration Done." + QString(24, u' ')}));
    QVERIFY(!window.getStatusController()->calibrationWizard());
    QVERIFY(mainTabs->isEnabled());
    QVERIFY(!link->getCalibrationInProgress());
    // Closing the wizard ends the hold on the link but does not drop the logger.
    QVERIFY(link->getVrinconnected());
    // No echo ever asked the logger again.
    QVERIFY(MonitorTestKit::waitForNextStatusRequest(rig.logger));
    QCOMPARE(rig.logger.requestCount(SimulatedLogger::SetOrientation), 2);
}

// A Yes to the question asked when a new logger links opens the wizard once
// the box has gone. The link stays held on every pass of the event loop from
// the answer until the wizard closes; then it is let go and the logger's
// sessions are checked.
void TestCalibrationWizard::calibrationQuestionOpensTheWizard()
{
    MonitorRig rig(true);
    // Done before the window is built, so that the stored answers are gone by the time the logger
    // links.
    rig.askOnFirstLink();
    // The lambdas below capture this pointer and transfers by reference. Both are still null here
    // and are filled after the window is built, before the test first waits.
    QtrayMonitorWindow *shown = nullptr;
    QTimer sampler;
    bool heldThroughout = true;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // One sample without the hold makes the flag false for good, so a short gap between the
        // answer and the wizard is not missed.
        heldThroughout = heldThroughout && shown->getBluetoothManager()->getCalibrationInProgress();
    });
    // Boxes are counted from 0: No goes to the map question, Yes to the calibration question, and
    // sampling starts with the second. An interval of 0 fires on each pass of the event loop.
    MessageBoxAnswers answers({QStringLiteral("No"), QStringLiteral("Yes")},
                              [&](int index, QWidget *) {
                                  if (index == 1)
                                      sampler.start(0);
                              });
    bool ran = false;
    QSignalSpy *transfers = nullptr;
    // A "Vrin ready" with -1 is counted as the end of one check of the logger's sessions.
    const auto cyclesEnded = [&] { return transfers->count({QStringLiteral("Vrin ready"), -1}); };
    ModalDialog run(
        [&](QWidget *widget) {
            // Sampling stops while the wizard is still open, because the hold is rightly given up
            // once it closes.
            sampler.stop();
            auto *wizard = static_cast<Calibration1 *>(widget);
            const auto close = qScopeGuard([&] { QTest::keyClick(wizard, Qt::Key_Escape); });
            // Both titles are already there, so the wizard opened after the two boxes and in their
            // order.
            QCOMPARE(answers.titles, (QStringList{"Map Synchronization", "Vrin Calibration"}));
            QCOMPARE(shown->getStatusController()->calibrationWizard(), wizard);
            QVERIFY(shown->getBluetoothManager()->getCalibrationInProgress());
            QVERIFY(!shown->findChild<QTabWidget *>(QStringLiteral("tw_Monitor"))->isEnabled());
            QCOMPARE(named<QLabel>(wizard, "lb_display")->text(), stepOneText);
            // The first check of the logger's sessions goes on meanwhile.
            QVERIFY(waitUntil([&] { return cyclesEnded() == 1; }));
            ran = true;
        },
        [](const QWidget *widget) {
            // The two message boxes come up before the wizard, so this handler accepts a
            // Calibration1 alone and leaves them to answers.
            return qobject_cast<const Calibration1 *>(widget) != nullptr;
        });

    QtrayMonitorWindow window(rig.platform());
    shown = &window;
    BluetoothManager *link = window.getBluetoothManager();
    // Sessions are otherwise checked only when the link asks for them.
    BluetoothManager::Intervals slowChecks;
    // Against the longest wait here, 30000, this interval keeps the periodic check out of the
    // test, so the second "Vrin ready" has to come from the wizard's closing.
    slowChecks.files = 3600000;
    link->setIntervals(slowChecks);
    QSignalSpy drops(link, &BluetoothManager::disconnectVrin);
    QSignalSpy downloads(link, &BluetoothManager::fileDownloading);
    transfers = &downloads;

    // ran turns true while the wizard is still open, so its disappearance is awaited too. The
    // longer limit covers the link, both boxes and the first session check.
    QVERIFY(waitUntil([&] { return ran && !window.getStatusController()->calibrationWizard(); },
                      30000));
    QVERIFY(heldThroughout);
    QVERIFY(drops.isEmpty());
    QVERIFY(!link->getCalibrationInProgress());
    QVERIFY(window.findChild<QTabWidget *>(QStringLiteral("tw_Monitor"))->isEnabled());
    // The first check ended while the wizard was open; a count of 2 shows that another one
    // followed its closing.
    QVERIFY(waitUntil([&] { return cyclesEnded() == 2; }));
    QVERIFY(link->getVrinconnected());
    // Neither the wizard nor the second check has brought up a further question.
    QCOMPARE(answers.titles.size(), 2);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCalibrationWizard)
#include "tst_calibrationwizard.moc"
