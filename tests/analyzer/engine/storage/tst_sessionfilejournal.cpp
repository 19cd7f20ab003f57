// The record of a rewrite: its bytes (every field read back, every cut or
// corrupt byte refused, a spent mark over it), what a whole record may hold
// (fault()), and which file it is the record of (mismatch()).

#include "fileidentity.h"
#include "sessionfilebuilder.h"
#include "sessionfilejournal.h"
#include "sessionfilelayout.h"
#include "sessiontrailer.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

using Builder = SessionFileBuilder;

namespace {

SessionFileJournal sample()
{
    SessionFileJournal record;
    record.fileName = "2026-05-01 at 09h05.tq1";
    record.file = {0x0102030405060708, 0x1112131415161718};
    record.flagOffset = 4200;
    record.oldFlag = 1;
    record.newFlag = 0;
    record.tailOffset = 4210;
    record.oldTail = QByteArray(17, 'o');
    record.newTail = QByteArray(40, 'n');
    record.stretchHash = QByteArray(32, 'h');
    return record;
}

// Every field of two records, so that a failed comparison says which.
void compareFields(const SessionFileJournal &actual, const SessionFileJournal &expected)
{
    QCOMPARE(actual.fileName, expected.fileName);
    QCOMPARE(actual.file.device, expected.file.device);
    QCOMPARE(actual.file.inode, expected.file.inode);
    QCOMPARE(actual.flagOffset, expected.flagOffset);
    QCOMPARE(actual.oldFlag, expected.oldFlag);
    QCOMPARE(actual.newFlag, expected.newFlag);
    QCOMPARE(actual.tailOffset, expected.tailOffset);
    QCOMPARE(actual.oldTail, expected.oldTail);
    QCOMPARE(actual.newTail, expected.newTail);
    QCOMPARE(actual.stretchHash, expected.stretchHash);
}

// A ride of 400 points with samples, new, its trailer holding a driver and
// notes.
QByteArray storedRide()
{
    Builder::Trailer stored;
    stored.driver.bytes = "Ann";
    stored.notes.bytes = QByteArray(30, 'n');
    return Builder::ride(400, true).newFlag(1).trailer(stored).bytes();
}

// The bytes a record of the format before this one starts with.
const QByteArray earlierMagic = "TQ1UNDO2";

} // namespace

class TestSessionFileJournal : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void cutAtEveryByteIsNoRecord();
    void corruptByteIsNoRecord();
    void spentMarkLeavesOnlyTheName();
    void earlierFormat_data();
    void earlierFormat();
    void fault_data();
    void fault();
    void fileOfTheRecord_data();
    void fileOfTheRecord();
    void fieldsKeptAfterTheOthers();
    void fileUnderItsName_data();
    void fileUnderItsName();
};

void TestSessionFileJournal::roundTrip_data()
{
    QTest::addColumn<SessionFileJournal>("record");

    QTest::newRow("a rewrite of a file") << sample();
    SessionFileJournal longest = sample();
    longest.fileName = QByteArray(251, 'a') + ".tq1";
    longest.oldTail = QByteArray(SessionFileJournal::maxTailBytes, '\xff');
    longest.newTail = QByteArray(SessionFileJournal::maxTailBytes, '\0');
    QTest::newRow("name and tails at their longest") << longest;
    SessionFileJournal empty = sample();
    empty.oldTail.clear();
    empty.file = {0, 0};
    QTest::newRow("a file ending after its flag, no device") << empty;
    SessionFileJournal extremes = sample();
    extremes.file = {std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max()};
    extremes.oldFlag = char(0x80);
    extremes.newFlag = char(0xff);
    extremes.flagOffset = std::numeric_limits<quint64>::max() - 1;
    extremes.tailOffset = std::numeric_limits<quint64>::max();
    QTest::newRow("every number at its largest") << extremes;
}

// What encode() writes, decode() reads back field for field, whatever
// follows it; the name is read from it alone too.
void TestSessionFileJournal::roundTrip()
{
    QFETCH(SessionFileJournal, record);
    const QByteArray bytes = record.encode();
    QVERIFY(bytes.size() <= SessionFileJournal::maxEncodedBytes);
    for (const QByteArray &after : {QByteArray(), QByteArray(100, '\0'), QByteArray("garbage")}) {
        const std::optional<SessionFileJournal> back = SessionFileJournal::decode(bytes + after);
        QVERIFY(back);
        compareFields(*back, record);
    }
    QCOMPARE(SessionFileJournal::fileNameOfLast(bytes), record.fileName);
    QVERIFY(!SessionFileJournal::isEarlierFormat(bytes));
}

// A record cut short anywhere, as a crash leaves it, is none.
void TestSessionFileJournal::cutAtEveryByteIsNoRecord()
{
    const QByteArray bytes = sample().encode();
    for (qsizetype size = 0; size < bytes.size(); ++size)
        QVERIFY2(!SessionFileJournal::decode(bytes.left(size)), QByteArray::number(size));
}

// Any byte changed, in the magic, the hash or any field (a length claiming
// more than there is among them), and the record is none.
void TestSessionFileJournal::corruptByteIsNoRecord()
{
    const QByteArray bytes = sample().encode();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char flip : {'\x01', '\x80'}) {
            QByteArray corrupt = bytes;
            corrupt[at] = char(corrupt[at] ^ flip);
            QVERIFY2(!SessionFileJournal::decode(corrupt), QByteArray::number(at));
        }
    }
}

// Marked spent, the record is none, and a new one cut short over it never
// reads as the old one; the name of the file it was made for stays.
void TestSessionFileJournal::spentMarkLeavesOnlyTheName()
{
    const SessionFileJournal record = sample();
    QByteArray bytes = record.encode();
    bytes.replace(0, SessionFileJournal::spentMarkSize,
                  QByteArray(SessionFileJournal::spentMarkSize, '\0'));
    QVERIFY(!SessionFileJournal::decode(bytes));
    QCOMPARE(SessionFileJournal::fileNameOfLast(bytes), record.fileName);

    SessionFileJournal newer = sample();
    newer.newTail = "newer";
    const QByteArray cut = newer.encode().left(SessionFileJournal::spentMarkSize + 20);
    QVERIFY(!SessionFileJournal::decode(cut + bytes.mid(cut.size())));
    QVERIFY(SessionFileJournal::fileNameOfLast(QByteArray(10, '\0')).isEmpty());
}

void TestSessionFileJournal::earlierFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<bool>("record");
    QTest::newRow("its magic and more") << earlierMagic + QByteArray(60, '\x01') << true << false;
    QTest::newRow("its magic alone") << earlierMagic << true << false;
    QTest::newRow("this format") << sample().encode() << false << true;
    QTest::newRow("spent") << QByteArray(80, '\0') << false << false;
    QTest::newRow("magic cut short") << earlierMagic.left(6) << false << false;
}

void TestSessionFileJournal::earlierFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, earlier);
    QFETCH(bool, record);
    QCOMPARE(SessionFileJournal::isEarlierFormat(bytes), earlier);
    QCOMPARE(SessionFileJournal::decode(bytes).has_value(), record);
}

void TestSessionFileJournal::fault_data()
{
    QTest::addColumn<SessionFileJournal>("record");
    QTest::addColumn<QString>("fault");

    const auto with = [](auto change) {
        SessionFileJournal record = sample();
        change(record);
        return record;
    };
    using R = SessionFileJournal &;
    const QString outside = QStringLiteral("not a session file of its folder");
    const QString tails = QStringLiteral("longer than any trailer");
    const QString offsets = QStringLiteral("its offsets do not agree");

    QTest::newRow("a rewrite's own") << sample() << QString();
    QTest::newRow("upper-case extension") << with([](R r) { r.fileName = "A.TQ1"; }) << QString();
    QTest::newRow("name of 255 bytes")
        << with([](R r) { r.fileName = QByteArray(251, 'a') + ".tq1"; }) << QString();
    QTest::newRow("tails at the longest trailer of an older writer") << with([](R r) {
        r.oldTail = QByteArray(9 + SessionTrailer::maxEncodedBytes, 'o');
        r.newTail = QByteArray(9 + SessionTrailer::maxEncodedBytes, 'n');
    }) << QString();

    QTest::newRow("no name") << with([](R r) { r.fileName.clear(); }) << outside;
    QTest::newRow("extension alone") << with([](R r) { r.fileName = ".tq1"; }) << outside;
    QTest::newRow("another extension") << with([](R r) { r.fileName = "notes.txt"; }) << outside;
    QTest::newRow("a path") << with([](R r) { r.fileName = "../other/x.tq1"; }) << outside;
    QTest::newRow("absolute") << with([](R r) { r.fileName = "/home/x.tq1"; }) << outside;
    QTest::newRow("dot dot") << with([](R r) { r.fileName = ".."; }) << outside;
    QTest::newRow("a NUL inside") << with([](R r) { r.fileName = QByteArray("a\0b.tq1", 7); })
                                  << outside;
    QTest::newRow("name of 256 bytes")
        << with([](R r) { r.fileName = QByteArray(252, 'a') + ".tq1"; }) << outside;

    QTest::newRow("old tail a byte too long")
        << with([](R r) { r.oldTail = QByteArray(SessionFileJournal::maxTailBytes + 1, 'o'); })
        << tails;
    QTest::newRow("new tail a byte too long")
        << with([](R r) { r.newTail = QByteArray(SessionFileJournal::maxTailBytes + 1, 'n'); })
        << tails;

    QTest::newRow("flag at the tail") << with([](R r) { r.flagOffset = r.tailOffset; }) << offsets;
    QTest::newRow("flag after the tail")
        << with([](R r) { r.flagOffset = r.tailOffset + 100; }) << offsets;
    QTest::newRow("tail beyond any file")
        << with([](R r) { r.tailOffset = std::numeric_limits<quint64>::max() - 5; }) << offsets;
    QTest::newRow("tail whose end passes a file's largest size") << with([](R r) {
        r.tailOffset = quint64(std::numeric_limits<qint64>::max())
                       - quint64(SessionFileJournal::maxTailBytes) + 1;
    }) << offsets;
    QTest::newRow("hash cut short") << with([](R r) { r.stretchHash.chop(1); }) << offsets;
    QTest::newRow("no hash") << with([](R r) { r.stretchHash.clear(); }) << offsets;
}

// A whole record is outside input too: one that no rewrite writes says why,
// whichever field is wrong; it reads back as it was written.
void TestSessionFileJournal::fault()
{
    QFETCH(SessionFileJournal, record);
    QFETCH(QString, fault);
    const std::optional<SessionFileJournal> read = SessionFileJournal::decode(record.encode());
    QVERIFY(read);
    if (fault.isEmpty())
        QCOMPARE(read->fault(), QString());
    else
        QVERIFY2(read->fault().contains(fault), qPrintable(read->fault()));
}

void TestSessionFileJournal::fileOfTheRecord_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("mismatch");

    QTest::newRow("its own, torn") << ""
                                   << "";
    QTest::newRow("on another device (a drive plugged again)") << "device"
                                                               << "";
    QTest::newRow("as it was before") << "before"
                                      << "";
    QTest::newRow("as the rewrite left it") << "after"
                                            << "";
    QTest::newRow("another inode") << "inode"
                                   << "another file";
    QTest::newRow("shorter than both sizes") << "shorter"
                                             << "its size";
    QTest::newRow("longer than both sizes") << "longer"
                                            << "its size";
    QTest::newRow("another new-session byte") << "flag"
                                              << "new-session byte";
    QTest::newRow("the recording changed before the tail") << "recording"
                                                           << "recording before";
    QTest::newRow("tail recorded inside the samples") << "in the samples"
                                                      << "does not end";
    QTest::newRow("tail recorded a byte before the trailer") << "early"
                                                             << "does not end";
    QTest::newRow("tail recorded inside the trailer") << "in the trailer"
                                                      << "does not end";
    QTest::newRow("flag and tail recorded inside the points") << "in the points"
                                                              << "does not end";
}

// Which file a record is the record of, and whether undoing it leaves the
// recording whole: the inode, a size the rewrite or its undo leaves, the
// new-session byte, the recording before the tail and the tail where the
// file's own layout ends the recording decide; the device number does not.
void TestSessionFileJournal::fileOfTheRecord()
{
    QFETCH(QString, change);
    QFETCH(QString, mismatch);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray original = storedRide();
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    QVERIFY(layout && layout->suspension == SessionFileLayout::Suspension::Samples);
    const quint64 tail = layout->trailerOffset;
    const QString path = dir.filePath("a.tq1");

    SessionFileJournal record;
    record.fileName = "a.tq1";
    record.flagOffset = *layout->flagOffset;
    record.oldFlag = 1;
    record.newFlag = 0;
    record.tailOffset = tail;
    record.oldTail = original.mid(qsizetype(tail));
    record.newTail = Builder::trailerBytes({});
    // Torn: the flag cleared, the new tail half written over the old one.
    QByteArray file = original;
    file[qsizetype(record.flagOffset)] = 0;
    file.replace(qsizetype(tail), record.newTail.size() / 2,
                 record.newTail.left(record.newTail.size() / 2));

    // A record whose offsets say otherwise, made to the file's bytes there.
    const auto offsetsAt = [&](quint64 flagOffset, quint64 tailOffset) {
        record.flagOffset = flagOffset;
        record.oldFlag = original[qsizetype(flagOffset)];
        record.tailOffset = tailOffset;
        record.oldTail = QByteArray(20, 'X');
        record.newTail = file.mid(qsizetype(tailOffset));
        record.newTail.back() = char(record.newTail.back() ^ 1);
    };
    if (change == "before")
        file = original;
    else if (change == "after")
        file = original.left(qsizetype(tail))
                   .append(record.newTail)
                   .replace(qsizetype(record.flagOffset), 1, QByteArray(1, '\0'));
    else if (change == "in the samples")
        offsetsAt(record.flagOffset, record.flagOffset + 1 + 4 + 12 * 7);
    else if (change == "early")
        offsetsAt(record.flagOffset, tail - 1);
    else if (change == "in the trailer")
        offsetsAt(record.flagOffset, tail + 5);
    else if (change == "in the points")
        offsetsAt(layout->pointsOffset + 28 * 3, layout->pointsOffset + 28 * 3 + 1000);
    QVERIFY(writeFileBytes(path, file));
    {
        QFile made(path);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QVERIFY(record.identify(made));
    }
    const FileIdentity identity = *FileIdentity::ofPath(QFile::encodeName(path),
                                                        FileIdentity::Links::DoNotFollow);
    record.file = identity;
    if (change == "device")
        record.file.device ^= 0x10001;
    else if (change == "inode")
        ++record.file.inode;
    else if (change == "flag")
        QVERIFY(writeFileBytes(path, file.replace(qsizetype(record.flagOffset), 1, "\x07")));
    else if (change == "recording")
        QVERIFY(writeFileBytes(path, file.replace(qsizetype(tail) - 100, 1, "\x55")));
    else if (change == "shorter")
        QVERIFY(writeFileBytes(path, file.left(qsizetype(record.newSize()) - 1)));
    else if (change == "longer")
        QVERIFY(writeFileBytes(path, file.append(QByteArray(record.oldTail.size() + 1, 'z'))));

    QFile opened(path);
    QVERIFY(opened.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const QString found = record.mismatch(opened, identity);
    if (mismatch.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(mismatch), qPrintable(found));
    QCOMPARE(record.matches(opened, identity), mismatch.isEmpty());
}

// The start's hash and the time the file was made follow the other fields,
// which read on their own as a record of the format before them (as a
// build without them reads it); cut short or left behind by an older
// record, they make no record.
void TestSessionFileJournal::fieldsKeptAfterTheOthers()
{
    SessionFileJournal record = sample();
    record.headHash = QByteArray(32, 's');
    record.madeAt = -1234567890123;
    const QByteArray bytes = record.encode();
    QVERIFY(bytes.size() <= SessionFileJournal::maxEncodedBytes);
    std::optional<SessionFileJournal> back = SessionFileJournal::decode(bytes);
    QVERIFY(back);
    QCOMPARE(back->headHash, record.headHash);
    QCOMPARE(back->madeAt, record.madeAt);
    QCOMPARE(back->fileName, record.fileName);
    QCOMPARE(back->file.inode, record.file.inode);
    QCOMPARE(back->newTail, record.newTail);
    QCOMPARE(SessionFileJournal::decode(back->encode())->madeAt, record.madeAt);

    // The fields before them alone.
    const qsizetype alone = sample().encode().size();
    back = SessionFileJournal::decode(bytes.left(alone));
    QVERIFY(back);
    QVERIFY(back->headHash.isEmpty() && !back->madeAt);
    QCOMPARE(back->stretchHash, record.stretchHash);
    QCOMPARE(back->oldTail, record.oldTail);
    for (qsizetype size = alone + 1; size < bytes.size(); ++size)
        QVERIFY2(!SessionFileJournal::decode(bytes.left(size)), QByteArray::number(size));

    // An older record's fields behind a newer one of the same length.
    SessionFileJournal newer = record;
    newer.madeAt = 42;
    const QByteArray newerBytes = newer.encode();
    QCOMPARE(newerBytes.size(), bytes.size());
    QVERIFY(!SessionFileJournal::decode(newerBytes.left(alone) + bytes.mid(alone)));
    QCOMPARE(SessionFileJournal::decode(newerBytes)->madeAt, std::optional<qint64>(42));
}

void TestSessionFileJournal::fileUnderItsName_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("mismatch");
    QTest::newRow("torn, another inode number") << "inode"
                                                << "";
    QTest::newRow("torn, grown with zeros past its old end") << "zeros"
                                                             << "";
    QTest::newRow("a byte in its tail that neither tail holds") << "foreign byte"
                                                                << "its tail holds";
    QTest::newRow("an older trailer copied over it") << "backup"
                                                     << "its tail holds";
    QTest::newRow("the start of its recording changed") << "start"
                                                        << "the start of its recording";
    QTest::newRow("made at another time") << "made"
                                          << "made at another time";
}

// The file found under the record's name is its file whatever its inode
// number, when it was made when the recorded one was, its recording's start
// and stretch before the tail are as they were, and its tail holds only
// what the rewrite or its undo cut short leaves: each byte the old one, the
// new one, or a zero past the old end.
void TestSessionFileJournal::fileUnderItsName()
{
    QFETCH(QString, change);
    QFETCH(QString, mismatch);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray original = storedRide();
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    QVERIFY(layout);
    const qsizetype tail = qsizetype(layout->trailerOffset);
    const QString path = dir.filePath("a.tq1");

    SessionFileJournal record;
    record.fileName = "a.tq1";
    record.flagOffset = *layout->flagOffset;
    record.oldFlag = 1;
    record.newFlag = 0;
    record.tailOffset = quint64(tail);
    record.oldTail = original.mid(tail);
    Builder::Trailer longer;
    longer.driver.bytes = "Bea";
    longer.notes.bytes = QByteArray(60, 'm');
    record.newTail = Builder::trailerBytes(longer);
    QVERIFY(writeFileBytes(path, original));
    {
        QFile made(path);
        QVERIFY(made.open(QIODevice::ReadOnly) && record.identify(made));
    }
    QVERIFY(!record.headHash.isEmpty());
    // Torn: the new tail written up to the middle of the driver's name.
    QByteArray file = original;
    file[qsizetype(record.flagOffset)] = 0;
    file.replace(tail, 9, record.newTail.left(9));
    if (change == "inode")
        record.file.inode = 12345;
    else if (change == "zeros")
        file.append(QByteArray(int(record.newSize() - record.oldSize()), '\0'));
    else if (change == "foreign byte")
        file[tail + 20] = '#';
    else if (change == "backup") {
        Builder::Trailer older;
        older.driver.bytes = "Cy";
        older.notes.bytes = QByteArray(45, 'k');
        file = original.left(tail).append(Builder::trailerBytes(older));
    } else if (change == "start")
        file[qsizetype(layout->pointsOffset) + 5] ^= 0x20;
    else if (change == "made")
        *record.madeAt += 1;
    if (change == "backup")
        file[qsizetype(record.flagOffset)] = 0;
    QVERIFY(writeFileBytes(path, file));

    QFile opened(path);
    QVERIFY(opened.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const QString found = record.mismatchUnderItsName(opened);
    if (mismatch.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(mismatch), qPrintable(found));
    // Found by its inode number, it must have that one too.
    const FileIdentity identity = *FileIdentity::ofPath(QFile::encodeName(path),
                                                        FileIdentity::Links::DoNotFollow);
    QCOMPARE(record.mismatch(opened, identity, "a.tq1"), found);
    if (change == "inode")
        QVERIFY(record.mismatch(opened, identity, "b.tq1").contains("another file"));
}

QTEST_GUILESS_MAIN(TestSessionFileJournal)
#include "tst_sessionfilejournal.moc"
