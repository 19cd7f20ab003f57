#include "session.h"

#include "buffer.h"
#include "lap.h"
#include "map.h"
#include "sessionfilerewriter.h"
#include "sessiontrailer.h"

#include <QFileInfo>

namespace {

constexpr qsizetype dateLength = 10;
// A field the session left as it read it takes what the file holds now.
template<typename T>
void takeUnchanged(T &wanted, const T &read, const T &now)
{
    if (wanted == read)
        wanted = now;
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
    SessionFileRewriter::Rebase rebase;
    if (whenChanged == WhenFileChanged::Merge)
        rebase = [this, &wanted](const SessionFileOrigin &found) {
            takeChangesFrom(found, wanted);
            return std::optional(SessionFileRewriter::Wanted{flagNew, wanted});
        };
    SessionFileSave save = SessionFileRewriter::save(fileSessionPath, fileOrigin, flagNew, wanted,
                                                     rebase);
    if (save) {
        fileOrigin = save.origin;
        emit fileSaved();
    }
    return save;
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

void Session::takeChangesFrom(const SessionFileOrigin &found, SessionTrailer &wanted)
{
    const SessionTrailer read = trailerAsRead(fileOrigin);
    const SessionTrailer now = trailerAsRead(found);
    takeUnchanged(wanted.mapName, read.mapName, now.mapName);
    takeUnchanged(wanted.event, read.event, now.event);
    takeUnchanged(wanted.driver, read.driver, now.driver);
    takeUnchanged(wanted.bestLap, read.bestLap, now.bestLap);
    takeUnchanged(wanted.idealTime, read.idealTime, now.idealTime);
    takeUnchanged(wanted.vehicle, read.vehicle, now.vehicle);
    takeUnchanged(wanted.trackCondition, read.trackCondition, now.trackCondition);
    takeUnchanged(wanted.trackTemperature, read.trackTemperature, now.trackTemperature);
    takeUnchanged(wanted.tires, read.tires, now.tires);
    takeUnchanged(wanted.notes, read.notes, now.notes);
    takeUnchanged(wanted.invalidLaps, read.invalidLaps, now.invalidLaps);
    wanted.takeBytesOf(now);
    storedTextBytes = wanted.readBytes;
    bool flag = flagNew;
    takeUnchanged(flag, fileOrigin.flag != 0, found.flag != 0);
    flagNew = flag;

    // Shown from now on as stored; the laps keep their own validity.
    infosMapName = wanted.mapName;
    infosEvent = wanted.event;
    infosDriver = wanted.driver;
    infosBestLap = wanted.bestLap;
    infosIdealTimeStr = wanted.idealTime;
    infosVehicle = wanted.vehicle;
    infosTrackCondition = wanted.trackCondition;
    infosTrackTemp = wanted.trackTemperature;
    infosTires = wanted.tires;
    infosNotes = wanted.notes;
    if (lapList.isEmpty())
        invalidLaps = wanted.invalidLaps;
    fileOrigin = found;
}
