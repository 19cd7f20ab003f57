#pragma once

#include <QString>

// One product item of the update feed.
struct UpdateItem
{
    QString version; // decimal numbers separated by "."
    QString url;     // where the installer or image is downloaded from
    QString name;    // file name of an installer, header name of a firmware
};
