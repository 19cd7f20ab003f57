#pragma once

#include "jsconnector.h"
#include "mapviewhost.h"

#include <QString>
#include <QStringList>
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

// A page that runs nothing: it records each script call and each message of
// its channel object, in order, and answers script calls with a set result.
class RecordingPage : public JSConnector
{
public:
    struct Message
    {
        QString name;
        QStringList args;
    };

    explicit RecordingPage(const MapPageSettings &settings = {});

    void runScript(const QString &script,
                   const std::function<void(const QVariant &)> &done) override;
    QStringList names() const;

    using JSConnector::acceptNavigationRequest;
    using JSConnector::javaScriptConsoleMessage;

    QList<Message> messages;
    QVariant scriptResult = true;
};

// Sets the values in the INI file at path; returns the path.
QString writeIniValues(const QString &path, const QVariantMap &values);
