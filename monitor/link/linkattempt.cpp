#include "linkattempt.h"

#include "device.h"
#include "linkdiscovery.h"
#include "linklog.h"
#include "linktrace.h"
#include "linktransport.h"
#include "pairedvrinlist.h"
#include "servicesearch.h"

#include <QBluetoothServiceInfo>
#include <QMetaEnum>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace {

// The text a logger's service carries in its name, description or provider.
constexpr char loggerServiceMark[] = "Vrin";
constexpr char serviceTextSeparator[] = "\n\t";

template<typename Enum>
const char *enumName(Enum value)
{
    return QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
}

} // namespace

LinkAttempt::LinkAttempt(LinkDiscovery &discovery, const QString &configSpecificPath,
                         QObject *parent)
    : QObject(parent)
    , discovery(discovery)
    , configSpecificPath(configSpecificPath)
{
}

void LinkAttempt::start(Device *device)
{
    target = device;
    linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  build service discoverry "));
    discoveryAgent = discovery.createServiceSearch(QBluetoothAddress(device->getMacAddress()),
                                                   this);
    connect(discoveryAgent, &ServiceSearch::serviceDiscovered, this, &LinkAttempt::addService);
    connect(discoveryAgent, &ServiceSearch::errorOccurred, this, &LinkAttempt::errorBluetooth);
    discoveryAgent->start();
}

bool LinkAttempt::end()
{
    // Taken first: the signals below may reach code that ends the link again.
    ServiceSearch *search = std::exchange(discoveryAgent, nullptr);
    LinkTransport *transport = std::exchange(socket, nullptr);
    linkHandled = false;
    if (search)
        search->stop();
    if (transport) {
        transport->disconnect(this);
        transport->close();
        transport->deleteLater();
    }
    if (search) {
        search->disconnect(this);
        search->deleteLater();
    }
    return transport;
}

bool LinkAttempt::write(const QByteArray &frame)
{
    if (!socket)
        return false;
    if (socket->write(frame) == frame.size())
        return true;
    // Every flow goes on from the logger's reply, which will not come. The
    // link ends once the step that sent the frame is over, unless it has
    // ended by then.
    QTimer::singleShot(0, socket, [this, broken = socket] {
        if (socket == broken)
            emit closed();
    });
    return false;
}

QByteArray LinkAttempt::readAll()
{
    return socket ? socket->readAll() : QByteArray();
}

void LinkAttempt::addService(const QBluetoothServiceInfo &info)
{
    linkTrace(QStringLiteral("[BluetoothManager] addSevrice  <<<< ") + info.serviceDescription());
    const QString name = info.serviceName();
    if (name.isEmpty())
        return;
    serviceInfoText = name;
    if (!info.serviceDescription().isEmpty())
        serviceInfoText += QLatin1String(serviceTextSeparator) + info.serviceDescription();
    if (!info.serviceProvider().isEmpty())
        serviceInfoText += QLatin1String(serviceTextSeparator) + info.serviceProvider();

    // Only the first service of an attempt that names the logger is opened.
    if (socket || !serviceInfoText.contains(QLatin1String(loggerServiceMark)))
        return;
    openSocket(info);
    linkTrace(QStringLiteral("[BluetoothManager] addSevrice  >>>> "));
}

void LinkAttempt::openSocket(const QBluetoothServiceInfo &service)
{
    // A child of the attempt only so that nothing outlives it; the link's
    // end still deletes it from the event loop.
    socket = discovery.createTransport(service);
    socket->setParent(this);
    connect(socket, &LinkTransport::readyRead, this, &LinkAttempt::readyRead);
    connect(socket, &LinkTransport::connected, this, &LinkAttempt::connected);
    connect(socket, &LinkTransport::disconnected, this, &LinkAttempt::onDisconnectedSocket);
    connect(socket, &LinkTransport::errorOccurred, this, &LinkAttempt::errorSocket);
    socket->open(service);
}

void LinkAttempt::connected()
{
    if (!socket || linkHandled)
        return;
    linkHandled = true;
    linkTrace(QStringLiteral("[BluetoothManager] connected <<<< "));

    const QString peerAddress = socket->peerAddress().toString();
    const QString peerName = socket->peerName();
    if (target && peerName.contains(QLatin1String("Oxa"))) {
        target->setType(DEVICE_OXA);
        target->setDeviceName(QStringLiteral("Vrin Oxa"));
    }

    QSettings specific(configSpecificPath, QSettings::IniFormat);
    const QString key = QStringLiteral("PairedVrinList");
    specific.setValue(
        key, PairedVrinList::withPeer(specific.value(key).toString(), peerName, peerAddress));
    specific.sync();

    // A peer that is not the logger asked for leaves the transport idle
    // until the next attempt replaces it.
    if (target && peerAddress.contains(target->getMacAddress(), Qt::CaseInsensitive)) {
        qCInfo(linkLog).noquote() << QStringLiteral("( BluetoothManager::connected) : conected to ")
                                         + target->geNameAndAddress();
        emit linked(target);
    }
    linkTrace(QStringLiteral("[BluetoothManager] connected >>>> "));
}

void LinkAttempt::errorBluetooth(QBluetoothServiceDiscoveryAgent::Error error)
{
    qCWarning(linkLog).noquote() << QStringLiteral(
        "(BluetoothManager::onVrinSelected) QBluetoothServiceDiscoveryAgent error")
                                 << enumName(error);
}

void LinkAttempt::errorSocket(QBluetoothSocket::SocketError error)
{
    qCWarning(linkLog).noquote() << QStringLiteral(
        "(BluetoothManager::addService) QBluetoothSocket error")
                                 << enumName(error);
}

void LinkAttempt::onDisconnectedSocket()
{
    emit closed();
}
