#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

// The logger's file-system requests of the link (directory listing, file
// transfers, deletions, the map and firmware updates), kept one at a time:
// which request is outstanding, for which flow, and how long it may take.
// The logger's replies carry no more than their command code, so a reply is
// taken only when its code is the one awaited; anything else is a reply
// nobody waits for. A request that gets no reply in time is reported once by
// timedOut(); the link ends then.
class FileRequestTracker : public QObject
{
    Q_OBJECT

public:
    // The flows that send file-system requests.
    enum class Flow {
        Listing,           // a directory listing of a synchronisation cycle
        Download,          // a session's raw file read from the logger
        DeleteAll,         // the deletion of every session on the logger
        MapCheck,          // the logger's Map.tgm looked up and read for its digest
        MapUpload,         // Map.tgm uploaded and installed
        LoggerFirmware,    // the logger's firmware looked up, uploaded, installed
        BluetoothFirmware, // the Bluetooth module's firmware, likewise
        DisplayCheck,      // the display firmware looked up and read for its version
        DisplayUpload,     // the display firmware uploaded and installed
    };
    Q_ENUM(Flow)

    static constexpr int defaultTimeout = 15000;

    explicit FileRequestTracker(QObject *parent = nullptr);

    // Applies from the next request on.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // The request with this command code is about to be sent for the flow:
    // its reply is awaited, and the watchdog runs anew. Refused (false) while
    // a request of another flow is outstanding: the two replies could not be
    // told apart, and the other flow would wait for a reply taken by this one.
    bool expect(Flow flow, std::uint8_t command);
    // Whether the reply with this code is the one awaited.
    bool awaits(std::uint8_t command) const { return m_pending && m_pending->command == command; }
    bool isIdle() const { return !m_pending; }
    // The flow and the command of the request outstanding; only while one is.
    Flow flow() const { return m_pending->flow; }
    std::uint8_t command() const { return m_pending->command; }
    // The reply came, or the link ended: nothing is awaited any more.
    void clear();

signals:
    void timedOut(FileRequestTracker::Flow flow, std::uint8_t command);

private:
    struct Pending
    {
        Flow flow;
        std::uint8_t command;
    };

    void onTimeout();

    std::optional<Pending> m_pending;
    QTimer m_watchdog;
    int m_timeout = defaultTimeout;
};
