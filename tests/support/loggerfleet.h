#pragma once

#include "bluetoothmanager.h"
#include "scripteddiscovery.h"
#include "simulatedlogger.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The settings and addresses of the three simulated loggers of a fleet.
namespace Fleet {

constexpr int loggerCount = 3;
constexpr int hour = 3600 * 1000;

// The address of a logger, in colon and in dot form.
QString address(int logger);
QString dotted(int logger);
// Its entry in the paired list.
QString pairedEntry(int logger);
QString allPaired();
QString configMonitor();
QString configSpecific();
void storePaired(const QString &list);
void selectForConnection(int logger, bool selected);
QVariant settingValue(const QString &file, const QString &key);
// Timers held still: the tests make the steps.
BluetoothManager::Intervals driven();
// No Monitor settings and no local firmware files, and an empty
// acquisition folder that Config.ini names; false when it cannot be made.
bool freshSettings(const QString &acquisitionFolder);

} // namespace Fleet

// Three simulated loggers, "Vrin 1" to "Vrin 3", each reachable at its own
// address through scripted discovery, and the link manager. Timers run
// only when a test shortens them: the tests make the connection steps.
class LoggerFleet
{
public:
    LoggerFleet();

    void setIntervals(const BluetoothManager::Intervals &value) { manager->setIntervals(value); }
    SimulatedLogger &logger(int i) { return *loggers.at(std::size_t(i)); }
    Device *paired(int i) const { return manager->getVrinApairesList().at(i); }

    // One automatic connection step, as the connection timer makes it.
    void step();
    bool isLinkedTo(int i) const;
    bool waitLinked(int i);
    // The logger is linked and its post-connect chain has run to the end of
    // the first session check: the link is idle.
    bool isServed(int i) const;
    bool waitServed(int i);
    // Waits until the logger has answered everything sent so far.
    bool settle(int i);

    BluetoothManager::Intervals intervals = Fleet::driven();
    std::vector<std::unique_ptr<SimulatedLogger>> loggers;
    ScriptedDiscovery *discovery = nullptr;
    std::unique_ptr<BluetoothManager> manager;

private:
    // The address of the logger whose first session check has ended since
    // it linked.
    QString served;
    QObject context;
};

// Every signal of the manager that tells the windows about the link, in
// the order emitted.
class LinkSignalRecord
{
public:
    explicit LinkSignalRecord(BluetoothManager &manager);

    QStringList events;

private:
    QObject context;
};
