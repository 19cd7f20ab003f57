/*
 * Writes a one-screen JSON description to a temporary file and points the offscreen platform
 * plugin at it through the environment.
 */
#include "offscreenscreen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

bool useOffscreenScreen(const QSize &size)
{
    // Read when the application starts; removed when the program ends.
    static QTemporaryFile description(QStringLiteral("vrin-screen-XXXXXX.json"));
    const QJsonObject screen{{"name", "screen"},
                             {"x", 0},
                             {"y", 0},
                             {"width", size.width()},
                             {"height", size.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    const QByteArray json = QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson();
    // Flushed because the platform opens the file by name and would miss bytes still held in this
    // object's buffer.
    if (!description.open() || description.write(json) != json.size() || !description.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(description.fileName()));
    return true;
}
