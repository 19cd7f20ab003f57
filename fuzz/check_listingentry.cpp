// The entries of the logger's directory listing: the input is read as
// 22-byte entries, as a listing reply carries them after its index.

#include "fuzzchecks.h"

#include "fileinfo.h"
#include "littleendian.h"

#include <QtEndian>

#include <cstring>

namespace {

// The name follows four bytes of size, two of date, two of time and one of attributes: 4 + 2 + 2 +
// 1 = 9.
constexpr int nameOffset = 9;

// The base name (up to the first ".") as the number that orders the
// recordings: hexadecimal digits only, at most a signed 32-bit value.
std::int32_t expectedNumber(const QByteArray &name)
{
    const qsizetype dot = name.indexOf('.');
    const QByteArray base = dot < 0 ? name : name.left(dot);
    if (base.isEmpty())
        return 0;
    // The value is at most 0x7fffffff before each step, so times 16 plus 15 cannot overflow 64
    // bits. "7FFFFFFF" gives 2147483647, while "80000000" passes the limit at its last digit and
    // gives 0.
    std::int64_t value = 0;
    for (const char c : base) {
        // Only A to F are lowered. Any other letter is missing from the digit string, so indexOf
        // gives -1 and the whole name counts as 0.
        const char lower = c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c;
        const qsizetype digit = QByteArray("0123456789abcdef").indexOf(lower);
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
        if (value > 0x7fffffff)
            return 0;
    }
    return std::int32_t(value);
}

// The entry must hold FileInfo::wireSize bytes, because fromEntry gets a bare pointer without a
// length; check only passes whole entries. Each field is worked out here a second time from the
// raw bytes and compared with what FileInfo reports.
QString checkEntry(const QByteArray &entry)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(entry.constData());
    const FileInfo info = FileInfo::fromEntry(bytes);
    const QByteArray field = entry.mid(nameOffset, FileInfo::nameFieldSize);
    // strnlen stops at the end of the field, so a name that fills it without a NUL is taken whole.
    const QByteArray listed = field.left(qsizetype(strnlen(field.constData(), field.size())));

    if (info.size != qFromLittleEndian<std::uint32_t>(bytes)
        || info.date != qFromLittleEndian<std::uint16_t>(bytes + 4)
        || info.time != qFromLittleEndian<std::uint16_t>(bytes + 6) || info.attrib != bytes[8])
        return QStringLiteral("the size, date, time or attributes are not the entry's");
    // The name must come back padded with NULs to the full field, without the bytes that followed
    // its NUL: "A.KPW", NUL, "junk" becomes "A.KPW" and NULs only.
    const QByteArray sent = info.nameField();
    if (sent.size() != FileInfo::nameFieldSize
        || sent != listed + QByteArray(FileInfo::nameFieldSize - listed.size(), '\0'))
        return QStringLiteral("the name sent back, %1, is not the name listed, %2")
            .arg(QString::fromLatin1(sent.toHex()), QString::fromLatin1(listed.toHex()));
    if (info.nameText() != QString::fromLatin1(listed) || info.isEnd() != listed.isEmpty())
        return QStringLiteral("the name read is not the name listed");
    const bool dotEntry = listed == "." || listed == "..";
    if (info.isDotEntry() != dotEntry || info.isDirectory() != ((bytes[8] & 0x10) != 0))
        return QStringLiteral("the kind of entry is wrong");
    // The suffix starts after the last dot, while the file number ends at the first: "A.B.C" has
    // the suffix "C" and the number 10.
    const qsizetype dot = listed.lastIndexOf('.');
    if (info.suffix() != (dot < 0 ? QString() : QString::fromLatin1(listed.mid(dot + 1))))
        return QStringLiteral("the suffix is wrong");
    if (info.fileNumber() != expectedNumber(listed))
        return QStringLiteral("the file number of %1 is %2, not %3")
            .arg(QString::fromLatin1(listed))
            .arg(info.fileNumber())
            .arg(expectedNumber(listed));

    // What lies after the name's NUL makes no difference.
    QByteArray cleared = entry;
    // Clearing starts at the end of the listed name, so size, date, time, attributes and name stay
    // as they were.
    for (qsizetype i = nameOffset + listed.size(); i < FileInfo::wireSize; ++i)
        cleared[i] = '\0';
    if (!(FileInfo::fromEntry(reinterpret_cast<const std::uint8_t *>(cleared.constData())) == info))
        return QStringLiteral("the bytes after the name's end make two entries differ");
    return {};
}

QString check(const QByteArray &input)
{
    // A tail shorter than one entry is ignored, so an input below that size passes unchecked.
    for (qsizetype at = 0; at + FileInfo::wireSize <= input.size(); at += FileInfo::wireSize) {
        if (const QString fault = checkEntry(input.mid(at, FileInfo::wireSize)); !fault.isEmpty())
            return fault;
    }
    return {};
}

QByteArray entry(quint32 size, const QByteArray &nameField)
{
    QByteArray bytes;
    appendLittleEndian(bytes, size);
    appendLittleEndian(bytes, quint16(0x58B1));
    appendLittleEndian(bytes, quint16(0x60A5));
    bytes.append(char(0x20));
    // Padding and cutting to the field size keeps every built entry equally long, which the joined
    // seeds need to stay aligned.
    bytes.append(nameField.leftJustified(FileInfo::nameFieldSize, '\0', true));
    return bytes;
}

QList<QByteArray> seeds()
{
    // The seeds cover an empty name as the end, a name that fills its field, bytes after a NUL,
    // the two dot entries, and the numbers on either side of the signed 32-bit limit.
    return {
        entry(1000, "0009.TKD") + entry(40, "002C.kpw") + entry(0, {}),
        entry(10, "ABCDEFGHIJKLM") + entry(10, QByteArray("A.KPW\0junk", 10)),
        entry(0, ".") + entry(0, "..") + entry(5, "7FFFFFFF.KPW") + entry(5, "80000000.KPW"),
    };
}

} // namespace

FuzzTarget listingEntryTarget()
{
    return {"listing_entry", check, seeds};
}
