/*
 * Runs the life of one link to a logger. onVrinSelected() ends any earlier link and starts a
 * service search; addService() opens a transport on the first fitting service; connected() checks
 * the peer and startLink() sends the first requests and starts the status polling. disconnected()
 * undoes all of this, whichever side ended the link, and resets the state that replies and file
 * flows share, so it runs before every new attempt. chosenDevice is the logger asked for, while
 * connectedDevice is set only once the peer's address has matched it.
 */
#include "bluetoothmanager.h"

#include "device.h"
#include "linkdiscovery.h"
#include "linktrace.h"
#include "pairedvrinlist.h"
#include "servicesearch.h"
#include "suiteconfig.h"
#include "systemlinkdiscovery.h"
#include "userfolders.h"

#include <QBluetoothServiceInfo>
#include <QDebug>
#include <QDir>
#include <QMetaEnum>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The text a logger's service carries in its name, description or provider.
constexpr char loggerServiceMark[] = "Vrin";
constexpr char serviceTextSeparator[] = "\n\t";

// Gives the name for the log; valueToKey() returns null for a value the enum does not declare.
template<typename Enum>
const char *enumName(Enum value)
{
    return QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
}

} // namespace

// Uses the system's Bluetooth. The other constructor takes any LinkDiscovery, from which the
// adapter test, the service searches and the transports all come.
BluetoothManager::BluetoothManager()
    : BluetoothManager(std::make_unique<SystemLinkDiscovery>())
{
}

BluetoothManager::BluetoothManager(std::unique_ptr<LinkDiscovery> discovery)
    : discovery(std::move(discovery))
    , configMonitorPath(UserFolders::monitorConfigPath())
    , configSpecificPath(UserFolders::monitorSpecificConfigPath())
    , configIniPath(UserFolders::configIniPath())
    , monitorFolder(UserFolders::monitorFolder())
    , statusTimer(new QTimer(this))
    , filesTimer(new QTimer(this))
    , codec([this](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        onReceived(cmd, payload, len);
    })
{
    // The reply interval is the one limit of both watchdogs.
    setIntervals(intervals);
    readUfFirmFile();
    readUbFirmFile();
    readUdFirmFile();
    readUoFirmFile();

    // The status timer runs from startLink() until disconnected(). The two timedOut signals below
    // are the watchdogs, one for the first answers of a link and one for file requests.
    connect(statusTimer, &QTimer::timeout, this, &BluetoothManager::GetDeviceStatus);
    connect(filesTimer, &QTimer::timeout, this, &BluetoothManager::checkForFilesOnVrin);
    connect(&postConnect, &PostConnectGate::ready, this, &BluetoothManager::checkInitialStatus);
    connect(&postConnect, &PostConnectGate::timedOut, this, &BluetoothManager::onVersionsTimedOut);
    connect(&requests, &FileRequestTracker::timedOut, this, &BluetoothManager::onRequestTimedOut);
}

BluetoothManager::~BluetoothManager() = default;

bool BluetoothManager::hasBluetoothAdapter() const
{
    return discovery->hasAdapter();
}

void BluetoothManager::setIntervals(const Intervals &value)
{
    // The status interval is read when startLink() starts its timer, so a change made during a
    // link applies to the next one.
    intervals = value;
    requests.setTimeout(value.reply);
    postConnect.setTimeout(value.reply);
}

QString BluetoothManager::acquisitionFolder() const
{
    return SuiteConfig(configIniPath).acquisitionFolder();
}

void BluetoothManager::onVrinSelected(Device *device)
{
    linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  <<<< ")
              + (device ? device->getMacAddress() : QString()));
    // Ends the earlier link and search first, so that their late signals cannot mix with the new
    // attempt. With a null device this is all that happens.
    disconnected();
    if (device) {
        chosenDevice = device;
        releaseUnusedDevices();
        linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  build service discoverry "));
        discoveryAgent = discovery->createServiceSearch(QBluetoothAddress(device->getMacAddress()),
                                                        this);
        connect(discoveryAgent, &ServiceSearch::serviceDiscovered, this,
                &BluetoothManager::addService);
        connect(discoveryAgent, &ServiceSearch::errorOccurred, this,
                &BluetoothManager::errorBluetooth);
        // Started after the signals are connected, so that no early result is lost.
        discoveryAgent->start();
    }
    linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  >>>> "));
}

void BluetoothManager::addService(const QBluetoothServiceInfo &info)
{
    linkTrace(QStringLiteral("[BluetoothManager] addSevrice  <<<< ") + info.serviceDescription());
    const QString name = info.serviceName();
    // A service without a name is skipped, even if its description or provider would carry the
    // mark.
    if (name.isEmpty())
        return;
    // The parts are joined into one text, name, description, then provider, so a single search
    // below covers all three. Empty parts add no separator.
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

void BluetoothManager::openSocket(const QBluetoothServiceInfo &service)
{
    // A child of the manager only so that nothing outlives it; the link's
    // end still deletes it from the event loop.
    socket = discovery->createTransport(service);
    socket->setParent(this);
    connect(socket, &LinkTransport::readyRead, this, &BluetoothManager::readSocket);
    connect(socket, &LinkTransport::connected, this, &BluetoothManager::connected);
    connect(socket, &LinkTransport::disconnected, this, &BluetoothManager::onDisconnectedSocket);
    connect(socket, &LinkTransport::errorOccurred, this, &BluetoothManager::errorSocket);
    // Opened last, once the four signals are connected, so that a quick connection or failure is
    // not missed.
    socket->open(service);
}

void BluetoothManager::connected()
{
    // Handles one connection per transport: a repeated signal must not send the first requests
    // again. disconnected() lowers linkHandled for the next attempt.
    if (!socket || linkHandled)
        return;
    linkHandled = true;
    linkTrace(QStringLiteral("[BluetoothManager] connected <<<< "));

    const QString peerAddress = socket->peerAddress().toString();
    const QString peerName = socket->peerName();
    if (chosenDevice && peerName.contains(QLatin1String("Oxa"))) {
        chosenDevice->setType(DEVICE_OXA);
        chosenDevice->setDeviceName(QStringLiteral("Vrin Oxa"));
    }

    QSettings specific(configSpecificPath, QSettings::IniFormat);
    const QString key = QStringLiteral("PairedVrinList");
    // The stored list is updated for whichever peer answered, before its address is compared with
    // the chosen logger's.
    specific.setValue(
        key, PairedVrinList::withPeer(specific.value(key).toString(), peerName, peerAddress));
    // Writes the file now, so that other readers of the paired list find the peer without waiting
    // for the settings object to go.
    specific.sync();

    // A peer that is not the logger asked for leaves the transport idle
    // until the next attempt replaces it.
    if (chosenDevice && peerAddress.contains(chosenDevice->getMacAddress(), Qt::CaseInsensitive)) {
        // From here on the link counts as established; startLink() relies on this pointer being
        // set.
        connectedDevice = chosenDevice;
        qInfo().noquote() << QStringLiteral("( BluetoothManager::connected) : conected to ")
                                 + connectedDevice->geNameAndAddress();
        startLink();
    }
    linkTrace(QStringLiteral("[BluetoothManager] connected >>>> "));
}

// Expects connectedDevice to be set. It records the logger, prepares its folder, sends the first
// requests and then tells the window.
void BluetoothManager::startLink()
{
    const QString mac = connectedDevice->getMacAddress();
    // AutoConnection::startConnexionTimer() reads a value of this name to decide whose turn comes
    // first.
    QSettings(configMonitorPath, QSettings::IniFormat)
        .setValue(QStringLiteral("lastVrinConnected"), mac);

    const QString folder = deviceFolder();
    // A folder that cannot be made is only logged; the link goes on without it.
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::connected) Error in trying to create ")
                                    + folder + QStringLiteral(" repository for device ") + mac;
    }

    // The chain judges this logger by these answers only.
    postConnect.start({LinkCommand::ComVersion, LinkCommand::GetFirmwareVersion,
                       LinkCommand::GetBluetoothFirmwareVersion});
    // The gate is armed before these requests go out, so an answer cannot come before it is
    // expected. Orientation and status, asked for next, are not among the awaited answers and
    // cannot hold the gate back.
    comVersion();
    GetFirmwareVersion();
    GetBluetoothFirmwareVersion();
    GetOrientation();
    GetDeviceStatus();
    statusTimer->start(intervals.status);
    GetDeviceStatus();

    // The window's slots may run dialogs of their own, during which the
    // link can end: each step goes on only while it lasts.
    emit connexionStatus(mac, tr("Connected"));
    if (!connectedDevice)
        return;
    emit connectedVrin(connectedDevice);
    if (connectedDevice)
        postConnect.open();
}

void BluetoothManager::onVersionsTimedOut()
{
    // Read before disconnected(), which clears the gate and with it the list of missing answers.
    QList<std::uint8_t> commands = postConnect.missing();
    // Sorted so that the log line reads the same whatever order the gate keeps.
    std::sort(commands.begin(), commands.end());
    QStringList missing;
    for (std::uint8_t command : std::as_const(commands))
        missing.append(QString::number(command));
    qWarning().noquote() << QStringLiteral("(BluetoothManager::checkInitialStatus) No reply to the "
                                           "commands %1 within %2 ms: the link is ended")
                                .arg(missing.join(QStringLiteral(", ")))
                                .arg(intervals.reply);
    disconnected();
}

// Ends the link, or does little more than reset state when there is none. It may be reached from a
// user's choice, a watchdog or the transport's own signal, so the order of its steps matters:
// timers and gate first, then the state, then the signals and the objects.
void BluetoothManager::disconnected()
{
    linkTrace(QStringLiteral("[BluetoothManager] disconnected  IN "));
    // Stopped before anything is emitted, so that no poll or file check is sent on a link that is
    // going down.
    statusTimer->stop();
    filesTimer->stop();
    postConnect.clear();
    emit fileDownloading(QString(), -1);
    clearFlowState();
    // What the next logger reports is never judged by this one's answers:
    // a recording this one reported would hold back the next link's updates.
    firmwareVersionText.clear();
    btFirmwareVersionText.clear();
    std::fill(std::begin(protocolVersion), std::end(protocolVersion), '\0');
    deviceRecording = false;
    // Drops what the codec holds of an unfinished message, which would otherwise be joined to the
    // next logger's first bytes.
    codec.reset();

    // Taken first: the signals below may reach code that ends the link again.
    ServiceSearch *search = std::exchange(discoveryAgent, nullptr);
    LinkTransport *transport = std::exchange(socket, nullptr);
    Device *lost = nullptr;
    if (transport)
        lost = std::exchange(connectedDevice, nullptr);
    // Lowered before the signals, so that a new attempt started from one of them can be handled.
    linkHandled = false;

    if (search)
        search->stop();
    if (transport) {
        // Null if the transport never got as far as a matching peer; the window was then told of
        // no connection and is told of no loss.
        if (lost) {
            emit connexionStatus(lost->getMacAddress(), tr("Disconnected"));
            emit disconnectVrin(nullptr);
        }
        // Cut off before close(), whose disconnected signal would otherwise call back into this
        // method.
        transport->disconnect(this);
        transport->close();
        // Deleted from the event loop, because this method may be running inside a signal of the
        // transport itself.
        transport->deleteLater();
    }
    if (search) {
        // The search may likewise be the sender of the signal being handled, so it is silenced now
        // and deleted later.
        search->disconnect(this);
        search->deleteLater();
    }
    linkTrace(QStringLiteral("[BluetoothManager] disconnected OUT "));
}

// Brings every file, map and firmware flow back to its idle state. A flag left set by a transfer
// that was cut off would make the next link look busy, and a leftover list would apply one
// logger's files to another.
void BluetoothManager::clearFlowState()
{
    requests.clear();
    _newFilesToDownloadList.clear();
    filesToDeleteList.clear();
    pendingDeletes.clear();
    _VrinDownloading = false;
    fileDownloadInProgress = false;
    daqListed = false;
    deleteAllRequested = false;
    deleteSessionListed = false;
    deleteDaqListed = false;
    _checkMapFileInProgress = false;
    _updateMapFileInProgress = false;
    _updateVrinFirmInProgress = false;
    _updateBluetoothFirmInProgress = false;
    _checkDisplayFirmInProgress = false;
    _updateDisplayFirmInProgress = false;
    mapCheckPending = false;
    localMapHash.clear();
    upload.start({});
    // A raw file cut off is fetched whole by a later link.
    download.start();
    sessionName.clear();
    sessionFilePath.clear();
    currentSuffix.clear();
}

void BluetoothManager::onDisconnectedSocket()
{
    // A link lost by the other side takes the same path as one ended here, so the state is reset
    // in one place.
    disconnected();
}

void BluetoothManager::errorBluetooth(QBluetoothServiceDiscoveryAgent::Error error)
{
    // Logged only: the search object stays until the next disconnected() removes it.
    qWarning().noquote() << QStringLiteral(
        "(BluetoothManager::onVrinSelected) QBluetoothServiceDiscoveryAgent error")
                         << enumName(error);
}

void BluetoothManager::errorSocket(QBluetoothSocket::SocketError error)
{
    // Logged only. The transport stays in socket, which keeps addService() from opening another
    // until disconnected() has run.
    qWarning().noquote() << QStringLiteral("(BluetoothManager::addService) QBluetoothSocket error")
                         << enumName(error);
}

void BluetoothManager::setCalibrationInProgress(bool inProgress)
{
    calibrationInProgress = inProgress;
    // Emitted at every call, even when the flag does not change, so a dialog that opens while
    // another holds the flag still receives the last known orientation. Clearing the flag emits it
    // too.
    emit orientationChanged(orientation);
}
