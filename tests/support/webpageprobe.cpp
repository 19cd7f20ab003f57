#include "webpageprobe.h"

#include "eventwait.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

QVariant WebPageProbe::evaluate(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    // Shared with the callback, which may still come after a time-out.
    struct Answer
    {
        bool done = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, QWebEngineScript::MainWorld, [answer](const QVariant &value) {
        answer->value = value;
        answer->done = true;
    });
    waitUntil([&] { return answer->done; }, timeoutMs);
    return answer->value;
}
