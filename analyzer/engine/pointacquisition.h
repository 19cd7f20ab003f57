#pragma once

#include "linearsensorpoint.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <limits>

// One 10 Hz motion point of a session with its ten front and ten rear
// suspension samples. Held by value in point lists although it is a QObject:
// a copy gets a fresh, parentless QObject base.
class PointAcquisition : public QObject
{
    Q_OBJECT

public:
    PointAcquisition();
    PointAcquisition(const PointAcquisition &other);
    PointAcquisition &operator=(const PointAcquisition &other);
    ~PointAcquisition() override = default;

    bool operator==(const PointAcquisition &other) const;

    // What the logger records in both coordinates of a point taken before
    // the GPS had a fix: the largest single-precision float.
    static constexpr double noFixCoordinate = std::numeric_limits<float>::max();
    bool hasFix() const { return dataCoordX != noFixCoordinate && dataCoordY != noFixCoordinate; }

    unsigned int getAcquisitionNumber() const { return acquisitionNumber; }
    void setAcquisitionNumber(unsigned int value) { acquisitionNumber = value; }
    unsigned int getDataTimeStamp() const { return dataTimeStamp; }
    void setDataTimeStamp(unsigned int value) { dataTimeStamp = value; }
    double getDataTimeSec() const { return dataTimeSec; }
    void setDataTimeSec(double value) { dataTimeSec = value; }
    double getDataCoordX() const { return dataCoordX; }
    void setDataCoordX(double value) { dataCoordX = value; }
    double getDataCoordY() const { return dataCoordY; }
    void setDataCoordY(double value) { dataCoordY = value; }
    double getDataSpeed() const { return dataSpeed; }
    void setDataSpeed(double value) { dataSpeed = value; }
    double getDataAngle() const { return dataAngle; }
    void setDataAngle(double value) { dataAngle = value; }
    double getDataAccelXPH() const { return dataAccelXPH; }
    void setDataAccelXPH(double value) { dataAccelXPH = value; }
    double getDataAccelXPHComputed() const { return dataAccelXPHComputed; }
    void setDataAccelXPHComputed(double value) { dataAccelXPHComputed = value; }
    double getDataAccelYPH() const { return dataAccelYPH; }
    void setDataAccelYPH(double value) { dataAccelYPH = value; }

    QList<LinearSensorPoint> getFrontSensorPoints() const { return frontSensorPoints; }
    QList<LinearSensorPoint> getRearSensorPoints() const { return rearSensorPoints; }
    void addFrontSensorPoint(LinearSensorPoint sample);
    void addRearSensorPoint(LinearSensorPoint sample);
    // Adds a group of samples as one by one, with one allocation for the group.
    void addFrontSensorPoints(const LinearSensorPoint *samples, qsizetype count);
    void addRearSensorPoints(const LinearSensorPoint *samples, qsizetype count);

    float getFrontSensorMoy() const { return frontSensorMoy; }
    float getFrontSensorMin() const { return frontSensorMin; }
    float getFrontSensorMax() const { return frontSensorMax; }
    float getRearSensorMoy() const { return rearSensorMoy; }
    float getRearSensorMin() const { return rearSensorMin; }
    float getRearSensorMax() const { return rearSensorMax; }

    int getDataSpeedRounded() const;
    int getDataAngleRounded() const;
    QString getDataTimeStampToString() const;
    QString getDataCoordXToString(int decimals) const;
    QString getDataCoordYToString(int decimals) const;
    QString getDataAccelXPHToString(int digits) const;
    QString getDataAccelXPHComputedToString(int digits) const;
    QJsonObject toJSObject() const;

    // Suspension-speed extremes, read directly by the session's extreme search.
    float frontSensorSpeedMin = 200000.0f;
    float frontSensorSpeedMax = -200000.0f;
    float rearSensorSpeedMin = 200000.0f;
    float rearSensorSpeedMax = -200000.0f;

private:
    struct SensorStatistics
    {
        float &sum;
        float &moy;
        float &min;
        float &max;
        float &speedMin;
        float &speedMax;
    };
    static void addSensorPoints(QList<LinearSensorPoint> &list, SensorStatistics stats,
                                const LinearSensorPoint *samples, qsizetype count);
    SensorStatistics frontStatistics();
    SensorStatistics rearStatistics();
    void copyValues(const PointAcquisition &other);

    unsigned int acquisitionNumber = 0;
    unsigned int dataTimeStamp = 0;
    double dataTimeSec = 0.0;
    double dataCoordX = 0.0;
    double dataCoordY = 0.0;
    double dataSpeed = 10.0;
    double dataAngle = 0.0;
    double dataAccelXPH = 0.0;
    double dataAccelXPHComputed = 0.0;
    double dataAccelYPH = 0.0;
    QList<LinearSensorPoint> rearSensorPoints;
    QList<LinearSensorPoint> frontSensorPoints;
    float frontSensorMoy = 0.0f;
    float frontSensorMin = 200000.0f;
    float frontSensorMax = -200000.0f;
    float rearSensorMoy = 0.0f;
    float rearSensorMin = 200000.0f;
    float rearSensorMax = -200000.0f;
    // Running sums of the sample positions, so that adding a sample does not
    // walk the whole list again.
    float frontSensorSum = 0.0f;
    float rearSensorSum = 0.0f;
};

// Rounds half away from zero, as every rounded speed and lean angle is shown.
int roundHalfAwayFromZero(double value);
