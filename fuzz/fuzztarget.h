#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One decoder under fuzzing: the promises it keeps, checked on any input,
// and the inputs the fixture builders make for it. The libFuzzer targets
// and the regression test of the normal suite run the same checks.
struct FuzzTarget
{
    const char *name;
    // Empty when every promise holds on the input; otherwise what broke.
    QString (*check)(const QByteArray &input);
    // The seed corpus.
    QList<QByteArray> (*seeds)();
};

const QList<FuzzTarget> &fuzzTargets();
// Nothing when no target has that name.
const FuzzTarget *findFuzzTarget(const QString &name);

// A path in a folder of the process's own for the files a check writes, on
// a memory file system where there is one.
QString fuzzScratchPath(const QString &fileName);

// Same value, or both not a number (a decoder passes any float through).
bool sameFloat(double a, double b);
