#pragma once

#include "lap.h"

#include <QAbstractTableModel>
#include <QList>

// The laps of the displayed session, one row per lap (row r shows lap r of
// the session's list), for the laps table. Cells holding a session extreme
// or the best lap time are dark green, the best sector times dark magenta,
// every cell of an invalidated lap red. For selected rows the model hands
// the red, green and magenta marks to CustomTableViewDelegate through three
// roles, since the selection colour covers the background there.
//
// Texts and colours are read from the laps at every query, so a lap changed
// in place shows its new state at the next repaint; refresh() repaints at
// once. The model reads the selection of the table view it is created
// under. It shares the laps it shows, so they stay readable until it is
// given others, whatever their session does meanwhile.
class LapsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // bool: the cell holds a session extreme or the best lap time, and
        // its row is selected.
        ExtremeHighlightRole = Qt::UserRole + 3,
        // bool: the cell is the session's best time of its sector, and its
        // row is selected.
        BestSectionHighlightRole = Qt::UserRole + 4,
        // bool: the cell's lap is invalidated, and its row is selected.
        InvalidLapHighlightRole = Qt::UserRole + 5,
    };

    LapsTableModel(QList<LapPtr> laps, QObject *parent);

    // Shows another list of laps (another session, or its laps cut again).
    void setLaps(QList<LapPtr> laps);
    // After laps changed in place (validated or invalidated): every cell
    // is read again.
    void refresh();
    // The lap of a row; null for a row the table does not have.
    LapPtr lapAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    static int columnsFor(const QList<LapPtr> &laps);
    QString cellText(const Lap &lap, int column) const;
    bool isRowSelected(int row) const;

    QList<LapPtr> m_laps;
    int m_columns = 0;
};
