/*
 * Turns what is sent to a map page into a list that tests can read. The constructor connects the
 * channel object's message signals to lambdas that append to messages, and runScript() appends
 * there too, so both kinds of call share one list in the order they were made.
 */
#include "mappagetestsupport.h"

#include "mappagechannel.h"

#include <QSettings>
#include <QTimer>

RecordingPage::RecordingPage(const MapPageSettings &settings)
    : JSConnector(settings)
{
    MapPageChannel *channel = channelObject();
    const auto record = [this](const QString &name) {
        // The name is captured by value, because the slot outlives the constructor.
        return [this, name](const QString &text) { messages.append({name, {text}}); };
    };
    connect(channel, &MapPageChannel::sendTextToJS, this, record(QStringLiteral("sendTextToJS")));
    connect(channel, &MapPageChannel::drawOneLap, this, record(QStringLiteral("drawOneLap")));
    connect(channel, &MapPageChannel::drawCursor, this, record(QStringLiteral("drawCursor")));
    connect(channel, &MapPageChannel::drawSecondCursor, this,
            record(QStringLiteral("drawSecondCursor")));
    connect(channel, &MapPageChannel::setOptions, this, record(QStringLiteral("setOptions")));
    connect(channel, &MapPageChannel::drawTwoLaps, this,
            [this](const QString &first, const QString &second) {
                messages.append({QStringLiteral("drawTwoLaps"), {first, second}});
            });
}

void RecordingPage::runScript(const QString &script,
                              const std::function<void(const QVariant &)> &done)
{
    messages.append({QStringLiteral("script"), {script}});
    // Answers through the event loop, as a web page does, so done has not run yet when this
    // returns. The result is copied now; later changes of scriptResult do not reach it.
    if (done)
        QTimer::singleShot(0, this, [done, result = scriptResult] { done(result); });
}

QStringList RecordingPage::names() const
{
    QStringList list;
    for (const Message &message : messages)
        list << message.name;
    return list;
}

QString writeIniValues(const QString &path, const QVariantMap &values)
{
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    // Puts the values on disk before the caller has the file read.
    settings.sync();
    return path;
}
