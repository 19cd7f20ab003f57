// The delete-all through its own interface, in front of a simulated file
// system without the link manager: what it deletes, in which folders and in
// which order, what it leaves when a listing is refused or the link ends.

#include "deleteall.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "flowrig.h"
#include "logcapture.h"
#include "remotelisting.h"

#include <QSignalSpy>
#include <QTest>

using FS = SimulatedFileSystem;

namespace {

// A delete-all, its listing, and a logger holding sessions in its three
// folders.
class Deletion
{
public:
    explicit Deletion(deviceType type = DEVICE_STANDARD)
        : rig(type)
    {
        const FatDateTime stamp = FatDateTime::pack(2024, 5, 17, 10, 0, 0);
        for (const char *name : {"0001.KPW", "0002.TPV", "0003.tkd", "NOTES.TXT"})
            rig.files.addFile(FS::root, {name, "k", stamp, {}});
        for (const char *name : {"0004.TKD", "0005.TKD", "X.DAT"})
            rig.files.addFile(FS::daq, {name, "t", stamp, {}});
        for (const char *name : {"0001.TLN", "0002.TLN", "X.DAT"})
            rig.files.addFile(FS::session, {name, "s", stamp, {}});
    }

    // The root folder as its listing gives it.
    QList<FileInfo> rootEntries() const
    {
        QList<FileInfo> entries;
        for (const FS::File &file : rig.files.files(FS::root)) {
            FileInfo entry;
            std::copy(file.name.cbegin(), file.name.cend(), entry.name.begin());
            entry.size = file.entrySize();
            entries.append(entry);
        }
        return entries;
    }
    QStringList deletes() const { return rig.requestLines().filter(QStringLiteral("DeleteFile")); }

    FlowRig rig;
    RemoteListing listing{rig.requests};
    DeleteAll deleteAll{rig.requests, listing};
};

} // namespace

class TestDeleteAll : public QObject
{
    Q_OBJECT

private slots:
    void standardLogger();
    void oxaLogger();
    void nameFieldsSent();
    void refusedListingKeepsTheRequest();
    void linkEndDropsTheRequest();
};

// The raw files of the root listing, one DeleteFile at a time; done.
void TestDeleteAll::standardLogger()
{
    Deletion d;
    QSignalSpy finished(&d.deleteAll, &DeleteAll::finished);
    d.deleteAll.request();
    QVERIFY(d.deleteAll.isRequested());
    d.deleteAll.deleteAllFilesOnVrin(d.rootEntries());
    QVERIFY(finished.wait());

    QCOMPARE(d.deletes(),
             (QStringList{"DeleteFile 0001.KPW", "DeleteFile 0002.TPV", "DeleteFile 0003.tkd"}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!d.deleteAll.isRequested());
    QCOMPARE(d.rig.files.fileNames(FS::root), QStringList{"NOTES.TXT"});
    QCOMPARE(d.rig.files.fileNames(FS::daq).size(), 3);
}

// Then "0:/SESSION" listed and its .tln files deleted, then "0:/DAQ" and
// its .tkd files, each by bare name in the folder just listed.
void TestDeleteAll::oxaLogger()
{
    Deletion d(DEVICE_OXA);
    QSignalSpy finished(&d.deleteAll, &DeleteAll::finished);
    d.deleteAll.request();
    d.rig.hold();
    d.deleteAll.deleteAllFilesOnVrin(d.rootEntries());
    QList<std::pair<bool, bool>> phases;
    while (d.rig.deliverOne()) {
        if (d.rig.sent.last().command == FS::OpenDirectory)
            phases.append({d.deleteAll.listsSessionFolder(), d.deleteAll.listsDaqFolder()});
    }
    QCOMPARE(finished.count(), 1);

    const QStringList lines = d.rig.requestLines();
    QCOMPARE(lines.filter(QStringLiteral("OpenDirectory")),
             (QStringList{"OpenDirectory 0:/SESSION", "OpenDirectory 0:/DAQ"}));
    QCOMPARE(phases, (QList<std::pair<bool, bool>>{{true, false}, {true, true}}));
    QCOMPARE(d.deletes(),
             (QStringList{"DeleteFile 0001.KPW", "DeleteFile 0002.TPV", "DeleteFile 0003.tkd",
                          "DeleteFile 0001.TLN", "DeleteFile 0002.TLN", "DeleteFile 0004.TKD",
                          "DeleteFile 0005.TKD"}));
    QVERIFY(lines.indexOf(QStringLiteral("DeleteFile 0001.TLN"))
            > lines.indexOf(QStringLiteral("OpenDirectory 0:/SESSION")));
    QVERIFY(lines.indexOf(QStringLiteral("DeleteFile 0004.TKD"))
            > lines.indexOf(QStringLiteral("OpenDirectory 0:/DAQ")));
    QCOMPARE(d.rig.files.fileNames(FS::session), QStringList{"X.DAT"});
    QCOMPARE(d.rig.files.fileNames(FS::daq), QStringList{"X.DAT"});
    QVERIFY(!d.deleteAll.isRequested());
    QVERIFY(!d.deleteAll.listsSessionFolder());
    QVERIFY(!d.deleteAll.listsDaqFolder());
}

// Each name goes in the 13-byte field of its directory entry.
void TestDeleteAll::nameFieldsSent()
{
    Deletion d;
    d.deleteAll.request();
    d.deleteAll.deleteAllFilesOnVrin(d.rootEntries());
    QVERIFY(waitUntil([&] { return !d.deleteAll.isRequested(); }));
    for (const FlowRig::Request &request : std::as_const(d.rig.sent))
        QCOMPARE(request.payload.size(), FileInfo::nameFieldSize);
    QCOMPARE(d.rig.sent.first().payload, QByteArray("0001.KPW").leftJustified(13, '\0'));
}

// A listing refused on the way (the logger started recording, say): over
// for now, the request kept for the next root listing, which starts afresh.
void TestDeleteAll::refusedListingKeepsTheRequest()
{
    Deletion d(DEVICE_OXA);
    d.listing.setGate([] { return RemoteListing::Refusal::Busy; });
    QSignalSpy finished(&d.deleteAll, &DeleteAll::finished);
    LogCapture log;
    d.deleteAll.request();
    d.deleteAll.deleteAllFilesOnVrin(d.rootEntries());
    QVERIFY(finished.wait());

    QVERIFY(log.lines().contains(QStringLiteral(
        "(BluetoothManager::deleteAllFilesOnVrin) Listing of 0:/SESSION refused: the deletion "
        "starts again later")));
    QVERIFY(d.deleteAll.isRequested());
    QVERIFY(!d.deleteAll.listsSessionFolder());
    QVERIFY(!d.deleteAll.listsDaqFolder());
    QCOMPARE(d.deletes().size(), 3);

    d.listing.setGate({});
    d.rig.clearRequests();
    d.deleteAll.deleteAllFilesOnVrin({});
    QVERIFY(waitUntil([&] { return finished.count() == 2; }));
    QCOMPARE(d.rig.requestLines().filter(QStringLiteral("OpenDirectory")),
             (QStringList{"OpenDirectory 0:/SESSION", "OpenDirectory 0:/DAQ"}));
    QVERIFY(!d.deleteAll.isRequested());
}

// The link ends during the deletion: the request and its phase go, and
// the replies still on their way complete nothing.
void TestDeleteAll::linkEndDropsTheRequest()
{
    Deletion d(DEVICE_OXA);
    QSignalSpy finished(&d.deleteAll, &DeleteAll::finished);
    d.deleteAll.request();
    d.rig.hold();
    d.deleteAll.deleteAllFilesOnVrin(d.rootEntries());
    while (!d.deleteAll.listsSessionFolder())
        QVERIFY(d.rig.deliverOne());

    d.rig.requests.clear();
    d.listing.clear();
    d.deleteAll.clear();
    QVERIFY(!d.deleteAll.isRequested());
    QVERIFY(!d.deleteAll.listsSessionFolder());
    d.rig.clearRequests();
    d.rig.release();
    QVERIFY(deliverPostedEvents());
    QVERIFY(d.rig.sent.isEmpty());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(d.rig.files.fileNames(FS::session).size(), 3);
}

QTEST_GUILESS_MAIN(TestDeleteAll)
#include "tst_deleteall.moc"
