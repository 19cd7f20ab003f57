// The local firmware files the update chain uploads.

#include "fuzzchecks.h"

#include "firmwarefile.h"
#include "firmwarefilebuilder.h"

namespace {

// An empty return means the input passes; other text names the fault. A refused input passes as
// long as parse filled in the error.
QString check(const QByteArray &input)
{
    QString error;
    const auto file = FirmwareFile::parse(input, &error);
    if (!file)
        return error.isEmpty() ? QStringLiteral("refused without a reason") : QString();
    // These limits are tested first, so the rebuild below only sees fields that fit the format.
    if (file->name.size() > FirmwareFile::maxTextLength
        || file->version.size() > FirmwareFile::maxTextLength || file->image.isEmpty())
        return QStringLiteral("accepted a header the format cannot hold, or no image");
    // The fields are the file's own bytes, every one of them.
    if (FirmwareFileBuilder(file->name, file->version, file->image).bytes() != input)
        return QStringLiteral("the fields do not make up the file");
    return {};
}

QList<QByteArray> seeds()
{
    // The last seed sets the version length byte to 200 although the version has three characters,
    // which starts the search from an inconsistent header.
    return {
        FirmwareFileBuilder("Vrin Firmware", "1.5.0.0", QByteArray(600, '\x5a')).bytes(),
        FirmwareFileBuilder("Vrin Oxa Firmware", "2.0.1.0", "\x01").bytes(),
        FirmwareFileBuilder("Display", "1.0", QByteArray(40, '\xff'))
            .versionLengthByte(200)
            .bytes(),
    };
}

} // namespace

FuzzTarget firmwareFileTarget()
{
    return {"firmware_file", check, seeds};
}
