// Build tool: draws the named images of one set into a folder.
//   vrin_artwork <darkstyle|program|monitor|flags|mappage> <folder> <file>...
// A file may name a sub-folder ("Logos/logo.ico"); the image is chosen by
// the file's own name and written in the format its extension names.

#include "artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Text in the logo needs fonts, hence a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs(
            "usage: vrin_artwork <darkstyle|program|monitor|flags|mappage> <folder> <file>...\n",
            stderr);
        return 2;
    }
    const QString set = args[1];
    const QDir folder(args[2]);

    for (const QString &file : args.mid(3)) {
        const QFileInfo target(folder.filePath(file));
        const QImage image = set == QLatin1String("darkstyle")
                                 ? Artwork::darkStyleImage(target.fileName())
                             : set == QLatin1String("monitor")
                                 ? Artwork::monitorImage(target.fileName())
                             : set == QLatin1String("flags") ? Artwork::flagImage(target.fileName())
                             : set == QLatin1String("mappage")
                                 ? Artwork::mapPageImage(target.fileName())
                                 : Artwork::programImage(target.fileName());
        if (image.isNull()) {
            std::fprintf(stderr, "vrin_artwork: no image named %s\n", qPrintable(file));
            return 1;
        }
        QDir().mkpath(target.absolutePath());
        QImageWriter writer(target.absoluteFilePath(), target.suffix().toLatin1());
        if (!writer.write(image)) {
            std::fprintf(stderr, "vrin_artwork: cannot write %s: %s\n", qPrintable(file),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
