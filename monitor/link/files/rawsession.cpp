/*
 * Chooses a decoder by the file's suffix and passes the decoded data on to the session file.
 */
#include "rawsession.h"

#include "kpwfiledecoder.h"
#include "tkdfiledecoder.h"
#include "tq1file.h"

bool RawSession::isTkdSuffix(const QString &suffix)
{
    return suffix.contains(QStringLiteral("tkd"), Qt::CaseInsensitive);
}

std::optional<RawSession> RawSession::decode(const QString &suffix,
                                             const std::vector<unsigned char> &bytes,
                                             const QString &sessionName, std::int32_t fileNumber,
                                             QList<std::int32_t> &kpwNumberList)
{
    // Only this branch uses the file number and the list of `.kpw` numbers; the other ignores both
    // and always yields a session.
    if (isTkdSuffix(suffix))
        return TkdFileDecoder::decode(bytes, sessionName, fileNumber, kpwNumberList);
    return KpwFileDecoder::decode(bytes, sessionName);
}

void RawSession::fill(TQ1File &file) const
{
    file.setMotionList(motionList);
    file.setMagneticChronoList(chronoList);
    file.setLinearSensorList(frontList, rearList);
    // startTime also guards the map name: without it, neither the name nor the date of the session
    // file is set here.
    if (startTime) {
        file.setMapNameFromTKD(mapName);
        file.setDateFromTKD(startTime->second, startTime->minute, startTime->hour, startTime->day,
                            startTime->month, startTime->year);
    }
}
