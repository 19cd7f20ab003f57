// Every libFuzzer target in one program, run under the name of the target:
// "fuzz_<target>" (a link to the program) checks that target's promises. One
// program linked once builds much faster than one per target. A broken
// promise aborts, which libFuzzer reports as a finding and keeps the input.

#include "fuzztarget.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const FuzzTarget *target = nullptr;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Damaged input makes the decoders log a line each: at thousands of
    // inputs a second, writing them would be most of the work.
    qInstallMessageHandler(dropMessage);
    const QString program = *argc > 0 ? QFileInfo(QString::fromLocal8Bit((*argv)[0])).fileName()
                                      : QString();
    const QLatin1String prefix("fuzz_");
    if (program.startsWith(prefix))
        target = findFuzzTarget(program.mid(prefix.size()));
    if (!target) {
        std::fprintf(stderr, "no fuzz target named by %s: run it as fuzz_<target>\n",
                     qPrintable(program));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString failure = target->check(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s broke a promise: %s\n", target->name, qPrintable(failure));
        std::abort();
    }
    return 0;
}
