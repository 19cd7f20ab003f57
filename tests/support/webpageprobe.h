#pragma once

#include <QString>
#include <QVariant>

class QColor;
class QImage;
class QWebEnginePage;

// The map page tests' view into a web page: runs a script in the page's
// main world and waits for its result.
namespace WebPageProbe {

// The address of the map service stand-in (mapapistandin.js) among the
// test resources.
inline constexpr char mapApiStandInAddress[] = "qrc:/standin/mapapi.js";

// The script's result; an invalid value when the page gave none in time.
QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 10000);

// Whether a screenshot shows a pixel of exactly that colour: the web view
// paints on its own schedule, so a test grabs until the drawing is there.
bool shows(const QImage &image, const QColor &colour);

} // namespace WebPageProbe
