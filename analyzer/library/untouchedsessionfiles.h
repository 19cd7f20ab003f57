#pragma once

#include "sessionfilesave.h"

#include <QMap>
#include <QStringList>

// The session files a pass over the acquisition folder (a statistics run)
// left as they were, by why, each list in the order the files were met:
// those it could not read, which it does not show, and those it read but
// could not write back.
struct UntouchedSessionFiles
{
    using Outcome = SessionFileSave::Outcome;

    QMap<Outcome, QStringList> notRead;
    QMap<Outcome, QStringList> notUpdated;

    bool isEmpty() const { return notRead.isEmpty() && notUpdated.isEmpty(); }
    // How many files, whether read or not, by why.
    QMap<Outcome, int> counts() const
    {
        QMap<Outcome, int> byWhy;
        for (const QMap<Outcome, QStringList> *files : {&notRead, &notUpdated}) {
            for (auto it = files->cbegin(); it != files->cend(); ++it)
                byWhy[it.key()] += int(it.value().size());
        }
        return byWhy;
    }
};
