#include "bluetoothmanager.h"

#include "linktrace.h"

#include <QDebug>
#include <QFile>

// The local firmware files as the update feed writes them: the version text
// and the upload image at fixed offsets. The display image is sent with its
// version text and a NUL in front, as the logger keeps it.
struct BluetoothManager::FirmFileLayout
{
    const char *letters;
    const char *key;
    int versionOffset;
    int versionLength;
    int imageOffset;
    bool versionHeadsImage;
};

namespace {

constexpr int mapDigestSize = 32;

} // namespace

void BluetoothManager::checkInitialStatus()
{
    // The firmware checks of the logger, its Bluetooth module and its
    // display come between the map check and the first session check.
    if (!checkForMapFileUdpate())
        checkForFilesOnVrin();
}

bool BluetoothManager::checkForMapFileUdpate()
{
    // The map-parameters check is not built yet: it never starts.
    return false;
}

QByteArray BluetoothManager::getHashCode(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(mapDigestSize);
}

bool BluetoothManager::readUfFirmFile()
{
    static constexpr FirmFileLayout layout{"Uf", "VrinFirmware", 10, 7, 17, false};
    return readFirmFile(layout);
}

bool BluetoothManager::readUbFirmFile()
{
    static constexpr FirmFileLayout layout{"Ub", "BTFirmware", 8, 9, 17, false};
    return readFirmFile(layout);
}

bool BluetoothManager::readUdFirmFile()
{
    static constexpr FirmFileLayout layout{"Ud", "DisplayFirmware", 10, 7, 17, true};
    return readFirmFile(layout);
}

bool BluetoothManager::readUoFirmFile()
{
    static constexpr FirmFileLayout layout{"Uo", "VrinOxaFirmware", 9, 7, 16, false};
    return readFirmFile(layout);
}

bool BluetoothManager::readFirmFile(const FirmFileLayout &layout)
{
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
        return true;
    }
    const QByteArray bytes = file.readAll();
    // A file cut inside its header carries no version to compare with.
    if (bytes.size() < layout.imageOffset) {
        qWarning().noquote() << context + QStringLiteral("%1 Firm file too short: %2 bytes")
                                              .arg(letters)
                                              .arg(bytes.size());
        return true;
    }
    const QByteArray version = bytes.mid(layout.versionOffset, layout.versionLength);
    firmwareVersions.insert(QLatin1String(layout.key), QString::fromUtf8(version));
    firmwareImage = layout.versionHeadsImage ? version + '\0' + bytes.mid(layout.imageOffset)
                                             : bytes.mid(layout.imageOffset);
    return true;
}
