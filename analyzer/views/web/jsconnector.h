#pragma once

#include "mappagesettings.h"

#include <QVariant>
#include <QWebEnginePage>

#include <functional>

class MapPageChannel;
class QWebChannel;

// The web page of the map view: it loads the map page from the resources,
// publishes the channel object "jsConnector" (MapPageChannel) on its web
// channel, runs the program's script calls and writes the page's console to
// the log. It opens no window and goes nowhere but its own page.
class JSConnector : public QWebEnginePage
{
    Q_OBJECT

public:
    static const QUrl pageUrl;

    explicit JSConnector(const MapPageSettings &settings, QObject *parent = nullptr);

    MapPageChannel *channelObject() const { return m_channelObject; }

    void loadMapPage();
    // Loads the map page again with other settings (the user set up the
    // map service).
    void reloadWithSettings(const MapPageSettings &settings);
    // Free text to the page, which ignores it.
    void sendData(const QString &text);
    // Runs a script in the page's main world; done, when given, gets the
    // script's result once the page has run it.
    virtual void runScript(const QString &script,
                           const std::function<void(const QVariant &)> &done = {});

signals:
    // The page has set up its end of the channel (once per page load).
    void pageConnected();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    // The settings reach the page as a script run before its own.
    void injectSettings();

    MapPageSettings m_settings;
    QWebChannel *m_channel = nullptr;
    MapPageChannel *m_channelObject = nullptr;
};
