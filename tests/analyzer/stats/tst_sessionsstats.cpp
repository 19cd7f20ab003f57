/*
 * Drives the statistics dialog through real clicks and reads back what its check-list combos and
 * table then show. A fixed set of sessions, some with empty fields, is built before each test,
 * handed to the dialog as raw pointers and freed after the dialog is gone. Clicks in a combo
 * change which values pass the filter, and the tests check the effect on both sides: the combo's
 * current text and check marks, and the rows of the table's model. Further tests replace the
 * session list, sort by the header, or double-click a row and follow the signal it sends. A model
 * tester stays attached throughout, so a wrong row notification fails the running test too.
 */
#include "modaldialog.h"
#include "screenshots.h"
#include "session.h"
#include "sessionsstats.h"
#include "sessionsstatstablemodel.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Filled by position in the braces of makeSession() calls, so the order of the fields matters: a
// new one belongs at the end, with a default.
struct Info
{
    QString path;
    QString track;
    QString vehicle;
    QString driver;
    QString condition;
    // Gives each session a time unless the caller passes a sixth value. An empty one makes a
    // session that the table leaves out, as no ideal time is ever set here.
    QString bestLap = QStringLiteral("01:10.00");
};

// Places the file under "/acq/", the prefix that the double-click test expects in the full path.
// The event is the same for each session, so the event combo never tells them apart.
std::unique_ptr<Session> makeSession(const Info &info)
{
    auto session = std::make_unique<Session>("/acq/" + info.path);
    session->setInfosMapName(info.track);
    session->setInfosVehicle(info.vehicle);
    session->setInfosDriver(info.driver);
    session->setInfosEvent("Cup");
    session->setInfosTrackCondition(info.condition);
    session->setInfosBestLap(info.bestLap);
    return session;
}

} // namespace

// The statistics dialog driven as a rider does: check-list combos opened and
// clicked, the reset button, the table's header and rows.
class TestSessionsStats : public QObject
{
    Q_OBJECT

private slots:
    // Lets the Session pointer travel in a QVariant, which is how QSignalSpy keeps the argument of
    // goToSession until the test reads it.
    void initTestCase() { qRegisterMetaType<Session *>(); }
    void init();
    void cleanup();

    void freshDialogShowsAllAndEverySessionWithATime();
    void oneDriverThenEveryDriverThenAll();
    void severalTracksShowMultiple();
    void spellingsOfOneValueAreOneItem();
    void conditionsOfEitherLanguageAreOne();
    void resetAfterAnyChecks();
    void headerClickSorts();
    void doubleClickGoesToTheRowsOwnSession();
    void newSessionListRebuildsTheCombos();

private:
    QList<Session *> sessions() const;
    // Finds the widget by its object name, so renaming one in the dialog gives null here.
    QComboBox *combo(const char *name) const { return m_dialog->findChild<QComboBox *>(name); }
    QTableView *table() const { return m_dialog->findChild<QTableView *>("tw_stats"); }
    // Opens the combo's list and clicks the check box of the item.
    void toggle(QComboBox *box, const QString &text) const;
    // Finds the item by its text on each call, so a result stays right after the combo was rebuilt
    // and its rows moved.
    static Qt::CheckState checkState(QComboBox *box, const QString &text);
    static QStringList items(QComboBox *box);
    // The driver column, row by row, as the table shows it.
    QStringList column(int column) const;

    // Owns the sessions; the dialog gets plain pointers to them. When the vector grows, the
    // unique_ptrs move but the Session objects keep their addresses, so a test may add sessions
    // while the dialog is open.
    std::vector<std::unique_ptr<Session>> m_sessions;
    std::unique_ptr<SessionsStats> m_dialog;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Runs before each test, so the checks and sorting of one test don't reach the next. The five
// sessions cover a shared day, a shared track, two spellings of one condition, an empty vehicle
// and driver, and a missing time.
void TestSessionsStats::init()
{
    m_sessions.push_back(makeSession({"A/2026-05-01 at 09h05.tq1", "Oval", "R6", "Ann", "Dry"}));
    m_sessions.push_back(makeSession({"A/2026-05-01 at 14h00.tq1", "Hill", "R6", "Bob", "dry"}));
    m_sessions.push_back(makeSession({"B/2026-05-02 at 10h00.tq1", "Oval", "", "", "Wet"}));
    m_sessions.push_back(makeSession({"B/2026-05-03 at 11h00.tq1", "Ring", "R1", "Cid", "Dry"}));
    // The trailing empty text replaces the default best lap. This session never gets a row, but
    // its values still feed the combos: "2026-05-04" is offered as a date although no row has it.
    m_sessions.push_back(
        makeSession({"B/2026-05-04 at 12h00.tq1", "Ring", "R1", "Ann", "Dry", ""}));
    m_dialog = std::make_unique<SessionsStats>(sessions());
    // Watches the dialog's own table model, not the model the view reads from. In QtTest mode an
    // inconsistency counts as a failure of the current test.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_dialog->tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dialog->show();
    // The tests click at positions taken from the laid-out widgets, so the window has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

// Takes things down in the reverse order of init(): the tester watches a model of the dialog, and
// the dialog holds pointers to the sessions.
void TestSessionsStats::cleanup()
{
    m_tester.reset();
    m_dialog.reset();
    m_sessions.clear();
}

QList<Session *> TestSessionsStats::sessions() const
{
    QList<Session *> list;
    for (const auto &session : m_sessions)
        list << session.get();
    return list;
}

// Clicks the spot where the style draws the check box, as a user would, rather than setting the
// check state in the model. It returns nothing because QVERIFY leaves the function with a plain
// return.
void TestSessionsStats::toggle(QComboBox *box, const QString &text) const
{
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    // The list lives in a window of its own, which has a usable layout only once it is shown;
    // hence the wait before any rectangle is asked for.
    box->showPopup();
    QAbstractItemView *view = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = box->model()->index(row, 0);
    // An item outside the visible part of the list would give a rectangle that the click can't
    // reach.
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // The style lays out an item from its features: without the check indicator among them, it
    // would reserve no room for the box and the rectangle would be of no use.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const QRect check = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                      &option, view);
    // Kept so that the click is proved to have changed the item. A click that missed the box would
    // otherwise show up much later, as a wrong row count.
    const Qt::CheckState before = checkState(box, text);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, check.center());
    QVERIFY2(checkState(box, text) != before, qPrintable(text));
    // The list stays open for the next check until the rider leaves it.
    QVERIFY(view->isVisible());
    box->hidePopup();
}

Qt::CheckState TestSessionsStats::checkState(QComboBox *box, const QString &text)
{
    return box->model()
        ->index(box->findText(text), 0)
        .data(Qt::CheckStateRole)
        .value<Qt::CheckState>();
}

QStringList TestSessionsStats::items(QComboBox *box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts << box->itemText(row);
    return texts;
}

// Reads the model the view uses, so the texts come in the order displayed, sorting included. The
// argument picks the column; the driver column is just one use.
QStringList TestSessionsStats::column(int column) const
{
    QStringList texts;
    const QAbstractItemModel *model = table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void TestSessionsStats::freshDialogShowsAllAndEverySessionWithATime()
{
    QCOMPARE(m_dialog->windowTitle(), "Statistics");
    QVERIFY(m_dialog->isModal());
    for (const char *name :
         {"cb_date", "cb_track", "cb_vehicle", "cb_driver", "cb_event", "cb_weather"}) {
        QComboBox *box = combo(name);
        QCOMPARE(box->currentText(), "All");
        // Not just "All" but each single item starts checked.
        for (int row = 0; row < box->count(); ++row)
            QCOMPARE(box->model()->index(row, 0).data(Qt::CheckStateRole).toInt(),
                     int(Qt::Checked));
    }
    // The session without a driver adds no empty item, and Ann, who has two sessions, appears
    // once. In the same way the two sessions of 2026-05-01 share one date item.
    QCOMPARE(items(combo("cb_driver")), QStringList({"All", "Ann", "Bob", "Cid"}));
    QCOMPARE(items(combo("cb_date")),
             QStringList({"All", "2026-05-01", "2026-05-02", "2026-05-03", "2026-05-04"}));
    // The session without best-lap and ideal-time texts is not listed.
    QCOMPARE(table()->model()->rowCount(), 4);
    QCOMPARE(table()->model()->columnCount(), 11);
    QVERIFY(table()->verticalHeader()->isHidden());
}

void TestSessionsStats::oneDriverThenEveryDriverThenAll()
{
    QComboBox *drivers = combo("cb_driver");
    // With everything checked, a click on "All" unchecks the whole list, which is how the tests
    // get to a blank start before picking single items.
    toggle(drivers, "All");
    for (int row = 0; row < drivers->count(); ++row)
        QCOMPARE(checkState(drivers, drivers->itemText(row)), Qt::Unchecked);
    // No item is current when none is checked, and the table is empty: an empty choice means no
    // rows, not an absent filter.
    QCOMPARE(drivers->currentIndex(), -1);
    QCOMPARE(table()->model()->rowCount(), 0);

    toggle(drivers, "Bob");
    QCOMPARE(drivers->currentText(), "Bob");
    QCOMPARE(column(SessionsStatsTableModel::DriverColumn), QStringList({"Bob"}));

    // With two items checked, no single name can stand for the choice, so the combo has no current
    // item.
    toggle(drivers, "Ann");
    QCOMPARE(drivers->currentIndex(), -1);
    QCOMPARE(checkState(drivers, "All"), Qt::Unchecked);
    toggle(drivers, "Cid");
    // Every driver checked: "All" too, but the session without a driver stays out.
    QCOMPARE(checkState(drivers, "All"), Qt::Checked);
    QCOMPARE(drivers->currentIndex(), -1);
    // Ann, Bob and Cid have one listed session each, which makes 3. The driverless one comes back
    // only with a click on "All" itself, giving 4 below.
    QCOMPARE(table()->model()->rowCount(), 3);

    toggle(drivers, "All");
    QCOMPARE(table()->model()->rowCount(), 0);
    toggle(drivers, "All");
    QCOMPARE(drivers->currentText(), "All");
    QCOMPARE(table()->model()->rowCount(), 4);
}

// Starts from everything checked and takes tracks away. Without "Hill", "Oval" and "Ring" remain,
// with 2 + 1 = 3 rows; without "Ring" too, a single track remains and the combo shows its name.
void TestSessionsStats::severalTracksShowMultiple()
{
    QComboBox *tracks = combo("cb_track");
    QCOMPARE(items(tracks), QStringList({"All", "Hill", "Oval", "Ring"}));
    toggle(tracks, "Hill");
    QCOMPARE(tracks->currentIndex(), -1);
    QCOMPARE(tracks->placeholderText(), "Multiple");
    QCOMPARE(column(SessionsStatsTableModel::TrackColumn).size(), 3);
    toggle(tracks, "Ring");
    QCOMPARE(tracks->currentText(), "Oval");
    QCOMPARE(column(SessionsStatsTableModel::TrackColumn), QStringList({"Oval", "Oval"}));
}

void TestSessionsStats::spellingsOfOneValueAreOneItem()
{
    QComboBox *conditions = combo("cb_weather");
    // "Dry" is met before "dry"; the vehicle-less session adds no empty item.
    QCOMPARE(items(conditions), QStringList({"All", "Dry", "Wet"}));
    QCOMPARE(items(combo("cb_vehicle")), QStringList({"All", "R1", "R6"}));
    // Clears the list first, so that "Dry" ends up as the one checked item and its name becomes
    // the current text.
    toggle(conditions, "All");
    toggle(conditions, "Dry");
    QCOMPARE(conditions->currentText(), "Dry");
    // Shown under the one name they are counted under.
    QCOMPARE(column(SessionsStatsTableModel::TrackConditionColumn),
             QStringList({"Dry", "Dry", "Dry"}));
}

// A condition saved while the interface spoke French names the same item:
// "Sec" and "Dry" are one condition, shown and filtered as "Dry"; a text
// that names no item is a condition of its own.
void TestSessionsStats::conditionsOfEitherLanguageAreOne()
{
    // The new sessions carry one French word for each known condition and one word, "Neige", that
    // matches neither.
    m_sessions.push_back(makeSession({"C/2026-05-05 at 09h00.tq1", "Oval", "R6", "Eve", "Sec"}));
    m_sessions.push_back(
        makeSession({"C/2026-05-06 at 09h00.tq1", "Oval", "R6", "Eve", "Mouillée"}));
    m_sessions.push_back(makeSession({"C/2026-05-07 at 09h00.tq1", "Oval", "R6", "Eve", "Neige"}));
    m_dialog->updateSessionsList(sessions());
    QComboBox *conditions = combo("cb_weather");
    QCOMPARE(items(conditions), QStringList({"All", "Dry", "Neige", "Wet"}));

    toggle(conditions, "All");
    toggle(conditions, "Dry");
    QCOMPARE(conditions->currentText(), "Dry");
    // Three of the sessions from init() plus the one saved as "Sec"; the fourth dry one of init()
    // has no time and stays out.
    QCOMPARE(column(SessionsStatsTableModel::TrackConditionColumn),
             QStringList({"Dry", "Dry", "Dry", "Dry"}));
    QVERIFY(column(SessionsStatsTableModel::DateColumn).contains("2026-05-05 - 09h00"));

    // A second click takes "Dry" away again, leaving "Wet" alone: the session from init() and the
    // one saved as "Mouillée".
    toggle(conditions, "Dry");
    toggle(conditions, "Wet");
    QCOMPARE(column(SessionsStatsTableModel::TrackConditionColumn), QStringList({"Wet", "Wet"}));
    // Also keeps a picture of the dialog in this state; the test fails if it can't be written.
    QVERIFY(m_dialog->grab().save(screenshotPath("statistics_conditions")));
}

// Leaves three combos in different states: one driver missing, no track at all, one date missing.
// The unchecked tracks alone are enough to empty the table, so the 4 rows at the end show that the
// reset reached the table as well as the combos.
void TestSessionsStats::resetAfterAnyChecks()
{
    toggle(combo("cb_driver"), "Ann");
    toggle(combo("cb_track"), "All");
    toggle(combo("cb_date"), "2026-05-02");
    QCOMPARE(table()->model()->rowCount(), 0);

    QTest::mouseClick(m_dialog->findChild<QPushButton *>("pb_reset"), Qt::LeftButton);
    for (const char *name :
         {"cb_date", "cb_track", "cb_vehicle", "cb_driver", "cb_event", "cb_weather"}) {
        QComboBox *box = combo(name);
        QCOMPARE(box->currentText(), "All");
        for (int row = 0; row < box->count(); ++row)
            QCOMPARE(checkState(box, box->itemText(row)), Qt::Checked);
    }
    QCOMPARE(table()->model()->rowCount(), 4);
}

void TestSessionsStats::headerClickSorts()
{
    QHeaderView *header = table()->horizontalHeader();
    // Sorts a copy of the displayed texts and turns it round if the indicator says descending, so
    // the check holds whichever direction a click gives. Texts are compared as plain strings.
    const auto isSorted = [&](int section) {
        const QStringList shown = column(section);
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end());
        if (header->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(expected.begin(), expected.end());
        return shown == expected;
    };
    // Sorted from the start, by date.
    QCOMPARE(header->sortIndicatorSection(), int(SessionsStatsTableModel::DateColumn));
    QVERIFY(isSorted(SessionsStatsTableModel::DateColumn));

    // The middle of the driver section, in viewport coordinates, away from the section borders,
    // where a press would start a resize.
    const int x = header->sectionViewportPosition(SessionsStatsTableModel::DriverColumn)
                  + header->sectionSize(SessionsStatsTableModel::DriverColumn) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), int(SessionsStatsTableModel::DriverColumn));
    QVERIFY(isSorted(SessionsStatsTableModel::DriverColumn));

    // Still sorted once the filters changed the rows.
    toggle(combo("cb_track"), "Hill");
    QCOMPARE(table()->model()->rowCount(), 3);
    QVERIFY(isSorted(SessionsStatsTableModel::DriverColumn));
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("pb_reset"), Qt::LeftButton);
    QCOMPARE(table()->model()->rowCount(), 4);
    QVERIFY(isSorted(SessionsStatsTableModel::DriverColumn));
}

// Two sessions of one day and one track, recorded minutes apart, share the
// texts of their date, hour and track cells: each row leads to its own.
void TestSessionsStats::doubleClickGoesToTheRowsOwnSession()
{
    // Same day, track and vehicle as Ann's first session; the driver is what lets the test find
    // the right row.
    m_sessions.push_back(makeSession({"C/2026-05-01 at 09h07.tq1", "Oval", "R6", "Dan", "Dry"}));
    m_dialog->updateSessionsList(sessions());
    QSignalSpy chosen(m_dialog.get(), &SessionsStats::goToSession);
    // The paths are written out in full because they are compared with the path of the session the
    // signal delivers.
    for (const QString &path :
         {QString("/acq/A/2026-05-01 at 09h05.tq1"), QString("/acq/C/2026-05-01 at 09h07.tq1")}) {
        // The double-click hides the dialog, so it has to be shown again for the second path.
        m_dialog->show();
        const QAbstractItemModel *model = table()->model();
        // Looks the row up by driver, as sorting decides where it lies. "Ann" is unambiguous here
        // because her other session has no time and so no row.
        int row = 0;
        while (row < model->rowCount()
               && model->index(row, SessionsStatsTableModel::DriverColumn).data()
                      != (path.contains("09h05") ? "Ann" : "Dan"))
            ++row;
        const QRect cell = table()->visualRect(model->index(row, 0));
        doubleClick(table()->viewport(), cell.center());
        QCOMPARE(chosen.size(), 1);
        // Takes the signal out of the spy, so that the count is 1 again on the second round.
        QCOMPARE(chosen.takeFirst().at(0).value<Session *>()->getFileSessionPath(), path);
        QVERIFY(m_dialog->isHidden());
    }
}

void TestSessionsStats::newSessionListRebuildsTheCombos()
{
    // Unchecks all drivers first, to show that a new list brings the checks back to "All" instead
    // of keeping the old choice.
    toggle(combo("cb_driver"), "All");
    m_sessions.push_back(makeSession({"C/2026-05-05 at 09h00.tq1", "Oval", "R6", "Eve", "Dry"}));
    m_dialog->updateSessionsList(sessions());
    QCOMPARE(items(combo("cb_driver")), QStringList({"All", "Ann", "Bob", "Cid", "Eve"}));
    QCOMPARE(combo("cb_driver")->currentText(), "All");
    // The four listed sessions of init() plus Eve's.
    QCOMPARE(table()->model()->rowCount(), 5);

    // With no sessions left, "All" remains as the single item of the driver combo and the table is
    // empty.
    m_dialog->updateSessionsList({});
    QCOMPARE(items(combo("cb_driver")), QStringList({"All"}));
    QCOMPARE(table()->model()->rowCount(), 0);
}

QTEST_MAIN(TestSessionsStats)
#include "tst_sessionsstats.moc"
