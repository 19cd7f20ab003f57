/*
 * Reads and edits the stored logger list as plain text. Each operation splits the text at "/",
 * which works because a "/" inside a name is escaped before it is stored. Reading goes through
 * entryAddress() and unescapedName(), while the editing methods keep the remaining entries as raw
 * text and join them again.
 */
#include "pairedvrinlist.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace {

constexpr QChar separator = u'/';
constexpr int macAddressLength = 17;

QString escapedName(QString name)
{
    // "%" is replaced first; otherwise the "%" of a fresh "%2F" would be escaped again. "A/B%"
    // becomes "A%2FB%25".
    return name.replace(u'%', QLatin1String("%25")).replace(separator, QLatin1String("%2F"));
}

QString unescapedName(const QString &name)
{
    QString plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Near the end the view is shorter than three characters and matches neither code, so a
        // trailing "%2" is copied as it stands.
        const QStringView code = QStringView(name).mid(i, 3);
        if (code == QLatin1String("%2F")) {
            plain.append(separator);
            i += 2;
        } else if (code == QLatin1String("%25")) {
            plain.append(u'%');
            i += 2;
        } else {
            plain.append(name.at(i));
        }
    }
    return plain;
}

// The address of one stored entry: the 17 characters after its last "(",
// empty when they are not an address.
QString entryAddress(const QString &text)
{
    // The last "(" is taken because a name may hold parentheses of its own, as in "Vrin (2)
    // (00:11:22:33:44:55)".
    const qsizetype open = text.lastIndexOf(u'(');
    const QString address = open < 0 ? QString() : text.mid(open + 1, macAddressLength);
    return PairedVrinList::isMacAddress(address) ? address : QString();
}

} // namespace

bool PairedVrinList::isMacAddress(const QString &text)
{
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    return mac.match(text).hasMatch();
}

QList<PairedVrinList::Entry> PairedVrinList::parse(const QString &stored)
{
    QList<Entry> entries;
    for (const QString &text : stored.split(separator, Qt::SkipEmptyParts)) {
        const QString address = entryAddress(text);
        if (address.isEmpty())
            continue;
        const qsizetype open = text.lastIndexOf(u'(');
        // The name stops before the space in front of the parenthesis.
        Entry entry;
        // In "Vrin (00:..." the parenthesis is at 5, so 4 characters are kept. The lower bound of
        // 0 matters when the text starts with "(": left() with a negative count would return the
        // whole text.
        entry.name = unescapedName(text.left(qMax<qsizetype>(open - 1, 0)));
        entry.macAddress = address;
        entry.type = entry.name.contains(QLatin1String("Oxa"), Qt::CaseInsensitive)
                         ? DEVICE_OXA
                         : DEVICE_STANDARD;
        entries.append(entry);
    }
    return entries;
}

QString PairedVrinList::withPeer(const QString &stored, const QString &peerName,
                                 const QString &peerAddress)
{
    QStringList entries = stored.split(separator, Qt::SkipEmptyParts);
    if (peerName.contains(QLatin1String("Vrin"), Qt::CaseInsensitive)) {
        // all_of() is true for an empty list, so the emptiness test is what lets the first logger
        // in.
        const bool known = !entries.isEmpty()
                           && std::all_of(
                               entries.cbegin(), entries.cend(),
                               [&](const QString &entry) { return entry.contains(peerAddress); });
        if (!known)
            entries.append(escapedName(peerName) + QStringLiteral(" (") + peerAddress
                           + QLatin1Char(')'));
    }
    // With loggers A and B stored, A linking again is appended above; if its text is unchanged,
    // the copy goes here and the first one keeps its place.
    entries.removeDuplicates();
    return entries.join(separator);
}

bool PairedVrinList::holdsLogger(const QString &stored, const QString &macAddress)
{
    const QList<Entry> entries = parse(stored);
    return std::any_of(entries.cbegin(), entries.cend(), [&](const Entry &entry) {
        return entry.macAddress.compare(macAddress, Qt::CaseInsensitive) == 0;
    });
}

QString PairedVrinList::withoutLogger(const QString &stored, const QString &macAddress)
{
    QStringList entries = stored.split(separator, Qt::SkipEmptyParts);
    entries.removeIf([&](const QString &entry) {
        // An entry without a readable address is kept, since it cannot be matched to a logger.
        const QString address = entryAddress(entry);
        return !address.isEmpty() && address.compare(macAddress, Qt::CaseInsensitive) == 0;
    });
    return entries.join(separator);
}
