/*
 * Answers framed requests from a pipe and sends frames unasked. receive() parses the bytes, logs
 * each request, asks answer() for a payload and wraps it in a frame; replies and unasked frames
 * then meet in sendBurst(), where the link faults shape them, and deliver() writes the pieces to
 * the attached pipe. The scripted values, files and armed events belong to the logger and outlast
 * a link, while attach() swaps the pipe and ends the file system's session.
 */
#include "simulatedlogger.h"

#include "littleendian.h"
#include "pipetransport.h"
#include "wireframebuilder.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int protocolVersionSize = 8;

} // namespace

SimulatedLogger::SimulatedLogger(QObject *parent)
    : QObject(parent)
{
    // Goes through the setter so that the default is padded too: seven characters and one NUL.
    setProtocolVersion("2.0.0.0");
}

SimulatedLogger::~SimulatedLogger() = default;

void SimulatedLogger::setPeer(const QString &name, const QBluetoothAddress &address)
{
    m_peerName = name;
    m_peerAddress = address;
}

LinkTransport *SimulatedLogger::createTransport()
{
    return new PipeTransport(this);
}

void SimulatedLogger::dropLink()
{
    if (m_pipe)
        m_pipe->hangUp();
    // From here isLinked() is false and deliver() discards output until another pipe attaches.
    m_pipe.clear();
}

void SimulatedLogger::breakStream()
{
    if (m_pipe)
        m_pipe->refuseWrites();
}

void SimulatedLogger::attach(PipeTransport *pipe)
{
    m_pipe = pipe;
    // The files stay, but a directory or file left open by the previous link must not carry over.
    m_fileSystem.endSession();
}

void SimulatedLogger::detach(PipeTransport *pipe)
{
    // A transport that goes away late must not unlink the one attached after it.
    if (m_pipe == pipe)
        m_pipe.clear();
}

void SimulatedLogger::setProtocolVersion(const QByteArray &text)
{
    m_protocolVersion = text.left(protocolVersionSize);
    m_protocolVersion.append(QByteArray(protocolVersionSize - m_protocolVersion.size(), '\0'));
}

void SimulatedLogger::setStatus(quint32 errorFlags, quint8 gpsLevel, bool recording)
{
    m_errorFlags = errorFlags;
    m_gpsLevel = gpsLevel;
    m_recording = recording;
}

void SimulatedLogger::setReplyPayload(quint8 command, const QByteArray &payload)
{
    // A second override for the command replaces the first. It only changes a reply that answer()
    // gives, so a command without an answer stays silent.
    m_replyOverrides.insert(command, payload);
}

int SimulatedLogger::requestCount(quint8 command) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [command](const Request &r) { return r.command == command; }));
}

bool SimulatedLogger::olderProtocol() const
{
    // Texts compared up to their NUL, byte by byte.
    return qstrcmp(m_protocolVersion.constData(), "1.0.0.0") < 0;
}

QByteArray SimulatedLogger::statusPayload() const
{
    QByteArray payload;
    appendLittleEndian(payload, m_errorFlags);
    payload.append(char(m_gpsLevel));
    payload.append(char(m_recording ? 1 : 0));
    return payload;
}

QByteArray SimulatedLogger::motionPayload(const LiveMotion &motion) const
{
    QByteArray payload;
    appendLittleEndian(payload, motion.timeStamp);
    appendLittleEndian(payload, motion.coordX);
    appendLittleEndian(payload, motion.coordY);
    appendLittleEndian(payload, motion.speed);
    // The older form puts the acceleration before the angle and ends there; the newer one swaps
    // the two and adds a byte for accelY.
    if (olderProtocol()) {
        payload.append(char(motion.accelX));
        payload.append(char(motion.angle));
    } else {
        payload.append(char(motion.angle));
        payload.append(char(motion.accelX));
        payload.append(char(motion.accelY));
    }
    return payload;
}

std::optional<QByteArray> SimulatedLogger::answer(const Request &request)
{
    switch (request.command) {
    case ComVersion:
        return m_protocolVersion;
    case GetProductName:
        return m_productName;
    case GetFirmwareVersion:
        return m_firmwareVersion;
    case GetBluetoothFirmwareVersion:
        return m_btFirmwareVersion;
    case SetOrientation:
        // An empty payload changes nothing and just reads the current value back.
        if (!request.payload.isEmpty())
            m_orientation = quint8(request.payload.at(0));
        return QByteArray(1, char(m_orientation));
    case GetOrientation:
        return QByteArray(1, char(m_orientation));
    case PerformCalibration:
        // An empty payload is still an answer: receive() frames it, whereas nullopt sends no
        // frame.
        return QByteArray();
    case StartRecord:
        m_recording = true;
        return QByteArray();
    case StopRecord:
        m_recording = false;
        return QByteArray();
    case GetDeviceStatus:
        return statusPayload();
    default:
        // ResetDevice and anything unknown get no answer.
        return m_fileSystem.answer(request.command, request.payload);
    }
}

void SimulatedLogger::startRecordingAfterListing(const QString &listedFolder,
                                                 const QString &recordingFolder,
                                                 const SimulatedFileSystem::File &recording,
                                                 bool announced)
{
    // Holds one armed start; arming again replaces it.
    m_recordingStart = RecordingStart{listedFolder, recordingFolder, recording, announced};
}

QList<QByteArray> SimulatedLogger::recordingAfterListing()
{
    // Stays armed through the earlier pages of a listing and through listings of other folders.
    // Case is ignored when the folders are compared.
    if (!m_recordingStart || !m_fileSystem.listingEnded()
        || m_fileSystem.currentFolder().compare(m_recordingStart->listedFolder, Qt::CaseInsensitive)
               != 0)
        return {};
    // Taking the value out disarms it, so a later listing of the same folder starts no second
    // recording.
    const RecordingStart start = *std::exchange(m_recordingStart, std::nullopt);
    SimulatedFileSystem::File file = start.file;
    file.listedSize = 0;
    m_fileSystem.addFile(start.recordingFolder, file);
    // Remembered so that stopRecording() can find the file again.
    m_recordingFile = {start.recordingFolder, file.name};
    m_recording = true;
    if (!start.announced)
        return {};
    return {WireFrameBuilder::frame(StartRecord)};
}

void SimulatedLogger::stopRecording()
{
    if (m_recordingFile) {
        const QString path = m_recordingFile->first + QLatin1Char('/')
                             + QString::fromLatin1(m_recordingFile->second);
        // The file may have been deleted or moved since, in which case there is nothing to update.
        // file() hands out a copy, so the change has to be put back with addFile().
        if (std::optional<SimulatedFileSystem::File> file = m_fileSystem.file(path)) {
            file->listedSize.reset();
            m_fileSystem.addFile(m_recordingFile->first, *file);
        }
        m_recordingFile.reset();
    }
    sendStopRecord();
}

void SimulatedLogger::disconnectAfterRequests(int n, std::optional<quint8> command)
{
    m_disconnect = Disconnect{n, command};
}

bool SimulatedLogger::hangsUpAt(const Request &request)
{
    // With a command given, requests of other kinds pass without counting down.
    if (!m_disconnect || (m_disconnect->command && *m_disconnect->command != request.command))
        return false;
    // Counts this request first: n = 1 hangs up at the next match, n = 3 lets two through.
    if (--m_disconnect->remaining > 0)
        return false;
    m_disconnect.reset();
    return true;
}

void SimulatedLogger::receive(const QByteArray &bytes)
{
    QList<QByteArray> replies;
    for (const WireFrameParser::Frame &frame : m_parser.feed(bytes)) {
        const Request request{frame.command, frame.payload};
        // Logged before the hang-up check, so requests() also shows the request that ended the
        // link.
        m_requests.append(request);
        emit requestReceived(request.command, request.payload);
        if (hangsUpAt(request)) {
            // Replies to earlier requests in the same bytes still go out; this request and those
            // after it get none.
            sendBurst(replies);
            dropLink();
            return;
        }

        // Runs even when an override replaces the payload below, so its effects on recording,
        // orientation and files still happen.
        std::optional<QByteArray> payload = answer(request);
        if (!payload)
            continue;
        // Has to follow answer(), which updates listingEnded(), and come before the reply is
        // appended, so that an announced StartRecord precedes it.
        if (request.command == SimulatedFileSystem::ReadDirectory)
            replies.append(recordingAfterListing());
        if (m_replyOverrides.contains(request.command))
            payload = m_replyOverrides.value(request.command);
        const LinkFaults::ReplyPlan plan = m_faults.planReply(request.command);
        WireFrameBuilder reply(request.command, *payload);
        if (plan.corrupt)
            reply.corruptChecksum();
        // Zero copies drop the reply, two send it twice; a corrupted checksum is repeated in each
        // copy.
        for (int copy = 0; copy < plan.copies; ++copy)
            replies.append(reply.bytes());
    }
    // All replies to one call leave as one burst, which lets the faults act on them together.
    sendBurst(replies);
}

void SimulatedLogger::sendMotions(const QList<LiveMotion> &motions)
{
    QList<QByteArray> frames;
    for (const LiveMotion &motion : motions)
        frames.append(WireFrameBuilder::frame(MotionMeasurement, motionPayload(motion)));
    sendBurst(frames);
}

void SimulatedLogger::sendStartRecord()
{
    // Set along with the frame so that a later GetDeviceStatus agrees with it.
    m_recording = true;
    sendBurst({WireFrameBuilder::frame(StartRecord)});
}

void SimulatedLogger::sendStopRecord()
{
    m_recording = false;
    sendBurst({WireFrameBuilder::frame(StopRecord)});
}

void SimulatedLogger::sendFrames(const QList<WireFrameParser::Frame> &frames)
{
    QList<QByteArray> encoded;
    for (const WireFrameParser::Frame &frame : frames)
        encoded.append(WireFrameBuilder::frame(frame.command, frame.payload));
    sendBurst(encoded);
}

void SimulatedLogger::releaseOutput()
{
    // Goes straight to deliver(), so released output is not shaped a second time.
    deliver(m_faults.release());
}

void SimulatedLogger::sendBurst(const QList<QByteArray> &frames)
{
    if (!frames.isEmpty())
        deliver(m_faults.shape(frames));
}

void SimulatedLogger::deliver(const QList<QByteArray> &pieces)
{
    // Without a link the output is lost, not queued for the next one.
    if (!m_pipe)
        return;
    for (const QByteArray &piece : pieces)
        m_pipe->deliver(piece);
}
