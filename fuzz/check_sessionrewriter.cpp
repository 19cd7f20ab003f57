// The Analyzer's session-file rewriter. Bit 0 of the first input byte gives
// the new-session flag. When bit 1 is clear the rest is the file and the
// information stored is fixed; when it is set, a length byte and that many
// bytes describe the texts to store (pieces between 0xff bytes, each
// repeated to about the 127 bytes a text can hold), and the rest is the
// file. When bit 2 is set, a length byte and that many bytes describe the
// texts of an older writer's trailer instead, each 128 to 255 bytes long,
// which a file made with it must keep through a save.

#include "fuzzchecks.h"

#include "buffer.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessiontrailer.h"
#include "testfiles.h"

namespace {

using Suspension = SessionFileLayout::Suspension;

// Texts beyond what the format holds, in and out of ASCII, and lap numbers
// it cannot store, so that the cuts are exercised on every input.
SessionTrailer fixedTrailer()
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

// The texts of a trailer from the input's pieces: each piece repeated
// until the text takes 124 to 130 bytes, around the most one can hold.
SessionTrailer describedTrailer(const QByteArray &block)
{
    const QList<QByteArray> pieces = block.split('\xff');
    SessionTrailer trailer;
    QString *texts[] = {&trailer.mapName,        &trailer.event,     &trailer.driver,
                        &trailer.bestLap,        &trailer.idealTime, &trailer.vehicle,
                        &trailer.trackCondition, &trailer.tires,     &trailer.notes};
    for (int i = 0; i < 9 && i < pieces.size(); ++i) {
        const QString piece = QString::fromUtf8(pieces.at(i));
        if (piece.isEmpty())
            continue;
        const qsizetype wanted = 124 + i % 7;
        while (texts[i]->toUtf8().size() < wanted)
            *texts[i] += piece;
    }
    trailer.trackTemperature = block.size() - 100;
    trailer.invalidLaps = {1, int(block.size())};
    return trailer;
}

// A stored text is the longest start of the text that fits 127 bytes,
// without cutting a character and up to the first NUL.
QString checkStoredText(const QString &text)
{
    const QByteArray stored = SessionTrailer::storedText(text);
    const QString read = QString::fromLocal8Bit(stored);
    if (stored.size() > SessionTrailer::maxTextBytes || stored.contains('\0')
        || read.toLocal8Bit() != stored || !text.startsWith(read))
        return QStringLiteral("\"%1\" stored as \"%2\"").arg(text, read);
    if (read.size() < text.size()) {
        const qsizetype next = read.size() + (text.at(read.size()).isHighSurrogate() ? 2 : 1);
        const QByteArray longer = text.left(next).toLocal8Bit();
        if (longer.size() <= SessionTrailer::maxTextBytes && !longer.contains('\0')
            && QString::fromLocal8Bit(longer) == text.left(next))
            return QStringLiteral("\"%1\" cut short to \"%2\"").arg(text, read);
    }
    return {};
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

// An older writer's trailer whose texts, made of the pieces between 0xff
// bytes (each repeated), run to 128 to 255 bytes, as that writer stored
// them: read whole, with every field after them from its own place, and
// saved without an edit byte for byte.
QString checkLongTexts(const QByteArray &block, bool flagNew)
{
    const QList<QByteArray> pieces = block.split('\xff');
    SessionFileBuilder::Trailer trailer;
    SessionFileBuilder::Text *texts[] = {
        &trailer.mapName,        &trailer.event,     &trailer.driver,
        &trailer.bestLap,        &trailer.idealTime, &trailer.vehicle,
        &trailer.trackCondition, &trailer.tires,     &trailer.notes};
    for (int i = 0; i < SessionTrailer::textCount; ++i) {
        const QByteArray piece = i < pieces.size() && !pieces.at(i).isEmpty()
                                     ? pieces.at(i)
                                     : QByteArray(1, char('a' + i));
        const qsizetype length = SessionTrailer::maxTextBytes + 1
                                 + (block.size() * 37 + i * 53)
                                       % (SessionTrailer::maxFoundBytesPerField
                                          - SessionTrailer::maxTextBytes);
        QByteArray bytes;
        while (bytes.size() < length)
            bytes += piece;
        texts[i]->bytes = bytes.left(length);
    }
    trailer.trackTemperature = qint8(block.size() - 100);
    trailer.invalidLaps = {1, qint8(block.size() % 100 + 2)};
    const QByteArray original
        = SessionFileBuilder::ride(3, false).newFlag(flagNew ? 1 : 0).trailer(trailer).bytes();
    const QString path = fuzzScratchPath(QStringLiteral("older.tq1"));
    if (!writeFileBytes(path, original))
        return QStringLiteral("cannot write the scratch file");
    const std::unique_ptr<Session> session = SessionFileReader::read(path);
    if (!session)
        return QStringLiteral("the reader refuses an older writer's file");
    const QString shown[] = {
        session->getInfosMapName(),        session->getInfosEvent(),   session->getInfosDriver(),
        session->getBestLapStr(),          session->getIdealTimeStr(), session->getInfosVehicle(),
        session->getInfosTrackCondition(), session->getInfosTires(),   session->getInfosNotes()};
    for (int i = 0; i < SessionTrailer::textCount; ++i) {
        if (shown[i] != SessionTrailer::shownText(texts[i]->bytes))
            return QStringLiteral("text %1 of %2 bytes reads \"%3\"")
                .arg(i)
                .arg(texts[i]->bytes.size())
                .arg(shown[i].left(40));
    }
    if (session->getInfosTrackTemp() != trailer.trackTemperature
        || session->getStoredInvalidLaps() != QList<int>{1, trailer.invalidLaps.at(1)})
        return QStringLiteral("the fields after the long texts are read out of place");
    if (!session->encodeSessionToTQ1())
        return QStringLiteral("the older writer's file cannot be saved");
    if (readTestFile(path) != original)
        return QStringLiteral("a save without an edit changed the older writer's file");
    return {};
}

QString check(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    FuzzInput in(input);
    const unsigned char flags = in.byte();
    const bool flagNew = (flags & 1) != 0;
    if ((flags & 4) != 0)
        return checkLongTexts(in.bytes(in.byte()), flagNew);
    const SessionTrailer trailer = (flags & 2) != 0 ? describedTrailer(in.bytes(in.byte()))
                                                    : fixedTrailer();
    const QByteArray original = in.rest();
    for (const QString *text :
         {&trailer.mapName, &trailer.event, &trailer.driver, &trailer.bestLap, &trailer.idealTime,
          &trailer.vehicle, &trailer.trackCondition, &trailer.tires, &trailer.notes}) {
        if (const QString fault = checkStoredText(*text); !fault.isEmpty())
            return fault;
    }
    const QString path = fuzzScratchPath(QStringLiteral("rewritten.tq1"));
    if (!writeFileBytes(path, original))
        return QStringLiteral("cannot write the scratch file");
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

    // The reader finds the same recording and the information stored.
    const std::unique_ptr<Session> recorded = SessionFileReader::decode(toByteVector(original),
                                                                        path);
    const std::unique_ptr<Session> session = SessionFileReader::read(path);
    if (!session || !recorded)
        return QStringLiteral("the reader refuses the rewritten file");
    if (session->getAcquisitionList().size() != recorded->getAcquisitionList().size()
        || session->getFrontLinearSensorPointList().size()
               != recorded->getFrontLinearSensorPointList().size()
        || session->getRearLinearSensorPointList().size()
               != recorded->getRearLinearSensorPointList().size())
        return QStringLiteral("the reader finds another recording");
    if (session->getFlagNew() != flagNew || session->getInfosMapName() != expected.mapName
        || session->getInfosEvent() != expected.event
        || session->getInfosDriver() != expected.driver
        || session->getBestLapStr() != expected.bestLap
        || session->getIdealTimeStr() != expected.idealTime
        || session->getInfosVehicle() != expected.vehicle
        || session->getInfosTrackCondition() != expected.trackCondition
        || session->getInfosTrackTemp() != expected.trackTemperature
        || session->getInfosTires() != expected.tires || session->getInfosNotes() != expected.notes
        || session->getStoredInvalidLaps() != expected.invalidLaps)
        return QStringLiteral("the reader does not find the information stored");

    // Rewriting again changes nothing, nor does saving the session read
    // from it without a change.
    if (!SessionFileRewriter::rewrite(path, flagNew, trailer))
        return QStringLiteral("the rewritten file is refused");
    if (readTestFile(path) != after)
        return QStringLiteral("a second rewrite changed the file");
    if (!session->encodeSessionToTQ1())
        return QStringLiteral("the session read cannot be saved");
    if (readTestFile(path) != after)
        return QStringLiteral("saving the session read changed the file");

    // A session read from the file as it came, saved without a change,
    // keeps the bytes of every text its trailer held.
    if (!before->hasTrailer())
        return {};
    const QString second = fuzzScratchPath(QStringLiteral("saved.tq1"));
    if (!writeFileBytes(second, original))
        return QStringLiteral("cannot write the scratch file");
    const std::unique_ptr<Session> asRead = SessionFileReader::read(second);
    if (!asRead || !asRead->encodeSessionToTQ1())
        return QStringLiteral("the session read from the file cannot be saved");
    const QByteArray saved = readTestFile(second);
    const auto savedLayout = SessionFileLayout::scan(toByteVector(saved));
    if (!savedLayout
        || decodeAt(saved, savedLayout->trailerOffset).readBytes
               != decodeAt(original, before->trailerOffset).readBytes)
        return QStringLiteral("saving the session read changed the bytes of its texts");
    return {};
}

QList<QByteArray> seeds()
{
    using Builder = SessionFileBuilder;
    Builder::Trailer trailer;
    trailer.driver.bytes = "Rider";
    trailer.invalidLaps = {1};
    const QByteArray fresh = Builder::ride(20, true).bytes();
    // Texts in Latin-1, cut at a zero byte, longer than a text once encoded
    // again.
    Builder::Trailer foreign;
    foreign.event.bytes = "Coupe d'\xe9t\xe9";
    foreign.trackCondition.bytes = "S\xe8"
                                   "che";
    foreign.driver.bytes = QByteArray("Ann\0Bob", 7);
    foreign.notes.bytes = QByteArray(127, '\xe9');
    return {
        '\x00' + Builder::ride(10, false).newFlag(0).trailer(foreign).bytes(),
        '\x00' + fresh,
        '\x01' + Builder::ride(30, false).trailer(trailer).bytes(),
        '\x00' + Builder::ride(5, false).endAfter(Builder::NewFlag).bytes(),
        '\x00' + Builder::ride(5, false).endAfter(Builder::NewFlag).bytes()
            + Builder::trailerBytes(trailer),
        '\x01' + fresh.left(fresh.size() - 7),
        QByteArray("\x03") + char(20)
            + "\xc3\xa9t\xc3\xa9"
              "\xff"
              "\xe8\xb5\x9b"
              "\xff"
              "\xf0\x9f\x8f\x8d"
              "\xff"
              "e\xcc\x81"
              "\xff"
              "x"
            + fresh,
        // An older writer's long texts, one of them cut at a zero byte.
        QByteArray("\x04") + char(12)
            + QByteArray("Le Mans\xff\xff"
                         "A\0B",
                         12),
        QByteArray("\x02") + char(9)
            + QByteArray("a\xff"
                         "bc\xff\xff"
                         "d\0e",
                         9)
            + Builder::ride(8, false).trailer(trailer).bytes(),
    };
}

} // namespace

FuzzTarget sessionRewriterTarget()
{
    return {"session_rewriter", check, seeds};
}
