/*
 * Reads a firmware file from the Monitor's folder and keeps its version and upload image. The four
 * public readers differ only in the layout they pass to one shared routine. Versions accumulate
 * under their keys, but there is a single image, so a caller must take it before reading another
 * file.
 */
#include "localfirmware.h"

#include "firmwarefile.h"
#include "linklog.h"
#include "linktrace.h"

#include <QFile>

#include <optional>

// A local firmware file, its key in the versions, and whether its image goes
// with its version text and a NUL in front.
struct LocalFirmware::Layout
{
    // Serves both as the file's name in the folder and as its label in the log lines.
    const char *letters;
    const char *key;
    bool versionHeadsImage;
};

LocalFirmware::LocalFirmware(const QString &monitorFolder)
    : monitorFolder(monitorFolder)
{
}

bool LocalFirmware::readUfFirmFile()
{
    static constexpr Layout layout{FirmwareFile::deviceFileName, loggerKey, false};
    return readFirmFile(layout);
}

bool LocalFirmware::readUbFirmFile()
{
    static constexpr Layout layout{FirmwareFile::bluetoothFileName, bluetoothKey, false};
    return readFirmFile(layout);
}

bool LocalFirmware::readUdFirmFile()
{
    static constexpr Layout layout{FirmwareFile::displayFileName, displayKey, true};
    return readFirmFile(layout);
}

bool LocalFirmware::readUoFirmFile()
{
    static constexpr Layout layout{FirmwareFile::oxaFileName, oxaKey, false};
    return readFirmFile(layout);
}

bool LocalFirmware::readFirmFile(const Layout &layout)
{
    // Cleared before anything can fail, so that an earlier file's image is never left to be
    // uploaded in place of this one.
    firmwareImage.clear();
    const QString letters = QLatin1String(layout.letters);
    const QString context = QStringLiteral("(BluetoothManager::read%1FirmFile) ").arg(letters);
    QFile file(monitorFolder + QLatin1Char('/') + letters);
    if (!file.exists()) {
        linkTrace(context + QStringLiteral("No %1 Firm file...").arg(letters));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        linkTrace(context + QStringLiteral("%1 Firm file cannot be opened...").arg(letters));
        // True says only that the file exists. A caller learns that it could not be opened or
        // parsed from the empty image, while the version may still be that of an earlier read.
        return true;
    }
    QString error;
    const std::optional<FirmwareFile> firmware = FirmwareFile::parse(file.readAll(), &error);
    // Nothing of a malformed file is trusted: neither its version nor its image.
    if (!firmware) {
        qCWarning(linkLog).noquote()
            << context + QStringLiteral("%1 Firm file refused: %2").arg(letters, error);
        return true;
    }
    firmwareVersions.insert(QLatin1String(layout.key), QString::fromUtf8(firmware->version));
    // With the version in front, a version of "1.2" and an image of 100 bytes give 3 + 1 + 100 =
    // 104 bytes.
    firmwareImage = layout.versionHeadsImage ? firmware->version + '\0' + firmware->image
                                             : firmware->image;
    return true;
}
