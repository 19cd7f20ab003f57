/*
 * Fills six filter combos from the sessions and passes what is checked in them to the table. A
 * changed check comes from the combo's model through its slot to onItemCheck(), which stores the
 * new selection and calls updateFilters(); that hands all six selections to the table model and
 * sorts the proxy again. m_filters ties each combo to its selection, its value getter and its
 * slot, and the other methods loop over it. Sessions are held by QPointer, so one deleted
 * elsewhere turns null and is skipped.
 */
#include "sessionsstats.h"
#include "ui_sessionsstats.h"

#include "filterchecklist.h"
#include "screenfit.h"
#include "session.h"
#include "sessionsstatstablemodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

SessionsStats::SessionsStats(const QList<Session *> &sessions, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::SessionsStats)
    , m_sessions(sessions.cbegin(), sessions.cend())
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    // The entries stand in the order of the Filter enum: the slots and updateFilters() pick them
    // by DateFilter, TrackFilter and so on, so a swapped entry would filter by the wrong value.
    m_filters = {{
        {ui->cb_date,
         {},
         [](const Session &s) { return s.getSessionDate(); },
         &SessionsStats::dateItemCheck},
        {ui->cb_track,
         {},
         [](const Session &s) { return s.getInfosMapName(); },
         &SessionsStats::mapItemCheck},
        {ui->cb_vehicle,
         {},
         [](const Session &s) { return s.getInfosVehicle(); },
         &SessionsStats::vehicleItemCheck},
        {ui->cb_driver,
         {},
         [](const Session &s) { return s.getInfosDriver(); },
         &SessionsStats::driverItemCheck},
        {ui->cb_event,
         {},
         [](const Session &s) { return s.getInfosEvent(); },
         &SessionsStats::eventItemCheck},
        {ui->cb_weather,
         {},
         &SessionsStatsTableModel::trackConditionOf,
         &SessionsStats::weatherItemCheck},
    }};
    // Draws the items' check boxes in the popup and lets a click toggle
    // them; the items are never selected, so the popup stays open.
    for (const Filter &filter : m_filters)
        filter.combo->setItemDelegate(new QStyledItemDelegate(filter.combo));
    // Safe to call while m_model is still null, since filling the combos does not touch the table.
    // The selections are empty here, so every item starts checked.
    populateFilters();

    connect(ui->pb_reset, &QPushButton::clicked, this, &SessionsStats::onResetFilters);
    connect(ui->pb_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->tw_stats, &QAbstractItemView::doubleClicked, this, &SessionsStats::onGoToSession);

    m_model = new SessionsStatsTableModel(sessions, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    ui->tw_stats->setModel(m_proxy);
    fitColumns();
    // Comes after setModel(), because updateFilters() returns early unless the table shows the
    // proxy over m_model.
    onResetFilters();
    setWindowModality(Qt::WindowModal);
}

SessionsStats::~SessionsStats()
{
    // The two models are children of the dialog and go with it; only the form object has to be
    // freed by hand.
    delete ui;
}

SessionsStatsTableModel *SessionsStats::tableModel() const
{
    return m_model;
}

void SessionsStats::updateSessionsList(const QList<Session *> &sessions)
{
    m_sessions = QList<QPointer<Session>>(sessions.cbegin(), sessions.cend());
    // This replaces only the model's list of sessions. The rows on show change when
    // onResetFilters() reaches updateFilters() below.
    m_model->updateSessions(sessions);
    ui->tw_stats->viewport()->update();
    populateFilters();
    onResetFilters();
}

void SessionsStats::updateFilters()
{
    // Until the constructor has put the proxy on the table there is nothing to filter, and m_model
    // may still be null.
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(ui->tw_stats->model());
    if (!proxy || proxy->sourceModel() != m_model)
        return;
    m_model->updateFilters(m_filters[DateFilter].selection, m_filters[TrackFilter].selection,
                           m_filters[VehicleFilter].selection, m_filters[DriverFilter].selection,
                           m_filters[EventFilter].selection, m_filters[WeatherFilter].selection);
    // The proxy sorts the new rows only when told again: it keeps no order
    // through a reset of its source when it has no row to find its column by.
    const QHeaderView *header = ui->tw_stats->horizontalHeader();
    // The proxy ignores a sort by the column and order it already has, so the sort column is
    // dropped first to make the next call count.
    m_proxy->sort(-1);
    m_proxy->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    ui->tw_stats->viewport()->update();
}

void SessionsStats::populateFilters()
{
    for (Filter &filter : m_filters) {
        QStringList values;
        for (const QPointer<Session> &session : std::as_const(m_sessions)) {
            if (session)
                values.append(filter.value(*session));
        }
        // The items come from all live sessions, not from the rows the other filters let through,
        // so choosing a track does not shorten the list of drivers.
        const QStringList items = FilterCheckList::items(values);
        // The stored selection sets the starting checks, so a rebuild keeps the user's choice. The
        // combo as parent owns the model.
        QStandardItemModel *model = FilterCheckList::buildModel(items, filter.selection,
                                                                filter.combo);
        // The combo frees the model it owned before.
        filter.combo->clear();
        filter.combo->setModel(model);
        const FilterCheckList::Current current = FilterCheckList::currentFor(filter.selection,
                                                                             int(items.size()));
        // An empty text means that the index counts: 0 for "All", -1 for no item. A single
        // selected value comes as text, since its row is not known here.
        if (current.text.isEmpty())
            filter.combo->setCurrentIndex(current.index);
        else
            filter.combo->setCurrentText(current.text);
        // Only now: building the combo runs no handler.
        connect(model, &QAbstractItemModel::dataChanged, this, filter.handler);
    }
}

void SessionsStats::onResetFilters()
{
    for (Filter &filter : m_filters) {
        auto *model = qobject_cast<QStandardItemModel *>(filter.combo->model());
        if (!model || model->rowCount() == 0)
            continue;
        // Through the model: when "All" was unchecked, its handler runs.
        model->item(0)->setCheckState(Qt::Checked);
        // An "All" that was already checked emits no change, so its slot does not run; this direct
        // call selects every row in both cases.
        filter.selection = itemChecked(filter.combo, model->index(0, 0));
    }
    // Slots that ran in the loop filtered with the later combos not yet reset. This last call uses
    // all six new selections.
    updateFilters();
}

QStringList SessionsStats::itemChecked(QComboBox *combo, const QModelIndex &index)
{
    auto *model = combo ? qobject_cast<QStandardItemModel *>(combo->model()) : nullptr;
    // A null combo, a foreign model or a row outside the model gives an empty selection and leaves
    // the combo alone.
    if (!model || !index.isValid() || index.row() >= model->rowCount())
        return {};
    // Reads and corrects the checks with the model's signals blocked, so this does not lead back
    // into the slot that called it.
    const FilterCheckList::Change change = FilterCheckList::afterCheck(*model, index.row());
    if (change.current.text.isEmpty())
        combo->setCurrentIndex(change.current.index);
    else
        combo->setCurrentText(change.current.text);
    // The other items changed without notifications: draw them again.
    combo->view()->viewport()->update();
    return change.selection;
}

void SessionsStats::onItemCheck(Filter &filter, const QModelIndex &topLeft)
{
    // The selection must be stored first, as updateFilters() reads it from m_filters. Only the top
    // left index is used, because a click changes one item.
    filter.selection = itemChecked(filter.combo, topLeft);
    updateFilters();
}

void SessionsStats::dateItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[DateFilter], topLeft);
}

void SessionsStats::mapItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[TrackFilter], topLeft);
}

void SessionsStats::vehicleItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[VehicleFilter], topLeft);
}

void SessionsStats::driverItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[DriverFilter], topLeft);
}

void SessionsStats::eventItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[EventFilter], topLeft);
}

void SessionsStats::weatherItemCheck(const QModelIndex &topLeft, const QModelIndex &)
{
    onItemCheck(m_filters[WeatherFilter], topLeft);
}

void SessionsStats::showEvent(QShowEvent *event)
{
    fitColumns();
    // Reads the sessions' values afresh for the combos each time the dialog is shown. The
    // selections and the table's rows stay as they are.
    populateFilters();
    QDialog::showEvent(event);
}

// The row's own session: two rows may share their date, hour and track
// texts (the hour text covers ten minutes), so the row is not looked up by
// them.
void SessionsStats::onGoToSession(const QModelIndex &index)
{
    // The view's index counts rows in the proxy's sorted order, so it is mapped back to the table
    // model's row before the lookup. The result is null when the session has been deleted.
    Session *session = m_model->sessionAt(m_proxy->mapToSource(index).row());
    if (!session)
        return;
    emit goToSession(session);
    close();
}

void SessionsStats::fitColumns()
{
    ui->tw_stats->resizeColumnsToContents();
}
