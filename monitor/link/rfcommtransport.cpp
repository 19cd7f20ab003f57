/*
 * Puts one RFCOMM socket behind the transport interface: the socket's signals are passed on as the
 * transport's own, and reads and writes reach it only while it is open.
 */
#include "rfcommtransport.h"

#include <QBluetoothServiceInfo>

RfcommTransport::RfcommTransport(QObject *parent)
    : LinkTransport(parent)
    , socket(new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this))
{
    connect(socket, &QBluetoothSocket::readyRead, this, &LinkTransport::readyRead);
    connect(socket, &QBluetoothSocket::connected, this, &LinkTransport::connected);
    connect(socket, &QBluetoothSocket::disconnected, this, &LinkTransport::disconnected);
    connect(socket, &QBluetoothSocket::errorOccurred, this, &LinkTransport::errorOccurred);
}

void RfcommTransport::open(const QBluetoothServiceInfo &service)
{
    // Returns before the connection stands; the outcome comes later through connected or
    // errorOccurred.
    socket->connectToService(service, QIODevice::ReadWrite);
}

qint64 RfcommTransport::write(const QByteArray &bytes)
{
    // -1 is also QIODevice's error value, so callers need one test for a closed socket and a
    // failed write.
    return socket->isOpen() ? socket->write(bytes) : -1;
}

QByteArray RfcommTransport::readAll()
{
    return socket->isOpen() ? socket->readAll() : QByteArray();
}

void RfcommTransport::close()
{
    socket->disconnectFromService();
}

QString RfcommTransport::peerName() const
{
    return socket->peerName();
}

QBluetoothAddress RfcommTransport::peerAddress() const
{
    return socket->peerAddress();
}
