// The fuzz targets' promises, checked on their seeds and on every input a
// fuzzer once broke them with (kept in tests/fuzz/<target>/), so that a
// fault found by fuzzing stays mended in the normal suite.

#include "fuzztarget.h"
#include "logcapture.h"
#include "testfiles.h"

#include <QDir>
#include <QTest>

class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetHasSeeds();
    void promisesHold_data();
    void promisesHold();
};

void TestFuzzRegressions::everyTargetHasSeeds()
{
    QVERIFY(fuzzTargets().size() >= 8);
    for (const FuzzTarget &target : fuzzTargets()) {
        QVERIFY2(!target.seeds().isEmpty(), target.name);
        QCOMPARE(findFuzzTarget(QLatin1String(target.name)), &target);
    }
    // A kept input belongs to a target that exists.
    const QDir cases(QStringLiteral(VRIN_FUZZ_CASES));
    for (const QString &folder : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(findFuzzTarget(folder), qPrintable(folder));
}

void TestFuzzRegressions::promisesHold_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("input");

    const QDir cases(QStringLiteral(VRIN_FUZZ_CASES));
    for (const FuzzTarget &target : fuzzTargets()) {
        const QList<QByteArray> seeds = target.seeds();
        for (qsizetype i = 0; i < seeds.size(); ++i)
            QTest::addRow("%s seed %lld", target.name, static_cast<long long>(i))
                << QString::fromLatin1(target.name) << seeds.at(i);
        const QDir kept(cases.filePath(QLatin1String(target.name)));
        for (const QString &file : kept.entryList(QDir::Files))
            QTest::addRow("%s %s", target.name, qPrintable(file))
                << QString::fromLatin1(target.name) << readTestFile(kept.filePath(file));
    }
}

void TestFuzzRegressions::promisesHold()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, input);

    const FuzzTarget *fuzzTarget = findFuzzTarget(target);
    QVERIFY(fuzzTarget);
    LogCapture quiet;
    const QString failure = fuzzTarget->check(input);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
