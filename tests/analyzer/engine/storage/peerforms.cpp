/*
 * Predicts the bytes a peer's rewrite must leave, then recognises a file by comparing it with that
 * prediction.
 */
#include "peerforms.h"

#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "testfiles.h"

SessionTrailer PeerForms::trailer(const QString &tag, int round)
{
    SessionTrailer trailer;
    trailer.trackCondition = QStringLiteral("Dry");
    trailer.trackTemperature = 20;
    // The tag must hold no space, as rewritten() takes the text before the first one as the tag.
    trailer.notes = QStringLiteral("%1 %2").arg(tag).arg(round);
    return trailer;
}

bool PeerForms::flagNew(const QString &tag)
{
    return tag != QLatin1String("A");
}

QByteArray PeerForms::rewritten(const QByteArray &original, const QString &notes)
{
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    if (!layout || layout->isCut() || layout->hasTrailer())
        return {};
    SessionFileBuilder::Trailer trailer;
    trailer.notes.bytes = notes.toUtf8();
    QByteArray bytes = original + SessionFileBuilder::trailerBytes(trailer);
    // Notes "A 3" give 0 here, "B 3" give 1.
    bytes[qsizetype(*layout->flagOffset)] = flagNew(notes.section(QLatin1Char(' '), 0, 0)) ? 1 : 0;
    return bytes;
}

std::optional<QString> PeerForms::formOf(const QByteArray &bytes, const QByteArray &original)
{
    // An empty string, unlike nullopt, means a whole file.
    if (bytes == original)
        return QString();
    const auto session = SessionFileReader::decode(toByteVector(bytes), QStringLiteral("peer"));
    // Decoding alone is not enough: a mix of two rewrites may decode, but its bytes differ.
    if (!session || session->getInfosNotes().isEmpty()
        || rewritten(original, session->getInfosNotes()) != bytes)
        return std::nullopt;
    return session->getInfosNotes();
}
