#include "windowfixture.h"

#include "tracksimulator.h"
#include "userfolders.h"

#include <QDir>
#include <QFileInfo>

QString installMap(const TrackSimulator &simulator, const QString &fileName)
{
    const QString path = UserFolders::defaultMapsFolder() + QLatin1Char('/') + fileName;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !simulator.mapFile().writeTo(path))
        return {};
    return path;
}

QString installDefaultMap(const QString &fileName)
{
    return installMap(TrackSimulator({}, {}), fileName);
}

QString screenshotPath(const QString &name)
{
    const QString folder = QStringLiteral(VRIN_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}
