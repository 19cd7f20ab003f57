// Each library of the Analyzer logs under a category of its own, so that a
// rule turns one library's messages on or off apart from the rest.

#include "enginelog.h"
#include "librarylog.h"
#include "mappagelog.h"
#include "sessionfilebuilder.h"
#include "sessionimport.h"
#include "statslog.h"
#include "viewslog.h"
#include "windowlog.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    captured << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

} // namespace

class TestAnalyzerLogCategories : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void names_data();
    void names();
    void aRuleSilencesOneLibrary();
};

void TestAnalyzerLogCategories::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    captured.clear();
}

void TestAnalyzerLogCategories::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("engine") << lcEngine().categoryName() << "vrin.analyzer.engine";
    QTest::newRow("library") << lcLibrary().categoryName() << "vrin.analyzer.library";
    QTest::newRow("views") << lcViews().categoryName() << "vrin.analyzer.views";
    QTest::newRow("map page") << lcMapPage().categoryName() << "vrin.analyzer.mappage";
    QTest::newRow("stats") << lcStats().categoryName() << "vrin.analyzer.stats";
    QTest::newRow("window") << lcWindow().categoryName() << "vrin.analyzer.window";
}

void TestAnalyzerLogCategories::names()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

// A folder that cannot be made: the import says so under the views' category.
void TestAnalyzerLogCategories::aRuleSilencesOneLibrary()
{
    QTemporaryDir home;
    const QString file = home.filePath("2026-05-01 at 09h05.tq1");
    QVERIFY(SessionFileBuilder::ride(10, false).writeTo(file));
    const QString blocked = home.filePath("blocked");
    QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
    const QString folder = blocked + "/Imported Sessions";

    const QtMessageHandler previous = qInstallMessageHandler(capture);
    // Every level is on by default, as the plain functions were.
    QVERIFY(lcViews().isDebugEnabled() && lcEngine().isDebugEnabled());
    SessionImport::copyInto({file}, folder);
    const QStringList withViews = captured;
    captured.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("vrin.analyzer.views.warning=false"));
    SessionImport::copyInto({file}, folder);
    const QStringList silenced = captured;
    qInstallMessageHandler(previous);

    QCOMPARE(withViews.size(), 1);
    QVERIFY(withViews.first().startsWith("vrin.analyzer.views: (SessionImport) Cannot create"));
    QVERIFY(silenced.isEmpty());
    QVERIFY(lcEngine().isWarningEnabled());
}

QTEST_MAIN(TestAnalyzerLogCategories)
#include "tst_analyzerlogcategories.moc"
