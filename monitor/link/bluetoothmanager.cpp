#include "bluetoothmanager.h"

#include "device.h"
#include "linkdiscovery.h"
#include "linklog.h"
#include "linktrace.h"
#include "loggerpaths.h"
#include "pairedvrinlist.h"
#include "systemlinkdiscovery.h"
#include "tgmbuilder.h"
#include "userfolders.h"

#include <QBluetoothAddress>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

// The name of a logger that only the system reported as connected.
constexpr char systemReportedName[] = "Vrin";

} // namespace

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
    , codec([this](std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len) {
        onReceived(cmd, payload, len);
    })
    , commands([this](std::uint8_t cmd, const QByteArray &payload) {
        write(cmd, reinterpret_cast<const std::uint8_t *>(payload.constData()),
              std::uint16_t(payload.size()));
    })
    , requests(commands, logger)
    , firmware(monitorFolder)
    , listing(requests)
    , deleteAll(requests, listing)
    , cycle(requests, listing, deleteAll, configIniPath)
    , updates(requests, firmware,
              {[this] { return postConnect.isPending(); },
               [this] { return cycle.isRunning() || cycle.isDownloading(); },
               [this](const Device *device) {
                   return pairedDevices.isSelected(device, configMonitorPath);
               }},
              configMonitorPath, monitorFolder)
    , attempt(*this->discovery, configSpecificPath)
    , autoConnect({[this] { return getVrinSelectedList(); }, [this] { return logger.device(); },
                   [this] { return chosenDevice.data(); },
                   [this] {
                       return !requests.isIdle() || cycle.isRunning() || cycle.isDownloading()
                              || updates.inProgress();
                   },
                   [this] {
                       const UpdateChain::Flags update = updates.flags();
                       return QList<AutoConnection::FlowFlag>{
                           {"_VrinDownloading", cycle.isRunning()},
                           {"_updateMapFileInProgress", update.updateMap},
                           {"_updateVrinFirmInProgress", update.updateVrinFirm},
                           {"_updateBluetoothFirmInProgress", update.updateBluetoothFirm},
                           {"_checkDisplayFirmInProgress", update.checkDisplay},
                           {"_updateDisplayFirmInProgress", update.updateDisplay},
                           {"_checkMapFileInProgress", update.checkMap},
                           {"fileDownloadInProgress", cycle.isDownloading()}};
                   },
                   [this](Device *device) { onVrinSelected(device); }, [this] { disconnected(); }},
                  configMonitorPath)
{
    // A listing waits for the checks that follow a new link (they list the
    // sessions at their end), for any other flow, and for the logger to
    // stop recording; it is made for a selected logger, or to delete.
    listing.setGate([this] {
        if (logger.isRecording() || updates.inProgress() || cycle.isDownloading()
            || !requests.isIdle() || postConnect.isPending())
            return RemoteListing::Refusal::Busy;
        if (!pairedDevices.isSelected(logger.device(), configMonitorPath)
            && !deleteAll.isRequested())
            return RemoteListing::Refusal::NotServed;
        return RemoteListing::Refusal::None;
    });
    // The reply interval is the one limit of both watchdogs.
    setIntervals(intervals);
    firmware.readUfFirmFile();
    firmware.readUbFirmFile();
    firmware.readUdFirmFile();
    firmware.readUoFirmFile();

    connect(statusTimer, &QTimer::timeout, this, &BluetoothManager::GetDeviceStatus);
    connect(&postConnect, &PostConnectGate::ready, this, &BluetoothManager::checkInitialStatus);
    connect(&postConnect, &PostConnectGate::timedOut, this, [this] {
        QList<std::uint8_t> commands = postConnect.missing();
        std::sort(commands.begin(), commands.end());
        QStringList missing;
        for (std::uint8_t command : std::as_const(commands))
            missing.append(QString::number(command));
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::checkInitialStatus) No reply to the "
                              "commands %1 within %2 ms: the link is ended")
                   .arg(missing.join(QStringLiteral(", ")))
                   .arg(intervals.reply);
        disconnected();
    });
    connect(&requests, &LinkRequests::linkFault, this, &BluetoothManager::disconnected);

    connect(&attempt, &LinkAttempt::linked, this, &BluetoothManager::startLink);
    connect(&attempt, &LinkAttempt::readyRead, this, &BluetoothManager::readSocket);
    connect(&attempt, &LinkAttempt::closed, this, &BluetoothManager::disconnected);
    connect(&autoConnect, &AutoConnection::connexionStatus, this,
            &BluetoothManager::connexionStatus);

    connect(&logger, &LinkedLogger::productNameNeeded, this, [this] {
        // The edition it names decides which firmware the logger gets.
        postConnect.await(LinkCommand::GetProductName);
        commands.GetProductName();
    });
    connect(&logger, &LinkedLogger::oxaRecognised, this, [this](Device *device) {
        emit newVrinPaired(pairedDevices.listed());
        emit connexionStatus(device->getMacAddress(), tr("Connected"));
        emit connectedVrin(device);
    });
    connect(&logger, &LinkedLogger::firmwareVersionReceived, this,
            &BluetoothManager::firmwareVersionReceived);
    connect(&logger, &LinkedLogger::bluetoothFirmwareVersionReceived, this,
            &BluetoothManager::bluetoothFirmwareVersionReceived);
    connect(&logger, &LinkedLogger::orientationChanged, this,
            &BluetoothManager::orientationChanged);
    connect(&logger, &LinkedLogger::motionMeasurementReceived, this,
            &BluetoothManager::motionMeasurementReceived);
    connect(&logger, &LinkedLogger::deviceStatusReceived, this,
            &BluetoothManager::deviceStatusReceived);
    connect(&logger, &LinkedLogger::startRecord, this, &BluetoothManager::startRecord);
    connect(&logger, &LinkedLogger::stopRecord, this, &BluetoothManager::stopRecord);

    connect(&cycle, &SyncCycle::due, this, &BluetoothManager::checkForFilesOnVrin);
    connect(&cycle, &SyncCycle::fileDownloading, this, &BluetoothManager::fileDownloading);
    connect(&cycle, &SyncCycle::infoMessage, this, &BluetoothManager::infoMessage);
    connect(&updates, &UpdateChain::fileDownloading, this, &BluetoothManager::fileDownloading);
    connect(&updates, &UpdateChain::sessionsDue, this, &BluetoothManager::checkForFilesOnVrin);
    connect(&updates, &UpdateChain::sessionCheckPostponed, &cycle, &SyncCycle::postpone);
}

BluetoothManager::~BluetoothManager() = default;

bool BluetoothManager::hasBluetoothAdapter() const
{
    return discovery->hasAdapter();
}

void BluetoothManager::setIntervals(const Intervals &value)
{
    intervals = value;
    requests.setTimeout(value.reply);
    postConnect.setTimeout(value.reply);
    cycle.setInterval(value.files);
    autoConnect.setInterval(value.connexion);
}

void BluetoothManager::launchDiscoveryAgent()
{
    autoConnect.stopConnexionTimer();
    disconnected();

    discovery->makeDiscoverable();

    const QString stored = QSettings(configSpecificPath, QSettings::IniFormat)
                               .value(QStringLiteral("PairedVrinList"))
                               .toString();
    // A logger the system reports joins under the default name, unless it
    // is listed already.
    QList<PairedVrinList::Entry> loggers = PairedVrinList::parse(stored);
    for (const QBluetoothAddress &address : discovery->connectedDevices()) {
        QString mac = address.toString();
        mac.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        loggers.append({QString::fromLatin1(systemReportedName), mac, DEVICE_STANDARD});
    }
    const bool changed = pairedDevices.setListed(loggers);
    pairedDevices.release({chosenDevice, logger.device()});

    emit infoMessage(tr("Vrin bluetooth scan complete."));
    emit connectedVrin(nullptr);
    startConnexionTimer();
    if (changed)
        emit newVrinPaired(pairedDevices.listed());
    if (pairedDevices.listed().isEmpty()) {
        emit trayIconMessage(tr("No Vrin paired on this machine, please pair one via bluetooth "
                                "parameters of your machine."));
    }
}

QList<Device *> BluetoothManager::getVrinSelectedList()
{
    selectedDevices = pairedDevices.selected(configMonitorPath);
    return selectedDevices;
}

void BluetoothManager::setCalibrationInProgress(bool inProgress)
{
    autoConnect.setCalibrationInProgress(inProgress);
    emit orientationChanged(logger.lastOrientation());
}

void BluetoothManager::stopConnexionTimer()
{
    autoConnect.stopConnexionTimer();
    disconnected();
}

void BluetoothManager::setVrinSelected(Device *device)
{
    chosenDevice = device;
    disconnected();
    pairedDevices.release({chosenDevice, logger.device()});
    tryToConnectVrin();
}

void BluetoothManager::onVrinSelected(Device *device)
{
    linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  <<<< ")
              + (device ? device->getMacAddress() : QString()));
    disconnected();
    if (device) {
        chosenDevice = device;
        pairedDevices.release({chosenDevice, logger.device()});
        attempt.start(device);
    }
    linkTrace(QStringLiteral("[BluetoothManager] onVrinSelected  >>>> "));
}

void BluetoothManager::startLink(Device *device)
{
    logger.setDevice(device);
    logger.setServiceText(attempt.serviceText());
    const QString mac = device->getMacAddress();
    QSettings(configMonitorPath, QSettings::IniFormat)
        .setValue(QStringLiteral("lastVrinConnected"), mac);

    const QString folder = cycle.deviceFolder();
    if (!QDir().mkpath(folder)) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::connected) Error in trying to "
                              "create ")
                   + folder + QStringLiteral(" repository for device ") + mac;
    }

    // The chain judges this logger by these answers only.
    postConnect.start({LinkCommand::ComVersion, LinkCommand::GetFirmwareVersion,
                       LinkCommand::GetBluetoothFirmwareVersion});
    commands.comVersion();
    commands.GetFirmwareVersion();
    commands.GetBluetoothFirmwareVersion();
    commands.GetOrientation();
    commands.GetDeviceStatus();
    statusTimer->start(intervals.status);
    commands.GetDeviceStatus();

    // The window's slots may run dialogs of their own, during which the
    // link can end: each step goes on only while it lasts.
    emit connexionStatus(mac, tr("Connected"));
    if (!logger.device())
        return;
    emit connectedVrin(logger.device());
    if (logger.device())
        postConnect.open();
}

void BluetoothManager::checkForFilesOnVrin()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => IN "));
    // A map check asked for during the last flow goes first.
    if (!updates.runPendingMapCheck())
        cycle.checkForFilesOnVrin();
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => OUT "));
}

void BluetoothManager::disconnected()
{
    linkTrace(QStringLiteral("[BluetoothManager] disconnected  IN "));
    statusTimer->stop();
    postConnect.clear();
    emit fileDownloading(QString(), -1);
    requests.clear();
    listing.clear();
    cycle.clear();
    deleteAll.clear();
    updates.clear();
    codec.reset();

    Device *lost = logger.device();
    // What the next logger reports is never judged by this one's answers:
    // a recording this one reported would hold back the next link's updates.
    logger.forget();
    if (attempt.end() && lost) {
        emit connexionStatus(lost->getMacAddress(), tr("Disconnected"));
        emit disconnectVrin(nullptr);
    }
    linkTrace(QStringLiteral("[BluetoothManager] disconnected OUT "));
}

void BluetoothManager::write(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len)
{
    if (!attempt.hasStream())
        return;
    if (attempt.write(FrameCodec::encode(cmd, data, len)))
        return;
    qCWarning(linkLog).noquote() << QStringLiteral(
                                        "(BluetoothManager::write) Command 0x%1 could not be "
                                        "sent: the link is ended")
                                        .arg(cmd, 2, 16, QLatin1Char('0'));
}

void BluetoothManager::bWriteByte(Buffer *buffer, std::uint8_t value)
{
    FrameCodec::appendEscaped(buffer, value);
}

void BluetoothManager::readSocket()
{
    // A copy: a handler may end the link while its bytes are processed.
    const QByteArray bytes = attempt.readAll();
    codec.receive(bytes.constData(), bytes.size());
}

QByteArray BluetoothManager::getHashCode(const QString &path) const
{
    return TgmBuilder::storedDigest(path);
}

void BluetoothManager::onReceived(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len)
{
    switch (cmd) {
    case LinkCommand::ComVersion:
        logger.onComVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::GetProductName:
        logger.onProductNameReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::GetFirmwareVersion:
        logger.OnFirmwareVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    case LinkCommand::MotionMeasurement:
        logger.onMotionMeasurementReceived(payload, len);
        break;
    case LinkCommand::SetOrientation:
    case LinkCommand::GetOrientation:
        logger.OnOrientationReceived(payload, len);
        break;
    case LinkCommand::GetBluetoothFirmwareVersion:
        logger.OnBluetoothFirmwareVersionReceived(payload, len);
        postConnect.received(cmd);
        break;
    // Known at once, not at the next status reply: no listing starts while
    // a file is being recorded.
    case LinkCommand::StartRecord:
        logger.onRecordingStarted();
        break;
    case LinkCommand::StopRecord:
        logger.onRecordingStopped();
        break;
    case LinkCommand::PerformCalibration:
        emit performCalibration();
        break;
    case LinkCommand::GetDeviceStatus:
        logger.OnDeviceStatusReceived(payload, len);
        break;
    // File-system replies: only the one awaited is taken, by the flow that
    // sent its request.
    case LinkCommand::OpenDirectory:
    case LinkCommand::ReadDirectory:
    case LinkCommand::CreateFile:
    case LinkCommand::ReadFile:
    case LinkCommand::CloseFile:
    case LinkCommand::WriteFile:
    case LinkCommand::DeleteFile:
    case LinkCommand::MoveFile:
    case LinkCommand::GetFileInfo:
        requests.dispatch(cmd, payload, len);
        break;
    default:
        // Replies nobody waits for and codes outside the command set.
        break;
    }
}
