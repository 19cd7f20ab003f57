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

// Three simulated loggers, "Vrin 1" to "Vrin 3", each reachable at its own
// address through scripted discovery, and the link manager. Timers run
// only when a test shortens them: the tests make the connection steps.
class LoggerFleet
{
public:
    static constexpr int loggerCount = 3;
    static constexpr int hour = 3600 * 1000;

    LoggerFleet();

    // The address of a logger, in colon and in dot form.
    static QString address(int logger);
    static QString dotted(int logger);
    // Its entry in the paired list.
    static QString pairedEntry(int logger);
    static QString allPaired();
    static QString configMonitor();
    static QString configSpecific();
    static void storePaired(const QString &list);
    static void selectForConnection(int logger, bool selected);
    static QVariant settingValue(const QString &file, const QString &key);
    static BluetoothManager::Intervals driven();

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

    BluetoothManager::Intervals intervals = driven();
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
