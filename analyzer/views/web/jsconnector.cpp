/*
 * Prepares the map page before anything is loaded: the channel object, the request filter, the web
 * settings and a script holding the map settings. That script stays in the page's collection, so
 * each load runs it ahead of the page's own code. Data then goes out through the channel's signals
 * and runScript, while console messages come back to the log with the key taken out.
 */
#include "jsconnector.h"

#include "mappagechannel.h"
#include "mappagelog.h"
#include "mappagerequestfilter.h"

#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

const QUrl JSConnector::pageUrl(QStringLiteral("qrc:/Resources/map.html"));

// The channel object gets a callback instead of a link to this class; the callback turns the
// page's report into pageConnected.
JSConnector::JSConnector(const MapPageSettings &settings, QObject *parent)
    : QWebEnginePage(parent)
    , m_settings(settings)
    , m_channel(new QWebChannel(this))
    , m_channelObject(new MapPageChannel([this] { emit pageConnected(); }, this))
{
    m_channel->registerObject(QStringLiteral("jsConnector"), m_channelObject);
    setWebChannel(m_channel);
    setUrlRequestInterceptor(new MapPageRequestFilter(this));

    // The page, a resource, loads its map script and images over the network.
    QWebEngineSettings *web = this->settings();
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    web->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    injectSettings();
}

void JSConnector::injectSettings()
{
    const QString name = QStringLiteral("vrinPageSettings");
    // The collection accepts several scripts of one name, so without this an earlier settings
    // script would run again beside the new one.
    for (const QWebEngineScript &earlier : scripts().find(name))
        scripts().remove(earlier);
    QWebEngineScript pageSettings;
    pageSettings.setName(name);
    // Runs as soon as the document exists, so the page's own scripts find the settings already
    // there.
    pageSettings.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's scripts live in the main world and would not see variables set in an isolated
    // one.
    pageSettings.setWorldId(QWebEngineScript::MainWorld);
    pageSettings.setSourceCode(m_settings.pageScript());
    scripts().insert(pageSettings);
}

void JSConnector::loadMapPage()
{
    load(pageUrl);
}

void JSConnector::reloadWithSettings(const MapPageSettings &settings)
{
    m_settings = settings;
    // Must come before the load: a script added later would miss the new document's creation.
    injectSettings();
    loadMapPage();
}

void JSConnector::sendData(const QString &text)
{
    emit m_channelObject->sendTextToJS(text);
}

void JSConnector::runScript(const QString &script,
                            const std::function<void(const QVariant &)> &done)
{
    // The main world lets the script call functions the page itself defines.
    runJavaScript(script, QWebEngineScript::MainWorld, done);
}

void JSConnector::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString &message, int lineNumber,
                                           const QString &sourceId)
{
    Q_UNUSED(level)
    // The map script's own address, which holds the key, names its messages.
    qCDebug(lcMapPage).noquote() << m_settings.withoutKey(
        QStringLiteral("Javascript Console: Line: %1, Source: %2, %3")
            .arg(lineNumber)
            .arg(sourceId, message));
}

// Frames inside the page may go anywhere. The main frame may only go to pageUrl, whatever the
// fragment: map.html#a is accepted, map.html?a=1 is not.
bool JSConnector::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    if (!isMainFrame || url.adjusted(QUrl::RemoveFragment) == pageUrl)
        return true;
    // The path and query are cut from the logged address, which leaves little more than scheme and
    // host.
    qCWarning(lcMapPage).noquote() << "(JSConnector) The map page may not go to"
                                   << url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                                   | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return false;
}
