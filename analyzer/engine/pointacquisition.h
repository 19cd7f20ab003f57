#pragma once

#include "linearsensorpoint.h"
#include "pointvalues.h"
#include "samplestatistics.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class PointView;

// One 10 Hz motion point of a session with its ten front and ten rear
// suspension samples, as a value of its own: what the point lists handed
// to the views hold. Sessions and laps keep their points in a recording
// (SessionRecording) and make these on demand. Held by value in point
// lists although it is a QObject: a copy gets a fresh, parentless QObject
// base.
class PointAcquisition : public QObject
{
    Q_OBJECT

public:
    PointAcquisition();
    // The point with these values and samples.
    PointAcquisition(const PointValues &values, SampleSpan front, SampleSpan rear);
    PointAcquisition(const PointAcquisition &other);
    PointAcquisition &operator=(const PointAcquisition &other);
    ~PointAcquisition() override = default;

    bool operator==(const PointAcquisition &other) const;

    static constexpr double noFixCoordinate = PointValues::noFixCoordinate;
    bool hasFix() const { return values.hasFix(); }

    unsigned int getAcquisitionNumber() const { return values.acquisitionNumber; }
    void setAcquisitionNumber(unsigned int value) { values.acquisitionNumber = value; }
    unsigned int getDataTimeStamp() const { return values.dataTimeStamp; }
    void setDataTimeStamp(unsigned int value) { values.dataTimeStamp = value; }
    double getDataTimeSec() const { return values.dataTimeSec; }
    void setDataTimeSec(double value) { values.dataTimeSec = value; }
    double getDataCoordX() const { return values.dataCoordX; }
    void setDataCoordX(double value) { values.dataCoordX = value; }
    double getDataCoordY() const { return values.dataCoordY; }
    void setDataCoordY(double value) { values.dataCoordY = value; }
    double getDataSpeed() const { return values.dataSpeed; }
    void setDataSpeed(double value) { values.dataSpeed = value; }
    double getDataAngle() const { return values.dataAngle; }
    void setDataAngle(double value) { values.dataAngle = value; }
    double getDataAccelXPH() const { return values.dataAccelXPH; }
    void setDataAccelXPH(double value) { values.dataAccelXPH = value; }
    double getDataAccelXPHComputed() const { return values.dataAccelXPHComputed; }
    void setDataAccelXPHComputed(double value) { values.dataAccelXPHComputed = value; }
    double getDataAccelYPH() const { return values.dataAccelYPH; }
    void setDataAccelYPH(double value) { values.dataAccelYPH = value; }

    QList<LinearSensorPoint> getFrontSensorPoints() const { return frontSensorPoints; }
    QList<LinearSensorPoint> getRearSensorPoints() const { return rearSensorPoints; }
    void addFrontSensorPoint(LinearSensorPoint sample);
    void addRearSensorPoint(LinearSensorPoint sample);
    // Adds a group of samples as one by one, with one allocation for the group.
    void addFrontSensorPoints(const LinearSensorPoint *samples, qsizetype count);
    void addRearSensorPoints(const LinearSensorPoint *samples, qsizetype count);

    float getFrontSensorMoy() const { return front.moy; }
    float getFrontSensorMin() const { return front.min; }
    float getFrontSensorMax() const { return front.max; }
    float getRearSensorMoy() const { return rear.moy; }
    float getRearSensorMin() const { return rear.min; }
    float getRearSensorMax() const { return rear.max; }

    int getDataSpeedRounded() const { return values.speedRounded(); }
    int getDataAngleRounded() const { return values.angleRounded(); }
    QString getDataTimeStampToString() const;
    QString getDataCoordXToString(int decimals) const;
    QString getDataCoordYToString(int decimals) const;
    QString getDataAccelXPHToString(int digits) const;
    QString getDataAccelXPHComputedToString(int digits) const;
    QJsonObject toJSObject() const { return values.toJSObject(); }

    // The point as the engine's computations read a point of a recording.
    PointView view() const;

    // Suspension-speed extremes, read directly by the session's extreme search.
    float frontSensorSpeedMin = 200000.0f;
    float frontSensorSpeedMax = -200000.0f;
    float rearSensorSpeedMin = 200000.0f;
    float rearSensorSpeedMax = -200000.0f;

private:
    static void addSensorPoints(QList<LinearSensorPoint> &list, SampleStatistics &stats,
                                float &speedMin, float &speedMax,
                                const LinearSensorPoint *samples, qsizetype count);
    void copyValues(const PointAcquisition &other);

    PointValues values;
    QList<LinearSensorPoint> rearSensorPoints;
    QList<LinearSensorPoint> frontSensorPoints;
    SampleStatistics front;
    SampleStatistics rear;
};
