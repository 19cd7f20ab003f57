#pragma once

#include "sessiontrailer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The forms a session file takes while test programs ("peers", each named
// by a tag) read and rewrite it at once: in round r the peer tagged t stores
// the notes "t r" and its own new-session byte. The files start as the
// Monitor writes them (ending after their suspension block), so each form
// is the file with that byte and that trailer, built here from the format
// rather than by the rewriter under test.
namespace PeerForms {

SessionTrailer trailer(const QString &tag, int round);
bool flagNew(const QString &tag);
// The bytes a rewrite of the original file with those notes gives.
QByteArray rewritten(const QByteArray &original, const QString &notes);
// The notes of the form the bytes are ("" for the original itself);
// nothing when they are none of the forms: a torn file.
std::optional<QString> formOf(const QByteArray &bytes, const QByteArray &original);

} // namespace PeerForms
