/*
 * Sets up one logger that the link manager can find: it stores the paired entry, registers the
 * logger with a scripted discovery and gives that discovery to the manager.
 */
#include "pairedloggerrig.h"

#include "scripteddiscovery.h"
#include "userfolders.h"

#include <QBluetoothAddress>
#include <QSettings>

PairedLoggerRig::PairedLoggerRig(const QString &peerName, const QByteArray &productName)
{
    const QBluetoothAddress address(QString::fromLatin1(loggerMac));
    setting(monitorFile(QStringLiteral("ConfigSpecificMacOS.ini")),
            QStringLiteral("PairedVrinList"),
            peerName + QStringLiteral(" (%1)").arg(QString::fromLatin1(loggerMac)));
    logger.setPeer(peerName, address);
    logger.setProductName(productName);
    auto scripted = std::make_unique<ScriptedDiscovery>();
    // Has to come before the move below, which leaves this pointer empty.
    scripted->addLogger(address, &logger);
    manager = std::make_unique<BluetoothManager>(std::move(scripted));
    intervals.connexion = hour;
    intervals.status = hour;
    intervals.files = hour;
    applyIntervals();
}

// Members go in reverse order, so the manager is destroyed before the logger that its discovery
// was given.
PairedLoggerRig::~PairedLoggerRig() = default;

QString PairedLoggerRig::monitorFile(const QString &name)
{
    return UserFolders::monitorFolder() + QLatin1Char('/') + name;
}

void PairedLoggerRig::setting(const QString &file, const QString &key, const QVariant &value)
{
    // The temporary writes its change to the file when it is destroyed, at the end of this
    // statement.
    QSettings(file, QSettings::IniFormat).setValue(key, value);
}
