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
    qInstallMessageHandler(discardMessage);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
