#include "bluetoothmanager.h"

#include "versiontext.h"

#include <QDebug>
#include <QTimer>

#include <cstring>

void BluetoothManager::write(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len)
{
    if (!socket)
        return;
    const QByteArray frame = FrameCodec::encode(cmd, data, len);
    if (socket->write(frame) == frame.size())
        return;
    qWarning().noquote() << QStringLiteral(
                                "(BluetoothManager::write) Command 0x%1 could not be sent: "
                                "the link is ended")
                                .arg(cmd, 2, 16, QLatin1Char('0'));
    // Every flow goes on from the logger's reply, which will not come. The
    // link ends once the step that sent the frame is over, unless it has
    // ended by then.
    QTimer::singleShot(0, socket, [this, broken = socket] {
        if (socket == broken)
            disconnected();
    });
}

void BluetoothManager::bWriteByte(Buffer *buffer, std::uint8_t value)
{
    FrameCodec::appendEscaped(buffer, value);
}

void BluetoothManager::readSocket()
{
    if (!socket)
        return;
    // A copy: a handler may end the link while its bytes are processed.
    const QByteArray bytes = socket->readAll();
    codec.receive(bytes.constData(), bytes.size());
}

bool BluetoothManager::olderProtocol() const
{
    constexpr char firstCurrentProtocol[] = "1.0.0.0";
    return VersionText::sortsBefore(
        std::string_view(protocolVersion, strnlen(protocolVersion, sizeof protocolVersion)),
        firstCurrentProtocol);
}

void BluetoothManager::onReceived(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len)
{
    switch (cmd) {
    case LinkCommand::ComVersion:
        onComVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::GetProductName:
        onProductNameReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::GetFirmwareVersion:
        OnFirmwareVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::MotionMeasurement:
        onMotionMeasurementReceived(payload, len);
        break;
    case LinkCommand::SetOrientation:
    case LinkCommand::GetOrientation:
        OnOrientationReceived(payload, len);
        break;
    case LinkCommand::GetBluetoothFirmwareVersion:
        OnBluetoothFirmwareVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    // Known at once, not at the next status reply: no listing starts while
    // a file is being recorded.
    case LinkCommand::StartRecord:
        deviceRecording = true;
        emit startRecord();
        break;
    case LinkCommand::StopRecord:
        deviceRecording = false;
        emit stopRecord();
        break;
    case LinkCommand::PerformCalibration:
        emit performCalibration();
        break;
    case LinkCommand::GetDeviceStatus:
        OnDeviceStatusReceived(payload, len);
        break;
    // File-system replies: only the one awaited is taken.
    case LinkCommand::OpenDirectory:
        if (isAwaited(cmd))
            onOpenDirectory();
        break;
    case LinkCommand::ReadDirectory:
        if (isAwaited(cmd))
            onReadDirectory(payload, len);
        break;
    case LinkCommand::CreateFile:
        if (isAwaited(cmd))
            OnCreateFileReceived(payload, len);
        break;
    case LinkCommand::ReadFile:
        if (isAwaited(cmd))
            OnReadFileReceived(payload, len);
        break;
    case LinkCommand::CloseFile:
        if (isAwaited(cmd))
            OnCloseFileReceived(nullptr, 0);
        break;
    case LinkCommand::WriteFile:
        if (isAwaited(cmd))
            OnWriteFileReceived(payload, len);
        break;
    case LinkCommand::DeleteFile:
        if (isAwaited(cmd))
            onDeleteFileReceived();
        break;
    case LinkCommand::MoveFile:
        if (isAwaited(cmd))
            onMoveFileReceived();
        break;
    case LinkCommand::GetFileInfo:
        if (isAwaited(cmd))
            onFileInfoReceived(payload, len);
        break;
    default:
        // Replies nobody waits for and codes outside the command set.
        break;
    }
}
