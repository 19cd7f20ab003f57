#pragma once

#include <QString>

// The folder of one logger below the acquisition folder: its name, then its
// address with dots in parentheses, "Vrin 12 (00.11.22.33.44.55)". The name
// comes from the logger itself over Bluetooth, so it is made one harmless
// path component first: one that is never hidden and always fits a file
// name, whatever the name's length and script.
class DeviceFolder
{
public:
    // The longest file name, in bytes, that the file systems the suite
    // writes to accept.
    static constexpr int maxNameBytes = 255;

    // The name as one path component: "/", "\" and NUL become "_", outer
    // blanks go, a name left empty, "." or ".." becomes "Vrin", and a
    // leading "." becomes "_" so that the folder is not hidden.
    static QString safeName(const QString &deviceName);

    // The folder's name for a logger: the safe name, shortened (in bytes, at
    // a character boundary) until the whole name fits maxNameBytes, then
    // " (", the dotted address and ")".
    static QString folderName(const QString &deviceName, const QString &macForIniFiles);

    // The folder of the logger with this name and dotted address, looked up
    // without changing anything on disk. A folder of this address that
    // already exists is reused whatever name it carries (the first by name
    // when there are several, a visible one before a hidden one), so a
    // logger that shows up under another name keeps its sessions and its
    // download registry. The result always lies directly below the
    // acquisition folder.
    static QString locate(const QString &acquisitionFolder, const QString &deviceName,
                          const QString &macForIniFiles);

    // The folders an earlier version hid (a logger whose name starts with a
    // dot) are renamed into view, their leading "." made "_", so that the
    // Analyzer shows the sessions they hold; each rename, or its failure, is
    // logged once. The Monitor does this once for each acquisition folder it
    // uses. A folder that cannot be renamed stays the logger's where it lies.
    static void bringHiddenFoldersIntoView(const QString &acquisitionFolder);
};
