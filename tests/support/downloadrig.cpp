/*
 * Drives synchronisation cycles of the link manager against a simulated logger and reads back what
 * they leave on disk. The manager's signals fill the progress list and the drop count while the
 * event loop runs, and the waiting methods poll these. Recordings are added to the logger's file
 * system, and the readers look in the single folder below the acquisition folder.
 */
#include "downloadrig.h"

#include "eventwait.h"
#include "fatdatetime.h"
#include "testfiles.h"
#include "userfolders.h"

#include <QDir>
#include <QSettings>
#include <QtEndian>

DownloadRig::DownloadRig(const QString &peerName)
    : PairedLoggerRig(peerName)
{
    // The context object is destroyed before the base class part, which cuts these connections
    // before the lists they write to are gone.
    QObject::connect(manager.get(), &BluetoothManager::fileDownloading, &context,
                     [this](const QString &name, int percent) {
                         progress.append({name, percent});
                     });
    QObject::connect(manager.get(), &BluetoothManager::disconnectVrin, &context,
                     [this] { ++drops; });
}

void DownloadRig::relinkAfterDrops(int replyTimeout)
{
    intervals.connexion = 20;
    intervals.reply = replyTimeout;
    applyIntervals();
}

void DownloadRig::add(const Recording &recording)
{
    logger.fileSystem().addFile(
        recording.folder,
        {recording.name, recording.bytes, FatDateTime::pack(recording.start), {}});
}

bool DownloadRig::link()
{
    manager->launchDiscoveryAgent();
    // Both ends must report the link, as one may know of it before the other.
    return waitUntil([this] { return manager->getVrinconnected() && logger.isLinked(); });
}

int DownloadRig::cycles() const
{
    // A cycle's end is recognised by this exact entry, so clearing the progress list also resets
    // the count.
    return int(progress.count({QStringLiteral("Vrin ready"), -1}));
}

bool DownloadRig::waitCycles(int count, int timeout)
{
    return waitUntil([&] { return cycles() >= count; }, timeout);
}

bool DownloadRig::runCycle()
{
    // Counted before the start, so that earlier cycles cannot satisfy the wait.
    const int before = cycles();
    manager->checkForFilesOnVrin();
    return waitCycles(before + 1);
}

QString DownloadRig::folder() const
{
    const QDir base(acquisition());
    const QStringList folders = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // None or several folders give an empty string rather than a guess.
    return folders.size() == 1 ? base.filePath(folders.first()) : QString();
}

QStringList DownloadRig::sessions() const
{
    return QDir(folder()).entryList({QStringLiteral("*.tq1")}, QDir::Files, QDir::Name);
}

QByteArray DownloadRig::session(const QString &name) const
{
    return readTestFile(folder() + QLatin1Char('/') + name);
}

QList<quint32> DownloadRig::registry() const
{
    const QByteArray bytes = readTestFile(folder() + QStringLiteral("/Download"));
    QList<quint32> numbers;
    // Bytes left over after the last full number are ignored: 10 bytes give two numbers.
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
        numbers.append(qFromLittleEndian<quint32>(bytes.constData() + at));
    return numbers;
}

QString DownloadRig::acquisition()
{
    return QSettings(UserFolders::configIniPath(), QSettings::IniFormat)
        .value(QStringLiteral("acquisitionFolder"))
        .toString();
}
