/*
 * Prepares the disk and the simulated machine that the window tests run on. A MonitorRig writes
 * the map and the ini files first, registers its own logger with the scripted discovery, and then
 * gives discovery and tray away through platform(). Settings therefore have to be in place before
 * a window is built from the rig, and the rig has to outlive that window, because discovery was
 * given the address of its logger.
 */
#include "monitortestkit.h"

#include "eventwait.h"
#include "mapfilebuilder.h"
#include "userfolders.h"

#include <QBluetoothAddress>
#include <QDir>
#include <QSettings>
#include <QWidget>

void MonitorTestKit::useOwnTemporaryFolder()
{
    const QString folder = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(folder);
    // Qt reads TMPDIR for its temporary path on Unix, so the folder is created before the variable
    // points to it.
    qputenv("TMPDIR", folder.toLocal8Bit());
}

void MonitorTestKit::installMap()
{
    const MapFileBuilder map = MapFileBuilder::circularTrack(QGeoCoordinate(45.0, 4.0), 300.0, 60);
    TemporaryHome::write(UserFolders::defaultMapsFolder() + QStringLiteral("/Oval.map"),
                         map.bytes());
}

void MonitorTestKit::saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(VRIN_SCREENSHOTS);
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool MonitorTestKit::waitForNextStatusRequest(SimulatedLogger &logger)
{
    // The count is taken on entry, so a request that arrived earlier does not end the wait: with 3
    // seen, it takes the 4th.
    const int seen = logger.requestCount(SimulatedLogger::GetDeviceStatus);
    return waitUntil([&] { return logger.requestCount(SimulatedLogger::GetDeviceStatus) > seen; });
}

MonitorRig::MonitorRig(bool loggerPaired, bool withMap)
    : discovery(std::make_unique<ScriptedDiscovery>())
    , trayIcon(std::make_unique<TrayStandIn>())
{
    // platform() moves the owning pointer away; this plain one lets a test still reach the tray,
    // for as long as the new owner keeps it.
    tray = trayIcon.get();
    if (withMap)
        MonitorTestKit::installMap();
    if (loggerPaired) {
        const QString mac = QString::fromLatin1(MonitorTestKit::loggerMac);
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so a window built later finds the entry.
        QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("PairedVrinList"), QStringLiteral("Vrin 12 (%1)").arg(mac));
        logger.setPeer(QStringLiteral("Vrin 12"), QBluetoothAddress(mac));
        discovery->addLogger(QBluetoothAddress(mac), &logger);
        QSettings answers(UserFolders::monitorConfigPath(), QSettings::IniFormat);
        answers.setValue(QStringLiteral("00.11.22.33.44.55/MapSynchroEnabled"), false);
        answers.setValue(QStringLiteral("CalibratedVrinList"), QStringLiteral("/") + mac);
    }
}

void MonitorRig::askOnFirstLink()
{
    // Has to run before the window links, since these are the stored answers that keep the two
    // questions away.
    QSettings answers(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    answers.remove(QStringLiteral("00.11.22.33.44.55/MapSynchroEnabled"));
    answers.remove(QStringLiteral("CalibratedVrinList"));
}

MonitorPlatform MonitorRig::platform()
{
    MonitorPlatform parts;
    parts.discovery = std::move(discovery);
    parts.trayIcon = std::move(trayIcon);
    return parts;
}
