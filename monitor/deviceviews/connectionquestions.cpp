/*
 * Pure decisions over stored texts: the functions read and write no settings themselves, so the
 * caller passes the stored value in and saves the result.
 */
#include "connectionquestions.h"

#include <QStringList>
#include <QVariant>

namespace {

constexpr QChar separator = u'/';

} // namespace

bool ConnectionQuestions::asksMapSynchro(const QString &storedAnswer, bool busy)
{
    return storedAnswer.isEmpty() && !busy;
}

bool ConnectionQuestions::mapSynchroEnabled(const QString &storedAnswer)
{
    return QVariant(storedAnswer).toBool();
}

bool ConnectionQuestions::writesMapSynchro(bool ticked, const QString &storedAnswer)
{
    // An unticked box is written whatever is stored, and so is a ticked one stored as "1".
    return !(ticked && storedAnswer == QLatin1String("true"));
}

bool ConnectionQuestions::offersCalibration(const QString &calibratedList,
                                            const QString &macAddress, deviceType type)
{
    // The list is split so that an address matches a whole entry, letter case included, and not a
    // part of one.
    return type != DEVICE_OXA && !calibratedList.split(separator).contains(macAddress);
}

QString ConnectionQuestions::withCalibrationOffered(const QString &calibratedList,
                                                    const QString &macAddress)
{
    QStringList addresses = calibratedList.split(separator);
    addresses.append(macAddress);
    return addresses.join(separator);
}
