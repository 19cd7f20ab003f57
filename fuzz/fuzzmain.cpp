// One libFuzzer target: VRIN_FUZZ_TARGET names the decoder whose promises
// it checks. A broken promise aborts, which libFuzzer reports as a finding
// and keeps the input.

#include "fuzztarget.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const FuzzTarget *target = nullptr;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Damaged input makes the decoders log a line each: at thousands of
    // inputs a second, writing them would be most of the work.
    qInstallMessageHandler(dropMessage);
    target = findFuzzTarget(QStringLiteral(VRIN_FUZZ_TARGET));
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", VRIN_FUZZ_TARGET);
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
