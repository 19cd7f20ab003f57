/*
 * Runs a flow's requests against a simulated file system and feeds the answers back through the
 * event loop. The commands object calls onSent(), which records the request in sent, asks files
 * for an answer and queues it in replies. A zero timer per queued reply then leads through
 * deliver() and deliverOne() to requests.dispatch(), first in, first out. While held is set the
 * queue stands still, until release() or single deliverOne() calls move it. requestLines() and
 * count() read only the sent record, which unlink() leaves alone.
 */
#include "flowrig.h"

#include "eventwait.h"

#include <QTimer>
#include <QtEndian>

FlowRig::FlowRig(deviceType type)
    : device(QStringLiteral("Vrin 12"), QStringLiteral("00:11:22:33:44:55"), type)
    , commands(
          [this](std::uint8_t command, const QByteArray &payload) { onSent(command, payload); })
    , requests(commands, logger)
{
    // The logger gets a pointer to a member declared before it, so the device is built earlier and
    // destroyed later than the logger that refers to it.
    logger.setDevice(&device);
    setProtocol("2.0.0.0");
    setFirmwareVersions("1.7.2.0", "1.3");
    connect(&requests, &LinkRequests::linkFault, this, [this] { ++faults; });
}

void FlowRig::setProtocol(const QByteArray &text)
{
    const QByteArray payload = text.leftJustified(8, '\0', true);
    logger.onComVersionReceived(reinterpret_cast<const std::uint8_t *>(payload.constData()), 8);
}

void FlowRig::setFirmwareVersions(const QByteArray &loggerVersion, const QByteArray &bluetooth)
{
    logger.OnFirmwareVersionReceived(
        reinterpret_cast<const std::uint8_t *>(loggerVersion.constData()),
        std::uint16_t(loggerVersion.size()));
    logger.OnBluetoothFirmwareVersionReceived(
        reinterpret_cast<const std::uint8_t *>(bluetooth.constData()),
        std::uint16_t(bluetooth.size()));
}

void FlowRig::setRecording(bool recording)
{
    // Six bytes in all: five zeros, then the recording flag at index 5.
    const QByteArray status = QByteArray(4, '\0') + '\0' + char(recording ? 1 : 0);
    logger.OnDeviceStatusReceived(reinterpret_cast<const std::uint8_t *>(status.constData()), 6);
}

void FlowRig::unlink()
{
    logger.forget();
    requests.clear();
    // Timers already set for these replies still fire; they find the queue empty and deliverOne()
    // does nothing.
    replies.clear();
}

void FlowRig::release()
{
    held = false;
    // One timer per waiting reply keeps timers and replies matched, so three held replies arrive
    // in three turns of the event loop.
    for (qsizetype i = 0; i < replies.size(); ++i)
        QTimer::singleShot(0, this, &FlowRig::deliver);
}

bool FlowRig::settle()
{
    // Held replies count as settled, as waiting for them would only run into the time limit.
    return waitUntil([this] { return held || replies.isEmpty(); });
}

void FlowRig::onSent(quint8 command, const QByteArray &payload)
{
    sent.append({command, payload});
    const std::optional<QByteArray> reply = files.answer(command, payload);
    // A CloseDirectory request still reaches files above, but its answer is dropped here, so no
    // reply to it is ever queued.
    if (!reply || command == SimulatedFileSystem::CloseDirectory)
        return;
    replies.append({command, *reply});
    if (!held)
        QTimer::singleShot(0, this, &FlowRig::deliver);
}

// A timer set before hold() can fire while replies are held, so the flag is checked again here.
// The reply then stays queued, and release() sets a new timer for it.
void FlowRig::deliver()
{
    // One reply per turn of the event loop, as they come off a stream.
    if (!held)
        deliverOne();
}

bool FlowRig::deliverOne()
{
    if (replies.isEmpty())
        return false;
    // The reply leaves the queue before it is dispatched, because the flow that receives it may
    // send its next request at once and so append to replies.
    const Request reply = replies.takeFirst();
    requests.dispatch(reply.command,
                      reinterpret_cast<const std::uint8_t *>(reply.payload.constData()),
                      std::uint16_t(reply.payload.size()));
    return true;
}

int FlowRig::count(quint8 command) const
{
    return int(std::count_if(sent.cbegin(), sent.cend(),
                             [command](const Request &r) { return r.command == command; }));
}

QStringList FlowRig::requestLines() const
{
    // Accepts a path with or without its closing NUL; whatever follows the first NUL is left out.
    const auto untilNul = [](const QByteArray &bytes) {
        const qsizetype nul = bytes.indexOf('\0');
        return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
    };
    QStringList lines;
    for (const Request &request : sent) {
        const QByteArray &p = request.payload;
        switch (request.command) {
        case SimulatedFileSystem::OpenDirectory:
            lines.append(QStringLiteral("OpenDirectory ") + untilNul(p));
            break;
        case SimulatedFileSystem::ReadDirectory:
            lines.append(
                QStringLiteral("ReadDirectory %1").arg(qFromLittleEndian<quint32>(p.constData())));
            break;
        case SimulatedFileSystem::CloseDirectory:
            lines.append(QStringLiteral("CloseDirectory"));
            break;
        case SimulatedFileSystem::CreateFile:
            // The first payload byte is shown as two hex digits and the path starts at the second:
            // 0x0a followed by "0:/a" reads "CreateFile 0a 0:/a".
            lines.append(QStringLiteral("CreateFile %1 %2")
                             .arg(p.isEmpty() ? 0 : quint8(p.at(0)), 2, 16, QLatin1Char('0'))
                             .arg(untilNul(p.mid(1))));
            break;
        case SimulatedFileSystem::ReadFile:
            lines.append(
                QStringLiteral("ReadFile %1").arg(qFromLittleEndian<quint32>(p.constData())));
            break;
        case SimulatedFileSystem::WriteFile:
            // The payload opens with a 32-bit number, so it needs at least 4 bytes; the rest is
            // data, and 516 bytes are listed as 512.
            lines.append(QStringLiteral("WriteFile %1 %2")
                             .arg(qFromLittleEndian<quint32>(p.constData()))
                             .arg(p.size() - 4));
            break;
        case SimulatedFileSystem::CloseFile:
            lines.append(QStringLiteral("CloseFile"));
            break;
        case SimulatedFileSystem::DeleteFile:
            lines.append(QStringLiteral("DeleteFile ") + untilNul(p));
            break;
        case SimulatedFileSystem::MoveFile: {
            // Both paths share one payload, separated by a NUL. value() gives an empty text for a
            // missing second path where an index would assert.
            const QList<QByteArray> parts = p.split('\0');
            lines.append(
                QStringLiteral("MoveFile %1 %2")
                    .arg(QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1))));
            break;
        }
        case SimulatedFileSystem::GetFileInfo:
            lines.append(QStringLiteral("GetFileInfo ") + untilNul(p));
            break;
        default:
            lines.append(QStringLiteral("0x%1").arg(request.command, 2, 16, QLatin1Char('0')));
            break;
        }
    }
    return lines;
}
