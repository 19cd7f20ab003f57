#pragma once

#include <QBluetoothAddress>
#include <QBluetoothSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

class QBluetoothServiceInfo;

// The byte stream under the logger link. The link manager makes one per
// connection attempt and talks only to this interface: the product opens an
// RFCOMM socket, the tests a pipe to a simulated logger.
class LinkTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the stream to the service's device. The outcome arrives as
    // connected() or errorOccurred(), possibly before open() returns.
    virtual void open(const QBluetoothServiceInfo &service) = 0;
    // Writes all bytes in one go; -1 when the stream cannot take them.
    virtual qint64 write(const QByteArray &bytes) = 0;
    virtual QByteArray readAll() = 0;
    virtual void close() = 0;

    virtual QString peerName() const = 0;
    virtual QBluetoothAddress peerAddress() const = 0;

signals:
    void readyRead();
    void connected();
    void disconnected();
    void errorOccurred(QBluetoothSocket::SocketError error);
};
