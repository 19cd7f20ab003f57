/*
 * Assembles the test file in memory on each bytes() call, so one builder can be written out
 * repeatedly or changed between calls.
 */
#include "firmwarefilebuilder.h"

#include "littleendian.h"
#include "testfiles.h"

FirmwareFileBuilder::FirmwareFileBuilder(const QByteArray &name, const QByteArray &version,
                                         const QByteArray &image)
    : m_name(name)
    , m_version(version)
    , m_image(image)
{
}

FirmwareFileBuilder &FirmwareFileBuilder::nameLengthByte(quint8 value)
{
    m_nameLengthByte = value;
    return *this;
}

FirmwareFileBuilder &FirmwareFileBuilder::versionLengthByte(quint8 value)
{
    m_versionLengthByte = value;
    return *this;
}

QByteArray FirmwareFileBuilder::bytes() const
{
    QByteArray file;
    // An unset length byte falls back to the text's size cut to eight bits: 5 bytes give 5, 300
    // bytes give 44.
    appendShortText(file, m_name, m_nameLengthByte);
    appendShortText(file, m_version, m_versionLengthByte);
    return file + m_image;
}

bool FirmwareFileBuilder::writeTo(const QString &path) const
{
    return writeFileBytes(path, bytes());
}
