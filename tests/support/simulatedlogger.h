#pragma once

#include "linkfaults.h"
#include "simulatedfilesystem.h"
#include "wireframeparser.h"

#include <QBluetoothAddress>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class LinkTransport;
class PipeTransport;

// A logger at the other end of a PipeTransport. It answers the link's
// requests from a script (protocol version, product name, firmware versions,
// orientation, status) and from its file system, sends live motion and
// recording frames unasked, and passes all its output through LinkFaults.
// Its frames are built and read by WireFrameBuilder and WireFrameParser,
// never by the product's codec.
class SimulatedLogger : public QObject
{
    Q_OBJECT

public:
    // Command codes as the logger knows them.
    enum Command : quint8 {
        ComVersion = 0x01,
        GetProductName = 0x10,
        GetFirmwareVersion = 0x80,
        ResetDevice = 0x81,
        MotionMeasurement = 0x84,
        StartRecord = 0x88,
        StopRecord = 0x89,
        PerformCalibration = 0x90,
        SetOrientation = 0x91,
        GetOrientation = 0x92,
        GetBluetoothFirmwareVersion = 0xF0,
        GetDeviceStatus = 0xFF,
    };

    struct Request
    {
        quint8 command = 0;
        QByteArray payload;
    };

    // One live motion sample as the wire carries it: the raw bytes of the
    // angle and accelerations, not their scaled values.
    struct LiveMotion
    {
        quint32 timeStamp = 0;
        float coordX = 0.0f;
        float coordY = 0.0f;
        quint16 speed = 0;
        qint8 angle = 0;
        qint8 accelX = 0;
        qint8 accelY = 0; // not sent by loggers below protocol 1.0.0.0
    };

    explicit SimulatedLogger(QObject *parent = nullptr);
    ~SimulatedLogger() override;

    // The Bluetooth identity the Monitor sees once connected.
    void setPeer(const QString &name, const QBluetoothAddress &address);
    QString peerName() const { return m_peerName; }
    QBluetoothAddress peerAddress() const { return m_peerAddress; }
    // An unreachable logger makes every open fail.
    void setReachable(bool reachable) { m_reachable = reachable; }
    bool isReachable() const { return m_reachable; }

    // A new transport to this logger, for the link manager's factory.
    LinkTransport *createTransport();
    bool isLinked() const { return !m_pipe.isNull(); }
    // The logger ends the link, as when it is switched off.
    void dropLink();
    // The stream of the link breaks without either end being told: the
    // Monitor's writes fail.
    void breakStream();

    // The script. Texts are sent as given (the protocol version padded with
    // NULs to its 8 bytes, or cut to them).
    void setProtocolVersion(const QByteArray &text);
    void setProductName(const QByteArray &name) { m_productName = name; }
    void setFirmwareVersion(const QByteArray &text) { m_firmwareVersion = text; }
    void setBluetoothFirmwareVersion(const QByteArray &text) { m_btFirmwareVersion = text; }
    void setOrientation(quint8 value) { m_orientation = value; }
    quint8 orientation() const { return m_orientation; }
    void setStatus(quint32 errorFlags, quint8 gpsLevel, bool recording);
    // Answers the command with exactly these bytes instead of the scripted ones.
    void setReplyPayload(quint8 command, const QByteArray &payload);

    // Frames sent unasked, each call one burst.
    void sendMotions(const QList<LiveMotion> &motions);
    void sendStartRecord();
    void sendStopRecord();
    void sendFrames(const QList<WireFrameParser::Frame> &frames);

    // Its files; they outlive the links.
    SimulatedFileSystem &fileSystem() { return m_fileSystem; }
    const SimulatedFileSystem &fileSystem() const { return m_fileSystem; }

    // When the listing of the folder ends, the logger starts recording into
    // the file (shown with size 0 while it is written) in its folder. When
    // announced, a StartRecord frame goes before the listing's last reply.
    void startRecordingAfterListing(const QString &listedFolder, const QString &recordingFolder,
                                    const SimulatedFileSystem::File &recording, bool announced);
    // Disarms the recording above if it has not started yet.
    void cancelRecordingStart() { m_recordingStart.reset(); }
    // The recording ends: the file shows its size, StopRecord goes out.
    void stopRecording();
    // The n-th request from now (of the command, or of any) is not answered:
    // the logger ends the link as it arrives.
    void disconnectAfterRequests(int n, std::optional<quint8> command = {});

    LinkFaults &faults() { return m_faults; }
    // Sends what LinkFaults::hold() kept back, as one write.
    void releaseOutput();

    QList<Request> requests() const { return m_requests; }
    // Forgets the requests received so far.
    void clearRequests() { m_requests.clear(); }
    int requestCount(quint8 command) const;
    int rejectedFrames() const { return m_parser.rejectedFrames(); }

    // The pipe's side.
    void attach(PipeTransport *pipe);
    void detach(PipeTransport *pipe);
    void receive(const QByteArray &bytes);

signals:
    void requestReceived(quint8 command, QByteArray payload);

private:
    // The reply payload, or nothing when the command gets no answer.
    std::optional<QByteArray> answer(const Request &request);
    // Whether this request ends the link (disconnectAfterRequests).
    bool hangsUpAt(const Request &request);
    // Starts the recording armed for the listing just answered; the frames
    // to send before the reply.
    QList<QByteArray> recordingAfterListing();
    QByteArray statusPayload() const;
    // A live motion record in this logger's form.
    QByteArray motionPayload(const LiveMotion &motion) const;
    bool olderProtocol() const;
    void sendBurst(const QList<QByteArray> &frames);
    void deliver(const QList<QByteArray> &pieces);

    QString m_peerName = QStringLiteral("Vrin 12");
    QBluetoothAddress m_peerAddress{QStringLiteral("00:11:22:33:44:55")};
    bool m_reachable = true;
    QPointer<PipeTransport> m_pipe;

    QByteArray m_protocolVersion;
    QByteArray m_productName = "Vrin";
    QByteArray m_firmwareVersion = "1.7.2.0";
    QByteArray m_btFirmwareVersion = "1.3";
    quint8 m_orientation = 0;
    quint32 m_errorFlags = 0;
    quint8 m_gpsLevel = 0;
    bool m_recording = false;
    QHash<quint8, QByteArray> m_replyOverrides;

    SimulatedFileSystem m_fileSystem;
    struct RecordingStart
    {
        QString listedFolder;
        QString recordingFolder;
        SimulatedFileSystem::File file;
        bool announced;
    };
    std::optional<RecordingStart> m_recordingStart;
    std::optional<std::pair<QString, QByteArray>> m_recordingFile; // folder, name
    struct Disconnect
    {
        int remaining;
        std::optional<quint8> command;
    };
    std::optional<Disconnect> m_disconnect;

    WireFrameParser m_parser;
    LinkFaults m_faults;
    QList<Request> m_requests;
};
