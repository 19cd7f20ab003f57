#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The four local firmware files the update component keeps in the
// Monitor's folder: the logger's ("Uf"), its Bluetooth module's ("Ub"), its
// display's ("Ud") and the Oxa edition's ("Uo"). Each is read by its header;
// its version text is kept for the next comparison with a logger, its image
// for the upload that follows it. Nothing of a malformed file is trusted.
class LocalFirmware
{
public:
    // The keys of the versions.
    static constexpr char loggerKey[] = "VrinFirmware";
    static constexpr char bluetoothKey[] = "BTFirmware";
    static constexpr char displayKey[] = "DisplayFirmware";
    static constexpr char oxaKey[] = "VrinOxaFirmware";

    explicit LocalFirmware(const QString &monitorFolder);

    // Each re-reads its file: false when the file is missing. A missing or
    // refused file leaves no image, and the version known before.
    bool readUfFirmFile();
    bool readUbFirmFile();
    bool readUdFirmFile();
    bool readUoFirmFile();

    // The version text of a file by its key; empty when never read.
    QString version(const char *key) const { return firmwareVersions.value(QLatin1String(key)); }
    const QMap<QString, QString> &versions() const { return firmwareVersions; }
    // The upload image of the file read last: the display image goes with
    // its version text and a NUL in front, as the logger keeps it.
    QByteArray image() const { return firmwareImage; }

private:
    struct Layout;

    bool readFirmFile(const Layout &layout);

    QString monitorFolder;
    QMap<QString, QString> firmwareVersions;
    QByteArray firmwareImage;
};
