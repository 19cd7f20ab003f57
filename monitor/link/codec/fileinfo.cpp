/*
 * Turns a raw directory entry into a FileInfo and derives texts, a number and a request field from
 * its name. fromEntry() copies the name into a zeroed array; the other functions here read that
 * copy through nameText(), so none needs the wire bytes again.
 */
#include "fileinfo.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int sizeOffset = 0;
constexpr int dateOffset = 4;
constexpr int timeOffset = 6;
constexpr int attribOffset = 8;
constexpr int nameOffset = 9;

} // namespace

FileInfo FileInfo::fromEntry(const std::uint8_t *entry)
{
    FileInfo info;
    info.size = qFromLittleEndian<std::uint32_t>(entry + sizeOffset);
    info.date = qFromLittleEndian<std::uint16_t>(entry + dateOffset);
    info.time = qFromLittleEndian<std::uint16_t>(entry + timeOffset);
    info.attrib = entry[attribOffset];
    // Only the bytes before the first NUL: the rest of the field stays zero,
    // so that equal names compare equal whatever the logger left behind them.
    const char *field = reinterpret_cast<const char *>(entry + nameOffset);
    // At most 13 bytes go into the 16-byte array, so at least three zero bytes follow the name.
    std::memcpy(info.name.data(), field, strnlen(field, nameFieldSize));
    return info;
}

QString FileInfo::nameText() const
{
    return QString::fromLatin1(name.data(), qsizetype(strnlen(name.data(), name.size())));
}

QByteArray FileInfo::nameField() const
{
    QByteArray field = nameText().toLatin1().left(nameFieldSize - 1);
    field.append(QByteArray(nameFieldSize - field.size(), '\0'));
    return field;
}

bool FileInfo::isDotEntry() const
{
    const QString text = nameText();
    return text == QLatin1String(".") || text == QLatin1String("..");
}

QString FileInfo::suffix() const
{
    const QString text = nameText();
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : text.mid(dot + 1);
}

std::int32_t FileInfo::fileNumber() const
{
    const QString text = nameText();
    // Without a dot indexOf() gives -1, and left(-1) keeps the whole name. "1A.kpw" has the base
    // "1A", which reads as 26.
    const QString base = text.left(text.indexOf(QLatin1Char('.')));
    bool ok = false;
    const int number = base.toInt(&ok, 16);
    return ok ? number : 0;
}
