#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The Monitor's copy of one entry of the logger's directory listing. On the
// wire an entry is 22 bytes, little-endian: the size (4 bytes), the FAT date
// and time (2 bytes each), the attribute bits (1 byte) and the 8.3 name in a
// 13-byte NUL-terminated field; an empty name marks the end of the directory.
// A name is the field's bytes up to its first NUL, all 13 when it has none.
struct FileInfo
{
    static constexpr int wireSize = 22;
    static constexpr int nameFieldSize = 13;
    static constexpr std::uint8_t directoryAttribute = 0x10;

    std::array<char, 16> name{}; // NUL-terminated and NUL-padded
    std::uint32_t size = 0;
    std::uint32_t date = 0; // FAT date in the low 16 bits
    std::uint32_t time = 0; // FAT time in the low 16 bits
    std::uint8_t attrib = 0;

    // The entry at the start of 22 bytes.
    static FileInfo fromEntry(const std::uint8_t *entry);

    QString nameText() const;
    // The name as DeleteFile takes it: the bare name, NUL-padded to 13 bytes
    // (a 13-byte name, listed without NUL, goes back as it came).
    QByteArray nameField() const;
    bool isEnd() const { return name[0] == '\0'; }
    bool isDirectory() const { return (attrib & directoryAttribute) != 0; }
    bool isDotEntry() const;
    // The text after the name's last ".", empty when it has none.
    QString suffix() const;
    // The base name (up to the first ".") read as hexadecimal; it orders the
    // recordings. 0 when it is not hexadecimal digits alone, or their number
    // does not fit a signed 32-bit integer.
    std::int32_t fileNumber() const;

    bool operator==(const FileInfo &other) const = default;
};
