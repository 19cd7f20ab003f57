#pragma once

#include "lap.h"
#include "linearsensorpoint.h"
#include "map.h"
#include "maxacquisition.h"
#include "pointacquisition.h"
#include "pointrun.h"
#include "sessionfileorigin.h"
#include "sessionfilesave.h"
#include "sessionrecording.h"
#include "sessiontrailer.h"
#include "takenchanges.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

struct LapCut;
struct MapChoice;
struct SessionTrailer;

// One recorded riding session as the Analyzer holds it: the session file's
// path with the date and hour from its name, the recording (the 10 Hz
// points and the 100 Hz suspension samples, see SessionRecording), the
// new-session flag, the information the user edits and what the analysis
// adds (map, laps, extremes, best sectors).
//
// Created by the session-file reader; belongs to one thread at a time. It
// shares its laps (LapPtr) and holds its map (MapPtr): views keep the laps
// they show, and the map stays valid while the session holds it. Views that
// keep the session itself hold a QPointer<Session>.
//
// A session made on another thread (the statistics worker's) is handed over
// once it is complete: the worker calls moveToThread() with the receiving
// thread, then passes it (and its ownership) under the lock of the session
// list; from then on only the receiving thread uses it.
class Session : public QObject
{
    Q_OBJECT

public:
    explicit Session(const QString &fileSessionPath);
    ~Session() override;

    QString getFileSessionPath() const { return fileSessionPath; }
    // After the file got a new name; the date and hour texts stay.
    void setFileSessionPath(const QString &path) { fileSessionPath = path; }
    QString getFileSessionName() const;
    QString getSessionDate() const { return sessionDate; }
    QString getSessionHour() const { return sessionHour; }
    bool isValid() const { return !recording->isEmpty(); }
    // Frees the points, the suspension samples, the laps and the extremes
    // (nearly all of a session's memory) and keeps what a list of sessions
    // shows and what the multi-session ideal time reads: the date and hour,
    // the information, the map, the best-lap and ideal-time texts, the
    // invalid-lap numbers, the best sectors with the places of their laps,
    // the ideal time and the travelled distance. The session is then no
    // longer valid; showing it means reading its file again.
    void releaseRecording();

    void addAcquisitionPoint(const PointAcquisition &point);
    // The points as values of their own, made on each call.
    QList<PointAcquisition> getAcquisitionList() const;
    // Replaces every point at once; the new points count as not filtered.
    // The sample lists stay.
    void setAcquisitionList(const QList<PointAcquisition> &points);
    // The recording as it stands, shared: it never changes, whatever the
    // session does next.
    std::shared_ptr<const SessionRecording> getRecording() const { return recording; }
    // Every point, as the engine's computations read them.
    PointRun getPoints() const { return PointRun(recording); }
    // Replaces the recording at once (the reader's points, made in place);
    // the points count as not filtered.
    void setRecording(SessionRecording replacement);

    // Smooths the speed and computes the filtered longitudinal acceleration
    // of every point. Does nothing once the points have been filtered.
    void applyKalmanFilter();
    bool isKalmanFiltered() const { return kalmanFiltered; }

    // The laps in cutting order (row r of the laps table, lap number r + 1).
    // The list is a copy; the laps are shared with the caller, who may keep
    // any of them as long as it likes (see LapPtr).
    QList<LapPtr> getLapList() const { return lapList; }
    // Replaces the laps. Those the session gives up live on while anyone
    // else holds them. Laps whose numbers the file stores as invalid are
    // marked invalid.
    void setLapList(const QList<LapPtr> &laps);
    // Lets go of the laps (held elsewhere, they live on): the next cut marks
    // its laps by the invalid-lap numbers stored, as a first cut does.
    void dropLaps();
    maxAcquisition getAcquisitionMax() const { return acquisitionMax; }
    void setAcquisitionMax(const maxAcquisition &extremes) { acquisitionMax = extremes; }
    QList<uint> getBestPartielDuration() const { return bestPartielDuration; }
    QList<int> getBestPartielNumber() const { return bestPartielNumber; }
    int getTraveledDistance() const { return traveledDistance; }
    int getNumBestLap() const { return numBestLap; }

    // The best-lap text the session file keeps.
    QString getBestLapStr();
    // The ideal-time text the session file keeps.
    QString getIdealTimeStr();
    // The invalid-lap numbers read from the session file.
    QList<int> getStoredInvalidLaps() const { return invalidLaps; }
    // Stores the numbers and marks the laps holding them invalid.
    void setInvalidLaps(const QList<int> &lapNumbers);
    // The numbers of the laps currently marked invalid, in lap order.
    QList<int> getInvalidLaps() const;

    // Cuts the points into laps and sectors against the map's landmarks,
    // then marks the best values (the session extremes are left to
    // computeMaxValues). Without a map with landmarks, or without points,
    // the laps stay as they are. The new laps replace the list; the earlier
    // ones stay valid for whoever still holds them. Laps cut again keep
    // the rider's invalid marks on the laps they repeat (LapInvalidations);
    // a first cut takes the invalid-lap numbers stored.
    void computeLaps();
    // The session extremes over the valid laps.
    void computeMaxValues();
    // Hands each session extreme to the first valid lap holding it.
    void computeBestValues();
    // The cumulated times and the best lap: the shortest complete and valid
    // lap, none (-1) when no lap is both.
    void computeBestLap();
    // The best time of each sector (the first eight) with the lap holding
    // it, and the ideal time, their sum: -1 unless every sector has a best.
    void computeBestPartiels();
    // After laps changed validity: the extremes, the laps holding them,
    // the best lap and the best sectors, computed again in that order.
    void computeValidLapValues();

    // The assigned map, held by the session: valid as long as the session
    // holds it, whatever the maps list does. Null when none.
    MapPtr getMapInfos() const { return mapInfos; }
    // Emits mapInfoChanged when the map is another one.
    void setMapInfos(MapPtr map);
    // The map choice's decision, given in one step: laps cut again when it
    // says so, extremes and best values computed, the map assigned, and
    // mapInfoChanged emitted once, when the map is another one. Laps cut
    // against another map take the best-lap and ideal-time texts of the
    // earlier laps with them: without a best lap or an ideal time the texts
    // are empty. How many invalid marks matched no lap of the new cut and
    // are gone.
    int applyMapChoice(const MapChoice &choice);
    QString getInfosMapName() const;

    void addFrontLinearSensorPoint(LinearSensorPoint sample);
    void addRearLinearSensorPoint(LinearSensorPoint sample);
    // Replaces both sample lists at once (the reader: hundreds of thousands of samples).
    void setLinearSensorPointLists(QList<LinearSensorPoint> front, QList<LinearSensorPoint> rear);
    QList<LinearSensorPoint> getFrontLinearSensorPointList() const
    {
        return recording->sampleList(SessionRecording::Side::Front);
    }
    QList<LinearSensorPoint> getRearLinearSensorPointList() const
    {
        return recording->sampleList(SessionRecording::Side::Rear);
    }
    bool getHasLinearSensorData() const { return hasLinearSensorData; }
    void setHasLinearSensorData(bool value) { hasLinearSensorData = value; }
    bool getHasFrontSensorData() const { return hasFrontSensorData; }
    bool getHasRearSensorData() const { return hasRearSensorData; }
    void comptuteFrontSuspensionSpeed();
    void comptuteRearSuspensionSpeed();
    // The suspension speeds, then the samples handed to the points.
    void setLinearSensorDataToAcquisitionPoints();
    // The samples handed to the points, their speeds computed already.
    void distributeLinearSensorData();
    static float computeSpeedInMmS(float firstPosition, float secondPosition, int timeMs)
    {
        return float((secondPosition - firstPosition) / (timeMs / 1000.0));
    }
    // computeSpeedInMmS over one sample interval, to the bit, as a product:
    // a float difference times 100 is exact in double, and the correctly
    // rounded quotient by 0.01 (a little above a hundredth) lies within
    // half a unit of it, so both round to that same double.
    static float sampleSpeed(float previousPosition, float position)
    {
        static_assert(LinearSensorPoint::intervalMs == 10);
        return float(double(position - previousPosition) * 100.0);
    }

    bool getFlagNew() const { return flagNew; }
    void setFlagNew(bool value) { flagNew = value; }
    void setInfosMapName(const QString &text) { infosMapName = text; }
    QString getInfosEvent() const { return infosEvent; }
    void setInfosEvent(const QString &text) { infosEvent = text; }
    QString getInfosDriver() const { return infosDriver; }
    void setInfosDriver(const QString &text) { infosDriver = text; }
    void setInfosBestLap(const QString &text) { infosBestLap = text; }
    void setInfosIdealTimeStr(const QString &text) { infosIdealTimeStr = text; }
    QString getInfosVehicle() const { return infosVehicle; }
    void setInfosVehicle(const QString &text) { infosVehicle = text; }
    QString getInfosTrackCondition() const { return infosTrackCondition; }
    void setInfosTrackCondition(const QString &text) { infosTrackCondition = text; }
    int getInfosTrackTemp() const { return infosTrackTemp; }
    void setInfosTrackTemp(int degrees) { infosTrackTemp = degrees; }
    QString getInfosTires() const { return infosTires; }
    void setInfosTires(const QString &text) { infosTires = text; }
    QString getInfosNotes() const { return infosNotes; }
    void setInfosNotes(const QString &text) { infosNotes = text; }
    // The bytes the file held the texts in: a text still as they show it is
    // stored back with them, byte for byte.
    void setStoredTextBytes(const SessionTrailer::TextBytes &bytes) { storedTextBytes = bytes; }
    // The information as a trailer holds it, shown from now on: its texts
    // with their bytes, the temperature, and the invalid-lap numbers while
    // the session has no laps.
    void takeTrailerFields(const SessionTrailer &trailer);

    // What the session was read from (unknown for one not read from a
    // file); after each save, what it saved.
    const SessionFileOrigin &getFileOrigin() const { return fileOrigin; }
    void setFileOrigin(SessionFileOrigin origin) { fileOrigin = std::move(origin); }
    // A save found another file under the session's name: until the file
    // is read again (takeFile), nothing is written into it.
    bool isFileReplaced() const { return fileReplaced; }
    // The file now under the session's name (its origin, found) in place of
    // the one it was read from: when it holds the same recording, the
    // session takes what the file holds of the fields it did not change, as
    // a save's merge does, and is from then on read from it. Nothing, and
    // nothing taken, when the file holds another recording.
    std::optional<TakenChanges> takeFile(const SessionFileOrigin &found);
    // Whether the session holds a rider's choice (a text, the map, an
    // invalid lap) or a new flag that its file does not.
    bool hasUnsavedChanges();

    // When the file no longer holds what the session was read from
    // (another program or task wrote it since). A file whose name now names
    // another file is never written (Replaced).
    enum class WhenFileChanged {
        // What this session changed goes onto what the file holds now; the
        // rest (new flag, texts) the session takes from the file.
        Merge,
        // Nothing is written (Changed): the caller reads the file again.
        Leave,
    };

    // Stores the new-session flag and the information back into the session
    // file, keeping the recording itself, over what the session was read
    // from only (see WhenFileChanged). Not saved (and the file untouched)
    // when the file is not a complete session file, cannot be written or
    // stays busy; the result says why. Once saved, the texts are the ones
    // stored (cut as the file holds them).
    SessionFileSave encodeSessionToTQ1(WhenFileChanged whenChanged = WhenFileChanged::Merge);

signals:
    void mapInfoChanged();
    // A save took in what another program or task wrote into the file
    // since the session read it (Merge): what the session shows changed.
    void changesTaken(const TakenChanges &taken);
    // encodeSessionToTQ1 stored the session into its file: whatever said it
    // was not saved no longer holds.
    void fileSaved();

private:
    static void computeSuspensionSpeed(QList<LinearSensorPoint> &samples);
    // The recording to change: a copy of it when anyone else holds it.
    SessionRecording &changeRecording();
    QList<int> invalidLapsToStore() const;
    // The trailer the session would store now.
    SessionTrailer trailerToStore();
    SessionTrailer trailerAsRead(const SessionFileOrigin &origin) const;
    // The file changed since it was read (found): the session takes what it
    // did not change itself from it, and wanted (its trailer to store) what
    // the file holds of the fields the session did not change; the laps'
    // marks are put together lap by lap.
    TakenChanges takeChangesFrom(const SessionFileOrigin &found, SessionTrailer &wanted);
    // The invalid marks of wanted's laps, once ours and theirs (now) are
    // put together over what was read.
    void takeInvalidLaps(const SessionTrailer &read, const SessionTrailer &now,
                         SessionTrailer &wanted, TakenChanges &taken);
    void markStoredInvalidLaps();
    // Cuts the laps as computeLaps does; the best values are left to the
    // caller when it computes them again anyway. How many invalid marks
    // the new cut lost.
    int cutLaps(bool withBestValues);
    int makeLaps(const LapCut &cut, bool withBestValues);

    QString fileSessionPath;
    QString sessionDate;
    QString sessionHour;
    std::shared_ptr<SessionRecording> recording;
    bool kalmanFiltered = false;
    maxAcquisition acquisitionMax;
    int idealTime = -1;
    QList<uint> bestPartielDuration;
    QList<int> bestPartielNumber;
    int traveledDistance = 0;
    QList<LapPtr> lapList;
    int numBestLap = -1;
    MapPtr mapInfos;
    bool flagNew = true;
    bool hasLinearSensorData = false;
    bool hasFrontSensorData = false;
    bool hasRearSensorData = false;
    QString infosMapName;
    QString infosEvent;
    QString infosDriver;
    QString infosBestLap;
    QString infosIdealTimeStr;
    QString infosVehicle;
    QString infosTrackCondition = QStringLiteral("Dry");
    int infosTrackTemp = 20;
    QString infosTires;
    QString infosNotes;
    SessionTrailer::TextBytes storedTextBytes;
    QList<int> invalidLaps;
    SessionFileOrigin fileOrigin;
    bool fileReplaced = false;
};
