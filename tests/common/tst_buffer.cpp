/*
 * Checks a byte buffer with separate read and write offsets. Tables pair raw bytes with the value
 * a reader should give and the offset it should leave, and pair writer calls with the bytes they
 * should append. Results are brought to text or to QByteArray first, so that one test body serves
 * integers, floating-point numbers and strings. The remaining tests run short call sequences,
 * because the outcome of a step depends on the offsets left by the step before it.
 */
#include "buffer.h"

#include <QTest>

#include <functional>
#include <limits>

// Lets a writer lambda travel as a table column: addColumn and QFETCH pass values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(std::function<void(Buffer &)>)

namespace {

// The two bytesOf overloads are the way in and out of a Buffer, and the argument type picks the
// direction.
std::vector<unsigned char> bytesOf(const QByteArray &data)
{
    // Pointers do not convert to unsigned char, so the braces pick the vector's range constructor
    // and not a list of two elements. Zero bytes inside the data are copied like others.
    return {data.cbegin(), data.cend()};
}

QByteArray bytesOf(const Buffer &buffer)
{
    // Bound by reference for the length of this call. The QByteArray below makes its own copy, so
    // the result may outlive the buffer.
    const auto &v = buffer.getBuffer();
    // The size is passed on because a QByteArray built from a bare pointer would stop at the first
    // zero byte.
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// Each reader, with its result as text so one table can hold every width.
const QMap<QString, std::function<QString(Buffer &)>> &readers()
{
    // Built on the first call and shared by later rows. Doubles are printed with 17 significant
    // digits, enough to tell two different doubles apart, while trailing zeros are dropped, so
    // -2.5 still prints as "-2.5". Floats use the default of six digits, which is plenty for the 1
    // and 0 expected here.
    static const QMap<QString, std::function<QString(Buffer &)>> table{
        {"readBool", [](Buffer &b) { return QString::number(b.readBool()); }},
        {"readInt8", [](Buffer &b) { return QString::number(int(b.readInt8())); }},
        {"readUInt8", [](Buffer &b) { return QString::number(b.readUInt8()); }},
        {"readInt16_LE", [](Buffer &b) { return QString::number(b.readInt16_LE()); }},
        {"readInt16_BE", [](Buffer &b) { return QString::number(b.readInt16_BE()); }},
        {"readUInt16_LE", [](Buffer &b) { return QString::number(b.readUInt16_LE()); }},
        {"readUInt16_BE", [](Buffer &b) { return QString::number(b.readUInt16_BE()); }},
        {"readInt32_LE", [](Buffer &b) { return QString::number(b.readInt32_LE()); }},
        {"readInt32_BE", [](Buffer &b) { return QString::number(b.readInt32_BE()); }},
        {"readUInt32_LE", [](Buffer &b) { return QString::number(b.readUInt32_LE()); }},
        {"readUInt32_BE", [](Buffer &b) { return QString::number(b.readUInt32_BE()); }},
        {"readInt64_LE", [](Buffer &b) { return QString::number(b.readInt64_LE()); }},
        {"readInt64_BE", [](Buffer &b) { return QString::number(b.readInt64_BE()); }},
        {"readUInt64_LE", [](Buffer &b) { return QString::number(b.readUInt64_LE()); }},
        {"readUInt64_BE", [](Buffer &b) { return QString::number(b.readUInt64_BE()); }},
        {"readFloat_LE", [](Buffer &b) { return QString::number(b.readFloat_LE()); }},
        {"readFloat_BE", [](Buffer &b) { return QString::number(b.readFloat_BE()); }},
        {"readDouble_LE", [](Buffer &b) { return QString::number(b.readDouble_LE(), 'g', 17); }},
        {"readDouble_BE", [](Buffer &b) { return QString::number(b.readDouble_BE(), 'g', 17); }},
        {"ReadNullTerminatedString",
         [](Buffer &b) { return QString::fromStdString(b.ReadNullTerminatedString()); }},
        {"readStr", [](Buffer &b) { return QString::fromStdString(b.readStr()); }},
    };
    return table;
}

} // namespace

// Qt Test runs a slot once per row of the _data slot that carries its name, and once where there
// is none. The tests build their own Buffer objects, so their order does not matter.
class TestBuffer : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void shortReadSequence();
    void canReadIsStrict();
    void readStrWithLength_data();
    void readStrWithLength();
    void writers_data();
    void writers();
    void writeOffsetCountsAppendedBytes();
    void byteStr();
    void editingAtWriteOffset();
    void removeLastByte();
    void setBufferKeepsOffsets();
    void clearResets();
};

// A read that fits returns its value and moves the offset by the bytes consumed. A read that does
// not fit returns 0, false or an empty string and leaves the offset where it was.
void TestBuffer::readers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The read offset set before the call, which may lie beyond the last byte.
    QTest::addColumn<quint64>("start");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<quint64>("offsetAfter");

    // The byte is 2 but the text is "1": a bool is either 0 or 1, so the reader has to turn a
    // non-zero byte into true.
    QTest::newRow("bool true") << QByteArray("\x02") << 0ull << "readBool"
                               << "1" << 1ull;
    QTest::newRow("bool short") << QByteArray() << 0ull << "readBool"
                                << "0" << 0ull;
    // The same byte 0x80 is -128 when signed and 128 when unsigned. The second byte is there to
    // show that one byte is consumed and no more.
    QTest::newRow("int8 -128") << QByteArray("\x80\x01") << 0ull << "readInt8"
                               << "-128" << 1ull;
    QTest::newRow("uint8 128") << QByteArray("\x80\x01") << 0ull << "readUInt8"
                               << "128" << 1ull;
    // Offset 5 in a buffer of one byte: the offset is neither moved nor pulled back to the end.
    QTest::newRow("uint8 past end") << QByteArray("\x80") << 5ull << "readUInt8"
                                    << "0" << 5ull;
    // The low byte comes first, so fe ff is 0xfffe, which is 65534 unsigned and -2 as a signed
    // 16-bit number.
    QTest::newRow("int16 LE") << QByteArray("\xfe\xff") << 0ull << "readInt16_LE"
                              << "-2" << 2ull;
    QTest::newRow("int16 BE") << QByteArray("\xff\xfe") << 0ull << "readInt16_BE"
                              << "-2" << 2ull;
    // Little-endian gives 1 + 2 * 256 = 513. The same bytes read big-endian in the next row give 1
    // * 256 + 2 = 258, so a swapped byte order cannot pass.
    QTest::newRow("uint16 LE") << QByteArray("\x01\x02") << 0ull << "readUInt16_LE"
                               << "513" << 2ull;
    QTest::newRow("uint16 BE") << QByteArray("\x01\x02") << 0ull << "readUInt16_BE"
                               << "258" << 2ull;
    // From offset 1 a single byte is left, one too few.
    QTest::newRow("uint16 short") << QByteArray("\x01\x02") << 1ull << "readUInt16_LE"
                                  << "0" << 1ull;
    QTest::newRow("int32 LE") << QByteArray("\xff\xff\xff\xff") << 0ull << "readInt32_LE"
                              << "-1" << 4ull;
    // The length 4 is spelled out because the text holds zero bytes, at which a QByteArray made
    // from the pointer alone would end. Other rows with zeros do the same.
    QTest::newRow("int32 BE") << QByteArray("\x80\0\0\0", 4) << 0ull << "readInt32_BE"
                              << "-2147483648" << 4ull;
    QTest::newRow("uint32 LE") << QByteArray("\x02\x01\0\0", 4) << 0ull << "readUInt32_LE"
                               << "258" << 4ull;
    QTest::newRow("uint32 BE") << QByteArray("\0\0\x01\x02", 4) << 0ull << "readUInt32_BE"
                               << "258" << 4ull;
    // The leading 09 must be skipped. If it were read, the result would not be 258.
    QTest::newRow("uint32 at offset")
        << QByteArray("\x09\x02\x01\0\0", 5) << 1ull << "readUInt32_LE"
        << "258" << 5ull;
    QTest::newRow("uint32 short") << QByteArray("\x01\x02\x03") << 0ull << "readUInt32_LE"
                                  << "0" << 0ull;
    QTest::newRow("int64 LE") << QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff") << 0ull
                              << "readInt64_LE"
                              << "-2" << 8ull;
    QTest::newRow("int64 BE") << QByteArray("\0\0\0\0\0\0\x01\x00", 8) << 0ull << "readInt64_BE"
                              << "256" << 8ull;
    // The largest 64-bit value, 2^64 - 1, which would come out as -1 if it passed through a signed
    // type.
    QTest::newRow("uint64 LE max") << QByteArray(8, '\xff') << 0ull << "readUInt64_LE"
                                   << "18446744073709551615" << 8ull;
    // The 01 is the highest of eight bytes, so the value is 2^56.
    QTest::newRow("uint64 BE") << QByteArray("\x01\0\0\0\0\0\0\0", 8) << 0ull << "readUInt64_BE"
                               << "72057594037927936" << 8ull;
    QTest::newRow("uint64 short") << QByteArray(7, '\xff') << 0ull << "readUInt64_BE"
                                  << "0" << 0ull;
    // 1.0f has the bit pattern 0x3f800000, stored here from the low byte up.
    QTest::newRow("float LE 1.0") << QByteArray("\0\0\x80\x3f", 4) << 0ull << "readFloat_LE"
                                  << "1" << 4ull;
    QTest::newRow("float BE 1.0") << QByteArray("\x3f\x80\0\0", 4) << 0ull << "readFloat_BE"
                                  << "1" << 4ull;
    QTest::newRow("float short") << QByteArray("\0\x80\x3f", 3) << 0ull << "readFloat_LE"
                                 << "0" << 0ull;
    // -2.5 is 0xc004000000000000 as an IEEE 754 double, so c0 comes last in little-endian order.
    QTest::newRow("double LE -2.5")
        << QByteArray("\0\0\0\0\0\0\x04\xc0", 8) << 0ull << "readDouble_LE"
        << "-2.5" << 8ull;
    QTest::newRow("double BE -2.5")
        << QByteArray("\xc0\x04\0\0\0\0\0\0", 8) << 0ull << "readDouble_BE"
        << "-2.5" << 8ull;
    QTest::newRow("double short") << QByteArray(7, '\x40') << 0ull << "readDouble_LE"
                                  << "0" << 0ull;
    // The terminator is consumed but not returned: one letter plus the zero byte moves the offset
    // to 2.
    QTest::newRow("zstring A") << QByteArray("A\0B", 3) << 0ull << "ReadNullTerminatedString"
                               << "A" << 2ull;
    // No terminator follows B, so the end of the data ends the string and the offset stops at 3,
    // the size.
    QTest::newRow("zstring B to end") << QByteArray("A\0B", 3) << 2ull << "ReadNullTerminatedString"
                                      << "B" << 3ull;
    QTest::newRow("zstring nothing left") << QByteArray("A") << 1ull << "ReadNullTerminatedString"
                                          << "" << 1ull;
    // Without a length readStr takes what is left, here two of the three bytes.
    QTest::newRow("rest of bytes") << QByteArray("xyz") << 1ull << "readStr"
                                   << "yz" << 3ull;
    QTest::newRow("rest past end") << QByteArray("xyz") << 9ull << "readStr"
                                   << "" << 9ull;
}

void TestBuffer::readers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, start);
    QFETCH(QString, reader);
    QFETCH(QString, expected);
    QFETCH(quint64, offsetAfter);

    Buffer buffer(bytesOf(bytes));
    buffer.setReadOffset(start);
    // The leading :: is needed because plain readers would name this test slot. The check also
    // guards the next line: value() gives an empty function for an unknown name, and calling that
    // throws.
    QVERIFY2(::readers().contains(reader), qPrintable(reader));
    QCOMPARE(::readers().value(reader)(buffer), expected);
    // Checked after the read, as the read is what may move the offset.
    QCOMPARE(buffer.getReadOffset(), offsetAfter);
}

// A failed read must not spoil the reads after it. On the bytes 01 02 03 the four-byte read fails
// at offset 0, the two-byte read gives 513 and moves to 2, the next two-byte read fails there, and
// the one-byte read still gets the 3.
void TestBuffer::shortReadSequence()
{
    Buffer buffer(bytesOf(QByteArray("\x01\x02\x03")));
    QCOMPARE(buffer.readUInt32_LE(), 0u);
    QCOMPARE(buffer.getReadOffset(), 0ull);
    QCOMPARE(buffer.readUInt16_LE(), 513);
    QCOMPARE(buffer.getReadOffset(), 2ull);
    QCOMPARE(buffer.readUInt16_BE(), 0);
    QCOMPARE(buffer.getReadOffset(), 2ull);
    // One byte is left, so the buffer is not at its end although the two-byte read just failed.
    QVERIFY(buffer.isNotEnded());
    QCOMPARE(buffer.readUInt8(), 3);
    QCOMPARE(buffer.getReadOffset(), 3ull);
    QVERIFY(buffer.isEnded());
    QVERIFY(!buffer.isNotEnded());
}

void TestBuffer::canReadIsStrict()
{
    Buffer buffer(bytesOf(QByteArray("abcde")));
    buffer.setReadOffset(1);
    // Four bytes remain after offset 1, yet canRead(4) is false: it wants more bytes left than
    // asked for. The readStr(4) below succeeds from the same offset, so canRead answers false on
    // an exact fit that a read would accept.
    QVERIFY(!buffer.canRead(4));
    QVERIFY(buffer.canRead(3));
    QCOMPARE(buffer.readStr(4), std::string("bcde"));

    // An offset near the top of its range must not wrap round to "readable".
    buffer.setReadOffset(std::numeric_limits<unsigned long long>::max());
    // The offset is 2^64 - 1. Adding 1 to it would wrap to 0, which is below the size of 5.
    QVERIFY(!buffer.canRead(1));
}

// A read with a length gives the full length or nothing.
void TestBuffer::readStrWithLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<quint64>("offsetAfter");

    // A refused read returns this sentence as if it were data. The result alone therefore does not
    // tell a caller that the read failed; the rows show that the offset stays put as well.
    const QByteArray outOfRange = "Buffer out of range (provided length greater than buffer size)";
    // 1 + 4 = 5 reaches the size exactly, which is still allowed.
    QTest::newRow("exact rest") << QByteArray("abcde") << 1ull << 4ull << QByteArray("bcde")
                                << 5ull;
    QTest::newRow("one too many") << QByteArray("abcde") << 0ull << 6ull << outOfRange << 0ull;
    // Asking for nothing succeeds with an empty string, not with the error text.
    QTest::newRow("zero length") << QByteArray("abcde") << 2ull << 0ull << QByteArray() << 2ull;
    QTest::newRow("keeps zero bytes")
        << QByteArray("a\0b", 3) << 0ull << 3ull << QByteArray("a\0b", 3) << 3ull;
    QTest::newRow("past the end") << QByteArray("ab") << 7ull << 1ull << outOfRange << 7ull;
    // ~0ull is the largest 64-bit length. It has to be refused before a string of that size is
    // built.
    QTest::newRow("huge length") << QByteArray("ab") << 0ull << ~0ull << outOfRange << 0ull;
}

void TestBuffer::readStrWithLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, start);
    QFETCH(quint64, length);
    QFETCH(QByteArray, expected);
    QFETCH(quint64, offsetAfter);

    Buffer buffer(bytesOf(bytes));
    buffer.setReadOffset(start);
    const std::string text = buffer.readStr(length);
    // Compared with its size, so that the row with a zero byte in the middle is checked to its
    // last byte.
    QCOMPARE(QByteArray(text.data(), qsizetype(text.size())), expected);
    QCOMPARE(buffer.getReadOffset(), offsetAfter);
}

// The rows hold the call itself, not its arguments, since the writers take different types.
void TestBuffer::writers_data()
{
    QTest::addColumn<std::function<void(Buffer &)>>("write");
    QTest::addColumn<QByteArray>("expected");

    using W = std::function<void(Buffer &)>;
    // Two calls in one row show that the second byte goes after the first and does not replace it.
    QTest::newRow("bool") << W([](Buffer &b) {
        b.writeBool(true);
        b.writeBool(false);
    }) << QByteArray("\x01\x00", 2);
    QTest::newRow("int8") << W([](Buffer &b) { b.writeInt8(char(-1)); }) << QByteArray("\xff");
    QTest::newRow("uint8") << W([](Buffer &b) { b.writeUInt8(0x7f); }) << QByteArray("\x7f");
    QTest::newRow("int16 LE") << W([](Buffer &b) { b.writeInt16_LE(-2); })
                              << QByteArray("\xfe\xff");
    QTest::newRow("int16 BE") << W([](Buffer &b) { b.writeInt16_BE(-2); })
                              << QByteArray("\xff\xfe");
    // 513 is 0x0201, so the low byte 01 comes first here and the high byte 02 comes first in the
    // next row.
    QTest::newRow("uint16 LE") << W([](Buffer &b) { b.writeUInt16_LE(513); })
                               << QByteArray("\x01\x02");
    QTest::newRow("uint16 BE") << W([](Buffer &b) { b.writeUInt16_BE(513); })
                               << QByteArray("\x02\x01");
    QTest::newRow("int32 LE") << W([](Buffer &b) { b.writeInt32_LE(258); })
                              << QByteArray("\x02\x01\0\0", 4);
    QTest::newRow("int32 BE") << W([](Buffer &b) { b.writeInt32_BE(-1); }) << QByteArray(4, '\xff');
    QTest::newRow("uint32 LE") << W([](Buffer &b) { b.writeUInt32_LE(258); })
                               << QByteArray("\x02\x01\0\0", 4);
    QTest::newRow("uint32 BE") << W([](Buffer &b) { b.writeUInt32_BE(258); })
                               << QByteArray("\0\0\x01\x02", 4);
    QTest::newRow("int64 LE") << W([](Buffer &b) { b.writeInt64_LE(-2); })
                              << QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff");
    QTest::newRow("int64 BE") << W([](Buffer &b) { b.writeInt64_BE(256); })
                              << QByteArray("\0\0\0\0\0\0\x01\0", 8);
    QTest::newRow("uint64 LE") << W([](Buffer &b) { b.writeUInt64_LE(1); })
                               << QByteArray("\x01\0\0\0\0\0\0\0", 8);
    QTest::newRow("uint64 BE") << W([](Buffer &b) { b.writeUInt64_BE(1); })
                               << QByteArray("\0\0\0\0\0\0\0\x01", 8);
    QTest::newRow("float LE") << W([](Buffer &b) { b.writeFloat_LE(1.0f); })
                              << QByteArray("\0\0\x80\x3f", 4);
    QTest::newRow("float BE") << W([](Buffer &b) { b.writeFloat_BE(1.0f); })
                              << QByteArray("\x3f\x80\0\0", 4);
    QTest::newRow("double LE") << W([](Buffer &b) { b.writeDouble_LE(-2.5); })
                               << QByteArray("\0\0\0\0\0\0\x04\xc0", 8);
    QTest::newRow("double BE") << W([](Buffer &b) { b.writeDouble_BE(-2.5); })
                               << QByteArray("\xc0\x04\0\0\0\0\0\0", 8);
    // Three letters give three bytes: writeStr adds neither a length nor a terminator, so whoever
    // reads the text back must know where it ends.
    QTest::newRow("str") << W([](Buffer &b) { b.writeStr("abc"); }) << QByteArray("abc");
    // The explicit length puts a zero byte inside the string, which must not cut it short.
    QTest::newRow("str with zero")
        << W([](Buffer &b) { b.writeStr(std::string("a\0b", 3)); }) << QByteArray("a\0b", 3);
}

void TestBuffer::writers()
{
    QFETCH(std::function<void(Buffer &)>, write);
    QFETCH(QByteArray, expected);

    Buffer buffer;
    write(buffer);
    QCOMPARE(bytesOf(buffer), expected);
    // The buffer started empty, so here the write offset equals the number of bytes written.
    QCOMPARE(buffer.getWriteOffset(), quint64(expected.size()));
}

void TestBuffer::writeOffsetCountsAppendedBytes()
{
    // Writers append at the end whatever the write offset says.
    Buffer buffer(bytesOf(QByteArray("xy")));
    buffer.writeUInt32_LE(258);
    QCOMPARE(bytesOf(buffer), QByteArray("xy\x02\x01\0\0", 6));
    // The offset began at 0 although two bytes were already there, so it is 4 while the size is 6.
    // It must not be taken for the size.
    QCOMPARE(buffer.getWriteOffset(), 4ull);
}

// Gives two lower-case hex digits and a space per byte, the last byte included. The flag picks the
// direction: true runs from the first byte to the last, false from the last to the first.
void TestBuffer::byteStr()
{
    Buffer buffer(bytesOf(QByteArray("\x0a\xff\x01")));
    QCOMPARE(buffer.byteStr(true), std::string("0a ff 01 "));
    QCOMPARE(buffer.byteStr(false), std::string("01 ff 0a "));
    QCOMPARE(Buffer().byteStr(true), std::string());
}

// The three calls tested here work at the write offset. The read offset is set to a different
// value so that a mix-up would show.
void TestBuffer::editingAtWriteOffset()
{
    Buffer buffer(bytesOf(QByteArray(4, '\0')));
    buffer.setReadOffset(1);
    buffer.setWriteOffset(2);
    // The value lands at index 2, the write offset, and not at index 1, the read offset. The write
    // offset then moves on to 3.
    buffer.replaceByteValueAtReadOffset(true);
    QCOMPARE(bytesOf(buffer), QByteArray("\0\0\x01\0", 4));
    QCOMPARE(buffer.getWriteOffset(), 3ull);
    QCOMPARE(buffer.getReadOffset(), 1ull);
    // Cuts the buffer to the length given by the write offset, 3, which drops the fourth byte.
    buffer.removeAllBytesFromWriteOffset();
    QCOMPARE(bytesOf(buffer), QByteArray("\0\0\x01", 3));
    buffer.removeAllBytesFromWriteOffset(); // size already equals the offset
    QCOMPARE(bytesOf(buffer), QByteArray("\0\0\x01", 3));

    buffer.setWriteOffset(1);
    // One of the two zero bytes goes, the 01 moves down to index 1 and the write offset stays at
    // 1.
    buffer.removeLastByteFromWriteOffset();
    QCOMPARE(bytesOf(buffer), QByteArray("\0\x01", 2));
    QCOMPARE(buffer.getWriteOffset(), 1ull);

    // Out of range edits leave the buffer alone instead of writing past it.
    buffer.setWriteOffset(9);
    buffer.replaceByteValueAtReadOffset(true);
    buffer.removeLastByteFromWriteOffset();
    QCOMPARE(bytesOf(buffer), QByteArray("\0\x01", 2));
}

void TestBuffer::removeLastByte()
{
    Buffer buffer(bytesOf(QByteArray("abc")));
    buffer.removeLastByte();
    QCOMPARE(bytesOf(buffer), QByteArray("ab"));
    QCOMPARE(buffer.getWriteOffset(), 1ull);
    Buffer empty;
    // An empty buffer has no last byte, and the call must simply do nothing.
    empty.removeLastByte();
    QVERIFY(empty.getBuffer().empty());
}

// Swapping the contents does not rewind. Read offset 2 now points at the y of "wxyz", so a caller
// who wants to start from the front has to set the offsets again.
void TestBuffer::setBufferKeepsOffsets()
{
    Buffer buffer(bytesOf(QByteArray("abc")));
    buffer.setReadOffset(2);
    buffer.setWriteOffset(1);
    std::vector<unsigned char> other = bytesOf(QByteArray("wxyz"));
    buffer.setBuffer(other);
    QCOMPARE(bytesOf(buffer), QByteArray("wxyz"));
    QCOMPARE(buffer.getReadOffset(), 2ull);
    QCOMPARE(buffer.getWriteOffset(), 1ull);
}

void TestBuffer::clearResets()
{
    Buffer buffer(bytesOf(QByteArray("abc")));
    // This read and the write below move both offsets away from 0, so the zeros checked later can
    // only come from clear().
    buffer.readUInt8();
    buffer.writeUInt8(1);
    buffer.clear();
    QVERIFY(buffer.getBuffer().empty());
    QCOMPARE(buffer.getReadOffset(), 0ull);
    QCOMPARE(buffer.getWriteOffset(), 0ull);
    // With offset 0 and size 0 there is nothing left to read, so an empty buffer counts as ended.
    QVERIFY(buffer.isEnded());
}

// Runs without an application object, which nothing here needs. The .moc file is included below
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestBuffer)
#include "tst_buffer.moc"
