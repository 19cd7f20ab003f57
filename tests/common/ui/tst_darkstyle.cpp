/*
 * Checks the dark widget style in its two variants: the palette it sets, the style sheet with its
 * images, the application font and the ownership of the base style. Some tests call polish or
 * styleSheet directly; the others install the style in the application, which changes its font,
 * sheet and palette. The font and sheet are global state, so the platform font is saved once at
 * the start and both are put back after each test.
 */
#include "darkstyle.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTest>

class TestDarkStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void palette_data();
    void palette();
    void otherRolesKept();
    void installedPaletteReachesWidgets();
    void sheetImagesExist();
    void images_data();
    void images();
    void fontPerVariant_data();
    void fontPerVariant();
    void lineEditRuleOnlyInAnalyzer();
    void eachInstanceOwnsItsBase();

private:
    // Makes a variant the application style, starting from the platform font and an empty sheet.
    void install(DarkStyle::Variant variant);

    // The font before any DarkStyle was installed; the expected families and sizes are measured
    // against it.
    QFont m_platformFont;
};

// Has to run before the first install, since the Monitor variant enlarges the application font.
// QTest calls it once, ahead of the other tests.
void TestDarkStyle::initTestCase()
{
    m_platformFont = QApplication::font();
}

// Runs after each test function and after each data row, also when a check has failed.
void TestDarkStyle::cleanup()
{
    qApp->setStyleSheet(QString());
    QApplication::setFont(m_platformFont);
}

void TestDarkStyle::install(DarkStyle::Variant variant)
{
    // The reset comes before setStyle, because installing the style sets the font and the sheet
    // itself; done afterwards it would wipe them out. Without it, a second Monitor install would
    // add its point to an already enlarged font.
    qApp->setStyleSheet(QString());
    QApplication::setFont(m_platformFont);
    // The application takes ownership of the style and deletes it when another one replaces it.
    QApplication::setStyle(new DarkStyle(variant));
}

// The column "all" holds the colour for the active and inactive groups, "disabled" the one for the
// disabled group. They differ for the text roles WindowText, Text, ButtonText and HighlightedText,
// which turn gray, and for Highlight.
void TestDarkStyle::palette_data()
{
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("all");
    QTest::addColumn<QColor>("disabled");

    const QColor gray(127, 127, 127);
    const QColor blueGray(25, 35, 45);
    QTest::newRow("Window") << QPalette::Window << blueGray << blueGray;
    QTest::newRow("WindowText") << QPalette::WindowText << QColor(Qt::white) << gray;
    QTest::newRow("Base") << QPalette::Base << blueGray << blueGray;
    QTest::newRow("AlternateBase")
        << QPalette::AlternateBase << QColor(51, 65, 76) << QColor(51, 65, 76);
    QTest::newRow("ToolTipBase") << QPalette::ToolTipBase << QColor(Qt::white) << QColor(Qt::white);
    QTest::newRow("ToolTipText") << QPalette::ToolTipText << QColor(53, 53, 53)
                                 << QColor(53, 53, 53);
    QTest::newRow("Text") << QPalette::Text << QColor(Qt::white) << gray;
    QTest::newRow("Dark") << QPalette::Dark << QColor(35, 35, 35) << QColor(35, 35, 35);
    QTest::newRow("Shadow") << QPalette::Shadow << QColor(20, 20, 20) << QColor(20, 20, 20);
    QTest::newRow("Button") << QPalette::Button << QColor(53, 53, 53) << QColor(53, 53, 53);
    QTest::newRow("ButtonText") << QPalette::ButtonText << QColor(Qt::white) << gray;
    QTest::newRow("BrightText") << QPalette::BrightText << QColor(Qt::red) << QColor(Qt::red);
    QTest::newRow("Link") << QPalette::Link << QColor(42, 130, 218) << QColor(42, 130, 218);
    QTest::newRow("Highlight") << QPalette::Highlight << QColor(20, 100, 161) << QColor(80, 80, 80);
    QTest::newRow("HighlightedText") << QPalette::HighlightedText << QColor(Qt::white) << gray;
}

void TestDarkStyle::palette()
{
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, all);
    QFETCH(QColor, disabled);

    // Polishing a palette directly needs no installed style, so this test leaves the application
    // untouched.
    DarkStyle style;
    QPalette palette;
    style.polish(palette);
    QCOMPARE(palette.color(QPalette::Active, role), all);
    QCOMPARE(palette.color(QPalette::Inactive, role), all);
    QCOMPARE(palette.color(QPalette::Disabled, role), disabled);
}

void TestDarkStyle::otherRolesKept()
{
    // A strong red as button colour makes the constructor derive shades unlike those of the dark
    // palette, so a role that polish overwrites by mistake would show.
    QPalette palette(QColor(200, 10, 10));
    const QPalette before = palette;
    DarkStyle style;
    style.polish(palette);
    for (QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight, QPalette::Mid,
                                     QPalette::LinkVisited, QPalette::PlaceholderText})
        QCOMPARE(palette.color(QPalette::Active, role), before.color(QPalette::Active, role));
}

// Goes through the application instead of calling polish: the colours must reach a widget created
// after the install, including those of the disabled group.
void TestDarkStyle::installedPaletteReachesWidgets()
{
    install(DarkStyle::Variant::Analyzer);
    QLabel label("text");
    label.setEnabled(false);
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText),
             QColor(127, 127, 127));
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::Highlight), QColor(80, 80, 80));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(25, 35, 45));
}

void TestDarkStyle::sheetImagesExist()
{
    const QString sheet = DarkStyle::styleSheet(DarkStyle::Variant::Analyzer);
    QVERIFY(!sheet.isEmpty());
    // Captures the path between "url(" and the next closing bracket.
    const QRegularExpression url(R"(url\(([^)]+)\))");
    int count = 0;
    // next() already moves the iterator on, so the loop header only counts.
    for (auto match = url.globalMatch(sheet); match.hasNext(); ++count) {
        const QString path = match.next().captured(1);
        // The image is loaded, not just looked up, so a file that exists but cannot be decoded
        // fails too. The message names the path.
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // Guards the loop: if the expression no longer matched the sheet, no image would be checked
    // and the test would pass without doing anything.
    QVERIFY(count >= 20);
}

void TestDarkStyle::images_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // Five kinds in three states give 15 rows. The empty state gives the plain name
    // "icon_checkbox_checked.png", "_pressed" gives "icon_checkbox_checked_pressed.png".
    for (const char *kind : {"checkbox_checked", "checkbox_unchecked", "checkbox_indeterminate",
                             "radiobutton_checked", "radiobutton_unchecked"}) {
        for (const char *state : {"", "_pressed", "_disabled"}) {
            const QString name = QStringLiteral("icon_%1%2.png")
                                     .arg(QLatin1String(kind), QLatin1String(state));
            QTest::newRow(qPrintable(name)) << name << QSize(24, 24);
        }
    }
    QTest::newRow("close") << "icon_close.png" << QSize(24, 24);
    QTest::newRow("restore") << "icon_restore.png" << QSize(24, 24);
    QTest::newRow("undock") << "icon_undock.png" << QSize(40, 40);
    QTest::newRow("vline") << "icon_vline.png" << QSize(81, 58);
    QTest::newRow("branch end") << "icon_branch_end.png" << QSize(81, 58);
    QTest::newRow("branch more") << "icon_branch_more.png" << QSize(24, 17);
    QTest::newRow("branch closed") << "icon_branch_closed.png" << QSize(8, 12);
    QTest::newRow("branch open") << "icon_branch_open.png" << QSize(12, 8);
}

void TestDarkStyle::images()
{
    QFETCH(QString, name);
    const QImage image(":/darkstyle/" + name);
    QVERIFY(!image.isNull());
    QTEST(image.size(), "size");
    // Drawn, not blank.
    QVERIFY(image.convertToFormat(QImage::Format_ARGB32)
            != QImage(image.size(), QImage::Format_ARGB32));
}

// The Analyzer changes the family to Verdana and keeps the size; the Monitor keeps the platform's
// family and adds one point.
void TestDarkStyle::fontPerVariant_data()
{
    QTest::addColumn<DarkStyle::Variant>("variant");
    QTest::addColumn<bool>("verdana");
    QTest::addColumn<qreal>("extraPoints");
    QTest::newRow("Analyzer") << DarkStyle::Variant::Analyzer << true << 0.0;
    QTest::newRow("Monitor") << DarkStyle::Variant::Monitor << false << 1.0;
}

void TestDarkStyle::fontPerVariant()
{
    QFETCH(DarkStyle::Variant, variant);
    QFETCH(bool, verdana);
    QFETCH(qreal, extraPoints);

    install(variant);
    const QFont font = QApplication::font();
    QCOMPARE(font.family(), verdana ? QStringLiteral("Verdana") : m_platformFont.family());
    QCOMPARE(font.pointSizeF(), m_platformFont.pointSizeF() + extraPoints);
    // Installing the style also sets the sheet of its variant, without a separate call by the
    // program.
    QCOMPARE(qApp->styleSheet(), DarkStyle::styleSheet(variant));
}

void TestDarkStyle::lineEditRuleOnlyInAnalyzer()
{
    const QString analyzer = DarkStyle::styleSheet(DarkStyle::Variant::Analyzer);
    const QString monitor = DarkStyle::styleSheet(DarkStyle::Variant::Monitor);
    QVERIFY(!monitor.isEmpty());
    // The Analyzer sheet is the Monitor sheet with more rules at its end. This has to hold before
    // the tail is cut off below by the length of the Monitor sheet.
    QVERIFY(analyzer.startsWith(monitor));
    QVERIFY(!monitor.contains("QLineEdit"));
    QVERIFY(
        analyzer.mid(monitor.size())
            .contains(QRegularExpression(R"(QLineEdit\s*\{\s*border:\s*1px solid white;\s*\})")));
}

void TestDarkStyle::eachInstanceOwnsItsBase()
{
    // Each proxy deletes its base style: two instances sharing one would
    // free it twice.
    auto first = std::make_unique<DarkStyle>();
    auto second = std::make_unique<DarkStyle>(DarkStyle::Variant::Monitor);
    QVERIFY(first->baseStyle() != second->baseStyle());
    QCOMPARE(first->baseStyle()->name(), QStringLiteral("fusion"));
    // Deletes the first style together with its base. The second must still be able to answer from
    // its own.
    first.reset();
    QCOMPARE(second->baseStyle()->name(), QStringLiteral("fusion"));
    second.reset();

    QStyle *windows = QStyleFactory::create("Windows");
    // The proxy takes over the style it is given and deletes it at the end of the scope, so the
    // test must not delete it as well.
    DarkStyle given(windows);
    QCOMPARE(given.baseStyle(), windows);
}

// Widgets, fonts and styles need a QApplication, which the main function without a GUI does not
// create.
QTEST_MAIN(TestDarkStyle)
#include "tst_darkstyle.moc"
