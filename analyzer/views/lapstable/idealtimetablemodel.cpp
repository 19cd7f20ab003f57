/*
 * Shows parallel lists, indexed by sector slot, as a table without the sectors that lack a best
 * time. The constructor collects the slots to show, and data() goes from a row back to its slot to
 * read the lists. Nothing changes after construction, so the model needs no reset signals.
 */
#include "idealtimetablemodel.h"

#include "lap.h"

IdealTimeTableModel::IdealTimeTableModel(QList<unsigned int> bestDurations, QList<int> lapNumbers,
                                         QList<QString> sessionNames, QList<QString> idealTimes,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , bestDurations(std::move(bestDurations))
    , lapNumbers(std::move(lapNumbers))
    , sessionNames(std::move(sessionNames))
    , idealTimes(std::move(idealTimes))
{
    // The shortest list sets the limit, so that a slot in rowSlots is valid in all four: six
    // durations with five names give five slots.
    const qsizetype slotCount = std::min({this->bestDurations.size(), this->lapNumbers.size(),
                                          this->sessionNames.size(), this->idealTimes.size()});
    for (int slot = 0; slot < slotCount; ++slot) {
        // Slots are appended in rising order; columnCount() relies on the last one being the
        // highest.
        if (this->lapNumbers[slot] != -1)
            rowSlots.append(slot);
    }
}

int IdealTimeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rowSlots.size());
}

// A column for every sector up to the last one shown, so that a sector
// without a best before it leaves an empty column rather than pushing the
// last sector out of the table.
int IdealTimeTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With slots 0 and 2 shown this gives 3 + 2 + 1 = 6 columns, of which column 4, for slot 1,
    // stays empty.
    return fixedColumns + (rowSlots.isEmpty() ? 0 : rowSlots.constLast() + 1);
}

QVariant IdealTimeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()
        || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int slot = rowSlots.at(index.row());
    switch (index.column()) {
    case 0:
        return sessionNames.at(slot);
    case 1:
        return idealTimes.at(slot);
    case 2:
        return QString::number(lapNumbers.at(slot));
    default:
        // Slot 2 has its time in column 3 + 2 = 5; the row's other sector columns read empty.
        return index.column() - fixedColumns == slot ? bestPartielDurationToString(slot)
                                                     : QString();
    }
}

QVariant IdealTimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Columns count sectors from 0 and the texts from 1. From the ninth sector on, a column has no
    // header text.
    switch (section) {
    case 0:
        return tr("Session");
    case 1:
        return tr("IdealTime");
    case 2:
        return tr("Lap number");
    case 3:
        return tr("Best section 1");
    case 4:
        return tr("Best section 2");
    case 5:
        return tr("Best section 3");
    case 6:
        return tr("Best section 4");
    case 7:
        return tr("Best section 5");
    case 8:
        return tr("Best section 6");
    case 9:
        return tr("Best section 7");
    case 10:
        return tr("Best section 8");
    default:
        return {};
    }
}

QString IdealTimeTableModel::bestPartielDurationToString(int slot) const
{
    // The durations may outnumber the slots shown, so this checks against their own list.
    if (slot < 0 || slot >= bestDurations.size())
        return {};
    return Lap::getStrValue(bestDurations.at(slot));
}
