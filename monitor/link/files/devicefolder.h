#pragma once

#include <QString>

// The folder of one logger below the acquisition folder: its name, then its
// address with dots in parentheses, "Vrin 12 (00.11.22.33.44.55)". The name
// comes from the logger itself over Bluetooth, so it is made one harmless
// path component first.
class DeviceFolder
{
public:
    // The name as one path component: "/", "\" and NUL become "_", outer
    // blanks go, and a name left empty, "." or ".." becomes "Vrin".
    static QString safeName(const QString &deviceName);

    // The folder of the logger with this name and dotted address. A folder
    // of this address that already exists is reused whatever name it
    // carries (the first by name when there are several), so a logger
    // that shows up under another name keeps its sessions and its download
    // registry. The result always lies directly below the acquisition folder.
    static QString locate(const QString &acquisitionFolder, const QString &deviceName,
                          const QString &macForIniFiles);
};
