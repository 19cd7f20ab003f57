/*
 * Turns a status reply into what the tab and the tray show, without touching any widget. One table
 * ties each error bit to its two pictures and its message, and the indicators, the error text and
 * the unlinked look are all derived from it, so they agree on order and bits. The GPS level and
 * the recording state are mapped to pictures separately.
 */
#include "devicestatuslook.h"

#include <QCoreApplication>

#include <array>

namespace {

const QString pictureFolder = QStringLiteral(":/Resources/VrinMonitor/");

// One row of the table below. The message is a source text; it is translated when the look is
// built, so it follows the translator installed at that moment.
struct IndicatorKind
{
    std::uint32_t bit;
    const char *errorPicture;
    const char *okPicture;
    const char *message;
};

// In the order the tab shows them and the balloon lists their messages.
constexpr std::array<IndicatorKind, 8> indicatorKinds{{
    {HCOMDEVICESTATUS::ErrorAcquisitionFile, "_networkRed.png", "_networkGreen.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "Error on Data Acquisition file ")},
    {HCOMDEVICESTATUS::ErrorCoreInit, "_core2Red.png", "_core2Green.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "Error during Core Initialisation ")},
    {HCOMDEVICESTATUS::ErrorRtcClock, "_clockRed.png", "_clockGreen.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "Error on RTC Clock ")},
    {HCOMDEVICESTATUS::ErrorBluetooth, "_bluetooth2Red.png", "_bluetooth2Green.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "Blutooth error ")},
    {HCOMDEVICESTATUS::ErrorMotionSensor, "_motionSensorRed2.png", "_motionSensorGreen2.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "Motion Sensor error ")},
    {HCOMDEVICESTATUS::ErrorSdCard, "_sdCard2Red.png", "_sdCard2Green.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "SD Card error ")},
    {HCOMDEVICESTATUS::ErrorGpsReception, "_satelliteRed.png", "_satelliteGreen.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "GPS reception error ")},
    {HCOMDEVICESTATUS::ErrorGpsAntenna, "_antennaRed.png", "_antennaGreen.png",
     QT_TRANSLATE_NOOP("OrvikMonitor", "GPS antenna error ")},
}};

constexpr int levelStep = 10;
constexpr int levelSteps = 4;

QString picture(const char *name)
{
    return pictureFolder + QLatin1String(name);
}

QList<StatusIndicator> indicators(std::uint32_t errorFlags)
{
    QList<StatusIndicator> shown;
    for (std::size_t i = 0; i < indicatorKinds.size(); ++i) {
        const IndicatorKind &kind = indicatorKinds.at(i);
        const bool inError = (errorFlags & kind.bit) != 0;
        // The position in the table becomes the indicator's index, so reordering the rows
        // renumbers the indicators.
        shown.append(
            {int(i), kind.bit, inError, picture(inError ? kind.errorPicture : kind.okPicture)});
    }
    return shown;
}

} // namespace

DeviceStatusLook deviceStatusLook(const HCOMDEVICESTATUS &status)
{
    DeviceStatusLook look;
    look.indicators = indicators(status.errorFlags);
    for (const IndicatorKind &kind : indicatorKinds) {
        if (status.errorFlags & kind.bit) {
            look.hasError = true;
            // The context must be the one given to QT_TRANSLATE_NOOP in the table, or the lookup
            // falls back to the source text.
            look.errorMessage += QCoreApplication::translate("OrvikMonitor", kind.message);
        }
    }
    look.levelPicture = gpsLevelPicture(status.gpsLevel);
    look.levelText = QString::number(status.gpsLevel);
    look.recordPicture = recordPicture(status.recording != 0);
    return look;
}

QList<StatusIndicator> unlinkedIndicators()
{
    // Every bit of the table is set, so the red pictures come from the same path as a real reply.
    std::uint32_t all = 0;
    for (const IndicatorKind &kind : indicatorKinds)
        all |= kind.bit;
    return indicators(all);
}

TrayAlert trayAlert(bool hadError, bool hasError)
{
    // Only a change alerts, so an error that lasts over several replies raises one balloon.
    if (hasError == hadError)
        return TrayAlert::None;
    return hasError ? TrayAlert::Raise : TrayAlert::Clear;
}

QString gpsLevelPicture(int level)
{
    // The division cuts the fraction and the bounds catch the rest: 7 gives step 0 and the plain
    // picture, 25 gives "_level2b.png", 95 is held at step 4.
    const int step = qBound(0, level / levelStep, levelSteps);
    return step == 0 ? noGpsLevelPicture()
                     : pictureFolder + QStringLiteral("_level%1b.png").arg(step);
}

QString noGpsLevelPicture()
{
    return picture("_level.png");
}

QString recordPicture(bool recording)
{
    return picture(recording ? "_recordRed.png" : "_record2.png");
}

QString unlinkedRecordPicture()
{
    return picture("_record.png");
}
