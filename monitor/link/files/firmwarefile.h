#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One local firmware file ("Uf", "Ub", "Ud", "Uo") as the update component
// writes it: a length byte and the feed item's name, a length byte and the
// version text, then the firmware image to the end of the file. Each field
// is taken by its length byte, never at a fixed offset.
class FirmwareFile
{
public:
    // Largest text the header carries; the writer never goes beyond it.
    static constexpr int maxTextLength = 127;

    // The four files in the Monitor's folder: the logger's firmware, its
    // Bluetooth module's, its display's and the Oxa edition's.
    static constexpr char deviceFileName[] = "Uf";
    static constexpr char bluetoothFileName[] = "Ub";
    static constexpr char displayFileName[] = "Ud";
    static constexpr char oxaFileName[] = "Uo";

    // The bytes of a file holding image under the feed's name and version;
    // nothing when either text is over maxTextLength bytes in UTF-8, or
    // the image is empty. Each length byte counts the UTF-8 bytes of its
    // text, so that parse() gives back the same texts.
    static std::optional<QByteArray> compose(const QString &name, const QString &version,
                                             const QByteArray &image);

    // The fields of the file's bytes; nothing when the header runs past the
    // bytes or holds a length above maxTextLength, or the image is empty.
    // error, when given, then says what is wrong.
    static std::optional<FirmwareFile> parse(const QByteArray &bytes, QString *error = nullptr);

    QByteArray name;
    QByteArray version; // UTF-8
    QByteArray image;
};
