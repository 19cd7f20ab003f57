#pragma once

#include "bluetoothmanager.h"
#include "simulatedlogger.h"

#include <QString>
#include <QVariant>

#include <memory>

// One simulated logger, stored in the paired list and so selected for
// automatic connection, and the link manager that reaches it through
// scripted discovery. The connection, status and listing timers are held
// still; a test shortens the ones it needs through intervals.
class PairedLoggerRig
{
public:
    static constexpr char loggerMac[] = "00:11:22:33:44:55";
    static constexpr int hour = 3600 * 1000;

    explicit PairedLoggerRig(const QString &peerName = QStringLiteral("Vrin 12"),
                             const QByteArray &productName = "Vrin");
    virtual ~PairedLoggerRig();

    PairedLoggerRig(const PairedLoggerRig &) = delete;
    PairedLoggerRig &operator=(const PairedLoggerRig &) = delete;

    // Hands the current intervals to the manager.
    void applyIntervals() { manager->setIntervals(intervals); }

    // A file of the Monitor's settings folder ("ConfigMonitor.ini", "Uf", ...).
    static QString monitorFile(const QString &name);
    static void setting(const QString &file, const QString &key, const QVariant &value);

    SimulatedLogger logger;
    std::unique_ptr<BluetoothManager> manager;
    BluetoothManager::Intervals intervals;
};
