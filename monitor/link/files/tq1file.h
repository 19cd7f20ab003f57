#pragma once

#include "clinearsensormeasurement.h"
#include "cmotionmeasurement.h"

#include <QList>
#include <QObject>
#include <QString>

class QIODevice;

// One session file while the Monitor builds it from a downloaded raw file,
// and its writer: items 1 to 10 of the `.tq1` format (magic, version,
// motion points, chrono stamps, the header texts, the new-session flag and
// the suspension block). The information trailer is left to the Analyzer.
//
// save() writes through a temporary file renamed into place, so a failed
// save leaves any earlier file whole and reports failure.
class TQ1File : public QObject
{
    Q_OBJECT

public:
    TQ1File();
    ~TQ1File() override;

    QString getPath() const { return path; }
    void setPath(const QString &value) { path = value; }
    QString getName() const { return name; }
    void setName(const QString &value) { name = value; }

    QList<CMotionMeasurement> getMotionList() const { return motionList; }
    void setMotionList(QList<CMotionMeasurement> list) { motionList = std::move(list); }
    // Only the time stamps are written.
    QList<CMotionMeasurement> getMagneticChronoList() const { return magneticChronoList; }
    void setMagneticChronoList(QList<CMotionMeasurement> list)
    {
        magneticChronoList = std::move(list);
    }
    QList<CLinearSensorMeasurement> getFrontLinearSensorList() const
    {
        return frontLinearSensorList;
    }
    QList<CLinearSensorMeasurement> getRearLinearSensorList() const { return rearLinearSensorList; }
    void setLinearSensorList(QList<CLinearSensorMeasurement> front,
                             QList<CLinearSensorMeasurement> rear);

    QString getMapNameFromTKD() const { return mapNameFromTKD; }
    void setMapNameFromTKD(const QString &value) { mapNameFromTKD = value; }
    QString getFilePath() const { return filePath; }
    void setFilePath(const QString &value) { filePath = value; }
    QString getDateFromTKD() const { return dateFromTKD; }
    // The raw file's start time, in UTC (year 0 counts as 2000), kept as the
    // local date text "2024-05-17 at 14h05"; empty when it is no valid time.
    void setDateFromTKD(int sec, int min, int hour, int day, int month, int year);
    // The text setDateFromTKD keeps.
    static QString dateTextFromTKD(int sec, int min, int hour, int day, int month, int year);

    char getChronoType() const { return chronoType; }
    void setChronoType(char value) { chronoType = value; }
    QString getVideoFilePath() const { return videoFilePath; }
    void setVideoFilePath(const QString &value) { videoFilePath = value; }
    double getVideoOffset() const { return videoOffset; }
    void setVideoOffset(double value) { videoOffset = value; }
    bool getFlagNew() const { return flagNew; }
    void setFlagNew(bool value) { flagNew = value; }
    double getMaxSpeed() const { return maxSpeed; }
    void setMaxSpeed(double value) { maxSpeed = value; }
    QString getLastError() const { return lastError; }
    void setLastError(const QString &value) { lastError = value; }

    // Writes items 1 to 10 to the path; false with lastError set when the
    // path is empty or read-only or the file cannot be written whole.
    bool save();
    bool saveAs(const QString &newPath);

private:
    bool writeItems(QIODevice &device) const;
    void fail(const QString &reason, const QString &detail);

    QString path;
    QString name;
    QList<CMotionMeasurement> motionList;
    QList<CMotionMeasurement> magneticChronoList;
    QList<CLinearSensorMeasurement> frontLinearSensorList;
    QList<CLinearSensorMeasurement> rearLinearSensorList;
    QString mapNameFromTKD;
    QString filePath;
    QString dateFromTKD;
    char chronoType = 0;
    QString videoFilePath;
    double videoOffset = 0.0;
    bool flagNew = false;
    double maxSpeed = 0.0;
    QString lastError;
};
