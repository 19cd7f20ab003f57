/*
 * Checks the way from .map files to the bytes of a .tgm file. The first tests feed ChronoParamItem
 * directly and read its record back at fixed offsets: a 48-byte name, six landmark slots of 10
 * bytes, then width and magnetic values at 108 to 110. The later ones let TgmBuilder scan
 * temporary folders and check which maps count, the order of the records, the SHA-256 digest in
 * front of them, and cut or altered files. The helpers decode records separately from the code
 * that writes them, so a layout change must be made here too.
 */
#include "chronoparamitem.h"
#include "mapfilebuilder.h"
#include "testfiles.h"
#include "tgmbuilder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QGeoCoordinate origin(47.95, 0.21);

QGeoCoordinate at(double metres)
{
    return origin.atDistanceAndAzimuth(metres, 90.0);
}

struct Slot
{
    float longitude = 0;
    float latitude = 0;
    qint8 type = 0;
    qint8 number = 0;
};

Slot slotOf(const QByteArray &record, int index)
{
    // Slot 1, for example, starts at 48 + 10 = 58. An index above 5 would read the width and
    // magnetic bytes as a landmark.
    QDataStream in(record.mid(ChronoParamItem::nameSize + ChronoParamItem::landmarkSlotSize * index,
                              ChronoParamItem::landmarkSlotSize));
    // QDataStream defaults to big-endian order and to double precision, which makes it read 8
    // bytes even for a float. Both settings are needed to match the record.
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    Slot slot;
    in >> slot.longitude >> slot.latitude >> slot.type >> slot.number;
    return slot;
}

QByteArray nameOf(const QByteArray &record)
{
    return record.left(ChronoParamItem::nameSize);
}

// Fills a short name with zeros to 48 bytes and would cut a longer one. The name must already be
// in Latin-1.
QByteArray paddedName(const QByteArray &name)
{
    QByteArray field = name;
    field.resize(ChronoParamItem::nameSize, '\0');
    return field;
}

// Places the first name 100 m east of the origin, the second at 200 m, and so on. As the positions
// differ, a swapped slot shows in its coordinates. The map sorts by name, so the list order
// survives in the positions alone.
QMap<QString, QGeoCoordinate> landmarksNamed(const QStringList &names)
{
    QMap<QString, QGeoCoordinate> landmarks;
    for (int i = 0; i < names.size(); ++i)
        landmarks.insert(names[i], at(100.0 * (i + 1)));
    return landmarks;
}

} // namespace

// QTest calls a test once for each row added by the slot of the same name ending in _data. The
// tests share no members and make their own folders, so each can run alone.
class TestTgmBuilder : public QObject
{
    Q_OBJECT

private slots:
    void extractNumber_data();
    void extractNumber();
    void stringToType_data();
    void stringToType();
    void landmarkOrder_data();
    void landmarkOrder();
    void recordBytes();
    void recordNameField_data();
    void recordNameField();
    void sortOrder_data();
    void sortOrder();
    void buildFromFolder();
    void rejectedMapStillGivesARecord();
    void digestFollowsTheMaps();
    void writeIsAtomic();
    void wellFormedFile();
};

// -1 means that the name has no digit, 0 that the digits do not fit an int: 99999999999 is above
// 2147483647.
void TestTgmBuilder::extractNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");

    QTest::newRow("no digit") << "Start" << -1;
    QTest::newRow("simple") << "Time2" << 2;
    QTest::newRow("first run wins") << "T12 x 7" << 12;
    QTest::newRow("leading zeros") << "Time007" << 7;
    QTest::newRow("too large for an int") << "Time99999999999" << 0;
    // U+0663 is the Arabic-Indic three. QChar::isDigit accepts it, so a parser built on that call
    // would fail this row.
    QTest::newRow("non-ASCII digit is not a digit") << QString::fromUtf8("Time\u0663") << -1;
}

void TestTgmBuilder::extractNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(ChronoParamItem::extractNumber(name), number);
}

// Keywords match inside a name, whatever their case. If several occur, start beats speed, and
// UnknownedStart is 0 although it contains start.
void TestTgmBuilder::stringToType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");

    QTest::newRow("start") << "START line" << 1;
    QTest::newRow("stop") << "stop" << 2;
    QTest::newRow("time") << "Time3" << 3;
    QTest::newRow("speed") << "SpeedTrap" << 4;
    QTest::newRow("SpeedMaxStart") << "SpeedMaxStart" << 1;
    QTest::newRow("unknowned wins") << "UnknownedStart" << 0;
    QTest::newRow("nothing") << "Finish" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestTgmBuilder::stringToType()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(ChronoParamItem::stringToType(name), type);
}

// The rows fit this reading: names are taken in key order, and each goes to the index of its
// number if the list is long enough, else to the end. Time10 is appended behind Start, then Time2
// goes to index 2. Time0 goes to index 0 and pushes back Start, which keeps number 0.
void TestTgmBuilder::landmarkOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("types");

    using I = QList<int>;
    QTest::newRow("start and three sectors")
        << QStringList{"Start", "Time1", "Time2", "Time3"}
        << QStringList{"Start", "Time1", "Time2", "Time3"} << I{0, 1, 2, 3} << I{1, 3, 3, 3};
    QTest::newRow("key order, numbers kept")
        << QStringList{"Time2", "Start", "Time10"} << QStringList{"Start", "Time10", "Time2"}
        << I{0, 10, 2} << I{1, 3, 3};
    QTest::newRow("Time0 goes before Start")
        << QStringList{"Start", "Time0"} << QStringList{"Time0", "Start"} << I{0, 0} << I{3, 1};
    QTest::newRow("unnumbered take their position")
        << QStringList{"Alpha", "Beta"} << QStringList{"Alpha", "Beta"} << I{0, 1} << I{0, 0};
}

void TestTgmBuilder::landmarkOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, types);

    const ChronoParamItem item("Track", landmarksNamed(names), 10.0, 0, 0);
    QStringList gotNames;
    QList<int> gotNumbers, gotTypes;
    for (const ChronoLandmark &landmark : item.getLandmarks()) {
        gotNames << landmark.name;
        gotNumbers << landmark.number;
        gotTypes << landmark.type;
    }
    QCOMPARE(gotNames, order);
    QCOMPARE(gotNumbers, numbers);
    QCOMPARE(gotTypes, types);

    // The record holds the same landmarks in the same slots.
    const QByteArray record = item.toByteArray();
    const QMap<QString, QGeoCoordinate> landmarks = landmarksNamed(names);
    for (int i = 0; i < order.size(); ++i) {
        const Slot slot = slotOf(record, i);
        QCOMPARE(slot.longitude, float(landmarks.value(order[i]).longitude()));
        QCOMPARE(slot.latitude, float(landmarks.value(order[i]).latitude()));
        QCOMPARE(int(slot.type), types[i]);
        QCOMPARE(int(slot.number), numbers[i]);
    }
}

// Uses values that do not fit their byte, to fix how each is reduced. Offset 108 holds the track
// width, 109 the magnetic count, 110 the start index.
void TestTgmBuilder::recordBytes()
{
    QMap<QString, QGeoCoordinate> landmarks = landmarksNamed(
        {"Start", "Time1", "Time2", "Time3", "Time4", "Time5", "Time6", "Time7"});
    landmarks.insert("Time300", QGeoCoordinate()); // no position: NaN in the file
    const ChronoParamItem item("Circuit", landmarks, 12.9, 300, -3);
    const QByteArray record = item.toByteArray();

    QCOMPARE(record.size(), ChronoParamItem::recordSize);
    QCOMPARE(nameOf(record), paddedName("Circuit"));
    QCOMPARE(item.getLandmarks().size(), 9);
    // Only the first six of the list reach the record.
    QCOMPARE(int(slotOf(record, 0).type), 1);
    // In plain key order Time300 would stand between Time3 and Time4, and this slot would hold 4.
    QCOMPARE(int(slotOf(record, 5).number), 5);
    QCOMPARE(quint8(record.at(108)), quint8(12)); // 12.9 m truncated
    QCOMPARE(quint8(record.at(109)), quint8(300 & 0xff));
    QCOMPARE(quint8(record.at(110)), quint8(0)); // -3 written as 0

    // The negative width is cut towards zero: -7.9 gives -7, not -8.
    const ChronoParamItem invalid("X", {{"Time300", QGeoCoordinate()}}, -7.9, 0, 2);
    const QByteArray invalidRecord = invalid.toByteArray();
    QVERIFY(std::isnan(slotOf(invalidRecord, 0).longitude));
    QVERIFY(std::isnan(slotOf(invalidRecord, 0).latitude));
    QCOMPARE(int(slotOf(invalidRecord, 0).number), 300 - 256);
    // Slot 0 ends at 48 + 10 = 58; the five unused slots fill the 50 bytes up to 108.
    QCOMPARE(invalidRecord.mid(58, 50), QByteArray(50, '\0'));
    QCOMPARE(qint8(invalidRecord.at(108)), qint8(-7));
    QCOMPARE(quint8(invalidRecord.at(110)), quint8(2));

    // Converting NaN to an integer is undefined in C++, so this width needs a case of its own.
    const ChronoParamItem noWidth("X", {}, std::nan(""), 0, 0);
    QCOMPARE(quint8(noWidth.toByteArray().at(108)), quint8(0));
}

// The field holds one byte a character. É is the single byte C9 in Latin-1, though two bytes in
// UTF-8, and a character outside Latin-1 becomes a question mark.
void TestTgmBuilder::recordNameField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("short, padded") << "Le Mans" << paddedName("Le Mans");
    QTest::newRow("Latin-1 kept") << QString::fromUtf8("Magny-Cours Évolution")
                                  << paddedName("Magny-Cours \xc9volution");
    QTest::newRow("outside Latin-1") << QString::fromUtf8("Suzuka 鈴鹿") << paddedName("Suzuka ??");
    // A name this long leaves no closing zero, so a reader must stop at 48 bytes.
    QTest::newRow("cut to 48") << QString(60, QChar('a')) << QByteArray(48, 'a');
}

void TestTgmBuilder::recordNameField()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    QCOMPARE(nameOf(ChronoParamItem(name, {}, 0, 0, 0).toByteArray()), field);
}

// Case, accents, dots and apostrophes do not count in the order. Parentheses do: ( is 0x28 and
// sorts before 2, which is 0x32. If they were dropped, the two keys would be equal.
void TestTgmBuilder::sortOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a first, 0: equal keys, 1: b first

    QTest::newRow("accent and case") << QString::fromUtf8("Écurie") << "ecurie" << 0;
    QTest::newRow("blank before hyphen") << "Le Mans"
                                         << "Le-Mans" << -1;
    QTest::newRow("parentheses stay") << "Track (2)"
                                      << "Track 2" << -1;
    QTest::newRow("dot dropped") << "Le.Mans"
                                 << "LeMans" << 0;
    QTest::newRow("apostrophe dropped") << "D'Anneau"
                                        << "DAnneau" << 0;
    QTest::newRow("prefix first") << "Spa"
                                  << "Spa Francorchamps" << -1;
    QTest::newRow("case folded") << "alpha"
                                 << "Beta" << -1;
}

void TestTgmBuilder::sortOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const ChronoParamItem first(a, {}, 0, 0, 0), second(b, {}, 0, 0, 0);
    // Equal keys make both directions false. Comparing both ways also catches an operator that is
    // true each way.
    QCOMPARE(first < second, order < 0);
    QCOMPARE(second<first, order> 0);
}

// Six maps are written and two may count. Both take their track name from the file name, as the
// builder sets none.
void TestTgmBuilder::buildFromFolder()
{
    QTemporaryDir maps;
    const MapFileBuilder track = MapFileBuilder()
                                     .landmark("Start", at(0))
                                     .landmark("Time1", at(200))
                                     .trackWidth(11.0)
                                     .trackPoints({at(0), at(100), at(200)})
                                     .magneticCount(2)
                                     .magneticStartIndex(1);
    QDir(maps.path()).mkpath("Europe/.archive");
    QVERIFY(track.writeTo(maps.path() + "/Zolder.map"));
    QVERIFY(track.writeTo(maps.path() + "/Europe/Assen.map"));
    QVERIFY(track.writeTo(maps.path() + "/Europe/.archive/Old.map")); // hidden folder
    QVERIFY(track.writeTo(maps.path() + "/.Hidden.map"));             // hidden file
    QVERIFY(track.writeTo(maps.path() + "/Upper.MAP"));               // case-sensitive suffix
    QVERIFY(track.writeTo(maps.path() + "/Notes.map.txt"));

    const TgmBuilder::Content content = TgmBuilder::build(maps.path());
    QCOMPARE(content.mapCount, 2);
    QCOMPARE(content.records.size(), 2 * ChronoParamItem::recordSize);
    // The digest covers the records alone, not itself.
    QCOMPARE(content.digest, QCryptographicHash::hash(content.records, QCryptographicHash::Sha256));
    QCOMPARE(content.fileBytes().size(), TgmBuilder::digestSize + 2 * ChronoParamItem::recordSize);

    const QByteArray first = content.records.left(ChronoParamItem::recordSize);
    QCOMPARE(nameOf(first), paddedName("Assen"));
    QCOMPARE(nameOf(content.records.mid(ChronoParamItem::recordSize)), paddedName("Zolder"));
    QCOMPARE(int(slotOf(first, 0).type), 1);
    QCOMPARE(slotOf(first, 0).longitude, float(at(0).longitude()));
    QCOMPARE(int(slotOf(first, 1).number), 1);
    QCOMPARE(quint8(first.at(108)), quint8(11));
    QCOMPARE(quint8(first.at(109)), quint8(2));
    QCOMPARE(quint8(first.at(110)), quint8(1));

    // Without maps the digest is empty, not the 32-byte SHA-256 of no data.
    QTemporaryDir empty;
    const TgmBuilder::Content none = TgmBuilder::build(empty.path());
    QCOMPARE(none.mapCount, 0);
    QVERIFY(none.digest.isEmpty());
    QVERIFY(none.records.isEmpty());
}

// A map that cannot be parsed still counts and takes a record, so mapCount and the number of
// records stay in step. Its name field is empty, not "Broken", and slot 0 has NaN coordinates.
void TestTgmBuilder::rejectedMapStillGivesARecord()
{
    QTemporaryDir maps;
    QVERIFY(writeFileBytes(maps.path() + "/Broken.map", "not a map"));
    const TgmBuilder::Content content = TgmBuilder::build(maps.path());
    QCOMPARE(content.mapCount, 1);
    const QByteArray record = content.records;
    QCOMPARE(nameOf(record), QByteArray(48, '\0'));
    const Slot slot = slotOf(record, 0);
    QVERIFY(std::isnan(slot.longitude) && std::isnan(slot.latitude));
    QCOMPARE(int(slot.type), 0);
    QCOMPARE(int(slot.number), 0);
    QCOMPARE(record.mid(58), QByteArray(ChronoParamItem::recordSize - 58, '\0'));
}

// Two builds of an unchanged folder must agree, so nothing like a build time may enter the
// records. A rename changes the name field and with it the digest, though the map content is the
// same.
void TestTgmBuilder::digestFollowsTheMaps()
{
    QTemporaryDir maps;
    QVERIFY(MapFileBuilder().landmark("Start", at(0)).writeTo(maps.path() + "/A.map"));
    const QByteArray before = TgmBuilder::build(maps.path()).digest;
    QCOMPARE(TgmBuilder::build(maps.path()).digest, before);

    QVERIFY(QFile::rename(maps.path() + "/A.map", maps.path() + "/B.map"));
    const TgmBuilder::Content renamed = TgmBuilder::build(maps.path());
    QVERIFY(renamed.digest != before);
    QCOMPARE(nameOf(renamed.records), paddedName("B"));
}

void TestTgmBuilder::writeIsAtomic()
{
    QTemporaryDir folder;
    QTemporaryDir maps;
    QVERIFY(MapFileBuilder().landmark("Start", at(0)).writeTo(maps.path() + "/A.map"));
    const TgmBuilder::Content content = TgmBuilder::build(maps.path());

    const QString path = folder.path() + "/Map.tgm";
    QVERIFY(TgmBuilder::write(path, content));
    QCOMPARE(readTestFile(path), content.fileBytes());
    QCOMPARE(TgmBuilder::storedDigest(path), content.digest);
    QVERIFY(TgmBuilder::storedDigest(folder.path() + "/missing.tgm").isEmpty());

    // A folder that does not exist: failure, nothing left behind.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
    // The expected warning has to be announced before this call; QTest also fails the test if it
    // does not come.
    QVERIFY(!TgmBuilder::write(folder.path() + "/missing/Map.tgm", content));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"Map.tgm"});

    // A file cut inside its digest has none.
    QVERIFY(writeFileBytes(path, content.digest.left(TgmBuilder::digestSize - 1)));
    QVERIFY(TgmBuilder::storedDigest(path).isEmpty());
}

void TestTgmBuilder::wellFormedFile()
{
    QTemporaryDir maps;
    QVERIFY(MapFileBuilder().landmark("Start", at(0)).writeTo(maps.path() + "/A.map"));
    QVERIFY(MapFileBuilder().landmark("Start", at(9)).writeTo(maps.path() + "/B.map"));
    const QByteArray bytes = TgmBuilder::build(maps.path()).fileBytes();

    QVERIFY(TgmBuilder::isWellFormed(bytes));
    QVERIFY(!TgmBuilder::isWellFormed(bytes.left(bytes.size() - 1)));
    // This cut leaves a whole number of records, so the length looks right and the digest has to
    // give it away.
    QVERIFY(!TgmBuilder::isWellFormed(
        bytes.left(TgmBuilder::digestSize + ChronoParamItem::recordSize)));
    QVERIFY(!TgmBuilder::isWellFormed(QByteArray()));
    QByteArray flipped = bytes;
    // Flips one bit and keeps the length. Writing detaches the copy, so bytes keeps its content
    // for the checks below.
    flipped[bytes.size() - 1] = char(flipped.at(bytes.size() - 1) ^ 1);
    QVERIFY(!TgmBuilder::isWellFormed(flipped));

    // The digest of a file on disk only when the file is whole.
    QTemporaryDir folder;
    const QString path = folder.path() + "/Map.tgm";
    QVERIFY(writeFileBytes(path, bytes));
    QCOMPARE(TgmBuilder::wholeFileDigest(path), bytes.left(TgmBuilder::digestSize));
    // The digest at the start of this file is intact, yet the missing last byte must make the
    // result empty.
    QVERIFY(writeFileBytes(path, bytes.left(bytes.size() - 1)));
    QVERIFY(TgmBuilder::wholeFileDigest(path).isEmpty());
    QVERIFY(TgmBuilder::wholeFileDigest(folder.path() + "/missing.tgm").isEmpty());
}

QTEST_GUILESS_MAIN(TestTgmBuilder)
#include "tst_tgmbuilder.moc"
