/*
 * Recognises a stored track condition as one of three English items and gives the text to show for
 * it. itemOf() does the matching against the table in knownItems(), and shown() translates what it
 * returns.
 */
#include "trackcondition.h"

#include <QCoreApplication>

#include <array>

namespace {

constexpr const char *context = "TrackCondition";

struct Item
{
    const char *name;
    // French words a file may hold for it besides the catalogue's of the
    // moment: the other gender and a synonym.
    QStringList french;
};

const std::array<Item, 3> &knownItems()
{
    // QT_TRANSLATE_NOOP only marks the words for translation, so the table holds English whatever
    // the interface's language.
    static const std::array<Item, 3> known{{
        {QT_TRANSLATE_NOOP("TrackCondition", "Dry"),
         {QStringLiteral("Sèche"), QStringLiteral("Sec")}},
        {QT_TRANSLATE_NOOP("TrackCondition", "Wet"),
         {QStringLiteral("Mouillée"), QStringLiteral("Mouillé"), QStringLiteral("Humide")}},
        {QT_TRANSLATE_NOOP("TrackCondition", "Mixte"), {}},
    }};
    return known;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList TrackCondition::items()
{
    QStringList names;
    for (const Item &item : knownItems())
        names.append(QString::fromLatin1(item.name));
    return names;
}

QString TrackCondition::itemOf(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    for (const Item &item : knownItems()) {
        const QString name = QString::fromLatin1(item.name);
        // The translation is looked up at each call, so it follows a change of language. Example:
        // " sec " is trimmed, matches "Sec" below whatever its case, and gives "Dry".
        if (same(text, name) || same(text, QCoreApplication::translate(context, item.name)))
            return name;
        for (const QString &word : item.french) {
            if (same(text, word))
                return name;
        }
    }
    return {};
}

QString TrackCondition::shown(const QString &stored)
{
    const QString item = itemOf(stored);
    // A text that names no item comes back as stored, its spaces included.
    return item.isEmpty() ? stored : QCoreApplication::translate(context, qPrintable(item));
}
