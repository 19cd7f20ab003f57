#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Keeps the map page to its own resources and HTTPS: every other request
// (plain HTTP, local files, other schemes) is blocked with one log line.
class MapPageRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool isAllowed(const QUrl &url);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
