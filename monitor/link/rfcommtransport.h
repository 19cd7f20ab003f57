/*
 * Declares a link transport whose calls all act on one Bluetooth socket, held for the transport's
 * whole life.
 */
#pragma once

#include "linktransport.h"

// The link over a Bluetooth RFCOMM socket.
class RfcommTransport : public LinkTransport
{
    Q_OBJECT

public:
    explicit RfcommTransport(QObject *parent = nullptr);

    void open(const QBluetoothServiceInfo &service) override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void close() override;

    QString peerName() const override;
    QBluetoothAddress peerAddress() const override;

private:
    // A child of this object, so Qt deletes it with the transport.
    QBluetoothSocket *socket;
};
