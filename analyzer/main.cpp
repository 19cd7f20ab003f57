#include "darkstyle.h"
#include "messagelog.h"
#include "orvikanalyzer.h"
#include "suitebuild.h"
#include "updateapp.h"
#include "userfolders.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    MessageLog::start(UserFolders::analyzerLogPath());

    // The map page's web engine shares its rendering contexts with the widgets.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QLatin1String(SuiteBuild::version));
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Analyzer));
    qInfo().noquote() << "(main) Vrin Analyzer" << QApplication::applicationVersion() << "starts";

    OrvikAnalyzer window;
    UpdateApp update;
    update.checkForUpdate();
    window.showMaximized();
    // The start checks wait for this line.
    qInfo().noquote() << "(main) Vrin Analyzer shows its window";
    return QApplication::exec();
}
