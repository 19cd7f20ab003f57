/*
 * Converts between a firmware file's bytes and its fields. parse() calls takeText() twice on one
 * shared offset, for the name and then the version, and takes all that follows as the image;
 * compose() joins the fields in the same order. Both give nothing rather than a partial result.
 */
#include "firmwarefile.h"

namespace {

std::optional<FirmwareFile> refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// The text after the length byte at offset, moving offset past it.
std::optional<QByteArray> takeText(const QByteArray &bytes, qsizetype &offset)
{
    if (offset >= bytes.size())
        return std::nullopt;
    // Read as unsigned, so a byte from 0x80 up becomes 128 to 255 and is refused by the limit
    // instead of passing as a negative length.
    const int length = static_cast<unsigned char>(bytes.at(offset));
    if (length > FirmwareFile::maxTextLength || offset + 1 + length > bytes.size())
        return std::nullopt;
    const QByteArray text = bytes.mid(offset + 1, length);
    // For the text "ab" at offset 0 the length is 2, and offset moves to 3, where the next field
    // starts.
    offset += 1 + length;
    return text;
}

} // namespace

std::optional<FirmwareFile> FirmwareFile::parse(const QByteArray &bytes, QString *error)
{
    qsizetype offset = 0;
    const std::optional<QByteArray> name = takeText(bytes, offset);
    if (!name)
        return refuse(error,
                      QStringLiteral("name field beyond the header (%1 bytes)").arg(bytes.size()));
    const std::optional<QByteArray> version = takeText(bytes, offset);
    if (!version)
        return refuse(
            error, QStringLiteral("version field beyond the header (%1 bytes)").arg(bytes.size()));
    if (offset == bytes.size())
        return refuse(error, QStringLiteral("no image after the header"));
    return FirmwareFile{*name, *version, bytes.mid(offset)};
}

std::optional<QByteArray> FirmwareFile::compose(const QString &name, const QString &version,
                                                const QByteArray &image)
{
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray versionBytes = version.toUtf8();
    if (nameBytes.size() > maxTextLength || versionBytes.size() > maxTextLength || image.isEmpty())
        return std::nullopt;
    // The limit of 127 lets each size fit a char, whether char is signed or not.
    return char(nameBytes.size()) + nameBytes + char(versionBytes.size()) + versionBytes + image;
}
