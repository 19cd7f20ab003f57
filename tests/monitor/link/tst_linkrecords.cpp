/*
 * Tests the small records around the logger link, each by itself: version numbers read from text,
 * a device with its texts and borrowed check box, measurement samples, and the upload that cuts a
 * file into chunks. Where a _data method exists, the test of the same name runs once for each of
 * its rows. Only the upload depends on an order of calls: start, then a request and the answered
 * offset in turn until it is complete.
 */
#include "clinearsensormeasurement.h"
#include "cmotionmeasurement.h"
#include "device.h"
#include "fileupload.h"
#include "version.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

#include <cfloat>

class TestLinkRecords : public QObject
{
    Q_OBJECT

private slots:
    void versionNumbers_data();
    void versionNumbers();
    void versionComparison_data();
    void versionComparison();
    void deviceTexts_data();
    void deviceTexts();
    void deviceEquality();
    void deviceCheckBoxGuard();
    void measurementsStartAtZero();
    void uploadChunks_data();
    void uploadChunks();
};

// A text needs exactly four parts between dots, otherwise all four numbers are 0. Given four, a
// part that cannot be read as a decimal int becomes 0 alone and the others keep their values.
void TestLinkRecords::versionNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");

    QTest::newRow("four numbers") << "1.2.0.0" << QList<int>{1, 2, 0, 0};
    QTest::newRow("three parts") << "1.2.0" << QList<int>{0, 0, 0, 0};
    QTest::newRow("five parts") << "1.2.0.0.1" << QList<int>{0, 0, 0, 0};
    QTest::newRow("a part that is no number") << "1.x.0.0" << QList<int>{1, 0, 0, 0};
    QTest::newRow("leading zeros") << "01.2.0.10" << QList<int>{1, 2, 0, 10};
    // 4294967296 is 2 to the power of 32, too large for an int: that part reads 0, while 1, 3 and
    // 4 stay.
    QTest::newRow("a part beyond 32 bits") << "1.4294967296.3.4" << QList<int>{1, 0, 3, 4};
    QTest::newRow("largest 32-bit part") << "2147483647.0.0.1" << QList<int>{2147483647, 0, 0, 1};
    QTest::newRow("negative part") << "1.-2.0.0" << QList<int>{1, -2, 0, 0};
    // Three dots make four empty parts, so the part count is right and each part reads 0 by
    // itself.
    QTest::newRow("empty parts") << "..." << QList<int>{0, 0, 0, 0};
    QTest::newRow("empty text") << "" << QList<int>{0, 0, 0, 0};
    QTest::newRow("hexadecimal is not decimal") << "0x10.1.1.1" << QList<int>{0, 1, 1, 1};
}

void TestLinkRecords::versionNumbers()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);

    for (const Version &version : {Version(text), Version(text.toStdString())}) {
        QCOMPARE(version.text, text);
        QCOMPARE((QList<int>{version.major, version.minor, version.release, version.build}),
                 numbers);
    }
}

void TestLinkRecords::versionComparison_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("order"); // -1 left below, 0 equal, 1 left above

    QTest::newRow("equal") << "1.2.0.0"
                           << "1.2.0.0" << 0;
    QTest::newRow("equal numbers, different texts") << "01.2.0.0"
                                                    << "1.2.0.0" << 0;
    QTest::newRow("numbers, not texts") << "1.10.0.0"
                                        << "1.9.0.0" << 1;
    QTest::newRow("major decides") << "2.0.0.0"
                                   << "1.9.9.9" << 1;
    QTest::newRow("build decides") << "1.2.3.4"
                                   << "1.2.3.5" << -1;
    QTest::newRow("release before build") << "1.2.4.0"
                                          << "1.2.3.9" << 1;
    QTest::newRow("signed numbers") << "1.-1.0.0"
                                    << "1.0.0.0" << -1;
    QTest::newRow("unreadable text is 0.0.0.0") << "1.2.0"
                                                << "0.0.0.0" << 0;
}

void TestLinkRecords::versionComparison()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, order);

    const Version a(left);
    const Version b(right);
    QCOMPARE(a == b, order == 0);
    QCOMPARE(a < b, order < 0);
    QCOMPARE(a >= b, order >= 0);
    QCOMPARE(b<a, order> 0);
}

// The form for ini files has dots in place of the colons of the address. Of these rows only
// DEVICE_OXA gives a type text; the standard type and 0 give an empty one.
void TestLinkRecords::deviceTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("iniForm");
    QTest::addColumn<QString>("nameAndAddress");
    QTest::addColumn<QString>("typeText");

    QTest::newRow("standard") << "Vrin 12"
                              << "00:1A:7D:DA:71:13" << int(DEVICE_STANDARD) << "00.1A.7D.DA.71.13"
                              << "Vrin 12 (00:1A:7D:DA:71:13)"
                              << "";
    QTest::newRow("oxa") << "Vrin Oxa 7"
                         << "66:77:88:99:AA:BB" << int(DEVICE_OXA) << "66.77.88.99.AA.BB"
                         << "Vrin Oxa 7 (66:77:88:99:AA:BB)"
                         << "OXA";
    QTest::newRow("unknown type") << "Vrin"
                                  << "" << 0 << ""
                                  << "Vrin ()"
                                  << "";
}

void TestLinkRecords::deviceTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, mac);
    QFETCH(int, type);
    QFETCH(QString, iniForm);
    QFETCH(QString, nameAndAddress);
    QFETCH(QString, typeText);

    const Device device(name, mac, deviceType(type));
    QCOMPARE(device.getMacAddressForIniFiles(), iniForm);
    QCOMPARE(device.getMacAddress(), mac);
    QCOMPARE(device.geNameAndAddress(), nameAndAddress);
    QCOMPARE(device.getTypeStr(), typeText);
    QCOMPARE(device.getCheckBox(), nullptr);
}

// Two records are equal when name and address match exactly, case included. The type plays no
// part, so the OXA record below equals the standard one.
void TestLinkRecords::deviceEquality()
{
    const Device a("Vrin 12", "00:1A:7D:DA:71:13", DEVICE_STANDARD);
    QVERIFY(a == Device("Vrin 12", "00:1A:7D:DA:71:13", DEVICE_OXA));
    QVERIFY(!(a == Device("Vrin 12", "00:1A:7D:DA:71:14", DEVICE_STANDARD)));
    QVERIFY(!(a == Device("Vrin 12", "00:1a:7d:da:71:13", DEVICE_STANDARD)));
    QVERIFY(!(a == Device("vrin 12", "00:1A:7D:DA:71:13", DEVICE_STANDARD)));

    Device renamed("Vrin", "00:1A:7D:DA:71:13", DEVICE_STANDARD);
    renamed.setDeviceName("Vrin 12");
    QVERIFY(a == renamed);
}

// The window lends each record the check box of its row; the record reads
// null once the row is gone, whichever way the table drops it.
void TestLinkRecords::deviceCheckBoxGuard()
{
    Device device("Vrin 12", "00:1A:7D:DA:71:13", DEVICE_STANDARD);
    QTableWidget table(2, 1);
    // The layout makes the box a child of the cell and setCellWidget hands the cell to the table,
    // so when the table deletes the cell, the box goes with it.
    const auto row = [&](int index) {
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        auto *box = new QCheckBox;
        layout->addWidget(box);
        table.setCellWidget(index, 0, cell);
        return box;
    };

    QCheckBox *first = row(0);
    device.setCheckBox(first);
    QCOMPARE(device.getCheckBox(), first);
    table.clearContents();
    // The table may delete the cell only once events are processed, so the check retries instead
    // of reading the pointer just once.
    QTRY_COMPARE(device.getCheckBox(), nullptr);

    QCheckBox *second = row(1);
    device.setCheckBox(second);
    table.setRowCount(1);
    QTRY_COMPARE(device.getCheckBox(), nullptr);

    // This row stays in the table and its box stays alive, so the null read below comes from the
    // setter alone.
    device.setCheckBox(row(0));
    device.setCheckBox(nullptr);
    QCOMPARE(device.getCheckBox(), nullptr);
}

// Samples made without arguments must not show leftover memory: the fields checked here all read
// zero.
void TestLinkRecords::measurementsStartAtZero()
{
    const CMotionMeasurement motion;
    QCOMPARE(motion.timeStamp, 0u);
    QCOMPARE(motion.coordX, 0.0f);
    QCOMPARE(motion.coordY, 0.0f);
    QCOMPARE(motion.speed, 0.0f);
    QCOMPARE(motion.angle, 0.0f);
    QCOMPARE(motion.accelXPH, 0.0f);
    QCOMPARE(motion.accelYPH, 0.0f);

    CMotionMeasurement noFix;
    noFix.coordY = FLT_MAX;
    const CMotionMeasurement copy(noFix);
    QCOMPARE(copy.coordY, FLT_MAX);

    const CLinearSensorMeasurement empty;
    QCOMPARE(empty.time, 0u);
    QCOMPARE(empty.value, 0.0f);
    const CLinearSensorMeasurement sample(1234, 56.5f);
    QCOMPARE(CLinearSensorMeasurement(sample).time, 1234u);
    QCOMPARE(CLinearSensorMeasurement(sample).value, 56.5f);
}

// A chunk holds up to 512 bytes, and the percentage is the offset over the size, rounded down: of
// 1200 bytes, offset 512 gives 42 and 1024 gives 85. Offsets, lengths and percents have one entry
// per request, and answers has the offset set after it.
void TestLinkRecords::uploadChunks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<uint>>("answers"); // offsets the logger asks for next
    QTest::addColumn<QList<uint>>("offsets");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QList<uint>>("percents");

    QTest::newRow("1200 bytes") << 1200 << QList<uint>{512, 1024, 1200} << QList<uint>{0, 512, 1024}
                                << QList<int>{512, 512, 176} << QList<uint>{0, 42, 85};
    // The answer 0 after the first chunk makes the upload send it again: the logger's offset
    // decides what goes next, so the percentage stays at 0.
    QTest::newRow("logger asks the same chunk again")
        << 600 << QList<uint>{0, 512, 600} << QList<uint>{0, 0, 512} << QList<int>{512, 512, 88}
        << QList<uint>{0, 0, 85};
    QTest::newRow("exactly one chunk")
        << 512 << QList<uint>{512} << QList<uint>{0} << QList<int>{512} << QList<uint>{0};
    // 4000 is past the 100 bytes, which counts as complete, and nothing more is sent.
    QTest::newRow("logger asks beyond the end")
        << 100 << QList<uint>{4000} << QList<uint>{0} << QList<int>{100} << QList<uint>{0};
    // With nothing to send, the test's loop makes no pass: the upload must be complete straight
    // after start().
    QTest::newRow("empty file") << 0 << QList<uint>{} << QList<uint>{} << QList<int>{}
                                << QList<uint>{};
}

void TestLinkRecords::uploadChunks()
{
    QFETCH(int, size);
    QFETCH(QList<uint>, answers);
    QFETCH(QList<uint>, offsets);
    QFETCH(QList<int>, lengths);
    QFETCH(QList<uint>, percents);

    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7);
    FileUpload upload;
    upload.start(data);
    // A later change of the source does not reach the upload.
    data.fill('\0');

    for (int i = 0; i < offsets.size(); ++i) {
        QVERIFY(!upload.isComplete());
        QCOMPARE(upload.percent(), percents.at(i));
        const QByteArray request = upload.nextRequest();
        // A request is the offset as four little-endian bytes, then the data: 516 bytes for a full
        // chunk, 180 for the last 176 bytes of 1200.
        QCOMPARE(request.size(), 4 + lengths.at(i));
        QCOMPARE(qFromLittleEndian<quint32>(request.constData()), offsets.at(i));
        for (int j = 0; j < lengths.at(i); ++j)
            QCOMPARE(request.at(4 + j), char((offsets.at(i) + j) * 7));
        upload.setOffset(answers.at(i));
    }
    QVERIFY(upload.isComplete());
    QVERIFY(upload.nextRequest().isEmpty());
}

// Unlike a guiless main, this one provides the QApplication that the table and check boxes above
// need.
QTEST_MAIN(TestLinkRecords)
#include "tst_linkrecords.moc"
