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

// The name's bytes: those before the first NUL, at most the whole field.
// Reading an entry and writing a name field back both go by it, so the name
// sent back is the name listed.
QByteArray nameBytes(const std::array<char, 16> &name)
{
    return QByteArray(name.data(), qsizetype(strnlen(name.data(), FileInfo::nameFieldSize)));
}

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
    std::memcpy(info.name.data(), field, strnlen(field, nameFieldSize));
    return info;
}

QString FileInfo::nameText() const
{
    return QString::fromLatin1(nameBytes(name));
}

QByteArray FileInfo::nameField() const
{
    return nameBytes(name).leftJustified(nameFieldSize, '\0');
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
    const QString base = text.left(text.indexOf(QLatin1Char('.')));
    // Hexadecimal digits only: no sign, blank or "0x" makes a number.
    const bool digitsOnly = std::all_of(base.cbegin(), base.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    bool ok = false;
    const int number = digitsOnly ? base.toInt(&ok, 16) : 0;
    return ok ? number : 0;
}
