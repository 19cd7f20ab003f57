#include "firmwarefilebuilder.h"

namespace {

struct Layout
{
    int versionOffset;
    int versionLength;
};

// Uf and Ud: version at 10..16; Ub: 8..16; Uo: 9..15. The image follows.
constexpr Layout layouts[] = {{10, 7}, {8, 9}, {10, 7}, {9, 7}};
constexpr char headerMarker = '\xA5';

} // namespace

int FirmwareFileBuilder::versionOffset(Kind kind)
{
    return layouts[kind].versionOffset;
}

int FirmwareFileBuilder::versionLength(Kind kind)
{
    return layouts[kind].versionLength;
}

int FirmwareFileBuilder::imageOffset(Kind kind)
{
    return versionOffset(kind) + versionLength(kind);
}

QByteArray FirmwareFileBuilder::build(Kind kind, const QByteArray &version, const QByteArray &image)
{
    QByteArray file(versionOffset(kind), headerMarker);
    file += version.left(versionLength(kind)).leftJustified(versionLength(kind), '\0');
    return file + image;
}
