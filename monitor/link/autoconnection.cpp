/*
 * Decides, step by step, which logger to link, and acts through the callbacks of Link. A timer
 * runs tryToConnectVrin(), whose tests go by rank: nothing to link, calibration, the open window,
 * a single selected logger, then the turns of several. The turn is kept in roundRobinIndex, which
 * startConnexionTimer() and forceVrinConnexion() set before they run a step at once. The selection
 * is read afresh at each step, so the index may have gone stale and is checked before use.
 */
#include "autoconnection.h"

#include "device.h"
#include "linklog.h"
#include "linktrace.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

AutoConnection::AutoConnection(Link link, const QString &configMonitorPath, QObject *parent)
    : QObject(parent)
    , link(std::move(link))
    , configMonitorPath(configMonitorPath)
{
}

void AutoConnection::startConnexionTimer()
{
    linkTrace(QStringLiteral("[BluetoothManager] startConnexionTimer => IN "));
    // Created at the first start and kept after a stop; forceVrinConnexion() takes its existence
    // as the sign that automatic connection has run.
    if (!connexionTimer) {
        connexionTimer = new QTimer(this);
        connect(connexionTimer, &QTimer::timeout, this, &AutoConnection::tryToConnectVrin);
    }

    // The round robin goes on from the logger linked last; an empty text
    // matches every logger, so the last one is taken.
    roundRobinIndex = 0;
    const QString last = QSettings(configMonitorPath, QSettings::IniFormat)
                             .value(QStringLiteral("lastVrinConnected"))
                             .toString();
    const QList<Device *> selected = link.selected();
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected.at(i)->getMacAddress().contains(last))
            roundRobinIndex = int(i);
    }

    // Starting a running timer restarts its count, so the next timed step comes a full interval
    // after the one made here.
    connexionTimer->start(interval);
    tryToConnectVrin();
    linkTrace(QStringLiteral("[BluetoothManager] startConnexionTimer => OUT "));
}

void AutoConnection::stopConnexionTimer()
{
    if (connexionTimer)
        connexionTimer->stop();
}

bool AutoConnection::isRunning() const
{
    return connexionTimer && connexionTimer->isActive();
}

bool AutoConnection::forceVrinConnexion(Device *device)
{
    if (!connexionTimer || !device)
        return false;
    const QList<Device *> selected = link.selected();
    int found = -1;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected.at(i)->isSameLogger(device))
            found = int(i);
    }
    // Out of range: the next step starts again from the first logger.
    roundRobinIndex = found;
    if (found < 0)
        return false;
    // The old link is ended before the step, because a step leaves an existing link alone when the
    // window is open or a single logger is selected. The timer is started even if it had been
    // stopped.
    link.endLink();
    connexionTimer->start(interval);
    tryToConnectVrin();
    return true;
}

void AutoConnection::attempt(Device *device)
{
    link.attempt(device);
    emit connexionStatus(device->getMacAddress(),
                         QCoreApplication::translate("BluetoothManager", "Trying to connect"));
}

void AutoConnection::tryToConnectVrin()
{
    linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin  => IN "));
    const QList<Device *> selected = link.selected();
    Device *const linked = link.linked();

    // With the window open an empty selection does not matter, since the logger chosen there is
    // the one to link.
    if (selected.isEmpty() && !monitorWindowOpen) {
        emit connexionStatus(QString(), QString());
        link.endLink();
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 1"));
        return;
    }
    if (calibrationInProgress) {
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 2 "));
        return;
    }
    if (monitorWindowOpen) {
        if (linked) {
            linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 3"));
            return;
        }
        // No logger may be chosen yet; the step then does nothing and the next one looks again.
        if (Device *chosen = link.chosen())
            attempt(chosen);
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
        return;
    }
    if (selected.size() == 1) {
        if (linked) {
            linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 4 "));
            return;
        }
        attempt(selected.first());
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
        return;
    }

    // Several loggers take turns, but a logger being served keeps its link
    // until its flows end; a file transfer counts as one.
    if (link.flowsRunning()) {
        for (const auto &[name, value] : link.flowFlags())
            qCInfo(linkLog).noquote()
                << QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(int(value));
        qCInfo(linkLog).noquote() << QStringLiteral(
            "[BluetoothManager] One or many condition are not fill ");
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 5 "));
        return;
    }
    // The index is brought back into range here and not where it is raised. With two loggers it
    // goes 0, 1, then 2, which wraps to 0; the -1 left by a failed forceVrinConnexion() and a
    // shortened selection are caught as well.
    if (roundRobinIndex < 0 || roundRobinIndex >= selected.size())
        roundRobinIndex = 0;
    Device *next = selected.at(roundRobinIndex);
    // If the turn falls on the logger already linked, its link is kept, but the turn still moves
    // on, so the next idle step tries another.
    if (!next->isSameLogger(linked))
        attempt(next);
    ++roundRobinIndex;
    linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
}
