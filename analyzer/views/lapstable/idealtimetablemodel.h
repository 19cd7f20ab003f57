#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The details of a multi-session ideal time: one row per sector that some
// session has a best time for, naming the session, its own ideal time and
// the lap, with the sector's time in that sector's own column (so the times
// form a diagonal). Read-only, every cell centred.
class IdealTimeTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The lists are indexed by sector slot; a lap number of -1 marks a
    // sector without a best.
    IdealTimeTableModel(QList<unsigned int> bestDurations, QList<int> lapNumbers,
                        QList<QString> sessionNames, QList<QString> idealTimes,
                        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The best time of a sector slot as a duration text.
    QString bestPartielDurationToString(int slot) const;

private:
    static constexpr int fixedColumns = 3;

    QList<unsigned int> bestDurations;
    QList<int> lapNumbers;
    QList<QString> sessionNames;
    QList<QString> idealTimes;
    // The slots shown, by row: those with a best, in sector order.
    QList<int> rowSlots;
};
