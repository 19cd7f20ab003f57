/*
 * Creates the folder on each call, then builds the file's path.
 */
#include "screenshots.h"

#include <QDir>

QString screenshotPath(const QString &name)
{
    const QString folder = QStringLiteral(VRIN_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}
