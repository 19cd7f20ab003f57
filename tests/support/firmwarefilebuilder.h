#pragma once

#include <QByteArray>

// The local firmware files "Uf", "Ub", "Ud" and "Uo" as the update feed
// writes them: a header whose last bytes are the version text, then the
// image. Only the offsets matter to the link; the header's leading bytes
// are filled with a marker.
class FirmwareFileBuilder
{
public:
    enum Kind { Uf, Ub, Ud, Uo };

    // The version is cut or NUL-padded to its field.
    static QByteArray build(Kind kind, const QByteArray &version, const QByteArray &image);
    static int versionOffset(Kind kind);
    static int versionLength(Kind kind);
    static int imageOffset(Kind kind);
};
