// Build tool: turns a user manual written in Markdown into a PDF file.
//   vrin_manualpdf <manual.md> <manual.pdf>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int resolutionDpi = 300;
constexpr qreal marginMillimetres = 20;
constexpr int bodyPointSize = 10;

} // namespace

int main(int argc, char *argv[])
{
    // Laying out text needs fonts, hence a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: vrin_manualpdf <manual.md> <manual.pdf>\n", stderr);
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vrin_manualpdf: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), bodyPointSize));
    document.setMarkdown(QString::fromUtf8(source.readAll()));

    // The writer reports no failure, so success is the file being there: an
    // older copy must not pass for it.
    QFile::remove(args[2]);
    QPdfWriter writer(args[2]);
    writer.setResolution(resolutionDpi);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter));
    writer.setTitle(document.toPlainText().section(QLatin1Char('\n'), 0, 0));
    writer.setCreator(QStringLiteral("Vrin Analyzer"));
    document.print(&writer);
    return QFile::exists(args[2]) ? 0 : 1;
}
