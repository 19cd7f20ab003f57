/*
 * Holds the one table of targets, which is searched by name, and the scratch folder and float
 * comparison that checks can use.
 */
#include "fuzztarget.h"

#include "fuzzchecks.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

const QList<FuzzTarget> &fuzzTargets()
{
    // Built on the first call and kept until exit, so pointers from findFuzzTarget() stay valid.
    static const QList<FuzzTarget> targets{
        sessionFileTarget(),  sessionRewriterTarget(), mapFileTarget(),
        rawFilesTarget(),     framesTarget(),          firmwareFileTarget(),
        updateFeedTarget(),   sessionAnalysisTarget(), deviceFolderTarget(),
        listingEntryTarget(), csvExportTarget(),       mapPageJsonTarget(),
        versionOrderTarget(), autostartEntryTarget(),  mapParametersTarget(),
    };
    return targets;
}

const FuzzTarget *findFuzzTarget(const QString &name)
{
    for (const FuzzTarget &target : fuzzTargets()) {
        if (name == QLatin1String(target.name))
            return &target;
    }
    return nullptr;
}

QString fuzzScratchPath(const QString &fileName)
{
    static const QString shm = QStringLiteral("/dev/shm");
    // Made once per process and removed at exit; the same file name gives the same path again.
    static const QTemporaryDir dir((QFileInfo(shm).isWritable() ? shm : QDir::tempPath())
                                   + QStringLiteral("/vrin-fuzz-XXXXXX"));
    return dir.filePath(fileName);
}

bool sameFloat(double a, double b)
{
    // NaN never equals itself, hence the first test; 0.0 and -0.0 count as the same.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
