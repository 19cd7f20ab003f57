/*
 * Puts one Bluetooth manager in front of several simulated loggers, along with the settings files
 * and waits that tests need. The constructor gives the manager a scripted discovery that knows
 * every logger, and two signal handlers keep served, the address of the logger last reported
 * ready. The Fleet functions derive names, addresses and settings keys from a logger's index, so
 * the stored settings match the simulated peers. The waits combine the manager's view of the link
 * with the simulated logger's. LinkSignalRecord stands apart and turns the manager's signals into
 * text lines.
 */
#include "loggerfleet.h"

#include "eventwait.h"
#include "pairedloggerrig.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

LoggerFleet::LoggerFleet()
{
    auto scripted = std::make_unique<ScriptedDiscovery>();
    for (int i = 0; i < Fleet::loggerCount; ++i) {
        auto simulated = std::make_unique<SimulatedLogger>();
        simulated->setPeer(QStringLiteral("Vrin %1").arg(i + 1),
                           QBluetoothAddress(Fleet::address(i)));
        // The discovery gets a plain pointer, while ownership moves into loggers on the next line;
        // moving the unique_ptr leaves the object where it is.
        scripted->addLogger(QBluetoothAddress(Fleet::address(i)), simulated.get());
        loggers.push_back(std::move(simulated));
    }
    // The pointer is taken before the move, after which scripted is empty and the discovery
    // belongs to the manager.
    discovery = scripted.get();
    manager = std::make_unique<BluetoothManager>(std::move(scripted));
    manager->setIntervals(intervals);
    QObject::connect(manager.get(), &BluetoothManager::connectedVrin, &context,
                     [this](Device *device) {
                         // A new link must earn its own ready report, so the old one is forgotten.
                         // A null device leaves served alone, which is why isServed() checks the
                         // link as well.
                         if (device)
                             served.clear();
                     });
    QObject::connect(manager.get(), &BluetoothManager::fileDownloading, &context,
                     [this](const QString &name, int percent) {
                         const Device *linked = manager->getVrinconnected();
                         // The ready report arrives on the download signal, told apart by its name
                         // together with a percentage of -1.
                         if (linked && percent == -1 && name == QLatin1String("Vrin ready"))
                             served = linked->getMacAddress();
                     });
}

QString Fleet::address(int logger)
{
    // Only the last digit varies, so indexes 0 to 8 give well-formed addresses: index 0 ends in
    // 01, index 8 in 09.
    return QStringLiteral("00:11:22:33:44:0%1").arg(logger + 1);
}

QString Fleet::dotted(int logger)
{
    return address(logger).replace(QLatin1Char(':'), QLatin1Char('.'));
}

QString Fleet::pairedEntry(int logger)
{
    return QStringLiteral("Vrin %1 (%2)").arg(logger + 1).arg(address(logger));
}

QString Fleet::allPaired()
{
    QStringList entries;
    for (int i = 0; i < Fleet::loggerCount; ++i)
        entries.append(pairedEntry(i));
    // Entries are joined by a slash with no spaces, as in "Vrin 1 (...)/Vrin 2 (...)", each with
    // its address in the brackets.
    return entries.join(QLatin1Char('/'));
}

QString Fleet::configMonitor()
{
    return PairedLoggerRig::monitorFile(QStringLiteral("ConfigMonitor.ini"));
}

QString Fleet::configSpecific()
{
    return PairedLoggerRig::monitorFile(QStringLiteral("ConfigSpecificMacOS.ini"));
}

void Fleet::storePaired(const QString &list)
{
    PairedLoggerRig::setting(configSpecific(), QStringLiteral("PairedVrinList"), list);
}

void Fleet::selectForConnection(int logger, bool selected)
{
    // QSettings takes the slash as the border between group and key, so each logger has a group
    // named by its dotted address.
    PairedLoggerRig::setting(configMonitor(), dotted(logger) + QStringLiteral("/ConnectionAttempt"),
                             selected);
}

QVariant Fleet::settingValue(const QString &file, const QString &key)
{
    // A key that is absent gives an invalid QVariant, which a test can tell from a stored false or
    // empty text.
    return QSettings(file, QSettings::IniFormat).value(key);
}

bool Fleet::freshSettings(const QString &acquisitionFolder)
{
    // Results of these removals are ignored, since a file that was never written is no failure.
    QFile::remove(configMonitor());
    QFile::remove(configSpecific());
    for (const char *name : {"Uf", "Ub", "Ud", "Uo"})
        QFile::remove(UserFolders::monitorFolder() + QLatin1Char('/') + QLatin1String(name));
    // Everything in the folder is deleted, so the path must belong to the test alone. A folder
    // that does not exist yet counts as removed and is then created.
    if (!QDir(acquisitionFolder).removeRecursively() || !QDir().mkpath(acquisitionFolder))
        return false;
    PairedLoggerRig::setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"),
                             acquisitionFolder);
    return true;
}

BluetoothManager::Intervals Fleet::driven()
{
    BluetoothManager::Intervals value;
    // Long intervals keep the manager's timers from firing during a test, which then moves things
    // along itself with step().
    value.connexion = hour;
    value.status = hour;
    value.files = hour;
    return value;
}

// The compiler does not check the slot's name: if the slot is renamed, the call fails at run time
// with a warning and nothing else happens here. In the manager's own thread the slot runs before
// step() returns.
void LoggerFleet::step()
{
    // The connection timer's slot, by name: the tests play the timer.
    QMetaObject::invokeMethod(manager.get(), "tryToConnectVrin");
}

bool LoggerFleet::isLinkedTo(int i) const
{
    const Device *linked = manager->getVrinconnected();
    return linked && linked->getMacAddress() == Fleet::address(i);
}

bool LoggerFleet::waitLinked(int i)
{
    // Both ends must agree, as the manager and the simulated logger may notice the link at
    // different moments.
    return waitUntil([&] { return isLinkedTo(i) && logger(i).isLinked(); });
}

bool LoggerFleet::isServed(int i) const
{
    return isLinkedTo(i) && loggers.at(std::size_t(i))->isLinked() && served == Fleet::address(i);
}

bool LoggerFleet::waitServed(int i)
{
    return waitUntil([&] { return isServed(i); });
}

bool LoggerFleet::settle(int i)
{
    // The spy has to exist before the call to see its signal. wait() reacts to a signal that
    // arrives while it runs, for up to 5 seconds by default, and the link is checked afterwards
    // because it may have changed meanwhile.
    QSignalSpy pings(manager.get(), &BluetoothManager::performCalibration);
    manager->PerformCalibration(false);
    return pings.wait() && isLinkedTo(i);
}

LinkSignalRecord::LinkSignalRecord(BluetoothManager &manager)
{
    // All handlers append to one list, so a test can compare the order across different signals,
    // not just within one.
    QObject::connect(&manager, &BluetoothManager::fileDownloading, &context,
                     [this](const QString &name, int percent) {
                         events.append(
                             QStringLiteral("fileDownloading(%1,%2)").arg(name).arg(percent));
                     });
    QObject::connect(&manager, &BluetoothManager::connexionStatus, &context,
                     [this](const QString &mac, const QString &status) {
                         events.append(QStringLiteral("connexionStatus(%1,%2)").arg(mac, status));
                     });
    QObject::connect(&manager, &BluetoothManager::disconnectVrin, &context, [this](Device *d) {
        // The address is read while the signal is delivered, so the record holds no device pointer
        // that could outlive its object. A null device is written as "null".
        events.append(QStringLiteral("disconnectVrin(%1)").arg(d ? d->getMacAddress() : "null"));
    });
    QObject::connect(&manager, &BluetoothManager::connectedVrin, &context, [this](Device *d) {
        events.append(QStringLiteral("connectedVrin(%1)").arg(d ? d->getMacAddress() : "null"));
    });
    QObject::connect(&manager, &BluetoothManager::newVrinPaired, &context,
                     [this](const QList<Device *> &list) {
                         events.append(QStringLiteral("newVrinPaired(%1)").arg(list.size()));
                     });
    QObject::connect(&manager, &BluetoothManager::infoMessage, &context,
                     [this](const QString &text) { events.append("infoMessage(" + text + ")"); });
    QObject::connect(
        &manager, &BluetoothManager::trayIconMessage, &context,
        [this](const QString &text) { events.append("trayIconMessage(" + text + ")"); });
}
