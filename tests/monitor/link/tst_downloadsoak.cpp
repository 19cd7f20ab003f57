// The download road under random faults, round after round from one seed:
// lost, repeated, split and garbled replies, chunks at the wrong offset,
// links dropped mid-file, recordings started mid-cycle, sessions that
// cannot be saved and a full disk. Whatever happens, every recording made
// on the logger ends up as exactly one session file, byte for byte what a
// clean download makes of it, and the download registry never holds a
// number whose session was not saved.
//
// CI runs a fixed number of rounds; VRIN_SOAK_ROUNDS and VRIN_SOAK_SEED
// choose a longer run by hand, whose figures are printed at the end.

#include "bluetoothmanager.h"
#include "downloadrig.h"
#include "eventwait.h"
#include "filesizelimit.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "simulatedlogger.h"
#include "tkdfilebuilder.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

using FS = SimulatedFileSystem;

namespace {

constexpr int defaultRounds = 60;
constexpr quint32 defaultSeed = 20240517;
// A dropped reply ends the link after this long, and it is made again at once.
constexpr int replyTimeout = 300;
// Time enough for a round: a few links lost and made again.
constexpr int roundTimeout = 30000;
// Recordings already downloaded are taken off the logger beyond this many
// files, as a rider clears it now and then, so that listings stay short.
constexpr int filesKeptOnLogger = 24;

// One recording: its raw file, or a `.tkd` file and its `.kpw` twin.
struct Take
{
    quint32 number = 0;
    QList<Recording> files;
    QByteArray savedFile; // the one its session is made of
};

// What each round brings: recordings put on the logger before it, and
// one the logger may start recording while it is listed.
struct RoundPlan
{
    QList<Take> takes;
    std::optional<Take> recordedMidCycle;
};

// The faults drawn, and what came of them.
struct Figures
{
    int rounds = 0;
    int recordings = 0;
    int lostReplies = 0;
    int repeatedReplies = 0;
    int garbledReplies = 0;
    int splitRounds = 0;
    int wrongOffsets = 0;
    int linksDropped = 0;
    int recordingsMidCycle = 0;
    int saveFailures = 0;
    int fullDisks = 0;
    int cyclesAskedAtLink = 0;
};

// Makes the recordings, numbered in the order they are made, one minute
// apart so that each gets a session name of its own.
class RecordingMaker
{
public:
    explicit RecordingMaker(QRandomGenerator &random)
        : m_random(random)
    {
    }

    Take next()
    {
        Take take;
        take.number = ++m_number;
        const QDateTime start = QDateTime(QDate(2024, 5, 17), QTime(8, 0), Qt::UTC)
                                    .addSecs(60 * qint64(m_number));
        const QByteArray base
            = QByteArray::number(take.number, 16).toUpper().rightJustified(4, '0');
        const int points = 5 + int(m_random.bounded(30));
        switch (m_random.bounded(4)) {
        case 0:
            take.files.append(
                {FS::root, base + ".KPW", KpwFileBuilder::ride(points).bytes(), start});
            break;
        case 1:
            take.files.append({FS::daq, base + ".TKD", tkd("1.2.0.0", points), start});
            break;
        case 2: // a complete .tkd file: its twin is not fetched
            take.files.append({FS::daq, base + ".TKD", tkd("1.2.0.0", points), start});
            take.files.append(
                {FS::root, base + ".KPW", KpwFileBuilder::ride(points).bytes(), start});
            break;
        default: // an older .tkd file gives way to its twin
            take.files.append({FS::daq, base + ".TKD", tkd("1.1.0.0", points), start});
            take.files.append(
                {FS::root, base + ".KPW", KpwFileBuilder::ride(points + 3).bytes(), start});
            take.savedFile = take.files.last().name;
            return take;
        }
        take.savedFile = take.files.first().name;
        return take;
    }

private:
    static QByteArray tkd(const QByteArray &version, int points)
    {
        TkdFileBuilder builder = TkdFileBuilder::ride(points, true);
        builder.version(version);
        return builder.bytes();
    }

    QRandomGenerator &m_random;
    quint32 m_number = 0;
};

void addTake(DownloadRig &rig, const Take &take)
{
    for (const Recording &file : take.files)
        rig.add(file);
}

void removeTake(DownloadRig &rig, const Take &take)
{
    for (const Recording &file : take.files)
        rig.logger.fileSystem().removeFile(file.folder + QLatin1Char('/')
                                           + QString::fromLatin1(file.name));
}

// The name of the raw file a CreateFile request opens, after the mode byte.
QByteArray fileNameOf(const QByteArray &createFilePayload)
{
    const QByteArray path = createFilePayload.mid(1, createFilePayload.indexOf('\0', 1) - 1);
    return path.mid(path.lastIndexOf('/') + 1);
}

// A fresh acquisition folder and no Monitor settings, as at a first start.
bool freshFolders()
{
    QFile::remove(UserFolders::monitorConfigPath());
    QFile::remove(UserFolders::monitorSpecificConfigPath());
    const QString acquisition = UserFolders::settingsFolder() + QStringLiteral("/SoakAcquisition");
    if (!QDir(acquisition).removeRecursively() || !QDir().mkpath(acquisition))
        return false;
    PairedLoggerRig::setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"),
                             acquisition);
    return true;
}

// What the folder holds: the session files by name, and anything else.
struct FolderContent
{
    QMap<QString, QByteArray> sessions;
    QStringList others;
};

FolderContent contentOf(const DownloadRig &rig)
{
    FolderContent content;
    const QDir folder(rig.folder());
    // A folder standing where a session goes is no session.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.endsWith(QLatin1String(".tq1")) && files.contains(name))
            content.sessions.insert(name, rig.session(name));
        else if (name != QLatin1String("Download"))
            content.others.append(name);
    }
    return content;
}

} // namespace

class TestDownloadSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRecordingOnceWhateverTheFaults();

private:
    // The session a clean download makes of each recording, by number.
    bool downloadClean(const QList<Take> &takes);
    // Every number in the registry has its session saved, byte for byte the
    // clean one (under the next free name where a folder stood in the way),
    // and is one of the first recordings, in order; when idle, the folder
    // holds just those sessions.
    QString checkRegistry(const DownloadRig &rig, bool idle) const;
    // Draws the round's faults, runs one cycle through them and waits for
    // its end; the recording started mid-cycle is whole on the logger after.
    void runRound(DownloadRig &rig, const std::optional<Take> &recorded);
    // From now on, each link asks for a cycle as it comes up, once the
    // logger's versions are in and before the checks that follow a new link
    // have run (as the window may, from a question box's event loop).
    QMetaObject::Connection askCycleAtLink(DownloadRig &rig);

    quint32 m_seed = defaultSeed;
    int m_rounds = defaultRounds;
    // The faults, drawn apart from the plan.
    std::unique_ptr<QRandomGenerator> m_random;
    struct CleanSession
    {
        QString name;
        QByteArray bytes;
        QByteArray savedFile;
    };
    QMap<quint32, CleanSession> m_clean;
    // The session names a folder once stood in the way of. A cycle that
    // chose its name while the folder stood there rightly saved the session
    // beside it, under the next free name.
    QStringList m_blockedNames;
    Figures m_figures;
};

void TestDownloadSoak::initTestCase()
{
    if (qEnvironmentVariableIsSet("VRIN_SOAK_ROUNDS"))
        m_rounds = qEnvironmentVariableIntValue("VRIN_SOAK_ROUNDS");
    if (qEnvironmentVariableIsSet("VRIN_SOAK_SEED"))
        m_seed = quint32(qEnvironmentVariableIntValue("VRIN_SOAK_SEED"));
    m_random = std::make_unique<QRandomGenerator>(m_seed + 1);
}

bool TestDownloadSoak::downloadClean(const QList<Take> &takes)
{
    if (!freshFolders())
        return false;
    DownloadRig rig;
    QStringList known;
    bool linked = false;
    for (const Take &take : takes) {
        addTake(rig, take);
        const bool done = linked ? rig.runCycle() : (linked = rig.link()) && rig.waitCycles(1);
        const QStringList sessions = rig.sessions();
        if (!done || sessions.size() != known.size() + 1)
            return false;
        for (const QString &name : sessions) {
            if (!known.contains(name)) {
                m_clean.insert(take.number, {name, rig.session(name), take.savedFile});
                known.append(name);
            }
        }
        removeTake(rig, take);
    }
    return true;
}

QString TestDownloadSoak::checkRegistry(const DownloadRig &rig, bool idle) const
{
    const QList<quint32> registry = rig.registry();
    const FolderContent content = contentOf(rig);
    for (qsizetype i = 0; i < registry.size(); ++i) {
        if (registry.at(i) != quint32(i + 1))
            return QStringLiteral("the registry holds %1 in place %2")
                .arg(registry.at(i))
                .arg(i + 1);
        CleanSession clean = m_clean.value(registry.at(i));
        if (!content.sessions.contains(clean.name) && m_blockedNames.contains(clean.name)) {
            const QString base = clean.name.chopped(4);
            for (auto it = content.sessions.cbegin(); it != content.sessions.cend(); ++it) {
                if (it.key().startsWith(base + QLatin1Char('(')) && it.value() == clean.bytes)
                    clean.name = it.key();
            }
        }
        if (!content.sessions.contains(clean.name)) {
            QStringList unexpected = content.sessions.keys();
            for (const quint32 number : registry)
                unexpected.removeAll(m_clean.value(number).name);
            return QStringLiteral("%1 is in the registry, its session %2 is not saved (the "
                                  "folder holds instead: %3)")
                .arg(i + 1)
                .arg(clean.name, unexpected.join(QStringLiteral(", ")));
        }
        if (content.sessions.value(clean.name) != clean.bytes)
            return QStringLiteral("%1 differs from its clean download").arg(clean.name);
    }
    if (!idle)
        return {};
    if (content.sessions.size() != registry.size())
        return QStringLiteral("%1 sessions for %2 numbers in the registry")
            .arg(content.sessions.size())
            .arg(registry.size());
    if (!content.others.isEmpty())
        return QStringLiteral("left in the folder: %1")
            .arg(content.others.join(QStringLiteral(", ")));
    return {};
}

void TestDownloadSoak::everyRecordingOnceWhateverTheFaults()
{
    // Every recording of the run is made first, so that its clean download
    // is known; the soak then puts them on the logger round by round.
    QRandomGenerator planning(m_seed);
    RecordingMaker maker(planning);
    QList<RoundPlan> plans(m_rounds);
    QList<Take> every;
    for (RoundPlan &plan : plans) {
        for (int i = int(planning.bounded(3)); i > 0; --i)
            every.append(plan.takes.emplaceBack(maker.next()));
        if (planning.bounded(7) == 0)
            every.append(*(plan.recordedMidCycle = maker.next()));
    }
    {
        LogCapture quiet;
        QVERIFY(downloadClean(every));
    }
    QCOMPARE(m_clean.size(), every.size());

    QVERIFY(freshFolders());
    DownloadRig rig;
    // The Monitor's status poll and its next session check, sped up.
    rig.intervals.status = 200;
    rig.intervals.files = 100;
    rig.relinkAfterDrops(replyTimeout);
    rig.logger.fileSystem().setChunkSize(200);
    rig.logger.fileSystem().setEntriesPerReply(6);
    // The registry is looked at whenever a file is opened or closed, that is
    // before and after every save.
    QString midCycleFailure;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command) {
                         if (midCycleFailure.isEmpty()
                             && (command == FS::CreateFile || command == FS::CloseFile))
                             midCycleFailure = checkRegistry(rig, false);
                     });
    {
        // The first round starts while the checks that follow the link run.
        LogCapture quiet;
        const QMetaObject::Connection asker = askCycleAtLink(rig);
        QVERIFY(rig.link());
        QObject::disconnect(asker);
    }

    QList<Take> onLogger;
    for (int round = 0; round < m_rounds; ++round) {
        for (const Take &take : std::as_const(plans.at(round).takes)) {
            addTake(rig, take);
            onLogger.append(take);
        }
        runRound(rig, plans.at(round).recordedMidCycle);
        QVERIFY2(!QTest::currentTestFailed(), qPrintable(QStringLiteral("round %1").arg(round)));
        if (plans.at(round).recordedMidCycle)
            onLogger.append(*plans.at(round).recordedMidCycle);
        const QString failure = checkRegistry(rig, true);
        QVERIFY2(failure.isEmpty(),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(failure)));
        QVERIFY2(midCycleFailure.isEmpty(), qPrintable(midCycleFailure));
        // Clears the logger of recordings already saved beyond a few.
        while (onLogger.size() > filesKeptOnLogger
               && onLogger.first().number <= quint32(rig.registry().size())) {
            removeTake(rig, onLogger.takeFirst());
        }
    }

    // The faults stop; the next cycles fetch whatever is left.
    rig.logger.faults().setRandomSplits(1);
    rig.logger.faults().setRandomMerges(0);
    rig.logger.faults().setRandomNoise(0);
    rig.logger.disconnectAfterRequests(std::numeric_limits<int>::max());
    for (int cycle = 0; cycle < 10 && rig.registry().size() < every.size(); ++cycle) {
        LogCapture quiet;
        const int before = rig.cycles();
        rig.manager->checkForFilesOnVrin();
        QVERIFY(rig.waitCycles(before + 1, roundTimeout));
    }
    QCOMPARE(rig.registry().size(), every.size());
    const QString failure = checkRegistry(rig, true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(midCycleFailure.isEmpty(), qPrintable(midCycleFailure));

    m_figures.rounds = m_rounds;
    m_figures.recordings = int(every.size());
    const Figures &f = m_figures;
    std::printf("soak (seed %u): %d rounds, %d cycles, %d recordings, %d session files, "
                "0 lost, 0 doubled; links ended %d times; faults injected: %d lost, %d repeated, "
                "%d garbled replies, %d wrong offsets, %d rounds of split and merged writes, "
                "%d links dropped mid-cycle, %d recordings started mid-cycle, %d save failures, "
                "%d full disks, %d cycles asked as a link came up\n",
                m_seed, f.rounds, rig.cycles(), f.recordings, int(contentOf(rig).sessions.size()),
                rig.drops, f.lostReplies, f.repeatedReplies, f.garbledReplies, f.wrongOffsets,
                f.splitRounds, f.linksDropped, f.recordingsMidCycle, f.saveFailures, f.fullDisks,
                f.cyclesAskedAtLink);
}

QMetaObject::Connection TestDownloadSoak::askCycleAtLink(DownloadRig &rig)
{
    return QObject::connect(
        rig.manager.get(), &BluetoothManager::connectedVrin, rig.manager.get(),
        [this, &rig](Device *device) {
            if (!device)
                return;
            QSignalSpy versions(rig.manager.get(),
                                &BluetoothManager::bluetoothFirmwareVersionReceived);
            const int drops = rig.drops;
            waitUntil([&] { return !versions.isEmpty() || rig.drops != drops; }, roundTimeout);
            rig.manager->checkForFilesOnVrin();
            ++m_figures.cyclesAskedAtLink;
        });
}

void TestDownloadSoak::runRound(DownloadRig &rig, const std::optional<Take> &recorded)
{
    QRandomGenerator &random = *m_random;
    LinkFaults &faults = rig.logger.faults();
    LogCapture quiet;

    // Replies lost, repeated or garbled, of any command or one of the flow.
    static const QList<std::optional<quint8>> commands{std::nullopt,      FS::OpenDirectory,
                                                       FS::ReadDirectory, FS::CreateFile,
                                                       FS::ReadFile,      FS::CloseFile};
    for (int i = int(random.bounded(3)); i > 0; --i) {
        const auto kind = LinkFaults::ReplyFault(random.bounded(3));
        const std::optional<quint8> command = commands.at(random.bounded(int(commands.size())));
        faults.injectReplyFault(kind, 1 + int(random.bounded(30)), command);
        ++(kind == LinkFaults::ReplyFault::Drop        ? m_figures.lostReplies
           : kind == LinkFaults::ReplyFault::Duplicate ? m_figures.repeatedReplies
                                                       : m_figures.garbledReplies);
    }
    // Writes split and merged anywhere, noise between frames.
    const int pieces = 1 + int(random.bounded(4));
    faults.setRandomSplits(pieces);
    faults.setRandomMerges(int(random.bounded(60)));
    faults.setRandomNoise(int(random.bounded(4)));
    if (pieces > 1)
        ++m_figures.splitRounds;
    if (random.bounded(6) == 0) {
        const qint64 shift = 1 + qint64(random.bounded(200));
        rig.logger.fileSystem().answerWrongOffset(1 + int(random.bounded(8)),
                                                  random.bounded(2) == 0 ? shift : -shift);
        ++m_figures.wrongOffsets;
    }
    if (random.bounded(4) == 0) {
        // Mostly in the middle of a file.
        const std::optional<quint8> command = random.bounded(2) == 0
                                                  ? std::optional<quint8>(FS::ReadFile)
                                                  : std::nullopt;
        rig.logger.disconnectAfterRequests(1 + int(random.bounded(25)), command);
        ++m_figures.linksDropped;
    }
    if (recorded) {
        const Recording &file = recorded->files.first();
        rig.logger.startRecordingAfterListing(
            random.bounded(2) == 0 ? FS::root : FS::daq, file.folder,
            {file.name, file.bytes.left(file.bytes.size() / 3), FatDateTime::pack(file.start), {}},
            random.bounded(2) == 0);
        ++m_figures.recordingsMidCycle;
    }
    // A session that cannot be saved: a folder stands where it goes.
    QStringList blocked;
    QMetaObject::Connection blocker;
    if (random.bounded(7) == 0) {
        blocker = QObject::connect(
            &rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
            [this, &rig, &blocked, opened = 0,
             nth = 1 + int(random.bounded(3))](quint8 command, const QByteArray &payload) mutable {
                if (command != FS::CreateFile || ++opened != nth)
                    return;
                // Only the file the session is made of: a folder made
                // before its name is chosen would only change the name.
                const QByteArray name = fileNameOf(payload);
                const CleanSession session = m_clean.value(
                    name.left(name.indexOf('.')).toUInt(nullptr, 16));
                const QString path = rig.folder() + QLatin1Char('/') + session.name;
                if (name == session.savedFile && QDir().mkpath(path)) {
                    blocked.append(path);
                    m_blockedNames.append(session.name);
                }
            });
        ++m_figures.saveFailures;
    }
    QMetaObject::Connection asker;
    if (random.bounded(3) == 0)
        asker = askCycleAtLink(rig);
    // Every file written in the round fails beyond a few kilobytes.
    std::unique_ptr<FileSizeLimit> fullDisk;
    if (random.bounded(6) == 0) {
        fullDisk = std::make_unique<FileSizeLimit>(rlim_t(random.bounded(16, 6000)));
        ++m_figures.fullDisks;
    }

    // The round ends with the cycle, or with the recording started in it:
    // the logger then stops recording, and a cycle fetches what it has.
    const int before = rig.cycles();
    rig.manager->checkForFilesOnVrin();
    const auto recording = [&] {
        return recorded
               && rig.logger.fileSystem().file(recorded->files.first().folder + QLatin1Char('/')
                                               + QString::fromLatin1(recorded->files.first().name));
    };
    bool ended = waitUntil([&] { return rig.cycles() > before || recording(); }, roundTimeout);
    if (recorded) {
        // One that never started is put on the logger whole.
        rig.logger.cancelRecordingStart();
        addTake(rig, *recorded);
        rig.logger.stopRecording();
        ended = rig.waitCycles(before + 1, roundTimeout);
    }
    fullDisk.reset();
    QObject::disconnect(blocker);
    QObject::disconnect(asker);
    for (const QString &path : std::as_const(blocked))
        QDir(path).removeRecursively();
    QVERIFY2(ended, "a round did not end");
}

QTEST_GUILESS_MAIN(TestDownloadSoak)
#include "tst_downloadsoak.moc"
