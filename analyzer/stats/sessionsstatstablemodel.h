#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStringList>

class Session;

// The statistics table: one row per shown session, eleven columns of its
// information, and the filter that decides which sessions are shown from the
// six selections of the dialog's filter combos (dates, tracks, vehicles,
// drivers, events, track conditions; each may hold "All"). A session without
// best-lap and ideal-time texts is never shown.
//
// The sessions belong to the session library; the model holds them guarded,
// so a session dropped before the next rebuild shows as an empty row rather
// than a freed one. Every rebuild resets the model, and every index is
// checked against the rows and columns.
class SessionsStatsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        DateColumn,
        TrackColumn,
        BestLapColumn,
        IdealTimeColumn,
        VehicleColumn,
        DriverColumn,
        EventColumn,
        TrackConditionColumn,
        TrackTemperatureColumn,
        TiresColumn,
        NotesColumn,
        ColumnCount,
    };
    static_assert(ColumnCount == 11);

    // What the file stores for a track temperature never entered.
    static constexpr int noTrackTemperature = 99;

    // Every session is shown until the first updateFilters.
    explicit SessionsStatsTableModel(const QList<Session *> &sessions, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Replaces the sessions; the rows stay as they are until updateFilters.
    void updateSessions(const QList<Session *> &sessions);
    // Stores the six selections and rebuilds the shown rows.
    void updateFilters(const QStringList &dates, const QStringList &tracks,
                       const QStringList &vehicles, const QStringList &drivers,
                       const QStringList &events, const QStringList &trackConditions);

    // The session of a row; null for a row out of range or a session gone.
    Session *sessionAt(int row) const;

    // The track condition as the table shows, filters and counts it: the
    // item its stored text names (in either language) in the interface's
    // language, so that "Dry" and "Sec" are one condition; a text that
    // names no item as it is.
    static QString trackConditionOf(const Session &session);

private:
    bool passes(const Session &session) const;

    QList<QPointer<Session>> m_sessions;
    QList<QPointer<Session>> m_shown;
    QStringList m_dates;
    QStringList m_tracks;
    QStringList m_vehicles;
    QStringList m_drivers;
    QStringList m_events;
    QStringList m_trackConditions;
};
