#pragma once

#include "hktorientation.h"
#include "linkcommand.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// One sender per command of the logger link: each builds its request's
// payload and hands it, with its command code, to the link, which frames it
// and writes it in one go. Nothing here waits for a reply.
class LinkCommands
{
public:
    using Send = std::function<void(std::uint8_t command, const QByteArray &payload)>;

    explicit LinkCommands(Send send);

    void comVersion();
    void GetProductName();
    void GetFirmwareVersion();
    void GetBluetoothFirmwareVersion();
    void GetOrientation();
    void SetOrientation(HKTORIENTATION value);
    void PerformCalibration();
    void StartRecord();
    void StopRecord();
    void ResetDevice();
    void GetDeviceStatus();

    // The path in a 128-byte field, NUL-padded, its last byte always 0.
    void OpenDirectory(const char *path);
    void ReadDirectory(std::uint32_t index);
    void closeDirectory();
    void CreateFile(const char *path, LinkCommand::FileMode mode, LinkCommand::FileAccess access);
    void ReadFile(std::uint32_t offset);
    // The request of one chunk of an upload: its offset, little-endian, then
    // its bytes.
    void WriteFile(const QByteArray &request);
    void CloseFile();
    // The path with its NUL.
    void DeleteFile(const char *path);
    // A directory entry's 13-byte name field, as the listing gave it.
    void DeleteFile(const QByteArray &nameField);
    // Nothing is sent when the two paths do not fit the 128-byte request.
    void MoveFile(const char *source, const char *target);
    void GetFileInfo(const char *path);

private:
    void sendPath(std::uint8_t command, const char *path);
    void sendNumber(std::uint8_t command, std::uint32_t value);

    Send send;
};
