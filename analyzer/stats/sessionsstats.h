#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <array>

class QComboBox;
class QModelIndex;
class QSortFilterProxyModel;
class Session;
class SessionsStatsTableModel;

namespace Ui {
class SessionsStats;
}

// The "Statistics" dialog: a sortable table of the loaded sessions, filtered
// by six check-list combos (date, track, vehicle, driver, event, track
// condition). "Reset all filters" checks everything again; a double click on
// a row goes to that session and closes the dialog. The sessions belong to
// the session library; the dialog never frees them.
class SessionsStats : public QDialog
{
    Q_OBJECT

public:
    explicit SessionsStats(const QList<Session *> &sessions, QWidget *parent = nullptr);
    ~SessionsStats() override;

    // A new session list: the table and the combos are rebuilt, the filters
    // reset.
    void updateSessionsList(const QList<Session *> &sessions);
    // Hands the six selections to the table.
    void updateFilters();
    // Rebuilds the six combos from the session list, keeping the selections.
    void populateFilters();
    // Selects everything in every combo.
    void onResetFilters();
    // The selection of the combo once the item at index had its check
    // changed; the combo shows what the selection calls for.
    QStringList itemChecked(QComboBox *combo, const QModelIndex &index);

    void dateItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void mapItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void vehicleItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void driverItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void eventItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void weatherItemCheck(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    SessionsStatsTableModel *tableModel() const;

signals:
    // The session whose row was double-clicked.
    void goToSession(Session *session);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onGoToSession(const QModelIndex &index);

private:
    using Handler = void (SessionsStats::*)(const QModelIndex &, const QModelIndex &);
    // One filter combo, its selection and the session value it tests.
    struct Filter
    {
        QComboBox *combo = nullptr;
        QStringList selection;
        QString (*value)(const Session &) = nullptr;
        Handler handler = nullptr;
    };
    enum {
        DateFilter,
        TrackFilter,
        VehicleFilter,
        DriverFilter,
        EventFilter,
        WeatherFilter,
        FilterCount
    };

    void onItemCheck(Filter &filter, const QModelIndex &topLeft);
    void fitColumns();

    Ui::SessionsStats *ui;
    QList<QPointer<Session>> m_sessions;
    std::array<Filter, FilterCount> m_filters;
    SessionsStatsTableModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};
