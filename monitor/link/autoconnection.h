#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class Device;
class QTimer;

// Automatic connection: every interval, a step decides which logger to link
// next. With the window's status tab open, only the logger chosen there is
// linked; with one logger selected for automatic connection, it is linked
// whenever it is not; with several, they take turns, the link moving on
// whenever the logger served is idle, from the one linked last. While the
// window's questions or calibration run, no step acts.
class AutoConnection : public QObject
{
    Q_OBJECT

public:
    // A flag of a flow, by its name in the log line of a step that waits.
    using FlowFlag = std::pair<const char *, bool>;

    // What a step reads of the link and does with it.
    struct Link
    {
        // The paired loggers selected for automatic connection.
        std::function<QList<Device *>()> selected;
        std::function<Device *()> linked;
        std::function<Device *()> chosen;
        // A flow runs, which keeps a served logger's link: a step waits.
        std::function<bool()> flowsRunning;
        // The flags of the flows, for the line of a step that waits.
        std::function<QList<FlowFlag>()> flowFlags;
        // One connection attempt, ending any earlier link.
        std::function<void(Device *)> attempt;
        std::function<void()> endLink;
    };

    AutoConnection(Link link, const QString &configMonitorPath, QObject *parent = nullptr);

    // Applies from the next start of the timer.
    void setInterval(int milliseconds) { interval = milliseconds; }

    // Starts the steps: the turn goes on from the logger linked last, one
    // step at once, then one per interval.
    void startConnexionTimer();
    // Stops the steps; the link is not this object's to end.
    void stopConnexionTimer();
    bool isRunning() const;
    // The next step links this selected logger, and comes at once; false
    // when automatic connection never ran or the logger is not selected.
    bool forceVrinConnexion(Device *device);
    // One step.
    void tryToConnectVrin();

    void setMonitorWindowOpen(bool open) { monitorWindowOpen = open; }
    bool isMonitorWindowOpen() const { return monitorWindowOpen; }
    void setCalibrationInProgress(bool inProgress) { calibrationInProgress = inProgress; }
    bool getCalibrationInProgress() const { return calibrationInProgress; }

signals:
    // A logger's address and "Trying to connect" at each attempt; two empty
    // texts when there is nothing to try.
    void connexionStatus(QString adress, QString status);

private:
    void attempt(Device *device);

    Link link;
    QString configMonitorPath;
    QTimer *connexionTimer = nullptr;
    int interval = 10000;
    int roundRobinIndex = 0;
    bool monitorWindowOpen = false;
    bool calibrationInProgress = false;
};
