#pragma once

#include "pairedloggerrig.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

// A raw file on the logger.
struct Recording
{
    QString folder;
    QByteArray name;
    QByteArray bytes;
    QDateTime start; // UTC, in the directory entry
};

// One simulated logger paired and selected, the link manager, and what the
// manager reports of its synchronisation cycles; the session files and the
// download registry it leaves in the logger's folder below the acquisition
// folder of Config.ini. The timers stay still unless a test shortens them;
// the post-connect chain starts the first cycle.
class DownloadRig : public PairedLoggerRig
{
public:
    explicit DownloadRig(const QString &peerName = QStringLiteral("Vrin 12"));

    // Ends a link as soon as it is lost, and links again at once.
    void relinkAfterDrops(int replyTimeout = 15000);
    void add(const Recording &recording);
    bool link();

    // Cycles ended so far.
    int cycles() const;
    bool waitCycles(int count, int timeout = 10000);
    // Starts a cycle now and waits for its end.
    bool runCycle();

    // The logger's folder; empty until the link has made it.
    QString folder() const;
    QStringList sessions() const;
    QByteArray session(const QString &name) const;
    QList<quint32> registry() const;
    static QString acquisition();

    QList<std::pair<QString, int>> progress;
    int drops = 0;

private:
    QObject context;
};
