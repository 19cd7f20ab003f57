/*
 * Decides what the laps table's context menu offers and words the description of the first pick.
 * It keeps no state: the caller passes in the laps, and isSameTrack() works out the flag that
 * entries() takes.
 */
#include "lapsmenu.h"

#include "lap.h"
#include "mainwindowtext.h"
#include "map.h"
#include "session.h"

namespace {

QString mapNameOf(const Session *session)
{
    // A missing session or map yields an empty name, so that firstPickText() can still build its
    // text.
    const MapPtr map = session ? session->getMapInfos() : nullptr;
    return map ? map->getMapName() : QString();
}

} // namespace

QList<LapsMenu::Entry> LapsMenu::entries(const Lap *clicked, const Lap *firstPick, bool sameTrack)
{
    if (!clicked)
        return {};
    const QString compareIcon = QStringLiteral(":/Resources/compare.png");
    QList<Entry> entries;
    // Both wordings carry the same action, so its receiver has to look at the lap to know which
    // way to switch.
    entries.append(clicked->isValid()
                       ? Entry{Action::Validity, MainWindowText::tr("Invalidate lap"),
                               QStringLiteral(":/Resources/invalidate.png")}
                       : Entry{Action::Validity, MainWindowText::tr("Validate lap"),
                               QStringLiteral(":/Resources/check.png")});
    // With a first pick, the entry is left out on the picked lap itself and on a lap of another
    // track; there the menu holds validity, reselect and export.
    if (!firstPick)
        entries.append(
            {Action::Compare, MainWindowText::tr("Compare this lap with..."), compareIcon});
    else if (firstPick != clicked && sameTrack)
        entries.append({Action::Compare, MainWindowText::tr("Compare to this lap"), compareIcon});
    if (firstPick)
        entries.append({Action::Reselect, MainWindowText::tr("Reselect first lap"), compareIcon});
    entries.append({Action::Export, MainWindowText::tr("Export lap"),
                    QStringLiteral(":/Resources/export.png")});
    return entries;
}

bool LapsMenu::isSameTrack(const Session *current, const Lap *firstPick)
{
    if (!current || !firstPick)
        return false;
    const Session *pickSession = firstPick->getParentSession();
    const MapPtr here = current->getMapInfos();
    const MapPtr there = pickSession ? pickSession->getMapInfos() : nullptr;
    // Names are compared rather than pointers, so two sessions with map objects of their own still
    // match.
    return here && there && here->getMapName() == there->getMapName();
}

QString LapsMenu::firstPickText(const Lap &lap)
{
    const Session *session = lap.getParentSession();
    // One arg() call with all the strings fills the placeholders in a single pass, so a "%1"
    // inside a map or session name stays as it is.
    return MainWindowText::tr(
               "Infos of first lap selected : Map : %1 --- Session : %2 --- Lap num : %3 "
               "--- Lap time : %4 --- max speed : %5 km/h")
        .arg(mapNameOf(session), session ? session->getFileSessionName() : QString(),
             QString::number(lap.getNumLap()), lap.getDurationLapStr(),
             QString::number(lap.getVitesseMax()));
}
