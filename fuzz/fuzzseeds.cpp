// Writes what the fuzz targets start from, below the folder given:
// seeds/<target>/ (the seed corpus the fixture builders make), an empty
// corpus/<target>/ for what the fuzzer finds interesting, and findings/
// for the inputs that break a promise.

#include "fuzztarget.h"
#include "testfiles.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("findings")))
        return 1;
    for (const FuzzTarget &target : fuzzTargets()) {
        const QString name = QLatin1String(target.name);
        QDir seeds(root.filePath(QStringLiteral("seeds/") + name));
        if (!seeds.removeRecursively() || !root.mkpath(QStringLiteral("corpus/") + name)
            || !root.mkpath(seeds.path()))
            return 1;
        const QList<QByteArray> inputs = target.seeds();
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            if (!writeFileBytes(seeds.filePath(QStringLiteral("seed-%1").arg(i)), inputs.at(i)))
                return 1;
        }
        std::printf("%s: %lld seeds\n", target.name, static_cast<long long>(inputs.size()));
    }
    return 0;
}
