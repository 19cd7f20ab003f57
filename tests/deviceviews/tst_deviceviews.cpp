// What the Monitor's device views decide, without a screen: the status
// indicators, the GPS and record pictures and the tray's alert; the live
// angle, acceleration and position, with values the logger should never
// send; the device table's menu; the questions asked when a logger links;
// what keeps the Monitor from any logger; and the busy flag their dialogs
// share, against a real link.

#include "busyflag.h"
#include "connectionquestions.h"
#include "devicemenu.h"
#include "devicestatuslook.h"
#include "linksetupnotice.h"
#include "motionlook.h"
#include "pairedloggerrig.h"

#include <QSignalSpy>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

// Makes TrayAlert known to Qt's meta-type system, so that the "alert" column of trayAlert_data()
// can hold it. The macro has to stay at global scope and ahead of the first
// addColumn<TrayAlert>().
Q_DECLARE_METATYPE(TrayAlert)

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
const QString noGps = QStringLiteral("No GPS data");

// Builds the full resource path that the looks are compared with. An empty name gives the bare
// prefix, whose length unlinkedIndicatorsAreRed() uses to cut paths back to file names.
QString picture(const char *name)
{
    return QStringLiteral(":/Resources/VrinMonitor/") + QLatin1String(name);
}

// The coordinates come as X then Y, which is longitude then latitude: position() passes its
// columns in that order, and swapping them would still compile.
CMotionMeasurement motion(float coordX, float coordY, float angle, float accel)
{
    CMotionMeasurement m;
    m.coordX = coordX;
    m.coordY = coordY;
    m.angle = angle;
    m.accelXPH = accel;
    return m;
}

} // namespace

// Qt Test pairs the slots by name: for a slot with a _data partner it runs the partner first, then
// the slot once per row. Renaming one of a pair without the other leaves the test without its
// rows.
class TestDeviceViews : public QObject
{
    Q_OBJECT

private slots:
    void indicatorsInDisplayOrder();
    void errorBits_data();
    void errorBits();
    void unlinkedIndicatorsAreRed();
    void trayAlert_data();
    void trayAlert();
    void gpsLevel_data();
    void gpsLevel();
    void recordPicture();
    void angle_data();
    void angle();
    void acceleration_data();
    void acceleration();
    void position_data();
    void position();
    void deviceMenu_data();
    void deviceMenu();
    void setupNotice_data();
    void setupNotice();
    void mapQuestion_data();
    void mapQuestion();
    void calibrationOffer_data();
    void calibrationOffer();
    void busyFlagHeldUntilTheLastDialog();
    void busyHoldOutlivesItsFlagAndLink();
};

// Fixes which error bit belongs to which label. Display order is not bit order: lb_1 shows 0x20,
// while the lowest bit, 0x01, is shown by lb_4.
void TestDeviceViews::indicatorsInDisplayOrder()
{
    const DeviceStatusLook look = deviceStatusLook({});
    QStringList labels;
    QList<std::uint32_t> bits;
    for (const StatusIndicator &indicator : look.indicators) {
        labels << QLatin1String(indicator.label);
        bits << indicator.bit;
        QVERIFY(!indicator.inError);
    }
    QCOMPARE(labels, (QStringList{"lb_1", "lb_2", "lb_3", "lb_4", "lb_5", "lb_6", "lb_7", "lb_8"}));
    QCOMPARE(bits, (QList<std::uint32_t>{0x20, 0x80, 0x40, 0x01, 0x02, 0x10, 0x04, 0x08}));
    // The motion sensor's picture carries a digit after the colour, so a picture's name cannot be
    // had by adding "Green.png" to a stem for every indicator.
    QCOMPARE(look.indicators.first().picture, picture("_networkGreen.png"));
    QCOMPARE(look.indicators.at(4).picture, picture("_motionSensorGreen2.png"));
    QVERIFY(!look.hasError);
    QVERIFY(look.errorMessage.isEmpty());
}

void TestDeviceViews::errorBits_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QStringList>("red");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << 0u << QStringList() << "";
    // 0x21 is 0x20 + 0x01, so lb_1 and lb_4 turn red. Each message ends with a blank, the last one
    // too, and the comparison counts it.
    QTest::newRow("0x21") << 0x21u << QStringList{"lb_1", "lb_4"}
                          << "Error on Data Acquisition file Blutooth error ";
    // The message of 0x20 comes first and that of 0x01 fourth: the texts follow the indicators'
    // places, not the value of their bits.
    QTest::newRow("every bit, messages in display order")
        << 0xFFu << QStringList{"lb_1", "lb_2", "lb_3", "lb_4", "lb_5", "lb_6", "lb_7", "lb_8"}
        << "Error on Data Acquisition file Error during Core Initialisation Error on RTC Clock "
           "Blutooth error "
           "Motion Sensor error SD Card error GPS reception error GPS antenna error ";
    // 0x0A is 0x08 + 0x02. The lower bit is lb_5, the motion sensor, and the higher is lb_8, the
    // antenna.
    QTest::newRow("GPS antenna and motion sensor")
        << 0x0Au << QStringList{"lb_5", "lb_8"} << "Motion Sensor error GPS antenna error ";
    QTest::newRow("bits above the low byte count for nothing")
        << 0xFFFFFF00u << QStringList() << "";
    // Only 0x10 lies in the low byte, so lb_6 is the single red one although the top bit is set as
    // well.
    QTest::newRow("SD card among high bits")
        << 0x80000010u << QStringList{"lb_6"} << "SD Card error ";
}

// Checks one set of flags three ways that must agree: the indicators marked in error, the colour
// in each picture's name, and the joined message with hasError.
void TestDeviceViews::errorBits()
{
    QFETCH(quint32, flags);
    QFETCH(QStringList, red);
    HCOMDEVICESTATUS status;
    status.errorFlags = flags;
    const DeviceStatusLook look = deviceStatusLook(status);
    QStringList shownRed;
    for (const StatusIndicator &indicator : look.indicators) {
        if (indicator.inError)
            shownRed << QLatin1String(indicator.label);
        // The search covers the whole path, which works because the resource prefix contains
        // neither "Red" nor "Green". The two checks together demand exactly one colour in each
        // name.
        QCOMPARE(indicator.picture.contains(QLatin1String("Red")), indicator.inError);
        QCOMPARE(indicator.picture.contains(QLatin1String("Green")), !indicator.inError);
    }
    QCOMPARE(shownRed, red);
    QTEST(look.errorMessage, "message");
    // hasError is expected from the red labels rather than from the raw flags, so 0xFFFFFF00,
    // which is not zero but reddens nothing, must give false.
    QCOMPARE(look.hasError, !red.isEmpty());
}

// With no logger linked there is no status to read, so the pictures come from functions of their
// own. Their order must match that of the linked indicators.
void TestDeviceViews::unlinkedIndicatorsAreRed()
{
    QStringList pictures;
    // Strips the common resource prefix, which keeps the expected list down to file names.
    for (const StatusIndicator &indicator : unlinkedIndicators())
        pictures << indicator.picture.mid(picture("").size());
    QCOMPARE(pictures, (QStringList{"_networkRed.png", "_core2Red.png", "_clockRed.png",
                                    "_bluetooth2Red.png", "_motionSensorRed2.png",
                                    "_sdCard2Red.png", "_satelliteRed.png", "_antennaRed.png"}));
    QCOMPARE(noGpsLevelPicture(), picture("_level.png"));
    // This picture differs from both that recordPicture() expects of a linked logger: _record2.png
    // when idle and _recordRed.png while recording.
    QCOMPARE(unlinkedRecordPicture(), picture("_record.png"));
}

// The four rows are the whole truth table. The alert follows the change between two states, not
// the state itself, so an error that lasts is raised once only.
void TestDeviceViews::trayAlert_data()
{
    QTest::addColumn<bool>("hadError");
    QTest::addColumn<bool>("hasError");
    QTest::addColumn<TrayAlert>("alert");
    QTest::newRow("still fine") << false << false << TrayAlert::None;
    QTest::newRow("rising edge") << false << true << TrayAlert::Raise;
    QTest::newRow("still in error") << true << true << TrayAlert::None;
    QTest::newRow("falling edge") << true << false << TrayAlert::Clear;
}

void TestDeviceViews::trayAlert()
{
    QFETCH(bool, hadError);
    QFETCH(bool, hasError);
    // The leading colons are needed: inside the class the plain name finds the test slot, which
    // hides the free function. The same holds for recordPicture() and deviceMenu() below.
    QTEST(::trayAlert(hadError, hasError), "alert");
}

// The picture changes at 10, 20, 30 and 40, each bound belonging to the higher step: 9 still gives
// _level.png and 10 gives _level1b.png. Everything from 40 up to 255, the largest value the byte
// holds, shares the last picture.
void TestDeviceViews::gpsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("picture");
    QTest::newRow("0") << 0 << picture("_level.png");
    QTest::newRow("9") << 9 << picture("_level.png");
    QTest::newRow("10") << 10 << picture("_level1b.png");
    QTest::newRow("19") << 19 << picture("_level1b.png");
    QTest::newRow("20") << 20 << picture("_level2b.png");
    QTest::newRow("30") << 30 << picture("_level3b.png");
    QTest::newRow("39") << 39 << picture("_level3b.png");
    QTest::newRow("40") << 40 << picture("_level4b.png");
    QTest::newRow("255") << 255 << picture("_level4b.png");
}

void TestDeviceViews::gpsLevel()
{
    QFETCH(int, level);
    HCOMDEVICESTATUS status;
    // The status holds the level in one byte, so a row above 255 would wrap round here and test
    // another level than the one it names.
    status.gpsLevel = std::uint8_t(level);
    const DeviceStatusLook look = deviceStatusLook(status);
    QTEST(look.levelPicture, "picture");
    // The text gives the level itself and not its step: 255 reads "255" beside the picture for 40
    // and above.
    QCOMPARE(look.levelText, QString::number(level));
}

void TestDeviceViews::recordPicture()
{
    HCOMDEVICESTATUS status;
    QCOMPARE(deviceStatusLook(status).recordPicture, picture("_record2.png"));
    // Any value but zero is meant to count as recording; 7 would catch a comparison with 1.
    status.recording = 7;
    QCOMPARE(deviceStatusLook(status).recordPicture, picture("_recordRed.png"));
    QCOMPARE(::recordPicture(true), picture("_recordRed.png"));
}

// An angle is rounded to whole degrees, halves away from zero, and put on one side by its sign:
// 12.5 gives 13 on the right, -12.5 gives -13 on the left. The other side reads "0" with an empty
// bar. The bars hold the size without its sign and stop at 90, the number at 180.
void TestDeviceViews::angle_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("leftBar");
    QTest::addColumn<int>("rightBar");

    QTest::newRow("12.5") << 12.5f << true << 13 << "0"
                          << "13" << 0 << 13;
    QTest::newRow("-12.5") << -12.5f << true << -13 << "-13"
                           << "0" << 13 << 0;
    QTest::newRow("0.4") << 0.4f << true << 0 << "0"
                         << "0" << 0 << 0;
    // A small lean to the left rounds to zero and must lose its sign: the text is "0", never "-0".
    QTest::newRow("-0.4") << -0.4f << true << 0 << "0"
                          << "0" << 0 << 0;
    QTest::newRow("0") << 0.0f << true << 0 << "0"
                       << "0" << 0 << 0;
    QTest::newRow("-35") << -35.0f << true << -35 << "-35"
                         << "0" << 35 << 0;
    // Beyond the bars' range the number is shown and the bar is full.
    QTest::newRow("95") << 95.0f << true << 95 << "0"
                        << "95" << 0 << 90;
    // Far beyond any lean: a half turn, never an undefined conversion.
    QTest::newRow("huge") << 3.0e30f << true << 180 << "0"
                          << "180" << 0 << 90;
    QTest::newRow("huge to the left") << -FLT_MAX << true << -180 << "-180"
                                      << "0" << 90 << 0;
    // In the rows with shown false, the columns after it are only fillers: angle() returns before
    // it reads them.
    QTest::newRow("not a number") << notANumber << false << 0 << ""
                                  << "" << 0 << 0;
    QTest::newRow("infinite") << infinity << false << 0 << ""
                              << "" << 0 << 0;
    QTest::newRow("minus infinite") << -infinity << false << 0 << ""
                                    << "" << 0 << 0;
}

void TestDeviceViews::angle()
{
    QFETCH(float, angle);
    QFETCH(bool, shown);
    // The position and acceleration are ordinary finite values, so the angle is the only thing
    // that varies from row to row.
    const MotionLook look = motionLook(motion(4.5f, 45.1f, angle, 0.0f));
    // An angle that is not finite must give no value at all. This check comes before the ones
    // below because they dereference the optional.
    QCOMPARE(look.angle.has_value(), shown);
    if (!shown)
        return;
    QTEST(look.angle->degrees, "degrees");
    QTEST(look.angle->leftText, "left");
    QTEST(look.angle->rightText, "right");
    QTEST(look.angle->leftBar, "leftBar");
    QTEST(look.angle->rightBar, "rightBar");
}

// The bars count thousandths of a g and stop at 1000, while the texts have one decimal and no
// limit: 1.2 fills the bar at 1000 but still reads "1.2 g". Braking keeps its minus sign in the
// text and loses it in the bar.
void TestDeviceViews::acceleration_data()
{
    QTest::addColumn<float>("accel");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("accelText");
    QTest::addColumn<QString>("decelText");
    QTest::addColumn<int>("accelBar");
    QTest::addColumn<int>("decelBar");

    QTest::newRow("0 counts as braking") << 0.0f << true << "0.0 g"
                                         << "0.0 g" << 0 << 0;
    QTest::newRow("-0.5") << -0.5f << true << "0.0 g"
                          << "-0.5 g" << 0 << 500;
    // The text rounds and the bar does not: 0.75 reads "0.8 g" but fills 750 of 1000.
    QTest::newRow("0.75") << 0.75f << true << "0.8 g"
                          << "0.0 g" << 750 << 0;
    QTest::newRow("1.2") << 1.2f << true << "1.2 g"
                         << "0.0 g" << 1000 << 0;
    // The expected text is computed because a float's largest value has 39 digits before the
    // point. It is shown in full while the bar stops at 1000.
    QTest::newRow("huge braking") << -FLT_MAX << true << "0.0 g"
                                  << QString::number(-double(FLT_MAX), 'f', 1) + " g" << 0 << 1000;
    QTest::newRow("not a number") << notANumber << false << ""
                                  << "" << 0 << 0;
    QTest::newRow("infinite") << infinity << false << ""
                              << "" << 0 << 0;
}

void TestDeviceViews::acceleration()
{
    QFETCH(float, accel);
    QFETCH(bool, shown);
    const MotionLook look = motionLook(motion(4.5f, 45.1f, 0.0f, accel));
    QCOMPARE(look.acceleration.has_value(), shown);
    if (!shown)
        return;
    QTEST(look.acceleration->accelText, "accelText");
    QTEST(look.acceleration->decelText, "decelText");
    QTEST(look.acceleration->accelBar, "accelBar");
    QTEST(look.acceleration->decelBar, "decelBar");
}

void TestDeviceViews::position_data()
{
    QTest::addColumn<float>("longitude");
    QTest::addColumn<float>("latitude");
    QTest::addColumn<QString>("longitudeText");
    QTest::addColumn<QString>("latitudeText");

    // Neither number can be held exactly by a float. Widening the same float to double gives the
    // digits the code under test really sees; formatting the double literal instead could differ
    // in the last decimals.
    QTest::newRow("position") << 4.84567f << 45.76123f << QString::number(double(4.84567f), 'f', 6)
                              << QString::number(double(45.76123f), 'f', 6);
    // Both values are exact in binary, so their texts can be written out. South and west are shown
    // by a minus sign, not by a letter.
    QTest::newRow("west and south") << -0.5f << -33.25f << "-0.500000"
                                    << "-33.250000";
    // The logger's mark for no position is on the latitude only, and wins
    // over any longitude.
    QTest::newRow("no position") << 4.84567f << FLT_MAX << noGps << noGps;
    // One bad coordinate is enough to blank both texts, so half a position is never shown.
    QTest::newRow("latitude not a number") << 4.84567f << notANumber << noGps << noGps;
    QTest::newRow("longitude infinite") << infinity << 45.0f << noGps << noGps;
}

void TestDeviceViews::position()
{
    QFETCH(float, longitude);
    QFETCH(float, latitude);
    const MotionLook look = motionLook(motion(longitude, latitude, 0.0f, 0.0f));
    QTEST(look.longitude, "longitudeText");
    QTEST(look.latitude, "latitudeText");
}

// The expected texts are the full sentences shown to the user, so a change of wording in the
// notice has to be made here as well.
void TestDeviceViews::setupNotice_data()
{
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<int>("paired");
    QTest::addColumn<QStringList>("texts");
    const QString noAdapter = QStringLiteral(
        "No Bluetooth adapter found on this computer: VrinMonitor cannot reach a Vrin. Connect "
        "or turn on a Bluetooth adapter, then refresh the Vrin list.");
    const QString noLogger = QStringLiteral(
        "No Vrin paired on this machine, please pair one via bluetooth parameters of your "
        "machine.");
    QTest::newRow("ready") << true << 1 << QStringList();
    QTest::newRow("no logger paired") << true << 0 << QStringList{noLogger};
    // Two loggers are paired here, so the missing adapter is the only complaint. The two
    // conditions are judged separately.
    QTest::newRow("no adapter") << false << 2 << QStringList{noAdapter};
    // Both, the adapter first: pairing needs it.
    QTest::newRow("neither") << false << 0 << QStringList{noAdapter, noLogger};
}

void TestDeviceViews::setupNotice()
{
    QFETCH(bool, adapter);
    QFETCH(int, paired);
    QStringList texts;
    for (const char *text : linkSetupNotice(adapter, paired))
        texts << QString::fromLatin1(text);
    QTEST(texts, "texts");
}

// Connecting is offered unless the row is the linked logger itself; forgetting is offered when the
// row's address is in the stored list. The two answers are independent, so the linked logger can
// still be forgotten.
void TestDeviceViews::deviceMenu_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<bool>("forget");

    const QString a = QStringLiteral("00:11:22:33:44:55");
    const QString b = QStringLiteral("66:77:88:99:AA:BB");
    // The stored list is one string: entries separated by "/", each a name followed by its address
    // in brackets. The rows match on the address, not on the name.
    const QString paired = QStringLiteral("Vrin 12 (00:11:22:33:44:55)/Vrin 3 (66:77:88:99:AA:BB)");
    QTest::newRow("nothing linked") << a << "" << paired << true << true;
    QTest::newRow("the linked logger") << a << a << paired << false << true;
    QTest::newRow("another is linked") << b << a << paired << true << true;
    // The row's address is in lower case and the other two in upper case. It must match both, or
    // the menu would offer to connect the logger already linked.
    QTest::newRow("linked, address in another case") << "00:1a:7d:da:71:13"
                                                     << "00:1A:7D:DA:71:13"
                                                     << "Vrin (00:1A:7D:DA:71:13)" << false << true;
    // Reported by the system only: nothing to forget.
    QTest::newRow("not in the paired list") << b << ""
                                            << "Vrin 12 (00:11:22:33:44:55)" << true << false;
    QTest::newRow("linked, not in the paired list") << b << b << "" << false << false;
    // Stored under another name than the record's (the link renames an Oxa
    // logger's record): still paired.
    QTest::newRow("stored under another name") << a << ""
                                               << "Vrin Oxa 7 (00:11:22:33:44:55)" << true << true;
    // A slash inside a name is stored as %2F, because a plain one would split the entry in two.
    // The address is still found behind the escaped name.
    QTest::newRow("escaped name") << b << ""
                                  << "Vrin A%2FB (66:77:88:99:AA:BB)" << true << true;
}

void TestDeviceViews::deviceMenu()
{
    QFETCH(QString, row);
    QFETCH(QString, linked);
    QFETCH(QString, stored);
    const DeviceMenu menu = ::deviceMenu(row, linked, stored);
    QTEST(menu.connect, "connect");
    QTEST(menu.forget, "forget");
}

// The question is asked only when nothing is stored and no other box is open. Of the two answers,
// only a tick over a stored "true" needs no write; an unticked box is written whatever is stored.
void TestDeviceViews::mapQuestion_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<bool>("writesTicked");
    QTest::addColumn<bool>("writesUnticked");

    QTest::newRow("never asked") << "" << false << true << false << true << true;
    QTest::newRow("never asked, another box open") << "" << true << false << false << true << true;
    QTest::newRow("true") << "true" << false << false << true << false << true;
    // Unticked over a stored "false" still writes, although the value stays the same.
    QTest::newRow("false") << "false" << false << false << false << true << true;
    QTest::newRow("false in capitals") << "FALSE" << false << false << false << true << true;
    QTest::newRow("0") << "0" << false << false << false << true << true;
    // "1" ticks the box but is not the text "true", so confirming the tick still writes.
    QTest::newRow("other text reads as true") << "1" << false << false << true << true << true;
}

void TestDeviceViews::mapQuestion()
{
    QFETCH(QString, stored);
    QFETCH(bool, busy);
    QTEST(ConnectionQuestions::asksMapSynchro(stored, busy), "asks");
    QTEST(ConnectionQuestions::mapSynchroEnabled(stored), "ticks");
    // The first argument is the state of the box, the second the text stored before it was
    // answered.
    QTEST(ConnectionQuestions::writesMapSynchro(true, stored), "writesTicked");
    QTEST(ConnectionQuestions::writesMapSynchro(false, stored), "writesUnticked");
}

// The stored text is a list of addresses, each with a slash before it, so the first logger gives
// "/" and its address with nothing in front.
void TestDeviceViews::calibrationOffer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("offers");
    QTest::addColumn<QString>("updated");

    const QString mac = QStringLiteral("00:11:22:33:44:55");
    QTest::newRow("first logger") << "" << int(DEVICE_STANDARD) << true << "/" + mac;
    QTest::newRow("another offered before")
        << "/66:77:88:99:AA:BB" << int(DEVICE_STANDARD) << true << "/66:77:88:99:AA:BB/" + mac;
    // Appending does not look for duplicates: an address already listed is added a second time.
    // Whether to offer at all is decided by offersCalibration(), which has to be asked with the
    // text as it was before.
    QTest::newRow("offered before")
        << "/" + mac << int(DEVICE_STANDARD) << false << "/" + mac + "/" + mac;
    // The stored address is the logger's without its last digit. It must count as a different
    // logger, so a loose text search in either direction would not do.
    QTest::newRow("part of an address only")
        << "/00:11:22:33:44:5" << int(DEVICE_STANDARD) << true << "/00:11:22:33:44:5/" + mac;
    // This edition gets no offer even on first sight. The updated text still gains the address,
    // since withCalibrationOffered() is not told the type.
    QTest::newRow("Oxa edition") << "" << int(DEVICE_OXA) << false << "/" + mac;
}

void TestDeviceViews::calibrationOffer()
{
    QFETCH(QString, stored);
    QFETCH(int, type);
    // Has to be the same address as in calibrationOffer_data(), whose expected texts are built
    // from it.
    const QString mac = QStringLiteral("00:11:22:33:44:55");
    QTEST(ConnectionQuestions::offersCalibration(stored, mac, deviceType(type)), "offers");
    QTEST(ConnectionQuestions::withCalibrationOffered(stored, mac), "updated");
}

// A question answered while another is open must not free the link under
// the one still open: the flag goes only with its last holder.
void TestDeviceViews::busyFlagHeldUntilTheLastDialog()
{
    PairedLoggerRig rig;
    BluetoothManager *link = rig.manager.get();
    // The spy has to exist before the first hold, or the count of three signals further down would
    // miss one.
    QSignalSpy orientations(link, &BluetoothManager::orientationChanged);
    BusyFlag busy(link);
    QVERIFY(!link->getCalibrationInProgress());

    BusyFlag::Hold first = busy.hold();
    QVERIFY(link->getCalibrationInProgress());
    {
        // This hold is never released by hand: leaving the block destroys it, and that alone must
        // bring the holders from two back to one.
        BusyFlag::Hold second = busy.hold();
        QCOMPARE(busy.holders(), 2);
    }
    QVERIFY(link->getCalibrationInProgress());
    QCOMPARE(busy.holders(), 1);

    // A hold handed on keeps the flag; the one it came from holds nothing.
    BusyFlag::Hold carried = std::move(first);
    // Reading the hold after the move is deliberate. It must be left empty, so that the release
    // below does nothing and the flag stays up for the new holder.
    QVERIFY(!first.isHeld());
    first.release();
    QVERIFY(link->getCalibrationInProgress());
    carried.release();
    // A second release must not count down again; the holders are checked to be 0 afterwards, not
    // below.
    carried.release();
    QVERIFY(!link->getCalibrationInProgress());
    QCOMPARE(busy.holders(), 0);

    // Every hold makes the link announce the orientation again (for the
    // wizard just opened), and the last release once more.
    QCOMPARE(orientations.size(), 3);

    // Assigning a hold over another lets go of the one it replaces.
    BusyFlag::Hold a = busy.hold();
    BusyFlag::Hold b = busy.hold();
    // The count goes from two to one: the replaced hold is let go and the moved one changes hands
    // without being counted again.
    a = std::move(b);
    QCOMPARE(busy.holders(), 1);
    a.release();
    QVERIFY(!link->getCalibrationInProgress());
}

// A hold may be the last thing left: it must keep the flag up after its BusyFlag is gone, and
// releasing it must do no harm once the link is gone too.
void TestDeviceViews::busyHoldOutlivesItsFlagAndLink()
{
    PairedLoggerRig rig;
    // A hold made this way holds nothing. It is declared outside the block so that it lives longer
    // than the BusyFlag that fills it.
    BusyFlag::Hold hold;
    {
        BusyFlag busy(rig.manager.get());
        hold = busy.hold();
    }
    QVERIFY(rig.manager->getCalibrationInProgress());
    // Destroys the link while the hold is still held. The order matters: released first, the hold
    // would still find a live link and the case would go untested.
    rig.manager.reset();
    hold.release();
    QVERIFY(!hold.isHeld());
}

// No GUI application is needed, because pictures are compared as resource paths and none is
// loaded.
QTEST_GUILESS_MAIN(TestDeviceViews)
#include "tst_deviceviews.moc"
