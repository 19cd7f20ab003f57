/*
 * Presents sessions as table rows, one column per property, and keeps the list of those that pass
 * the six filters. m_sessions holds every session given, m_shown the ones on show; views read
 * m_shown alone. updateSessions() replaces the first list and updateFilters() rebuilds the second
 * from it, so a new list shows only after both have run in that order. The pointers are guarded,
 * so a session deleted meanwhile leaves an empty row until the next rebuild.
 */
#include "sessionsstatstablemodel.h"

#include "session.h"
#include "sessionsstatscolumns.h"
#include "statslog.h"
#include "trackcondition.h"

namespace {

// Must stay the same text as FilterCheckList::allItem, since passesText() looks for it, case
// included, in the selections made there.
const QString allItem = QStringLiteral("All");

QList<QPointer<Session>> guarded(const QList<Session *> &sessions)
{
    return QList<QPointer<Session>>(sessions.cbegin(), sessions.cend());
}

// An empty value passes only through "All" (the combos never offer an
// empty value); any other value when the selection holds it, in any case.
bool passesText(const QStringList &selection, const QString &value)
{
    // With values "A" and "B", the selection "All", "A", "B" lets a session without a value
    // through. Checking "A" and "B" one by one gives a selection without "All", and that session
    // is left out.
    return (value.isEmpty() && selection.contains(allItem))
           || selection.contains(value, Qt::CaseInsensitive);
}

QString cellText(Session &session, int column)
{
    // The column numbers also index sessionsStatsHeaders, so a new or moved column needs the same
    // change there.
    switch (column) {
    case SessionsStatsTableModel::DateColumn:
        return session.getSessionDate() + QStringLiteral(" - ") + session.getSessionHour();
    case SessionsStatsTableModel::TrackColumn:
        return session.getInfosMapName();
    case SessionsStatsTableModel::BestLapColumn:
        return session.getBestLapStr();
    case SessionsStatsTableModel::IdealTimeColumn:
        return session.getIdealTimeStr();
    case SessionsStatsTableModel::VehicleColumn:
        return session.getInfosVehicle();
    case SessionsStatsTableModel::DriverColumn:
        return session.getInfosDriver();
    case SessionsStatsTableModel::EventColumn:
        return session.getInfosEvent();
    case SessionsStatsTableModel::TrackConditionColumn:
        return SessionsStatsTableModel::trackConditionOf(session);
    case SessionsStatsTableModel::TrackTemperatureColumn:
        // The value that stands for no temperature gives an empty cell instead of a number.
        return session.getInfosTrackTemp() == SessionsStatsTableModel::noTrackTemperature
                   ? QString()
                   : QString::number(session.getInfosTrackTemp());
    case SessionsStatsTableModel::TiresColumn:
        return session.getInfosTires();
    case SessionsStatsTableModel::NotesColumn:
        return session.getInfosNotes();
    default:
        return {};
    }
}

} // namespace

SessionsStatsTableModel::SessionsStatsTableModel(const QList<Session *> &sessions, QObject *parent)
    : QAbstractTableModel(parent)
    , m_sessions(guarded(sessions))
    , m_shown(m_sessions)
{
}

int SessionsStatsTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below its cells, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int SessionsStatsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SessionsStatsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.parent().isValid()
        || index.row() >= m_shown.size() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    Session *session = sessionAt(index.row());
    // A session deleted since the last rebuild still has its row, with empty cells.
    return session ? cellText(*session, index.column()) : QString();
}

QVariant SessionsStatsTableModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= ColumnCount)
        return {};
    // The bounds check above keeps the section inside the array. tr() looks the text up in this
    // class's context, the one the headers are marked with.
    return tr(sessionsStatsHeaders[std::size_t(section)]);
}

void SessionsStatsTableModel::updateSessions(const QList<Session *> &sessions)
{
    // No model signal is needed, as m_shown, which the views read, is untouched until
    // updateFilters().
    m_sessions = guarded(sessions);
}

void SessionsStatsTableModel::updateFilters(const QStringList &dates, const QStringList &tracks,
                                            const QStringList &vehicles, const QStringList &drivers,
                                            const QStringList &events,
                                            const QStringList &trackConditions)
{
    // passes() reads these members, so they are set before the loop below tests the sessions.
    m_dates = dates;
    m_tracks = tracks;
    m_vehicles = vehicles;
    m_drivers = drivers;
    m_events = events;
    m_trackConditions = trackConditions;

    // The rows are replaced as a whole, so a reset tells the views and the proxy to drop the
    // indexes they hold.
    beginResetModel();
    m_shown.clear();
    // Only six empty selections together mean no filter. If one has entries, an empty one next to
    // it matches nothing: with dates chosen and no driver checked, no row is left.
    const bool unfiltered = dates.isEmpty() && tracks.isEmpty() && vehicles.isEmpty()
                            && drivers.isEmpty() && events.isEmpty() && trackConditions.isEmpty();
    for (const QPointer<Session> &session : std::as_const(m_sessions)) {
        if (!session)
            continue;
        // Sessions with neither a best lap nor an ideal time are left out even when nothing is
        // filtered.
        if (session->getBestLapStr().isEmpty() && session->getIdealTimeStr().isEmpty()) {
            qCDebug(lcStats) << "Invalid session : " << session->getFileSessionName();
            continue;
        }
        if (unfiltered || passes(*session))
            m_shown.append(session);
    }
    endResetModel();
}

QString SessionsStatsTableModel::trackConditionOf(const Session &session)
{
    return TrackCondition::shown(session.getInfosTrackCondition());
}

Session *SessionsStatsTableModel::sessionAt(int row) const
{
    // Takes any row number: the -1 of an invalid index gives null, as does a deleted session.
    return row >= 0 && row < m_shown.size() ? m_shown.at(row).data() : nullptr;
}

// The date has no "All" rule: every session has one, cut from its file name.
bool SessionsStatsTableModel::passes(const Session &session) const
{
    // Every filter must agree. "All" needs no special case for the date, because checking it also
    // puts each listed date in the selection.
    return m_dates.contains(session.getSessionDate(), Qt::CaseInsensitive)
           && passesText(m_tracks, session.getInfosMapName())
           && passesText(m_vehicles, session.getInfosVehicle())
           && passesText(m_drivers, session.getInfosDriver())
           && passesText(m_events, session.getInfosEvent())
           && passesText(m_trackConditions, trackConditionOf(session));
}
