#include "bluetoothmanager.h"

#include "device.h"
#include "rfcommtransport.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTime>

#include <utility>

namespace {

// Trace of the connection flow, timed to the millisecond.
void trace(const QString &text)
{
    qInfo().noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss,zzz")) + text;
}

} // namespace

BluetoothManager::BluetoothManager()
    : BluetoothManager([] { return new RfcommTransport; })
{
}

BluetoothManager::BluetoothManager(LinkTransportFactory transportFactory)
    : transportFactory(std::move(transportFactory))
    , codec([this](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        onReceived(cmd, payload, len);
    })
{
}

BluetoothManager::~BluetoothManager() = default;

void BluetoothManager::openLink(Device *device, const QBluetoothServiceInfo &service)
{
    disconnected();
    chosenDevice = device;
    openSocket(service);
}

void BluetoothManager::openSocket(const QBluetoothServiceInfo &service)
{
    // A child of the manager only so that nothing outlives it; the link's
    // end still deletes it from the event loop.
    socket = transportFactory();
    socket->setParent(this);
    connect(socket, &LinkTransport::readyRead, this, &BluetoothManager::readSocket);
    connect(socket, &LinkTransport::connected, this, &BluetoothManager::connected);
    connect(socket, &LinkTransport::disconnected, this, &BluetoothManager::onDisconnectedSocket);
    connect(socket, &LinkTransport::errorOccurred, this, &BluetoothManager::errorSocket);
    socket->open(service);
}

void BluetoothManager::connected()
{
    if (!socket || linkHandled)
        return;
    linkHandled = true;
    trace(QStringLiteral("[BluetoothManager] connected <<<< "));

    const QString peerAddress = socket->peerAddress().toString();
    const QString peerName = socket->peerName();
    if (chosenDevice && peerName.contains(QLatin1String("Oxa"))) {
        chosenDevice->setType(DEVICE_OXA);
        chosenDevice->setDeviceName(QStringLiteral("Vrin Oxa"));
    }

    // A peer that is not the logger asked for leaves the transport idle
    // until the next attempt replaces it.
    if (chosenDevice && peerAddress.contains(chosenDevice->getMacAddress(), Qt::CaseInsensitive)) {
        connectedDevice = chosenDevice;
        qInfo().noquote() << QStringLiteral("( BluetoothManager::connected) : conected to ")
                                 + connectedDevice->geNameAndAddress();
        emit connexionStatus(connectedDevice->getMacAddress(), tr("Connected"));
        emit connectedVrin(connectedDevice);
    }
    trace(QStringLiteral("[BluetoothManager] connected >>>> "));
}

void BluetoothManager::disconnected()
{
    if (!socket)
        return;
    if (connectedDevice) {
        emit connexionStatus(connectedDevice->getMacAddress(), tr("Disconnected"));
        emit disconnectVrin(nullptr);
        connectedDevice = nullptr;
    }
    socket->disconnect();
    socket->close();
    socket->deleteLater();
    socket = nullptr;
    linkHandled = false;
}

void BluetoothManager::onDisconnectedSocket()
{
    disconnected();
}

void BluetoothManager::errorSocket(QBluetoothSocket::SocketError error)
{
    qWarning().noquote() << QStringLiteral("(BluetoothManager::addService) QBluetoothSocket error")
                         << QMetaEnum::fromType<QBluetoothSocket::SocketError>().valueToKey(
                                static_cast<int>(error));
}

void BluetoothManager::setCalibrationInProgress(bool inProgress)
{
    calibrationInProgress = inProgress;
    emit orientationChanged(orientation);
}
