/*
 * Checks the frame codec from both ends: exact wire bytes for given payloads, and exact frames
 * plus log lines for given wire bytes. A frame is 02, then command, two length bytes with the low
 * one first, payload and an XOR checksum, then 03. Between the markers, 02, 03 and 04 travel as 04
 * followed by the byte's complement. The encoding table also vets WireFrameBuilder, which the
 * receiving table then uses to make good and damaged input. The later tests cover what a codec
 * keeps between calls: an open frame, a reset, and a delivery that arrives inside the handler.
 */
#include "bluetoothmanager.h"
#include "buffer.h"
#include "framecodec.h"
#include "logcapture.h"
#include "wireframebuilder.h"
#include "wireframeparser.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The defaulted comparison lets QCOMPARE check whole lists, so command, payload and order of
// arrival must all match.
struct Frame
{
    quint8 command = 0;
    QByteArray payload;
    bool operator==(const Frame &other) const = default;
};

// Adjacent literals are joined before decoding, so the line splits in the tables only mark fields.
// fromHex skips characters that are not hex digits, so a mistyped digit shortens the data instead
// of failing.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// These texts are compared in full, prefix and trailing CR LF included, so changing the wording of
// a logged line breaks the receiving rows that expect it.
constexpr char lineLost[] = "(BluetoothManager::readSocket) CTqCom.Proc - Data losted\r\n";
constexpr char lineUnknown[]
    = "(BluetoothManager::readSocket) CTqCom.Proc - Unknown data count\r\n";
constexpr char lineCount[]
    = "(BluetoothManager::readSocket) CTqCom.Proc - Incorrect data count\r\n";
constexpr char lineChecksum[] = "(BluetoothManager::readSocket) CTqCom.Proc - Cs error\r\n";
constexpr char lineOverflow[]
    = "(BluetoothManager::readSocket) CTqCom.Proc - Data count greater than reception buffer\r\n";

// The receiver fed either in one block or one byte per call.
QList<Frame> receive(const QByteArray &wire, bool bytewise)
{
    QList<Frame> frames;
    // The payload is copied out of the pointer during the call, so the collected frames do not
    // depend on how long the codec keeps its buffer.
    FrameCodec codec([&frames](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        frames.append({cmd, QByteArray(reinterpret_cast<const char *>(payload), len)});
    });
    // One byte per call puts a call boundary inside the header, between an escape byte and its
    // partner, and before the end byte, so the codec must carry its whole state from call to call.
    if (bytewise) {
        for (char byte : wire)
            codec.receive(&byte, 1);
    } else {
        codec.receive(wire.constData(), wire.size());
    }
    return frames;
}

// The size is narrowed to 16 bits, the width of the length field, so a payload must not exceed
// 65535 bytes. An empty array is fine: constData() still returns a valid pointer, with length 0.
QByteArray encode(quint8 cmd, const QByteArray &payload)
{
    return FrameCodec::encode(cmd, reinterpret_cast<const std::uint8_t *>(payload.constData()),
                              std::uint16_t(payload.size()));
}

} // namespace

// Must stand at global scope, outside the unnamed namespace, because the macro specializes a
// global template. It lets QList<Frame> serve as a test data column.
Q_DECLARE_METATYPE(Frame)

class TestFrameCodec : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data function by its _data suffix and runs the test once per row, so the
    // two names must change together.
    void encoding_data();
    void encoding();
    void receiving_data();
    void receiving();
    void resetDropsTheOpenFrame();
    void resetByTheHandlerDropsTheRest();
    void fedAgainFromTheHandler();
    void independentCodecsAgree();
    void byteEscapingThroughTheManager_data();
    void byteEscapingThroughTheManager();
};

void TestFrameCodec::encoding_data()
{
    QTest::addColumn<quint8>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("empty payload") << quint8(0xFF) << QByteArray() << hex("02ff0000ff03");
    // The checksum is the XOR of command, both length bytes and payload: 91 ^ 01 ^ 00 ^ 01 = 91.
    QTest::newRow("plain payload") << quint8(0x91) << hex("01")
                                   << hex("029101000191"
                                          "03");
    // The checksum covers the plain bytes, not the escaped ones: 84 ^ 01 ^ 00 ^ 02 = 87, while the
    // payload byte travels as 04 FD.
    QTest::newRow("0x02 in the payload") << quint8(0x84) << hex("02")
                                         << hex("02840100"
                                                "04fd"
                                                "87"
                                                "03");
    QTest::newRow("0x03 in the payload") << quint8(0x84) << hex("03")
                                         << hex("02840100"
                                                "04fc"
                                                "86"
                                                "03");
    QTest::newRow("0x04 in the payload") << quint8(0x84) << hex("04")
                                         << hex("02840100"
                                                "04fb"
                                                "81"
                                                "03");
    // Header bytes are escaped too. The length still counts plain bytes, so 4 is sent as 04 FB 00.
    // The four letters XOR to 04, which cancels the length and leaves the command, 10, as
    // checksum.
    QTest::newRow("0x04 as the length") << quint8(0x10) << hex("41424344")
                                        << hex("0210"
                                               "04fb"
                                               "00"
                                               "41424344"
                                               "10"
                                               "03");
    // The payload is picked so that 80 ^ 01 ^ 83 = 02. Sent plain, that checksum would look like
    // the start of a new frame. The next two rows reach 03 and 04 the same way.
    QTest::newRow("0x02 as the checksum") << quint8(0x80) << hex("83")
                                          << hex("0280010083"
                                                 "04fd"
                                                 "03");
    QTest::newRow("0x03 as the checksum") << quint8(0x80) << hex("82")
                                          << hex("0280010082"
                                                 "04fc"
                                                 "03");
    QTest::newRow("0x04 as the checksum") << quint8(0x80) << hex("85")
                                          << hex("0280010085"
                                                 "04fb"
                                                 "03");

    // A length of 0x0203 travels as 04 FC 04 FD.
    const QByteArray long515(0x0203, '\x55');
    QByteArray wire = hex("02c6"
                          "04fc04fd")
                      + long515;
    // The result is 92, which needs no escape, so it can be appended as it is.
    wire += char(0xC6 ^ 0x03 ^ 0x02 ^ 0x55); // 515 bytes of 0x55 XOR to 0x55
    wire += '\x03';
    QTest::newRow("0x02 and 0x03 in the length") << quint8(0xC6) << long515 << wire;
}

void TestFrameCodec::encoding()
{
    QFETCH(quint8, command);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, wire);

    // Comparing spaced hex text is as strict as comparing the bytes, and a failure shows readable
    // output.
    QCOMPARE(encode(command, payload).toHex(' '), wire.toHex(' '));
    // Holds the builder to the same literal bytes, so the receiving rows made with it rest on a
    // checked encoding.
    QCOMPARE(WireFrameBuilder::frame(command, payload).toHex(' '), wire.toHex(' '));
}

void TestFrameCodec::receiving_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<QStringList>("log");

    // A good frame placed after damaged input shows that the codec finds its way back to the next
    // start byte.
    const QByteArray status = WireFrameBuilder::frame(0xFF, hex("0500000017"
                                                                "01"));
    const Frame statusFrame{0xFF, hex("050000001701")};

    QTest::newRow("empty payload") << hex("02100000"
                                          "10"
                                          "03")
                                   << QList<Frame>{{0x10, {}}} << QStringList();
    // The length, 3, is escaped along with the payload: 02 84 04 FC 00 04 FD 04 FC 04 FB 82 03.
    QTest::newRow("0x02 0x03 0x04 in the payload")
        << WireFrameBuilder::frame(0x84, hex("020304")) << QList<Frame>{{0x84, hex("020304")}}
        << QStringList();
    QTest::newRow("0x03 as the checksum") << hex("0280010082"
                                                 "04fc"
                                                 "03")
                                          << QList<Frame>{{0x80, hex("82")}} << QStringList();
    QTest::newRow("0x04 as the length") << hex("0210"
                                               "04fb"
                                               "00"
                                               "41424344"
                                               "10"
                                               "03")
                                        << QList<Frame>{{0x10, hex("41424344")}} << QStringList();
    const QByteArray long515(0x0203, '\x03');
    QTest::newRow("0x02 and 0x03 in the length")
        << WireFrameBuilder::frame(0xC5, long515) << QList<Frame>{{0xC5, long515}} << QStringList();

    // The largest payload accepted; the rows below go one byte over.
    const QByteArray largest(2048, '\x5a');
    QTest::newRow("2048 bytes") << WireFrameBuilder::frame(0xC5, largest)
                                << QList<Frame>{{0xC5, largest}} << QStringList();
    // At full size the checksum must still be read and checked: the expected line is the checksum
    // one, not the overflow one.
    QTest::newRow("2048 bytes, bad checksum")
        << WireFrameBuilder(0xC5, largest).corruptChecksum().bytes() << QList<Frame>()
        << QStringList{lineChecksum};
    // The overflow drops the rest of the frame, end byte included, and the
    // next frame is read as usual.
    QTest::newRow("2049 bytes") << WireFrameBuilder::frame(0xC5, QByteArray(2049, '\x5a')) + status
                                << QList<Frame>{statusFrame} << QStringList{lineOverflow};
    // Escaping doubles this payload to 4098 wire bytes, yet the overflow may be logged only once.
    QTest::newRow("2049 escaped bytes")
        << WireFrameBuilder::frame(0xC5, QByteArray(2049, '\x04')) + status
        << QList<Frame>{statusFrame} << QStringList{lineOverflow};

    // The first 02 opens a frame and the second abandons it. Even with nothing in between this
    // counts as lost data, and the second 02 starts the good frame.
    QTest::newRow("two start bytes")
        << QByteArray(1, '\x02') + status << QList<Frame>{statusFrame} << QStringList{lineLost};
    QTest::newRow("start byte inside a frame")
        << hex("02ff0600050000") + status << QList<Frame>{statusFrame} << QStringList{lineLost};
    // The end byte still ends the frame; the pending escape does not reach
    // the next frame.
    QTest::newRow("end byte after the escape byte")
        << hex("0284010055"
               "04"
               "03")
               + status
        << QList<Frame>{statusFrame} << QStringList{lineCount};
    // Outside a frame, end and escape bytes mean nothing and are not logged. The escape just
    // before the start byte's run of strays must leave nothing pending either.
    QTest::newRow("bytes before the first start")
        << hex("5503040401aa03") + status << QList<Frame>{statusFrame} << QStringList();
    QTest::newRow("bytes between frames")
        << status + hex("aa0304fb55") + status << QList<Frame>{statusFrame, statusFrame}
        << QStringList();
    // Five payload bytes are present but six announced; the next row has seven for six. Each logs
    // just the count line, with no checksum line beside it.
    QTest::newRow("length says more than present")
        << WireFrameBuilder(0xFF, hex("0500000017")).lengthField(6).bytes() << QList<Frame>()
        << QStringList{lineCount};
    QTest::newRow("length says less than present")
        << WireFrameBuilder(0xFF, hex("05000000170101")).lengthField(6).bytes() << QList<Frame>()
        << QStringList{lineCount};
    QTest::newRow("bad checksum")
        << WireFrameBuilder(0xFF, hex("050000001701")).corruptChecksum(0x01).bytes()
        << QList<Frame>() << QStringList{lineChecksum};
    // A frame needs at least four plain bytes: command, two length bytes and checksum. Here there
    // are none, and in the next row three, so the length cannot be judged and the count is
    // unknown.
    QTest::newRow("start and end only")
        << hex("0203") << QList<Frame>() << QStringList{lineUnknown};
    QTest::newRow("no checksum") << hex("02100000"
                                        "03")
                                 << QList<Frame>() << QStringList{lineUnknown};
    QTest::newRow("lone end and escape bytes")
        << hex("030404fc03") << QList<Frame>() << QStringList();
    // One delivery may hold several frames. The middle one carries an escaped 02, which must not
    // be taken for a boundary.
    QTest::newRow("merged frames")
        << status + WireFrameBuilder::frame(0x92, hex("02")) + status
        << QList<Frame>{statusFrame, {0x92, hex("02")}, statusFrame} << QStringList();
}

void TestFrameCodec::receiving()
{
    QFETCH(QByteArray, wire);
    QFETCH(QList<Frame>, frames);
    QFETCH(QStringList, log);

    for (bool bytewise : {false, true}) {
        // A fresh capture for each mode keeps the lines of the block run out of the bytewise
        // comparison.
        LogCapture capture;
        QCOMPARE(receive(wire, bytewise), frames);
        QCOMPARE(capture.lines(), log);
    }
}

// A frame cut off by the end of a link is dropped: the bytes of the next
// link never complete it, and the next frame opens without a lost-data line.
void TestFrameCodec::resetDropsTheOpenFrame()
{
    const QByteArray wire = encode(0x91, hex("01"));
    QList<Frame> frames;
    FrameCodec codec([&frames](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        frames.append({cmd, QByteArray(reinterpret_cast<const char *>(payload), len)});
    });
    LogCapture log;

    // The wire is 02 91 01 00 01 91 03, so the cut falls between the two length bytes. After the
    // reset, 00 01 91 03 are stray bytes outside a frame.
    constexpr qsizetype cut = 3;
    codec.receive(wire.constData(), cut);
    codec.reset();
    codec.receive(wire.constData() + cut, wire.size() - cut);
    QVERIFY(frames.isEmpty());

    codec.receive(wire.constData(), wire.size());
    QCOMPARE(frames, (QList<Frame>{{0x91, hex("01")}}));
    QCOMPARE(log.lines(), QStringList());
}

// A handler that ends the link resets the codec: the frames that came in
// the same delivery after its own are not handed over; the next delivery is.
void TestFrameCodec::resetByTheHandlerDropsTheRest()
{
    QList<Frame> frames;
    FrameCodec codec([&](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        frames.append({cmd, QByteArray(reinterpret_cast<const char *>(payload), len)});
        // The reset happens while receive() is still on the stack, with the second frame's bytes
        // not yet read.
        codec.reset();
    });
    const QByteArray first = encode(0x89, {});
    const QByteArray second = encode(0xFF, hex("000000000901"));

    const QByteArray both = first + second;
    codec.receive(both.constData(), both.size());
    QCOMPARE(frames, (QList<Frame>{{0x89, {}}}));
    codec.receive(second.constData(), second.size());
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.last(), (Frame{0xFF, hex("000000000901")}));
}

// A handler may run an event loop (a modal box) in which the next delivery
// arrives: the bytes after the handler's frame are still taken first.
void TestFrameCodec::fedAgainFromTheHandler()
{
    const QByteArray status = encode(0xFF, hex("000000000901"));
    // The split leaves 02 FF 06 00 unread behind the first frame when the handler runs. If the
    // nested delivery were read first, the rest of the status frame would be stray bytes and only
    // 90 and 92 would arrive.
    const QByteArray first = encode(0x90, {}) + status.left(4);
    const QByteArray second = status.mid(4) + encode(0x92, hex("02"));
    QList<Frame> frames;
    FrameCodec codec([&](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        frames.append({cmd, QByteArray(reinterpret_cast<const char *>(payload), len)});
        if (cmd == 0x90)
            codec.receive(second.constData(), second.size());
    });
    LogCapture log;

    codec.receive(first.constData(), first.size());
    QCOMPARE(frames, (QList<Frame>{{0x90, {}}, {0xFF, hex("000000000901")}, {0x92, hex("02")}}));
    QCOMPARE(log.lines(), QStringList());
}

// The product's codec and the simulated logger's were written apart; each
// reads what the other writes.
void TestFrameCodec::independentCodecsAgree()
{
    // The fixed seed repeats the same 500 rounds on every run, so a failure can be reproduced.
    QRandomGenerator random(20240517);
    for (int round = 0; round < 500; ++round) {
        // The upper bound is exclusive, giving 5 to 255, so the command itself never needs an
        // escape here.
        const quint8 command = quint8(random.bounded(5, 256));
        // Lengths run from 0 to 299, so both length bytes get used, and the low one can itself be
        // 2, 3 or 4. The contents are uninitialized until the loop below fills them.
        QByteArray payload(random.bounded(0, 300), Qt::Uninitialized);
        for (char &byte : payload)
            byte = random.bounded(3) == 0 ? char(random.bounded(2, 5)) : char(random.bounded(256));

        const QByteArray ours = encode(command, payload);
        QCOMPARE(ours, WireFrameBuilder::frame(command, payload));

        // A new parser per round keeps leftovers of one frame from affecting the next.
        WireFrameParser parser;
        const auto parsed = parser.feed(ours);
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(parsed.first().command, command);
        QCOMPARE(parsed.first().payload, payload);

        QCOMPARE(receive(WireFrameBuilder::frame(command, payload), false),
                 (QList<Frame>{{command, payload}}));
    }
}

void TestFrameCodec::byteEscapingThroughTheManager_data()
{
    QTest::addColumn<quint8>("value");
    QTest::addColumn<QByteArray>("bytes");

    // 01 and 05 sit just outside the escaped range and must pass unchanged. FD is the second half
    // of an escaped 02, but means nothing special without a 04 before it.
    QTest::newRow("0x01") << quint8(0x01) << hex("01");
    QTest::newRow("0x02") << quint8(0x02) << hex("04fd");
    QTest::newRow("0x03") << quint8(0x03) << hex("04fc");
    QTest::newRow("0x04") << quint8(0x04) << hex("04fb");
    QTest::newRow("0x05") << quint8(0x05) << hex("05");
    QTest::newRow("0xfd") << quint8(0xFD) << hex("fd");
}

void TestFrameCodec::byteEscapingThroughTheManager()
{
    QFETCH(quint8, value);
    QFETCH(QByteArray, bytes);

    BluetoothManager manager;
    Buffer buffer;
    // The start byte goes in raw, bypassing the escaping, so the expected bytes show both that it
    // stays plain and that bWriteByte appends after it.
    buffer.writeUInt8(0x02);
    manager.bWriteByte(&buffer, value);
    const auto &written = buffer.getBuffer();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(written.data()), qsizetype(written.size())),
             QByteArray(1, '\x02') + bytes);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
