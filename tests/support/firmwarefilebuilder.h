#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The local firmware files "Uf", "Ub", "Ud" and "Uo" as the update component
// writes them: a length byte and the feed item's name, a length byte and the
// version text, then the firmware image to the end of the file. Either
// length byte can be set to a value that disagrees with its text, and the
// result can be cut anywhere with left().
class FirmwareFileBuilder
{
public:
    FirmwareFileBuilder(const QByteArray &name, const QByteArray &version, const QByteArray &image);

    FirmwareFileBuilder &nameLengthByte(quint8 value);
    FirmwareFileBuilder &versionLengthByte(quint8 value);

    QByteArray bytes() const;
    bool writeTo(const QString &path) const;

private:
    QByteArray m_name;
    QByteArray m_version;
    QByteArray m_image;
    std::optional<quint8> m_nameLengthByte;
    std::optional<quint8> m_versionLengthByte;
};
