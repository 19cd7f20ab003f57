/*
 * Builds a dark look in three parts: a palette, an application font and a style sheet read from
 * resources. The constructors settle the base style, and the two polish() overloads then apply the
 * look, one to a palette and the other to the application. The variant affects the font and the
 * sheet, while the palette is the same for both.
 */
#include "darkstyle.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QStyleFactory>

namespace {

const QString sharedSheet = QStringLiteral(":/darkstyle/darkstyle.qss");
// The Analyzer's sheet is the shared one followed by its line-edit rule.
const QString analyzerRules = QStringLiteral(":/darkstyle/darkstyle_analyzer.qss");
const QString analyzerFontFamily = QStringLiteral("Verdana");

QString readLatin1(const QString &path)
{
    QFile file(path);
    // An unreadable resource gives an empty string, which the callers take as "no sheet".
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll());
}

} // namespace

DarkStyle::DarkStyle(Variant variant)
    : DarkStyle(styleBase(), variant)
{
}

// A null style is replaced by a new Fusion. The other constructor passes one it has already
// created, which styleBase() returns unchanged.
DarkStyle::DarkStyle(QStyle *style, Variant variant)
    : QProxyStyle(styleBase(style))
    , m_variant(variant)
{
}

QStyle *DarkStyle::styleBase(QStyle *style)
{
    // A proxy style deletes its base style, so every instance gets one of
    // its own rather than sharing a process-wide Fusion.
    return style ? style : QStyleFactory::create(QStringLiteral("Fusion"));
}

void DarkStyle::polish(QPalette &palette)
{
    const QColor darkGray(53, 53, 53);
    const QColor gray(127, 127, 127);
    const QColor blueGray(25, 35, 45);
    const QColor lightBlueGray(51, 65, 76);

    // setColor() without a group sets the role for all groups, so each Disabled colour has to come
    // after the general one or it would be overwritten. Roles not named here keep the colours they
    // came with.
    palette.setColor(QPalette::Window, blueGray);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, gray);
    palette.setColor(QPalette::Base, blueGray);
    palette.setColor(QPalette::AlternateBase, lightBlueGray);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, darkGray);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, gray);
    palette.setColor(QPalette::Dark, QColor(35, 35, 35));
    palette.setColor(QPalette::Shadow, QColor(20, 20, 20));
    palette.setColor(QPalette::Button, darkGray);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, gray);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(20, 100, 161));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, gray);
}

void DarkStyle::polish(QApplication *app)
{
    if (!app)
        return;

    QFont font = QApplication::font();
    if (m_variant == Variant::Analyzer) {
        font.setFamily(analyzerFontFamily);
    } else if (font.pointSizeF() > 0) {
        // A font sized in pixels reports a point size of -1 and is left alone; a 9 point font
        // becomes 10.
        font.setPointSizeF(font.pointSizeF() + 1);
    }
    QApplication::setFont(font);

    const QString sheet = styleSheet(m_variant);
    if (!sheet.isEmpty())
        app->setStyleSheet(sheet);
}

QString DarkStyle::styleSheet(Variant variant)
{
    const QString shared = readLatin1(sharedSheet);
    // Without the shared sheet the Analyzer gets nothing, rather than its extra rules alone.
    if (shared.isEmpty() || variant == Variant::Monitor)
        return shared;
    // Appended last, so that these rules win over shared ones of equal specificity.
    return shared + readLatin1(analyzerRules);
}
