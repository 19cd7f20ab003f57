/*
 * Turns the page's asynchronous script callback into a blocking call by waiting on a shared
 * answer, and scans a screenshot pixel by pixel.
 */
#include "webpageprobe.h"

#include "eventwait.h"

#include <QColor>
#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

QVariant WebPageProbe::evaluate(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    // Shared with the callback, which may still come after a time-out.
    struct Answer
    {
        // A separate flag, since a script that returns nothing also answers with an invalid value.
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

bool WebPageProbe::shows(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor's comparison includes alpha, so a half-transparent colour does not match an
            // opaque pixel.
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}
