/*
 * Puts raw command payloads to a SimulatedFileSystem and compares the bytes of its replies, with
 * no link in between. Each test builds its own file system, so state such as the open folder, the
 * open file and an armed fault carries over only from call to call inside one test. The order of
 * calls therefore matters: a folder is opened before it is read, and a file is created or opened
 * before it is read, written or closed.
 */
#include "littleendian.h"
#include "simulatedfilesystem.h"

#include <QTest>
#include <QtEndian>

// The simulated logger's file system answers as the wire layouts say, so
// that the link tests built on it test the link and not the stand-in.
class TestSimulatedFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void listingPages();
    void readingChunks();
    void writingAFile();
    void deleteMoveAndInfo();
};

namespace {

using FS = SimulatedFileSystem;

// Size at 0 (4 bytes), attribute at 8, name at 9 in 13 bytes: 9 + 13 = 22. The tests read no other
// bytes of an entry.
constexpr int entrySize = 22;

QByteArray pathField(const QByteArray &path)
{
    return path.leftJustified(128, '\0');
}

// A missing answer becomes readable text that matches no expected reply, so the comparison fails
// and shows it instead of reading an empty optional.
QByteArray ask(FS &fs, quint8 command, const QByteArray &payload = {})
{
    return fs.answer(command, payload).value_or(QByteArray("no answer"));
}

// Names of the entries of a ReadDirectory reply, "" for the end.
QStringList namesIn(const QByteArray &reply)
{
    QStringList names;
    // Entries start after the 4-byte offset that heads the reply. A cut-off entry at the end is
    // left out.
    for (qsizetype at = 4; at + entrySize <= reply.size(); at += entrySize) {
        const QByteArray field = reply.mid(at + 9, 13);
        names.append(QString::fromLatin1(field.left(field.indexOf('\0'))));
    }
    return names;
}

FS withFiles()
{
    FS fs;
    fs.addFile(FS::root,
               {"0001.KPW", QByteArray(1000, 'k'), FatDateTime::pack(2024, 5, 17, 12, 0, 0), {}});
    // The trailing 0 is the size the listing shows, although the file holds three bytes. The empty
    // value above leaves the real size, 1000, in place.
    fs.addFile(FS::daq, {"0002.TKD", "tkd", FatDateTime::pack(2024, 5, 17, 12, 1, 0), 0});
    return fs;
}

} // namespace

void TestSimulatedFileSystem::listingPages()
{
    FS fs = withFiles();
    fs.setEntriesPerReply(2);
    QCOMPARE(ask(fs, FS::OpenDirectory, pathField("0:/")), QByteArray(1, '\0'));
    // The offset counts entries, not bytes: two are returned here, so the next page is asked for
    // with 2.
    QByteArray reply = ask(fs, FS::ReadDirectory, littleEndianBytes<quint32>(0));
    QCOMPARE(qFromLittleEndian<quint32>(reply.constData()), 0u);
    QCOMPARE(namesIn(reply), (QStringList{"DAQ", "SESSION"}));
    QCOMPARE(quint8(reply.at(4 + 8)), FS::directoryAttribute);
    QVERIFY(!fs.listingEnded());
    reply = ask(fs, FS::ReadDirectory, littleEndianBytes<quint32>(2));
    // The end is an entry with an empty name and takes a place in the page: one file and the end
    // fill a reply of two.
    QCOMPARE(namesIn(reply), (QStringList{"0001.KPW", ""}));
    QCOMPARE(qFromLittleEndian<quint32>(reply.constData() + 4), 1000u);
    QVERIFY(fs.listingEnded());

    // A sub-folder starts with its dot entries; a file being written shows 0.
    ask(fs, FS::OpenDirectory, pathField("0:/DAQ"));
    QCOMPARE(fs.currentFolder(), QStringLiteral("0:/DAQ"));
    fs.setEntriesPerReply(10);
    reply = ask(fs, FS::ReadDirectory, littleEndianBytes<quint32>(0));
    QCOMPARE(namesIn(reply), (QStringList{".", "..", "0002.TKD", ""}));
    // The third entry starts at 4 + 2 * 22 = 48, and its size comes first.
    QCOMPARE(qFromLittleEndian<quint32>(reply.constData() + 4 + 2 * entrySize), 0u);
    // Past the end, only the end.
    QCOMPARE(namesIn(ask(fs, FS::ReadDirectory, littleEndianBytes<quint32>(9))), QStringList{""});

    QCOMPARE(ask(fs, FS::OpenDirectory, pathField("0:/NONE")),
             QByteArray(1, char(FS::resultNoPath)));
}

void TestSimulatedFileSystem::readingChunks()
{
    FS fs = withFiles();
    fs.setChunkSize(600);
    QCOMPARE(ask(fs, FS::CreateFile, '\x01' + pathField("0:/0001.KPW")),
             littleEndianBytes<quint32>(1000));
    // Only 400 of the 1000 bytes are left at 600, so the reply is shorter than the chunk size. It
    // starts with the offset it was read from.
    QCOMPARE(ask(fs, FS::ReadFile, littleEndianBytes<quint32>(600)),
             littleEndianBytes<qint32>(600) + QByteArray(400, 'k'));
    // The next read is answered from 600 - 88 = 512. Both the offset in the reply and the data
    // move, leaving 1000 - 512 = 488 bytes.
    fs.answerWrongOffset(1, -88);
    QCOMPARE(ask(fs, FS::ReadFile, littleEndianBytes<quint32>(600)),
             littleEndianBytes<qint32>(512) + QByteArray(488, 'k'));
    // The older form has no offset in front, just the data.
    fs.setOlderReadForm(true);
    QCOMPARE(ask(fs, FS::ReadFile, littleEndianBytes<quint32>(0)), QByteArray(600, 'k'));
    QCOMPARE(ask(fs, FS::CloseFile), QByteArray(1, '\0'));

    // A missing file answers with its result code alone.
    QCOMPARE(ask(fs, FS::CreateFile, '\x01' + pathField("0:/0009.KPW")),
             QByteArray(1, char(FS::resultNoFile)));
    // Calls answer() directly, because ask() would hide the empty optional.
    QCOMPARE(fs.answer(0xFF, {}), std::nullopt);
}

void TestSimulatedFileSystem::writingAFile()
{
    FS fs;
    QCOMPARE(ask(fs, FS::CreateFile, '\x0a' + pathField("0:/Map.tmp")),
             littleEndianBytes<quint32>(0));
    // The reply to a write is the offset expected next: 0 + 3 = 3.
    QCOMPARE(ask(fs, FS::WriteFile, littleEndianBytes<quint32>(0) + "abc"),
             littleEndianBytes<quint32>(3));
    // The same offset again writes the same place.
    QCOMPARE(ask(fs, FS::WriteFile, littleEndianBytes<quint32>(0) + "abc"),
             littleEndianBytes<quint32>(3));
    QCOMPARE(ask(fs, FS::WriteFile, littleEndianBytes<quint32>(3) + "de"),
             littleEndianBytes<quint32>(5));
    // A write lost on the way: not written, and asked for again.
    fs.loseWrite(1, 5);
    QCOMPARE(ask(fs, FS::WriteFile, littleEndianBytes<quint32>(5) + "fg"),
             littleEndianBytes<quint32>(5));
    // The loss was armed for one write, so this one is stored and the answer moves from 5 to 6.
    QCOMPARE(ask(fs, FS::WriteFile, littleEndianBytes<quint32>(5) + "f"),
             littleEndianBytes<quint32>(6));
    // The file appears under its name only once it is closed.
    QVERIFY(!fs.file(QStringLiteral("0:/Map.tmp")));
    ask(fs, FS::CloseFile);
    QCOMPARE(fs.file(QStringLiteral("0:/Map.tmp"))->bytes, QByteArray("abcdef"));
}

void TestSimulatedFileSystem::deleteMoveAndInfo()
{
    FS fs = withFiles();
    fs.addFile(FS::root, {"0002.TKD", "root twin", {}, {}});

    // A bare name is taken in the folder listed last.
    ask(fs, FS::OpenDirectory, pathField("0:/DAQ"));
    QCOMPARE(ask(fs, FS::DeleteFile, QByteArray("0002.TKD").leftJustified(13, '\0')),
             QByteArray(1, '\0'));
    QVERIFY(fs.fileNames(FS::daq).isEmpty());
    QCOMPARE(fs.fileNames(FS::root), (QStringList{"0001.KPW", "0002.TKD"}));
    // The length is given because a plain literal would end at its first NUL: 11 characters and
    // the NUL make 12.
    QCOMPARE(ask(fs, FS::DeleteFile, QByteArray("0:/NONE.KPW\0", 12)),
             QByteArray(1, char(FS::resultNoFile)));

    // Two paths, each closed by a NUL: 12 + 17 = 29 bytes. The literal is split because "\0"
    // directly followed by the digit 0 would be read as one octal escape.
    QCOMPARE(ask(fs, FS::MoveFile,
                 QByteArray("0:/0002.TKD\0"
                            "0:/SESSION/A.TLN\0",
                            29)),
             QByteArray(1, '\0'));
    QCOMPARE(fs.fileNames(FS::session), QStringList{"A.TLN"});
    QCOMPARE(fs.file(QStringLiteral("0:/SESSION/A.TLN"))->bytes, QByteArray("root twin"));
    // Never onto an existing file.
    QCOMPARE(ask(fs, FS::MoveFile,
                 QByteArray("0:/0001.KPW\0"
                            "0:/SESSION/A.TLN\0",
                            29)),
             QByteArray(1, char(FS::resultExists)));
    QCOMPARE(fs.file(QStringLiteral("0:/SESSION/A.TLN"))->bytes, QByteArray("root twin"));
    QVERIFY(fs.file(QStringLiteral("0:/0001.KPW")));

    const QByteArray info = ask(fs, FS::GetFileInfo, QByteArray("0:/0001.KPW\0", 12));
    // One result byte, then a single entry in the listing's layout, so the size is at 1.
    QCOMPARE(info.size(), 1 + entrySize);
    QCOMPARE(info.at(0), '\0');
    QCOMPARE(qFromLittleEndian<quint32>(info.constData() + 1), 1000u);
    const QByteArray none = ask(fs, FS::GetFileInfo, QByteArray("0:/Ud.dat\0", 10));
    QCOMPARE(none.at(0), char(FS::resultNoFile));
}

QTEST_GUILESS_MAIN(TestSimulatedFileSystem)
#include "tst_simulatedfilesystem.moc"
