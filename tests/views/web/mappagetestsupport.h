#pragma once

#include "mapviewhost.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// The window's side of the map page handshake: counts the page's reports
// that its channel is up and runs what a window would send then.
class ReadyHost : public MapViewHost
{
public:
    void mapViewReady() override
    {
        ++readyCount;
        if (onReady)
            onReady();
    }

    int readyCount = 0;
    std::function<void()> onReady;
};

// Sets the values in the INI file at path; returns the path.
QString writeIniValues(const QString &path, const QVariantMap &values);
