#include "mappagerequestfilter.h"

#include "mappagelog.h"
#include "mappagesettings.h"

bool MapPageRequestFilter::isAllowed(const QUrl &url)
{
    // The map service draws some images from data and blob addresses.
    const QString scheme = url.scheme();
    return MapPageSettings::isAllowedAddress(url) || scheme == QLatin1String("data")
           || scheme == QLatin1String("blob");
}

void MapPageRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (isAllowed(info.requestUrl()))
        return;
    info.block(true);
    // Scheme and host only: a query may hold the maps API key.
    qCWarning(lcMapPage).noquote()
        << "(MapPageRequestFilter) Blocked a request of the map page to"
        << info.requestUrl().toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                      | QUrl::RemoveFragment);
}
