#include "session.h"

#include "buffer.h"
#include "lap.h"
#include "lapinvalidations.h"
#include "map.h"
#include "sessionfilerewriter.h"
#include "sessiontrailer.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr qsizetype dateLength = 10;
// A field the session left as it read it takes what the file holds now.
template<typename T>
void takeUnchanged(T &wanted, const T &read, const T &now)
{
    if (wanted == read)
        wanted = now;
}

QString textOf(const QString &text)
{
    return text;
}

QString textOf(int value)
{
    return QString::number(value);
}

QString textOf(const QList<int> &laps)
{
    QStringList numbers;
    for (int lap : laps)
        numbers << QString::number(lap);
    return numbers.join(QStringLiteral(", "));
}

// A name without an "HHhmm" group keeps the older rule: five characters
// from index 13.
constexpr qsizetype legacyHourIndex = 13;
constexpr qsizetype hourLength = 5;

// Session files are named "yyyy-MM-dd", a translated separator (" at ",
// " à ", ...) and "HHhmm"; the separator's length varies with the language.
QString hourFromFileName(const QString &fileName)
{
    const auto isDigit = [&](qsizetype i) { return fileName.at(i).isDigit(); };
    for (qsizetype i = dateLength; i + hourLength <= fileName.size(); ++i) {
        if (isDigit(i) && isDigit(i + 1) && fileName.at(i + 2) == QLatin1Char('h') && isDigit(i + 3)
            && isDigit(i + 4))
            return fileName.mid(i, hourLength);
    }
    return fileName.mid(legacyHourIndex, hourLength);
}

} // namespace

Session::Session(const QString &fileSessionPath)
    : fileSessionPath(fileSessionPath)
    , recording(std::make_shared<SessionRecording>())
{
    const QString fileName = getFileSessionName();
    sessionDate = fileName.left(dateLength);
    sessionHour = hourFromFileName(fileName);
}

Session::~Session() = default;

QString Session::getFileSessionName() const
{
    return QFileInfo(fileSessionPath).fileName();
}

void Session::releaseRecording()
{
    // The texts are taken from the laps while they are there.
    getBestLapStr();
    getIdealTimeStr();
    recording = std::make_shared<SessionRecording>();
    kalmanFiltered = false;
    invalidLaps = invalidLapsToStore();
    lapList = {};
    // The best lap is a place in the laps; the best sectors, the ideal time
    // and the distance are figures of their own, which the multi-session
    // ideal time and the map labels read.
    numBestLap = -1;
    acquisitionMax = {};
}

// Laps share the recording: once they do, a change goes to a copy, and the
// laps keep the points they were cut from.
SessionRecording &Session::changeRecording()
{
    if (recording.use_count() > 1)
        recording = std::make_shared<SessionRecording>(*recording);
    return *recording;
}

void Session::addAcquisitionPoint(const PointAcquisition &point)
{
    changeRecording().append(point);
}

QList<PointAcquisition> Session::getAcquisitionList() const
{
    return recording->points(0, recording->size());
}

void Session::setAcquisitionList(const QList<PointAcquisition> &points)
{
    SessionRecording replacement(points);
    for (const SessionRecording::Side side :
         {SessionRecording::Side::Front, SessionRecording::Side::Rear})
        replacement.sampleListToChange(side) = recording->sampleList(side);
    setRecording(std::move(replacement));
}

void Session::setRecording(SessionRecording replacement)
{
    recording = std::make_shared<SessionRecording>(std::move(replacement));
    kalmanFiltered = false;
}

// Without a best lap the text read from the file stands.
QString Session::getBestLapStr()
{
    if (numBestLap >= 0 && numBestLap < lapList.size())
        infosBestLap = lapList.at(numBestLap)->getDurationLapStr();
    return infosBestLap;
}

// Without an ideal time the text read from the file stands.
QString Session::getIdealTimeStr()
{
    if (idealTime >= 0)
        infosIdealTimeStr = Lap::getStrValue(unsigned(idealTime));
    return infosIdealTimeStr;
}

void Session::setInvalidLaps(const QList<int> &lapNumbers)
{
    invalidLaps = lapNumbers;
    markStoredInvalidLaps();
}

// The other laps keep their validity.
void Session::markStoredInvalidLaps()
{
    for (const LapPtr &lap : std::as_const(lapList)) {
        if (invalidLaps.contains(int(lap->getNumLap())))
            lap->setValidity(false);
    }
}

QList<int> Session::getInvalidLaps() const
{
    QList<int> numbers;
    for (const LapPtr &lap : lapList) {
        if (!lap->isValid())
            numbers.append(int(lap->getNumLap()));
    }
    return numbers;
}

// Marks stored earlier survive a rewrite made while the session has no laps.
QList<int> Session::invalidLapsToStore() const
{
    return lapList.isEmpty() ? invalidLaps : getInvalidLaps();
}

void Session::setLapList(const QList<LapPtr> &laps)
{
    lapList = laps;
    markStoredInvalidLaps();
}

void Session::dropLaps()
{
    lapList = {};
    numBestLap = -1;
}

void Session::setMapInfos(MapPtr map)
{
    if (map == mapInfos)
        return;
    mapInfos = std::move(map);
    infosMapName = mapInfos ? mapInfos->getMapName() : QString();
    emit mapInfoChanged();
}

QString Session::getInfosMapName() const
{
    return mapInfos ? mapInfos->getMapName() : infosMapName;
}

void Session::addFrontLinearSensorPoint(LinearSensorPoint sample)
{
    changeRecording().sampleListToChange(SessionRecording::Side::Front).append(sample);
    hasFrontSensorData = true;
}

void Session::addRearLinearSensorPoint(LinearSensorPoint sample)
{
    changeRecording().sampleListToChange(SessionRecording::Side::Rear).append(sample);
    hasRearSensorData = true;
}

void Session::setLinearSensorPointLists(QList<LinearSensorPoint> front,
                                        QList<LinearSensorPoint> rear)
{
    hasFrontSensorData = !front.isEmpty();
    hasRearSensorData = !rear.isEmpty();
    SessionRecording &changed = changeRecording();
    changed.sampleListToChange(SessionRecording::Side::Front) = std::move(front);
    changed.sampleListToChange(SessionRecording::Side::Rear) = std::move(rear);
}

void Session::computeSuspensionSpeed(QList<LinearSensorPoint> &samples)
{
    if (samples.isEmpty())
        return;
    LinearSensorPoint *sample = samples.data();
    const qsizetype count = samples.size();
    for (qsizetype i = 1; i < count; ++i)
        sample[i].speed = sampleSpeed(sample[i - 1].position, sample[i].position);
    if (count >= 2)
        sample[0].speed = sample[1].speed;
}

void Session::comptuteFrontSuspensionSpeed()
{
    computeSuspensionSpeed(changeRecording().sampleListToChange(SessionRecording::Side::Front));
}

void Session::comptuteRearSuspensionSpeed()
{
    computeSuspensionSpeed(changeRecording().sampleListToChange(SessionRecording::Side::Rear));
}

void Session::setLinearSensorDataToAcquisitionPoints()
{
    comptuteFrontSuspensionSpeed();
    comptuteRearSuspensionSpeed();
    distributeLinearSensorData();
}

// A point takes its group of ten samples only when all ten are in the file.
// A point whose group is short or missing gets none: made-up zero samples
// would show as travel and let a damaged file that announces samples it
// lacks grow to many times its size in memory.
void Session::distributeLinearSensorData()
{
    changeRecording().distributeSamples();
}

SessionTrailer Session::trailerToStore()
{
    SessionTrailer trailer;
    trailer.mapName = infosMapName;
    trailer.event = infosEvent;
    trailer.driver = infosDriver;
    trailer.bestLap = getBestLapStr();
    trailer.idealTime = getIdealTimeStr();
    trailer.vehicle = infosVehicle;
    trailer.trackCondition = infosTrackCondition;
    trailer.trackTemperature = infosTrackTemp;
    trailer.tires = infosTires;
    trailer.notes = infosNotes;
    trailer.invalidLaps = invalidLapsToStore();
    trailer.readBytes = storedTextBytes;
    return trailer;
}

SessionFileSave Session::encodeSessionToTQ1(WhenFileChanged whenChanged)
{
    SessionTrailer wanted = trailerToStore();
    std::optional<TakenChanges> taken;
    SessionFileRewriter::Rebase rebase;
    if (whenChanged == WhenFileChanged::Merge)
        rebase = [this, &wanted, &taken](const SessionFileOrigin &found) {
            taken = takeChangesFrom(found, wanted);
            return std::optional(SessionFileRewriter::Wanted{flagNew, wanted});
        };
    SessionFileSave save = SessionFileRewriter::save(fileSessionPath, fileOrigin, flagNew, wanted,
                                                     rebase);
    if (save) {
        fileReplaced = false;
        fileOrigin = save.origin;
        // A later merge compares what the file holds with what the session
        // read: a text stored cut short is that text as stored.
        if (fileOrigin.isKnown())
            takeTrailerFields(trailerAsRead(fileOrigin));
        emit fileSaved();
    } else if (save.outcome == SessionFileSave::Outcome::Replaced) {
        fileReplaced = true;
    }
    if (taken)
        emit changesTaken(*taken);
    return save;
}

std::optional<TakenChanges> Session::takeFile(const SessionFileOrigin &found)
{
    if (!found.isSameRecordingAs(fileOrigin))
        return std::nullopt;
    SessionTrailer wanted = trailerToStore();
    TakenChanges taken = takeChangesFrom(found, wanted);
    fileReplaced = false;
    return taken;
}

bool Session::hasUnsavedChanges()
{
    const SessionTrailer stored = trailerAsRead(fileOrigin);
    const SessionTrailer ours = trailerToStore();
    return ours.mapName != stored.mapName || ours.event != stored.event
           || ours.driver != stored.driver || ours.vehicle != stored.vehicle
           || ours.trackCondition != stored.trackCondition
           || ours.trackTemperature != stored.trackTemperature || ours.tires != stored.tires
           || ours.notes != stored.notes || ours.invalidLaps != stored.invalidLaps
           || flagNew != (fileOrigin.flag != 0);
}

// The trailer a session read from a file with that origin starts with: the
// file's, or the session's own defaults when the file has none.
SessionTrailer Session::trailerAsRead(const SessionFileOrigin &origin) const
{
    if (origin.trailer.isEmpty())
        return Session(fileSessionPath).trailerToStore();
    Buffer buffer(std::vector<unsigned char>(origin.trailer.cbegin(), origin.trailer.cend()));
    return SessionTrailer::decode(buffer);
}

void Session::takeTrailerFields(const SessionTrailer &trailer)
{
    infosMapName = trailer.mapName;
    infosEvent = trailer.event;
    infosDriver = trailer.driver;
    infosBestLap = trailer.bestLap;
    infosIdealTimeStr = trailer.idealTime;
    infosVehicle = trailer.vehicle;
    infosTrackCondition = trailer.trackCondition;
    infosTrackTemp = trailer.trackTemperature;
    infosTires = trailer.tires;
    infosNotes = trailer.notes;
    storedTextBytes = trailer.readBytes;
    if (lapList.isEmpty())
        invalidLaps = trailer.invalidLaps;
}

// What the rider sets keeps the session's value when the other writer
// changed it too, and says so; the best lap and the ideal time are the
// laps' figures and follow them.
TakenChanges Session::takeChangesFrom(const SessionFileOrigin &found, SessionTrailer &wanted)
{
    using Field = TakenChanges::Field;
    TakenChanges taken;
    const SessionTrailer read = trailerAsRead(fileOrigin);
    const SessionTrailer now = trailerAsRead(found);
    const auto take = [&taken](auto &ours, const auto &was, const auto &theirs, Field field) {
        if (ours == was)
            ours = theirs;
        else if (theirs != was && theirs != ours)
            taken.kept.append({field, textOf(theirs)});
    };
    take(wanted.event, read.event, now.event, Field::Event);
    take(wanted.driver, read.driver, now.driver, Field::Driver);
    takeUnchanged(wanted.bestLap, read.bestLap, now.bestLap);
    takeUnchanged(wanted.idealTime, read.idealTime, now.idealTime);
    take(wanted.vehicle, read.vehicle, now.vehicle, Field::Vehicle);
    take(wanted.trackCondition, read.trackCondition, now.trackCondition, Field::TrackCondition);
    take(wanted.trackTemperature, read.trackTemperature, now.trackTemperature,
         Field::TrackTemperature);
    take(wanted.tires, read.tires, now.tires, Field::Tires);
    take(wanted.notes, read.notes, now.notes, Field::Notes);
    takeInvalidLaps(read, now, wanted, taken);
    wanted.takeBytesOf(now);
    bool flag = flagNew;
    takeUnchanged(flag, fileOrigin.flag != 0, found.flag != 0);
    flagNew = flag;

    // Shown from now on as stored.
    takeTrailerFields(wanted);
    fileOrigin = found;
    return taken;
}

// The marks belong to the laps of one map: with the map the other writer
// alone chose go its marks and figures; with the map the session chose, its
// own; laps of one map take each lap's mark from whichever writer changed
// it.
void Session::takeInvalidLaps(const SessionTrailer &read, const SessionTrailer &now,
                              SessionTrailer &wanted, TakenChanges &taken)
{
    using Field = TakenChanges::Field;
    if (wanted.mapName != now.mapName && wanted.mapName == read.mapName) {
        wanted.mapName = now.mapName;
        wanted.invalidLaps = now.invalidLaps;
        wanted.bestLap = now.bestLap;
        wanted.idealTime = now.idealTime;
        invalidLaps = now.invalidLaps;
        taken.mapName = now.mapName;
        return;
    }
    if (wanted.mapName != now.mapName) {
        if (now.mapName != read.mapName)
            taken.kept.append({Field::Map, now.mapName});
        if (now.invalidLaps != read.invalidLaps && now.invalidLaps != wanted.invalidLaps)
            taken.kept.append({Field::InvalidLaps, textOf(now.invalidLaps)});
        return;
    }
    const QList<int> marks = LapInvalidations::merged(read.invalidLaps, wanted.invalidLaps,
                                                      now.invalidLaps);
    if (lapList.isEmpty()) {
        wanted.invalidLaps = marks;
        return;
    }
    bool changed = false;
    for (const LapPtr &lap : std::as_const(lapList)) {
        const bool valid = !marks.contains(int(lap->getNumLap()));
        changed = changed || lap->isValid() != valid;
        lap->setValidity(valid);
    }
    if (!changed)
        return;
    computeValidLapValues();
    wanted.invalidLaps = getInvalidLaps();
    wanted.bestLap = getBestLapStr();
    wanted.idealTime = getIdealTimeStr();
    taken.lapsMarked = true;
}
