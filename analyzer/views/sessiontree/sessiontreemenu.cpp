/*
 * Picks the entries from the clicked item's name and kind and from the selected sessions; an ideal
 * time offer returns before the rest is looked at.
 */
#include "sessiontreemenu.h"

#include "multisessionidealtime.h"

using namespace Qt::Literals::StringLiterals;

QList<SessionTreeMenu::Entry> SessionTreeMenu::entries(const QString &currentName,
                                                       bool currentIsFolder,
                                                       const QList<Session *> &selectedSessions)
{
    if (MultiSessionIdealTime::isOffered(selectedSessions))
        return {Entry::ComputeIdealTime};
    QList<Entry> offered;
    // Found anywhere in the name, in any case: a folder "my_vrin" loses both entries but still
    // gets NewFolder.
    if (!currentName.contains(u"Vrin"_s, Qt::CaseInsensitive))
        offered << Entry::Rename << Entry::Delete;
    if (currentIsFolder)
        offered << Entry::NewFolder;
    else if (selectedSessions.size() == 1)
        offered << Entry::ExportSession << Entry::ExportSessionData;
    return offered;
}
