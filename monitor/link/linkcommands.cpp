/*
 * Turns each command for the logger into a payload and passes it, with its command code, to the
 * send function given at construction. Commands without arguments carry an empty payload; paths,
 * numbers and mode bytes are laid out here first. Paths go out either in a fixed-size padded field
 * or as their bytes closed by a NUL. The object keeps nothing but that function, so the caller is
 * responsible for the order of the commands.
 */
#include "linkcommands.h"

#include "framecodec.h"
#include "linklog.h"

#include <QtEndian>

#include <cstring>

namespace {

// The path in its fixed-size field: NUL-padded, the last byte always 0.
QByteArray pathField(const char *path)
{
    // The field starts as zeros and at most its size less one is copied, so the last byte stays
    // NUL. With 128 bytes, a path of 130 characters is cut to 127 without a warning.
    QByteArray field(LinkCommand::pathFieldSize, '\0');
    std::memcpy(field.data(), path, strnlen(path, std::size_t(field.size() - 1)));
    return field;
}

} // namespace

LinkCommands::LinkCommands(Send send)
    : send(std::move(send))
{
}

void LinkCommands::comVersion()
{
    send(LinkCommand::ComVersion,
         QByteArray(LinkCommand::monitorProtocol, sizeof LinkCommand::monitorProtocol));
}

void LinkCommands::GetProductName()
{
    send(LinkCommand::GetProductName, {});
}

void LinkCommands::GetFirmwareVersion()
{
    send(LinkCommand::GetFirmwareVersion, {});
}

void LinkCommands::GetBluetoothFirmwareVersion()
{
    send(LinkCommand::GetBluetoothFirmwareVersion, {});
}

void LinkCommands::GetOrientation()
{
    send(LinkCommand::GetOrientation, {});
}

void LinkCommands::SetOrientation(HKTORIENTATION value)
{
    send(LinkCommand::SetOrientation, QByteArray(1, char(value)));
}

void LinkCommands::PerformCalibration()
{
    send(LinkCommand::PerformCalibration, {});
}

void LinkCommands::StartRecord()
{
    send(LinkCommand::StartRecord, {});
}

void LinkCommands::StopRecord()
{
    send(LinkCommand::StopRecord, {});
}

void LinkCommands::ResetDevice()
{
    send(LinkCommand::ResetDevice, {});
}

void LinkCommands::GetDeviceStatus()
{
    send(LinkCommand::GetDeviceStatus, {});
}

void LinkCommands::OpenDirectory(const char *path)
{
    send(LinkCommand::OpenDirectory, pathField(path));
}

void LinkCommands::ReadDirectory(std::uint32_t index)
{
    sendNumber(LinkCommand::ReadDirectory, index);
}

void LinkCommands::closeDirectory()
{
    send(LinkCommand::CloseDirectory, {});
}

void LinkCommands::CreateFile(const char *path, LinkCommand::FileMode mode,
                              LinkCommand::FileAccess access)
{
    // Mode and access are OR-ed into one byte ahead of the path field, which makes 129 bytes of
    // payload with a 128-byte field.
    const char modeByte = char(static_cast<std::uint8_t>(mode) | static_cast<std::uint8_t>(access));
    send(LinkCommand::CreateFile, QByteArray(1, modeByte) + pathField(path));
}

void LinkCommands::ReadFile(std::uint32_t offset)
{
    sendNumber(LinkCommand::ReadFile, offset);
}

void LinkCommands::WriteFile(const QByteArray &request)
{
    send(LinkCommand::WriteFile, request);
}

void LinkCommands::CloseFile()
{
    send(LinkCommand::CloseFile, {});
}

void LinkCommands::DeleteFile(const char *path)
{
    sendPath(LinkCommand::DeleteFile, path);
}

// Sends the field as it is: unlike the overload taking a path, it appends no NUL.
void LinkCommands::DeleteFile(const QByteArray &nameField)
{
    send(LinkCommand::DeleteFile, nameField);
}

void LinkCommands::MoveFile(const char *source, const char *target)
{
    const std::size_t sourceLength = std::strlen(source);
    const std::size_t targetLength = std::strlen(target);
    // The 2 counts the NUL after each path. Lengths of 60 and 66 fill 128 bytes exactly and are
    // sent; 60 and 67 are refused rather than cut.
    if (sourceLength + targetLength + 2 > std::size_t(LinkCommand::pathFieldSize)) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::MoveFile) Paths too long to move ")
                   + QLatin1String(source) + QStringLiteral(" to ") + QLatin1String(target);
        return;
    }
    QByteArray request(source, qsizetype(sourceLength));
    request.append('\0').append(target, qsizetype(targetLength)).append('\0');
    send(LinkCommand::MoveFile, request);
}

void LinkCommands::GetFileInfo(const char *path)
{
    qCInfo(linkLog).noquote() << QStringLiteral(
                                     "(BluetoothManager::GetFileInfo) File info asked for ")
                                     + QLatin1String(path);
    sendPath(LinkCommand::GetFileInfo, path);
}

// Cuts the path, without a warning, so that it and its NUL stay within the largest frame payload.
void LinkCommands::sendPath(std::uint8_t command, const char *path)
{
    // The path with its NUL.
    QByteArray request(path, qsizetype(strnlen(path, FrameCodec::maxPayload - 1)));
    request.append('\0');
    send(command, request);
}

void LinkCommands::sendNumber(std::uint8_t command, std::uint32_t value)
{
    // Left uninitialised because the next line fills all four bytes: 0x00000102 goes out as 02 01
    // 00 00 whatever the host's byte order.
    QByteArray request(sizeof value, Qt::Uninitialized);
    qToLittleEndian(value, request.data());
    send(command, request);
}
