/*
 * Each command to the logger becomes one payload here and leaves through write(), which frames it
 * and sends nothing without a socket. Numbers go out in little-endian order, and paths either in a
 * fixed-size field or as just their text and its NUL. None of these methods notes that a reply is
 * due: onReceived() drops file-system replies that are not awaited, so a flow calls expectReply()
 * before it sends such a command.
 */
#include "bluetoothmanager.h"

#include <QDebug>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// The path in its fixed-size field: NUL-padded, the last byte always 0.
std::array<std::uint8_t, LinkCommand::pathFieldSize> pathField(const char *path)
{
    std::array<std::uint8_t, LinkCommand::pathFieldSize> field{};
    // The copy stops one byte short of the field, so a longer path is cut and the last zero set
    // above stays as its terminator.
    std::memcpy(field.data(), path, strnlen(path, field.size() - 1));
    return field;
}

} // namespace

void BluetoothManager::comVersion()
{
    write(LinkCommand::ComVersion,
          reinterpret_cast<const std::uint8_t *>(LinkCommand::monitorProtocol),
          sizeof LinkCommand::monitorProtocol);
}

void BluetoothManager::GetProductName()
{
    write(LinkCommand::GetProductName, nullptr, 0);
}

void BluetoothManager::GetFirmwareVersion()
{
    write(LinkCommand::GetFirmwareVersion, nullptr, 0);
}

void BluetoothManager::GetBluetoothFirmwareVersion()
{
    write(LinkCommand::GetBluetoothFirmwareVersion, nullptr, 0);
}

void BluetoothManager::GetOrientation()
{
    write(LinkCommand::GetOrientation, nullptr, 0);
}

void BluetoothManager::SetOrientation(HKTORIENTATION value)
{
    // Narrowed to one byte, the same width OnOrientationReceived() reads from the reply.
    const std::uint8_t byte = value;
    write(LinkCommand::SetOrientation, &byte, 1);
}

void BluetoothManager::PerformCalibration(bool)
{
    write(LinkCommand::PerformCalibration, nullptr, 0);
}

void BluetoothManager::StartRecord()
{
    write(LinkCommand::StartRecord, nullptr, 0);
}

void BluetoothManager::StopRecord()
{
    write(LinkCommand::StopRecord, nullptr, 0);
}

void BluetoothManager::ResetDevice()
{
    write(LinkCommand::ResetDevice, nullptr, 0);
}

void BluetoothManager::GetDeviceStatus()
{
    write(LinkCommand::GetDeviceStatus, nullptr, 0);
}

void BluetoothManager::CreateFile(const char *path, LinkCommand::FileMode mode,
                                  LinkCommand::FileAccess access)
{
    std::array<std::uint8_t, 1 + LinkCommand::pathFieldSize> request{};
    // Mode and access share the first byte, so their bits must not overlap. The path field follows
    // at offset 1, which keeps the payload the same size for every path.
    request[0] = static_cast<std::uint8_t>(mode) | static_cast<std::uint8_t>(access);
    const auto field = pathField(path);
    std::memcpy(request.data() + 1, field.data(), field.size());
    write(LinkCommand::CreateFile, request.data(), request.size());
}

void BluetoothManager::ReadFile(std::uint32_t offset)
{
    sendNumber(LinkCommand::ReadFile, offset);
}

void BluetoothManager::WriteFile(const QString &label)
{
    // Each call sends a single request; the call that finds the upload complete closes the file
    // instead and reports no progress.
    if (upload.isComplete()) {
        CloseFile();
        return;
    }
    emit fileDownloading(label, static_cast<int>(upload.percent()));
    const QByteArray request = upload.nextRequest();
    write(LinkCommand::WriteFile, reinterpret_cast<const std::uint8_t *>(request.constData()),
          static_cast<std::uint16_t>(request.size()));
}

void BluetoothManager::CloseFile()
{
    write(LinkCommand::CloseFile, nullptr, 0);
}

void BluetoothManager::DeleteFile(const char *path)
{
    sendPath(LinkCommand::DeleteFile, path);
}

void BluetoothManager::MoveFile(const char *source, const char *target)
{
    std::array<std::uint8_t, LinkCommand::pathFieldSize> request{};
    const std::size_t sourceLength = std::strlen(source);
    const std::size_t targetLength = std::strlen(target);
    // Both paths and their NULs must fit in one field. Lengths 10 and 12 need 24 bytes: the source
    // at 0 to 9, a NUL at 10, the target at 11 to 22, a NUL at 23. A longer pair is logged and not
    // sent, so no reply follows.
    if (sourceLength + targetLength + 2 > request.size()) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::MoveFile) Paths too long to move ")
                                    + QLatin1String(source) + QStringLiteral(" to ")
                                    + QLatin1String(target);
        return;
    }
    // Only the characters are copied; the two NULs are bytes left at zero by the initialisation.
    std::memcpy(request.data(), source, sourceLength);
    std::memcpy(request.data() + sourceLength + 1, target, targetLength);
    write(LinkCommand::MoveFile, request.data(),
          static_cast<std::uint16_t>(sourceLength + targetLength + 2));
}

void BluetoothManager::GetFileInfo(const char *path)
{
    qInfo().noquote() << QStringLiteral("(BluetoothManager::GetFileInfo) File info asked for ")
                             + QLatin1String(path);
    sendPath(LinkCommand::GetFileInfo, path);
}

void BluetoothManager::OpenDirectory(const char *path)
{
    // The whole field is sent whatever the path's length, unlike the commands that use sendPath().
    const auto field = pathField(path);
    write(LinkCommand::OpenDirectory, field.data(), field.size());
}

void BluetoothManager::sendNumber(std::uint8_t cmd, std::uint32_t value)
{
    std::array<std::uint8_t, sizeof value> request{};
    // The byte order is fixed here whatever the host's: 0x0102 goes out as 02 01 00 00.
    qToLittleEndian(value, request.data());
    write(cmd, request.data(), request.size());
}

// The payload is as long as the path needs: 8 characters make 9 bytes. A path too long for a frame
// is cut to leave room for the NUL.
void BluetoothManager::sendPath(std::uint8_t cmd, const char *path)
{
    // The path with its NUL.
    QByteArray request(path, qsizetype(strnlen(path, FrameCodec::maxPayload - 1)));
    request.append('\0');
    write(cmd, reinterpret_cast<const std::uint8_t *>(request.constData()),
          static_cast<std::uint16_t>(request.size()));
}
