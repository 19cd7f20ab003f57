#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The one object the map page reaches over its web channel, under the name
// "jsConnector". The web channel hands every public signal, slot and
// property of the object to the page, and so to the online map script that
// runs beside it: this object holds the protocol's messages and nothing
// else, so that script can neither steer nor re-point the web page itself.
//
// Signals carry messages to the page; the page calls connected() once its
// end of the channel is up (receiveData is part of the protocol but unused).
class MapPageChannel : public QObject
{
    Q_OBJECT

public:
    // onConnected runs each time the page reports its channel up; a signal
    // would be published to the page.
    explicit MapPageChannel(std::function<void()> onConnected, QObject *parent = nullptr);

signals:
    void sendTextToJS(const QString &text);
    void drawOneLap(const QString &text);
    void drawTwoLaps(const QString &dataFirstLap, const QString &dataSecondLap);
    void drawCursor(const QString &text);
    void drawSecondCursor(const QString &text);
    void setOptions(const QString &text);

public slots:
    void connected();
    void receiveData(const QString &textFromJs);

private:
    std::function<void()> m_onConnected;
};
