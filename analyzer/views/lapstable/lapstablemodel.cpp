/*
 * Presents laps as table rows: texts, background colours and, for selected rows, flags that
 * CustomTableViewDelegate turns into selection colours. Values are read from the laps at each
 * request; only the column count is stored, and setLaps() renews it together with the laps inside
 * one reset. When laps change in place, refresh() makes the views read them again. The selection
 * comes from the table view that is the model's parent.
 */
#include "lapstablemodel.h"

#include "lap.h"
#include "lapstablecolumns.h"
#include "map.h"
#include "session.h"

#include <QBrush>
#include <QItemSelectionModel>
#include <QTableView>

namespace Columns = LapsTableColumns;

namespace {

constexpr int speedDecimals = 0;        // suspension speeds, mm/s
constexpr int positionDecimals = 1;     // suspension positions, mm
constexpr int accelerationDecimals = 2; // g

bool isExtremeCell(const Lap &lap, int column)
{
    // A lap can hold several extremes, each marking its own column, such as MAX_SPEED column 4.
    // The local list makes both iterators below belong to the same list.
    const QList<Lap::MaxValue> extremes = lap.getMaxValuesList();
    return std::any_of(extremes.cbegin(), extremes.cend(), [column](const Lap::MaxValue &extreme) {
        return Columns::columnOfExtreme(extreme.first) == column;
    });
}

bool isBestLapTime(const Lap &lap, int column)
{
    return column == Columns::lapTime && lap.isBestLap();
}

bool isBestSectionCell(const Lap &lap, int column)
{
    // Column 24 is section 2, and columns before 22 give a negative number. The lap may have fewer
    // sections than the map has landmarks, so its own count is checked before isBestPartiel() is
    // asked.
    const int section = column - Columns::firstSection;
    return section >= 0 && section < lap.partielCount() && lap.isBestPartiel(section);
}

} // namespace

// The column count is taken from m_laps, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so m_laps must be declared before m_columns.
LapsTableModel::LapsTableModel(QList<LapPtr> laps, QObject *parent)
    : QAbstractTableModel(parent)
    , m_laps(std::move(laps))
    , m_columns(columnsFor(m_laps))
{
}

void LapsTableModel::setLaps(QList<LapPtr> laps)
{
    // Another session's map can change the number of columns as well as the rows, hence a full
    // reset. The reset also clears the view's selection, so LapsTable selects the reference lap
    // again afterwards.
    beginResetModel();
    m_laps = std::move(laps);
    m_columns = columnsFor(m_laps);
    endResetModel();
}

void LapsTableModel::refresh()
{
    // Without laps there is no cell to name as a corner. The column count is not worked out again
    // here: if the map gains or loses landmarks, setLaps() is needed.
    if (!m_laps.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

LapPtr LapsTableModel::lapAt(int row) const
{
    return row >= 0 && row < m_laps.size() ? m_laps.at(row) : nullptr;
}

// One section column per landmark of the map of the laps' session.
int LapsTableModel::columnsFor(const QList<LapPtr> &laps)
{
    // The first lap speaks for all, so the laps of one list should share a session. A map with
    // four landmarks gives 22 + 4 = 26 columns; without laps, a valid session or a map, the 22
    // fixed ones remain.
    const Session *session = laps.isEmpty() ? nullptr : laps.constFirst()->getParentSession();
    const MapPtr map = session && session->isValid() ? session->getMapInfos() : nullptr;
    return Columns::fixedCount + (map ? int(map->getAllLandmarks().size()) : 0);
}

int LapsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_laps.size());
}

int LapsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant LapsTableModel::data(const QModelIndex &index, int role) const
{
    // Checked before the list is accessed, as an index may come from another model or from before
    // a reset.
    if (!index.isValid() || index.model() != this || index.row() >= m_laps.size()
        || index.column() >= m_columns)
        return {};
    // The lap is dereferenced as it is, so the list must not contain null pointers.
    const Lap &lap = *m_laps.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // With eight landmarks the table has 30 columns; 28 and 29 have no text but can still be
        // coloured.
        return column <= Columns::lastText ? QVariant(cellText(lap, column)) : QVariant();
    case Qt::BackgroundRole:
        // Red comes first because it covers the whole row of an invalidated lap. Green and magenta
        // cannot meet on one cell: the extremes and the lap time lie in columns 3 to 21, the
        // sections from 22 on.
        if (!lap.isValid())
            return QBrush(Qt::red);
        if (isExtremeCell(lap, column) || isBestLapTime(lap, column))
            return QBrush(Qt::darkGreen);
        if (isBestSectionCell(lap, column))
            return QBrush(Qt::darkMagenta);
        return {};
    // The selection colour hides the background of a selected row, so the marks are reported once
    // more through these roles. For other rows they are false, and the search through the extremes
    // is skipped.
    case ExtremeHighlightRole:
        return isRowSelected(index.row())
               && (isExtremeCell(lap, column) || isBestLapTime(lap, column));
    case BestSectionHighlightRole:
        return isRowSelected(index.row()) && isBestSectionCell(lap, column);
    case InvalidLapHighlightRole:
        return isRowSelected(index.row()) && !lap.isValid();
    default:
        return {};
    }
}

QVariant LapsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // These numbers must stay in step with cellText() and LapsTableColumns. The section headers
    // end at lastText, column 27.
    switch (section) {
    case 0:
        return tr("Lap");
    case 1:
        return tr("Type");
    case 2:
        return tr("Cumulated time");
    case 3:
        return tr("Lap time");
    case 4:
        return tr("Max speed");
    case 5:
        return tr("Min speed");
    case 6:
        return tr("Left Angle");
    case 7:
        return tr("Right Angle");
    case 8:
        return tr("Accel");
    case 9:
        return tr("Decel");
    case 10:
        return tr("Min front susp.");
    case 11:
        return tr("Avg front susp.");
    case 12:
        return tr("Max front susp.");
    case 13:
        return tr("Min rear susp.");
    case 14:
        return tr("Avg rear susp.");
    case 15:
        return tr("Max rear susp.");
    case 16:
        return tr("Min front speed susp.");
    case 17:
        return tr("Avg front speed susp.");
    case 18:
        return tr("Max front speed susp.");
    case 19:
        return tr("Min rear speed susp.");
    case 20:
        return tr("Avg rear speed susp.");
    case 21:
        return tr("Max rear speed susp.");
    case 22:
        return tr("Section 1");
    case 23:
        return tr("Section 2");
    case 24:
        return tr("Section 3");
    case 25:
        return tr("Section 4");
    case 26:
        return tr("Section 5");
    case 27:
        return tr("Section 6");
    default:
        return {};
    }
}

QString LapsTableModel::cellText(const Lap &lap, int column) const
{
    switch (column) {
    case 0:
        return QStringLiteral("%1").arg(lap.getNumLap());
    case 1:
        return lap.isComplete() ? tr("Complete") : tr("Incomplete");
    case 2:
        return lap.getCumulDurationLapStr();
    case 3:
        // An incomplete lap shows no lap time, though its cumulated time is shown.
        return lap.isComplete() ? lap.getDurationLapStr() : QString();
    case 4:
        return QStringLiteral("%1 km/h").arg(lap.getVitesseMax());
    case 5:
        return QStringLiteral("%1 km/h").arg(lap.getVitesseMin());
    case 6:
        return QStringLiteral("%1 d").arg(lap.getAngleMaxGauche());
    case 7:
        return QStringLiteral("%1 d").arg(lap.getAngleMaxDroit());
    case 8:
        return lap.getAccelMaxToString(accelerationDecimals);
    case 9:
        return lap.getDecelMaxToString(accelerationDecimals);
    case 10:
        return lap.getFrontSuspensionMinToString(positionDecimals);
    case 11:
        return lap.getFrontSuspensionAvgToString(positionDecimals);
    case 12:
        return lap.getFrontSuspensionMaxToString(positionDecimals);
    case 13:
        return lap.getRearSuspensionMinToString(positionDecimals);
    case 14:
        return lap.getRearSuspensionAvgToString(positionDecimals);
    case 15:
        return lap.getRearSuspensionMaxToString(positionDecimals);
    case 16:
        return lap.getFrontSpeedSuspensionMinToString(speedDecimals);
    case 17:
        return lap.getFrontSpeedSuspensionAvgToString(speedDecimals);
    case 18:
        return lap.getFrontSpeedSuspensionMaxToString(speedDecimals);
    case 19:
        return lap.getRearSpeedSuspensionMinToString(speedDecimals);
    case 20:
        return lap.getRearSpeedSuspensionAvgToString(speedDecimals);
    case 21:
        return lap.getRearSpeedSuspensionMaxToString(speedDecimals);
    // data() passes on columns up to 27, so this serves the sections 0 to 5: column 24 asks for
    // section 2.
    default:
        // A sector the lap does not have reads empty.
        return lap.getDurationPartielStr(column - Columns::firstSection);
    }
}

// The rows selected in the table view the model was created under.
bool LapsTableModel::isRowSelected(int row) const
{
    // The call is qualified because the model's parent(const QModelIndex &) hides the one of
    // QObject. Under a parent that is not a table view, no row counts as selected.
    const auto *view = qobject_cast<const QTableView *>(QObject::parent());
    const QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    // The row number is meaningful only if the view shows this very model; with a proxy between
    // them, it would point to another row. isRowSelected() wants the whole row selected, which the
    // SelectRows behaviour set by LapsTable provides.
    return selection && selection->model() == this && selection->isRowSelected(row);
}
