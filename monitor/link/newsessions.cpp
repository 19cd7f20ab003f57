/*
 * Filters a listing against the highest recorded number, keeps one entry per number and kind, and
 * sorts the rest for download. The two number lists are part of the result and also the duplicate
 * check while the listing is walked.
 */
#include "newsessions.h"

#include "rawsession.h"

#include <algorithm>
#include <utility>

namespace {

bool namesKind(const FileInfo &entry, const char *extension)
{
    return entry.nameText().contains(QLatin1String(extension), Qt::CaseInsensitive);
}

} // namespace

NewSessions NewSessions::select(const QList<FileInfo> &listed, const QList<std::uint32_t> &registry)
{
    NewSessions kept;
    std::int32_t highest = 0;
    // With 3 and 7 recorded and 5, 7 and 8 listed, just 8 is kept: the gap at 5 is not filled.
    for (std::uint32_t number : registry)
        highest = std::max(highest, std::int32_t(number));

    for (const FileInfo &entry : listed) {
        const std::int32_t number = entry.fileNumber();
        if (number <= highest || entry.size == 0)
            continue;
        QList<std::int32_t> *numbers = namesKind(entry, ".kpw")   ? &kept.kpwNumbers
                                       : namesKind(entry, ".tkd") ? &kept.tkdNumbers
                                                                  : nullptr;
        if (!numbers || numbers->contains(number))
            continue;
        numbers->append(number);
        kept.files.append(entry);
    }
    // Lowest number first, so that a cycle cut short leaves only numbers
    // above the last one recorded.
    std::stable_sort(kept.files.begin(), kept.files.end(),
                     [](const FileInfo &a, const FileInfo &b) {
                         const bool aTkd = RawSession::isTkdSuffix(a.suffix());
                         const bool bTkd = RawSession::isTkdSuffix(b.suffix());
                         // False sorts before true, so a .tkd keyed (8, false) precedes its twin
                         // keyed (8, true).
                         return std::pair(a.fileNumber(), !aTkd) < std::pair(b.fileNumber(), !bTkd);
                     });
    return kept;
}
