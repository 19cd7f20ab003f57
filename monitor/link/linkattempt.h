#pragma once

#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class Device;
class LinkDiscovery;
class LinkTransport;
class QBluetoothServiceInfo;
class ServiceSearch;

// One connection attempt to a logger: the search of its services, then one
// stream to the first service whose name, description or provider names
// the logger, and, once the stream is up, the check that its peer is the
// logger asked for. Every peer naming itself a logger is added to the paired
// list. A peer at another address leaves the stream open and idle until the
// next attempt replaces it. The stream is the link's while it lasts.
class LinkAttempt : public QObject
{
    Q_OBJECT

public:
    LinkAttempt(LinkDiscovery &discovery, const QString &configSpecificPath,
                QObject *parent = nullptr);

    // Starts the search of the logger's services.
    void start(Device *target);
    // Ends the attempt: the search stopped, the stream closed and deleted
    // from the event loop; the signals of either come no more. True when a
    // stream was open.
    bool end();

    bool hasStream() const { return socket; }
    bool isSearching() const { return discoveryAgent; }
    // Writes a whole frame in one call; false when the stream does not take
    // it, and the stream is then reported closed once the step that wrote
    // is over.
    bool write(const QByteArray &frame);
    QByteArray readAll();
    // Name, description and provider of the last named service found.
    QString serviceText() const { return serviceInfoText; }

signals:
    // The stream is up to the logger asked for.
    void linked(Device *device);
    void readyRead();
    // The stream closed, or cannot be written to: the link ends.
    void closed();

private slots:
    void addService(const QBluetoothServiceInfo &info);
    void connected();
    void errorBluetooth(QBluetoothServiceDiscoveryAgent::Error error);
    void errorSocket(QBluetoothSocket::SocketError error);
    void onDisconnectedSocket();

private:
    void openSocket(const QBluetoothServiceInfo &service);

    LinkDiscovery &discovery;
    QString configSpecificPath;
    QPointer<Device> target;
    ServiceSearch *discoveryAgent = nullptr;
    LinkTransport *socket = nullptr;
    bool linkHandled = false;
    QString serviceInfoText;
};
