#pragma once

#include "hcomdevicestatus.h"

#include <QList>
#include <QString>

#include <cstdint>

// One of the status tab's eight health indicators.
struct StatusIndicator
{
    int index;         // 0 to 7, its place in the order the tab shows them
    std::uint32_t bit; // its bit of HCOMDEVICESTATUS::errorFlags
    bool inError;
    QString picture; // resource path of the picture to show
};

// What the status tab shows of one status reply of the logger.
struct DeviceStatusLook
{
    // In display order: 0x20, 0x80, 0x40, 0x01, 0x02, 0x10, 0x04, 0x08.
    QList<StatusIndicator> indicators;
    // The messages of the bits set, in display order, each ending with a
    // space (translated, context OrvikMonitor).
    QString errorMessage;
    bool hasError = false;
    QString levelPicture;
    QString levelText; // the GPS level byte in decimal
    QString recordPicture;
};

// What the tray does when a status reply comes, from whether the previous
// one had an error bit and this one has.
enum class TrayAlert {
    None,  // no change: the tray is left alone
    Raise, // the red picture and a balloon with the messages
    Clear, // the green picture
};

// Only the low byte of errorFlags carries error bits.
DeviceStatusLook deviceStatusLook(const HCOMDEVICESTATUS &status);
// The eight indicators of an unlinked logger: all in error.
QList<StatusIndicator> unlinkedIndicators();
TrayAlert trayAlert(bool hadError, bool hasError);

// The picture of a GPS reception level: five steps of ten, from 40 on full.
QString gpsLevelPicture(int level);
// The GPS picture of an unlinked logger.
QString noGpsLevelPicture();
QString recordPicture(bool recording);
// The record picture of an unlinked logger.
QString unlinkedRecordPicture();
