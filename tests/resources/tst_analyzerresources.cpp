// Every resource VrinAnalyzer names opens from the resources built into it:
// icons and images of the code and the forms, the style sheets and their
// images, the map page and the images it names; and the laps menu's icons
// are drawn.

#include "lap.h"
#include "lapsmenu.h"
#include "resourcereferences.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QWebChannel>

class TestAnalyzerResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNamedResourceOpens();
    void mapPageImagesOpen();
    void lapsMenuIconsAreDrawn();
};

void TestAnalyzerResources::initTestCase()
{
    // The page's channel script lies in the web channel library's own
    // resources, there once the library is loaded, as the map page has it.
    const QWebChannel channel;
    QVERIFY(channel.registeredObjects().isEmpty());
}

void TestAnalyzerResources::everyNamedResourceOpens()
{
    const QList<ResourceReference> references = resourceReferences(
        QStringLiteral(VRIN_SOURCE_DIR), {"analyzer", "common", "darkstyle"});
    // The scan finds the code's, the forms' and the style sheet's names.
    const auto named = [&references](const QString &path) {
        return std::any_of(references.cbegin(), references.cend(),
                           [&path](const ResourceReference &r) { return r.path == path; });
    };
    QVERIFY(named(":/Resources/compare.png"));
    QVERIFY(named(":/Resources/Logos/logo.ico"));
    QVERIFY(named(":/darkstyle/icon_checkbox_checked.png"));
    QVERIFY(named(":/Resources/map.html"));

    const QStringList faults = resourceFaults(references);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestAnalyzerResources::mapPageImagesOpen()
{
    // The page lies at qrc:/Resources/map.html and names its images relative
    // to itself.
    QFile script(QStringLiteral(":/Resources/script.js"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    static const QRegularExpression image(QStringLiteral("'([\\w.-]+\\.png)'"));
    QStringList faults;
    int names = 0;
    for (const QRegularExpressionMatch &match :
         image.globalMatch(QString::fromUtf8(script.readAll()))) {
        const QString path = QStringLiteral(":/Resources/") + match.captured(1);
        const QString fault = resourceFault(path);
        if (!fault.isEmpty())
            faults << path + ' ' + fault;
        ++names;
    }
    QCOMPARE(names, 7);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestAnalyzerResources::lapsMenuIconsAreDrawn()
{
    // Every state of the menu: a valid or an invalid lap, with no first pick,
    // on the first pick, on another lap of the same track.
    Lap valid;
    Lap invalid;
    invalid.setValidity(false);
    QList<LapsMenu::Entry> entries = LapsMenu::entries(&valid, nullptr, false)
                                     + LapsMenu::entries(&invalid, &invalid, false)
                                     + LapsMenu::entries(&valid, &invalid, true);
    QSet<QString> icons;
    for (const LapsMenu::Entry &entry : entries) {
        const QIcon icon(entry.icon);
        QVERIFY2(!icon.isNull() && !icon.availableSizes().isEmpty(), qPrintable(entry.icon));
        const QImage drawn = icon.pixmap(32, 32).toImage();
        QVERIFY2(!drawn.isNull(), qPrintable(entry.icon));
        // Not a blank square: some pixel is painted.
        bool painted = false;
        for (int y = 0; y < drawn.height() && !painted; ++y)
            for (int x = 0; x < drawn.width() && !painted; ++x)
                painted = qAlpha(drawn.pixel(x, y)) > 0;
        QVERIFY2(painted, qPrintable(entry.icon));
        icons.insert(entry.icon);
    }
    QCOMPARE(icons, (QSet<QString>{":/Resources/invalidate.png", ":/Resources/check.png",
                                   ":/Resources/compare.png", ":/Resources/export.png"}));
    // Each entry its own picture.
    QSet<QByteArray> pictures;
    for (const QString &path : icons) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        pictures.insert(file.readAll());
    }
    QCOMPARE(pictures.size(), icons.size());
}

QTEST_MAIN(TestAnalyzerResources)
#include "tst_analyzerresources.moc"
