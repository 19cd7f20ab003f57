#include "offscreenbenchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The Analyzer sends its debug lines to its log file; here they would only
// clutter the figures.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int runOffscreenBenchmarks(int argc, char *argv[], const std::function<void()> &beforeExit)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window holds the map page's web engine, whose sandbox will
    // not start as root; the benchmarks load only the program's resources.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(discardMessage);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
