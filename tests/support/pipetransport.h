#pragma once

#include "linktransport.h"

#include <QPointer>

class SimulatedLogger;

// The Monitor's end of an in-process pipe to a simulated logger. Everything
// crosses it through the event loop, as it would through a socket: opening
// reports connected() later, each written block reaches the logger later,
// and each block the logger sends arrives later as its own readyRead().
class PipeTransport : public LinkTransport
{
    Q_OBJECT

public:
    explicit PipeTransport(SimulatedLogger *logger);

    void open(const QBluetoothServiceInfo &service) override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void close() override;

    QString peerName() const override;
    QBluetoothAddress peerAddress() const override;

    // The logger's side.
    void deliver(const QByteArray &bytes);
    void hangUp();
    // From now on every write fails, as on a stream broken without either
    // end being told.
    void refuseWrites() { m_refusing = true; }

private:
    QPointer<SimulatedLogger> m_logger;
    QByteArray m_incoming;
    bool m_open = false;
    bool m_refusing = false;
};
