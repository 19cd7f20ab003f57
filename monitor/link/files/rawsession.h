#pragma once

#include "clinearsensormeasurement.h"
#include "cmotionmeasurement.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TQ1File;

// What a raw session file of the logger holds once decoded: the lists the
// session file is written from and, for a `.tkd` file, the map name and the
// start time. A `.kpw` file has chrono stamps but no suspension samples, a
// `.tkd` file the reverse.
struct RawSession
{
    // The raw file's start time as the logger stored it, in UTC.
    struct StartTime
    {
        int second = 0;
        int minute = 0;
        int hour = 0;
        int day = 0;
        int month = 0;
        int year = 0; // full year
    };

    QList<CMotionMeasurement> motionList;
    QList<CMotionMeasurement> chronoList; // time stamps only
    QList<CLinearSensorMeasurement> frontList;
    QList<CLinearSensorMeasurement> rearList;
    // Set for a `.tkd` file only.
    std::optional<StartTime> startTime;
    QString mapName;

    // A file name's suffix names a `.tkd` file when it contains "tkd" in any
    // case; every other file is read as `.kpw`.
    static bool isTkdSuffix(const QString &suffix);

    // Decodes a whole downloaded raw file by its suffix. Nothing when a
    // `.tkd` file is to be skipped for its `.kpw` twin (TkdFileDecoder).
    static std::optional<RawSession> decode(const QString &suffix,
                                            const std::vector<unsigned char> &bytes,
                                            const QString &sessionName, std::int32_t fileNumber,
                                            QList<std::int32_t> &kpwNumberList);

    // Hands the lists and, for a `.tkd` file, the map name and start time to
    // the session file.
    void fill(TQ1File &file) const;
};
