#pragma once

#include "devicetype.h"

#include <QString>

// What the status tab asks once per logger when it links: whether maps are
// synchronised to it ("/MapSynchroEnabled" of its group), then whether a
// logger never offered calibration is calibrated now ("CalibratedVrinList").
namespace ConnectionQuestions {

// The map question is asked while the logger has no stored answer, unless
// another dialog already holds the link busy.
bool asksMapSynchro(const QString &storedAnswer, bool busy);
// A stored answer read as a boolean: "true" (and any text but "", "0" and
// "false") ticks the box.
bool mapSynchroEnabled(const QString &storedAnswer);
// Whether the box's state must be written: a ticked box already stored as
// "true" writes nothing (and starts no map check).
bool writesMapSynchro(bool ticked, const QString &storedAnswer);

// Calibration is offered once to a standard logger: while its address is
// not in the stored list ("/"-separated, exact match).
bool offersCalibration(const QString &calibratedList, const QString &macAddress, deviceType type);
// The stored list once the logger was offered calibration: the address
// appended after a "/", so the first one stored reads "/" and the address.
QString withCalibrationOffered(const QString &calibratedList, const QString &macAddress);

} // namespace ConnectionQuestions
