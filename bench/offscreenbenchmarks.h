#pragma once

#include <functional>

// main() of the benchmarks that need widgets: runs the benchmarks the
// command line names inside an application object, offscreen unless a
// platform is set, with the program's debug lines discarded; beforeExit
// releases what must go before the application object does.
int runOffscreenBenchmarks(int argc, char *argv[], const std::function<void()> &beforeExit = {});
