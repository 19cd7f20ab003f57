/*
 * Tests the simulated logger's fault injector by itself, with no logger or link behind it. Frames
 * go in as a list and come back as the writes that would carry them, which each shaping test
 * compares with the frames it put in. Reply faults take a separate path: planReply tells how many
 * copies of a reply to send and whether to corrupt it.
 */
#include "linkfaults.h"
#include "wireframebuilder.h"
#include "wireframeparser.h"

#include <QTest>

// The fault injector of the simulated logger does what the link tests rely
// on: it changes how the bytes arrive, never which bytes.
class TestLinkFaults : public QObject
{
    Q_OBJECT

private slots:
    void noFaultsOneWritePerFrame();
    void chosenSplitPoints();
    void randomShapesKeepEveryByte_data();
    void randomShapesKeepEveryByte();
    void heldOutputGoesAsOneWrite();
    void replyFaultsCountPerCommand();
};

namespace {

// Frame i carries i % 20 payload bytes of value 2 + i % 3: frame 4 holds four bytes of 3, while
// frames 0 and 20 are empty.
QList<QByteArray> someFrames(int count)
{
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i)
        frames.append(WireFrameBuilder::frame(0x84, QByteArray(i % 20, char(2 + i % 3))));
    return frames;
}

} // namespace

void TestLinkFaults::noFaultsOneWritePerFrame()
{
    LinkFaults faults;
    const auto frames = someFrames(5);
    QCOMPARE(faults.shape(frames), frames);
}

void TestLinkFaults::chosenSplitPoints()
{
    LinkFaults faults;
    // The points are offsets in the frame and need no order: the cuts fall at 1 and 3, and 99 lies
    // past the end, so it adds no write.
    faults.setSplitPoints({3, 1, 99});
    const QByteArray frame = WireFrameBuilder::frame(0xFF, QByteArray::fromHex("050000001701"));
    QCOMPARE(faults.shape({frame}),
             (QList<QByteArray>{frame.left(1), frame.mid(1, 2), frame.mid(3)}));
}

void TestLinkFaults::randomShapesKeepEveryByte_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {3u, 99u, 123456u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestLinkFaults::randomShapesKeepEveryByte()
{
    QFETCH(quint32, seed);

    LinkFaults faults;
    faults.setSeed(seed);
    faults.setRandomSplits(6);
    faults.setRandomMerges(50);
    faults.setRandomNoise(4);
    const auto frames = someFrames(200);

    const QList<QByteArray> writes = faults.shape(frames);
    int merged = 0;
    int cut = 0;
    // One parser takes all the writes in turn, since a frame cut by a split is completed only by a
    // later write.
    WireFrameParser parser;
    QList<WireFrameParser::Frame> parsed;
    for (const QByteArray &write : writes) {
        merged += write.count('\x02') > 1 ? 1 : 0;
        cut += write.endsWith('\x03') ? 0 : 1;
        parsed += parser.feed(write);
    }
    // Without these two checks the frame counts below could pass on output that was hardly
    // reshaped.
    QVERIFY2(merged > 10, "random merges put several frames in one write");
    QVERIFY2(cut > 10, "random splits end writes inside frames");
    QCOMPARE(parsed.size(), frames.size());
    QCOMPARE(parser.rejectedFrames(), 0);
}

void TestLinkFaults::heldOutputGoesAsOneWrite()
{
    LinkFaults faults;
    faults.hold();
    const auto frames = someFrames(3);
    // While held, shape() returns no write but keeps the frames; release() gives them back joined
    // in order and ends the hold.
    QVERIFY(faults.shape(frames.mid(0, 1)).isEmpty());
    QVERIFY(faults.shape(frames.mid(1)).isEmpty());
    QCOMPARE(faults.release(), QList<QByteArray>{frames.join()});
    QCOMPARE(faults.shape(frames.mid(0, 1)), frames.mid(0, 1));
}

void TestLinkFaults::replyFaultsCountPerCommand()
{
    LinkFaults faults;
    faults.injectReplyFault(LinkFaults::ReplyFault::Drop, 2, 0xFF);
    // Without a command the count runs over all replies, the dropped one included, so the fourth
    // call below is doubled.
    faults.injectReplyFault(LinkFaults::ReplyFault::Duplicate, 4);
    faults.injectReplyFault(LinkFaults::ReplyFault::CorruptChecksum, 1, 0x80);

    QCOMPARE(faults.planReply(0x92).copies, 1); // any reply: 1st
    QCOMPARE(faults.planReply(0xFF).copies, 1); // status: 1st; any: 2nd
    QCOMPARE(faults.planReply(0xFF).copies, 0); // status: 2nd; any: 3rd
    QCOMPARE(faults.planReply(0x92).copies, 2); // any: 4th
    QVERIFY(!faults.planReply(0xFF).corrupt);
    const LinkFaults::ReplyPlan firmware = faults.planReply(0x80);
    QCOMPARE(firmware.copies, 1);
    QVERIFY(firmware.corrupt);
    QCOMPARE(faults.planReply(0xFF).copies, 1); // every fault spent
    QVERIFY(!faults.planReply(0x80).corrupt);
}

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
