// The Analyzer's in-place session-file rewriter. The first input byte gives
// the new-session flag, the rest is the file.

#include "fuzzchecks.h"

#include "buffer.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilerewriter.h"
#include "sessiontrailer.h"
#include "testfiles.h"

namespace {

using Suspension = SessionFileLayout::Suspension;

// Texts beyond what the format holds, in and out of ASCII, and lap numbers
// it cannot store, so that the cuts are exercised on every input.
SessionTrailer trailerToStore()
{
    SessionTrailer trailer;
    trailer.mapName = QStringLiteral("Circuit");
    trailer.event = QStringLiteral("Coupe d'été");
    trailer.driver = QString(200, QChar(0x00e9));
    trailer.bestLap = QStringLiteral("01:32.45");
    trailer.idealTime = QStringLiteral("01:31.02");
    trailer.trackCondition = QStringLiteral("Dry");
    trailer.trackTemperature = 300;
    trailer.notes = QString(130, QLatin1Char('n'));
    trailer.invalidLaps = {2, 5, 400};
    return trailer;
}

bool sameTrailer(const SessionTrailer &a, const SessionTrailer &b)
{
    return a.mapName == b.mapName && a.event == b.event && a.driver == b.driver
           && a.bestLap == b.bestLap && a.idealTime == b.idealTime && a.vehicle == b.vehicle
           && a.trackCondition == b.trackCondition && a.trackTemperature == b.trackTemperature
           && a.tires == b.tires && a.notes == b.notes && a.invalidLaps == b.invalidLaps;
}

SessionTrailer decodeAt(const QByteArray &bytes, quint64 offset)
{
    Buffer buffer(std::vector<unsigned char>(bytes.cbegin(), bytes.cend()));
    buffer.setReadOffset(offset);
    return SessionTrailer::decode(buffer);
}

QString check(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    const bool flagNew = (input.at(0) & 1) != 0;
    const QByteArray original = input.mid(1);
    const QString path = fuzzScratchPath(QStringLiteral("rewritten.tq1"));
    if (!writeFileBytes(path, original))
        return QStringLiteral("cannot write the scratch file");

    const SessionTrailer trailer = trailerToStore();
    const bool rewritten = SessionFileRewriter::rewrite(path, flagNew, trailer);
    const QByteArray after = readTestFile(path);
    if (!rewritten)
        return after == original ? QString() : QStringLiteral("a refused file was changed");

    const auto before = SessionFileLayout::scan(toByteVector(original));
    const auto layout = SessionFileLayout::scan(toByteVector(after));
    if (!before || before->isCut())
        return QStringLiteral("rewrote a file that is cut or not a session file");
    if (!layout || layout->isCut())
        return QStringLiteral("the rewritten file is cut or not a session file");
    if (layout->suspension != Suspension::Empty && layout->suspension != Suspension::Samples)
        return QStringLiteral("the rewritten file has no suspension block");

    // Items 1 to 8 and a suspension block kept byte for byte, the flag set.
    const auto flag = qsizetype(*before->flagOffset);
    if (after.left(flag) != original.left(flag))
        return QStringLiteral("items 1 to 8 changed");
    if (after.at(flag) != (flagNew ? 1 : 0))
        return QStringLiteral("the new-session byte is not the one asked for");
    if (before->suspension == Suspension::Empty || before->suspension == Suspension::Samples) {
        const auto blockSize = qsizetype(before->trailerOffset) - flag - 1;
        if (after.mid(flag + 1, blockSize) != original.mid(flag + 1, blockSize))
            return QStringLiteral("the suspension block changed");
    }

    // The trailer reads back as what the format can hold of the one given.
    Buffer encoded;
    trailer.encode(encoded);
    const std::vector<unsigned char> &tail = encoded.getBuffer();
    if (layout->trailerOffset + tail.size() != quint64(after.size()))
        return QStringLiteral("the file does not end with the trailer");
    const SessionTrailer expected = decodeAt(
        QByteArray(reinterpret_cast<const char *>(tail.data()), qsizetype(tail.size())), 0);
    if (!sameTrailer(decodeAt(after, layout->trailerOffset), expected))
        return QStringLiteral("the trailer does not read back");

    // Rewriting again changes nothing.
    if (!SessionFileRewriter::rewrite(path, flagNew, trailer))
        return QStringLiteral("the rewritten file is refused");
    if (readTestFile(path) != after)
        return QStringLiteral("a second rewrite changed the file");
    return {};
}

QList<QByteArray> seeds()
{
    using Builder = SessionFileBuilder;
    Builder::Trailer trailer;
    trailer.driver.bytes = "Rider";
    trailer.invalidLaps = {1};
    const QByteArray fresh = Builder::ride(20, true).bytes();
    return {
        '\x00' + fresh,
        '\x01' + Builder::ride(30, false).trailer(trailer).bytes(),
        '\x00' + Builder::ride(5, false).endAfter(Builder::NewFlag).bytes(),
        '\x00' + Builder::ride(5, false).endAfter(Builder::NewFlag).bytes()
            + Builder::trailerBytes(trailer),
        '\x01' + fresh.left(fresh.size() - 7),
    };
}

} // namespace

FuzzTarget sessionRewriterTarget()
{
    return {"session_rewriter", check, seeds};
}
