#pragma once

#include "device.h"
#include "linkcommands.h"
#include "linkedlogger.h"
#include "linkrequests.h"
#include "simulatedfilesystem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The link as its flows see it, without the link manager, frames or
// Bluetooth: the requests a flow sends go to a simulated file system, whose
// replies come back from the event loop, in order, through the link's
// requests to the flow that awaits them. The linked logger is a record the
// rig sets, of protocol 2.0.0.0 and firmware 1.7.2.0 unless a test says
// otherwise.
class FlowRig : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        quint8 command;
        QByteArray payload;
    };

    explicit FlowRig(deviceType type = DEVICE_STANDARD);

    // The versions the logger reports, as its replies carry them.
    void setProtocol(const QByteArray &text);
    void setFirmwareVersions(const QByteArray &logger, const QByteArray &bluetooth);
    void setRecording(bool recording);
    // The link ends: no logger any more.
    void unlink();
    // Replies wait until released, all of them or one at a time.
    void hold() { held = true; }
    void release();
    // Hands the next reply held to its flow; false when none waits.
    bool deliverOne();

    // Waits until no reply is on its way (held ones aside).
    bool settle();
    // The file-system requests sent so far, each as one line ("OpenDirectory
    // 0:/", "ReadFile 512", ...).
    QStringList requestLines() const;
    int count(quint8 command) const;
    void clearRequests() { sent.clear(); }

    SimulatedFileSystem files;
    Device device;
    LinkedLogger logger;
    LinkCommands commands;
    LinkRequests requests;
    QList<Request> sent;
    // The times a flow asked for the link to end.
    int faults = 0;

private:
    void onSent(quint8 command, const QByteArray &payload);
    void deliver();

    QList<Request> replies;
    bool held = false;
    bool delivering = false;
};
