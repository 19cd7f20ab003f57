#pragma once

#include "maxvaluetype.h"
#include "pointacquisition.h"
#include "pointrun.h"
#include "runfigures.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <cfloat>
#include <memory>
#include <utility>

class GeoPoint;
class Session;

// One lap of a session: its points between two crossings of the start line
// (or from the session's first point, or to its last), the figures computed
// from them, its sectors, its local speed extremes and the marks the
// session's best-value computations set on it.
//
// Laps are shared (LapPtr, below). A lap never owns its parent session: it
// keeps a guarded pointer to it, which reads null once the session is gone;
// the lap then has no map (no landmarks, sectors left as they are) but every
// figure stays readable.
class Lap
{
public:
    using MaxValue = std::pair<maxValueType, PointAcquisition>;

    // The time of a sector the lap does not have (callers compare it with -1).
    static constexpr unsigned int noDuration = 0xFFFFFFFFu;

    Lap() = default;
    explicit Lap(Session *session);
    // A copy of every figure, flag, point list and the parent session; the
    // best-sector marks are not copied.
    explicit Lap(const Lap *other);

    unsigned int getNumLap() const { return numLap; }
    void setNumLap(unsigned int number) { numLap = number; }
    unsigned int getDuration() const { return duration; }
    void setDuration(unsigned int ms) { duration = ms; }
    unsigned int getCumulDuration() const { return cumulDuration; }
    void setCumulDuration(unsigned int ms) { cumulDuration = ms; }
    int getVitesseMax() const { return vitesseMax; }
    void setVitesseMax(int kmh) { vitesseMax = kmh; }
    int getVitesseMin() const { return vitesseMin; }
    void setVitesseMin(int kmh) { vitesseMin = kmh; }
    int getAngleMaxDroit() const { return angleMaxDroit; }
    // The largest left lean as a positive number of degrees.
    int getAngleMaxGauche() const;
    double getAccelMax() const { return accelMax; }
    void setAccelMax(double g) { accelMax = g; }
    // The largest deceleration as a positive number of g.
    double getDecelMax() const;
    void setDecelMax(double g) { decelMax = g; }
    float getFrontSuspensionMax() const { return frontSuspensionMax; }
    float getFrontSuspensionMin() const { return frontSuspensionMin; }
    float getFrontSuspensionAverage() const { return frontSuspensionAverage; }
    float getRearSuspensionMax() const { return rearSuspensionMax; }
    float getRearSuspensionMin() const { return rearSuspensionMin; }
    float getRearSuspensionAverage() const { return rearSuspensionAverage; }
    float getFrontSpeedSuspensionMin() const { return frontSpeedSuspensionMin; }
    float getFrontSpeedSuspensionAvg() const { return frontSpeedSuspensionAvg; }
    float getFrontSpeedSuspensionMax() const { return frontSpeedSuspensionMax; }
    float getRearSpeedSuspensionMin() const { return rearSpeedSuspensionMin; }
    float getRearSpeedSuspensionAvg() const { return rearSpeedSuspensionAvg; }
    float getRearSpeedSuspensionMax() const { return rearSpeedSuspensionMax; }
    bool isComplete() const { return complete; }
    void setIsComplete(bool value) { complete = value; }
    bool isBestLap() const { return bestLap; }
    void setBestLap(bool value) { bestLap = value; }
    bool isValid() const { return valid; }
    void setValidity(bool value) { valid = value; }
    // Whether the lap's last point is a crossing of the start line (true
    // but for a session's final lap, which ends where the recording
    // stopped). Only then may the lap's last sector close there.
    bool isClosedByCrossing() const { return closedByCrossing; }
    void setClosedByCrossing(bool value) { closedByCrossing = value; }
    void setFrontSuspensionAvailable(bool value) { frontSuspensionAvailable = value; }
    void setRearSuspensionAvailable(bool value) { rearSuspensionAvailable = value; }
    double getLapLength() const { return lapLength; }
    // The session the lap was cut from (for a copy, that of the copied lap);
    // null once that session is destroyed. Hold it as a QPointer<Session>,
    // never as a plain pointer.
    Session *getParentSession() const;

    // The points as values of their own, made on each call.
    QList<PointAcquisition> getLapPoints() const { return lapPoints.toList(); }
    // Replaces the points, then computes the figures, sectors, local speed
    // extremes and the length.
    void setLapPoints(const QList<PointAcquisition> &points);
    // The same with points as the lap holds them: a run of its session's
    // recording between two crossings.
    void setPointRun(PointRun points);
    // The points as the lap holds them, for computations that read them
    // without making values of them.
    const PointRun &pointRun() const { return lapPoints; }
    // What the walk over the lap's points found: where they hold each of a
    // session's extremes, and their samples' totals.
    const RunFigures &figures() const { return runFigures; }
    // Appends one point and computes the figures again (not the length).
    void addLapPoint(const PointAcquisition &point);

    QList<MaxValue> getMaxValuesList() const { return maxValuesList; }
    void addMaxValue(const MaxValue &value) { maxValuesList.append(value); }
    void clearMaxValueList() { maxValuesList.clear(); }
    void setMaxValuesList(const QList<MaxValue> &values) { maxValuesList = values; }

    // The sectors' points as values of their own, made on each call.
    QMap<int, QList<PointAcquisition>> getPartiels() const;
    // How many sectors getPartiels() gives, without making their lists.
    qsizetype partielCount() const { return partiels.size(); }
    // The time of sector j; noDuration when the lap has no such sector or it
    // holds no point.
    unsigned int getDurationPartiel(int j) const;
    // The time of sector j as a duration text; empty when the lap has none.
    QString getDurationPartielStr(int j) const;
    void setBestPartiel(int j, bool flag) { bestPartiels.insert(j, flag); }
    bool isBestPartiel(int j) const { return bestPartiels.value(j, false); }

    QList<PointAcquisition> getMaxSpeeds() const { return pointsAt(maxSpeeds); }
    QList<PointAcquisition> getMinSpeeds() const { return pointsAt(minSpeeds); }

    // Minutes, seconds and hundredths ("mm:ss.zz", hours in front from one
    // hour on), carried to the next second from 995 ms so that the
    // hundredths never read 100.
    static QString getStrValue(unsigned int ms);
    QString getDurationLapStr() const { return getStrValue(duration); }
    QString getCumulDurationLapStr() const { return getStrValue(cumulDuration); }

    QString getAccelMaxToString(int decimals) const;
    QString getDecelMaxToString(int decimals) const;
    QString getFrontSuspensionMinToString(int decimals) const;
    QString getFrontSuspensionMaxToString(int decimals) const;
    QString getFrontSuspensionAvgToString(int decimals) const;
    QString getRearSuspensionMinToString(int decimals) const;
    QString getRearSuspensionMaxToString(int decimals) const;
    QString getRearSuspensionAvgToString(int decimals) const;
    QString getFrontSpeedSuspensionMinToString(int decimals) const;
    QString getFrontSpeedSuspensionAvgToString(int decimals) const;
    QString getFrontSpeedSuspensionMaxToString(int decimals) const;
    QString getRearSpeedSuspensionMinToString(int decimals) const;
    QString getRearSpeedSuspensionAvgToString(int decimals) const;
    QString getRearSpeedSuspensionMaxToString(int decimals) const;

    // The lap for the map page: its points (the first once more at the end,
    // to close the drawn line), its local speed extremes, the landmarks of
    // its session's map (none without one), the acceleration extremes and
    // whether it is complete.
    QJsonObject toJSObject() const;

    // The figures, sectors and local speed extremes from the points. Sectors
    // need the parent session's map; without one the sectors stay as they
    // are.
    void computeLapInfos();
    // The length of the open polyline through the points with a fix.
    void computeLapLength();

private:
    // Start values of the suspension-speed extremes, which also mark a
    // figure without a value for the texts.
    static constexpr float noSpeedMin = 250000.0f;  // mm/s
    static constexpr float noSpeedMax = -250000.0f; // mm/s

    void computeFigures();
    void computeSuspension();
    void computeSectors();
    void computeLocalSpeedExtremes();
    // The points at these places of the lap, as values of their own.
    QList<PointAcquisition> pointsAt(const QList<qsizetype> &places) const;

    PointRun lapPoints;
    RunFigures runFigures;
    QList<MaxValue> maxValuesList;
    QMap<int, PointRun> partiels;
    QMap<int, bool> bestPartiels;
    // The places of the local speed extremes among the lap's points.
    QList<qsizetype> maxSpeeds;
    QList<qsizetype> minSpeeds;
    QPointer<Session> parentSession;
    bool bestLap = false;
    bool complete = false;
    bool valid = true;
    bool closedByCrossing = true;
    double lapLength = 0.0;
    unsigned int numLap = 1;
    unsigned int duration = 0;
    unsigned int cumulDuration = 0;
    int vitesseMax = 0;
    int vitesseMin = 1000;
    int angleMaxDroit = 0;
    int angleMaxGauche = 0;
    double accelMax = 0.0;
    double decelMax = 0.0;
    bool frontSuspensionAvailable = false;
    bool rearSuspensionAvailable = false;
    float frontSuspensionMax = -FLT_MAX;
    float frontSuspensionMin = FLT_MAX;
    float frontSuspensionAverage = 0.0f;
    float rearSuspensionMax = -FLT_MAX;
    float rearSuspensionMin = FLT_MAX;
    float rearSuspensionAverage = 0.0f;
    float frontSpeedSuspensionMin = noSpeedMin;
    float frontSpeedSuspensionAvg = 0.0f;
    float frontSpeedSuspensionMax = noSpeedMax;
    float rearSpeedSuspensionMin = noSpeedMin;
    float rearSpeedSuspensionAvg = 0.0f;
    float rearSpeedSuspensionMax = noSpeedMax;
};

// How laps are held. A session shares its laps with whoever holds them: the
// laps table, the chart, the reference and compared laps, a lap picked for a
// later comparison. A holder of a LapPtr keeps a valid lap whatever the
// session does next (cut its laps again, which makes new laps, or be
// destroyed); whether the lap is still one of its session's current laps is
// getLapList().contains(lap). A holder that should let go of a lap once its
// session no longer has it holds a std::weak_ptr<Lap> instead and learns
// that the lap is gone when lock() gives null. Copies a view makes for a
// comparison are its own (std::make_shared<Lap>(lap.get()) or a plain
// value).
//
// The counts are atomic, so a LapPtr may be handed between threads; the lap
// itself, like its session, is used by one thread at a time.
using LapPtr = std::shared_ptr<Lap>;
