#pragma once

#include <QString>
#include <QStringList>

// The track condition a session keeps is one of three items, stored in the
// session file untranslated ("Dry", "Wet", "Mixte", as the Monitor writes
// the default) and shown in the interface's language. Files saved while the
// interface spoke French may hold the French words: they name the same items.
namespace TrackCondition {

// The items, in the order the information page offers them.
QStringList items();

// The item a stored text names, in English or French, whatever its case and
// surrounding spaces; empty when it names none (an empty or unknown text).
QString itemOf(const QString &stored);

// How a stored text is shown: its item in the interface's language, or the
// text itself when it names no item.
QString shown(const QString &stored);

} // namespace TrackCondition
