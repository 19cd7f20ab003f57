/*
 * Checks the statistics table model by itself, without the dialog or any widget. Each test builds
 * a model on the same four sessions, calls updateFilters() with lists of accepted values and
 * compares the rows that remain, read back through sessionAt() or the cells. Rows change when
 * updateFilters() runs, not when updateSessions() hands over a new list, and several tests rest on
 * that order. The sessions belong to the test class, so one can be destroyed while a model still
 * refers to it.
 */
#include "logcapture.h"
#include "session.h"
#include "sessionsstatstablemodel.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Filled by position, so the order of the fields matters. Best lap and ideal time are separate,
// because one of them is enough for a session to be listed.
struct Info
{
    QString file;
    QString track;
    QString vehicle;
    QString driver;
    QString event;
    QString condition;
    QString bestLap;
    QString idealTime;
    int temperature = 20;
};

std::unique_ptr<Session> makeSession(const Info &info)
{
    auto session = std::make_unique<Session>("/acq/Vrin (00.11.22.33.44.55)/" + info.file);
    session->setInfosMapName(info.track);
    session->setInfosVehicle(info.vehicle);
    session->setInfosDriver(info.driver);
    session->setInfosEvent(info.event);
    session->setInfosTrackCondition(info.condition);
    session->setInfosBestLap(info.bestLap);
    session->setInfosIdealTimeStr(info.idealTime);
    session->setInfosTrackTemp(info.temperature);
    return session;
}

// The sessions' file names, row by row.
QStringList shown(const SessionsStatsTableModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.sessionAt(row)->getFileSessionName();
    return names;
}

} // namespace

// The model tests share no model: each makes its own from sessions(), while init() and cleanup()
// renew the sessions around each test and each data row.
class TestSessionsStatsTableModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySessionShownUntilTheFirstRebuild();
    void filters_data();
    void filters();
    void cells();
    void newSessionsWaitForTheNextRebuild();
    void notificationsMatchTheRows();
    void droppedSessionIsAnEmptyRow();

private:
    QList<Session *> sessions() const;
    // The list a combo delivers when "All" is checked: that word first, then the values.
    static QStringList all(const QStringList &values) { return QStringList{"All"} + values; }

    std::vector<std::unique_ptr<Session>> m_sessions;
};

// Four cases: both times; an ideal time only, with empty track, vehicle and event; a best lap
// only, with no driver; no time at all. The last one has full details otherwise, so nothing but
// the missing times can keep it out.
void TestSessionsStatsTableModel::init()
{
    m_sessions.push_back(makeSession({"2026-05-01 at 09h05.tq1", "Oval", "R6", "Ann", "Cup", "Dry",
                                      "01:10.00", "01:08.00", 20}));
    m_sessions.push_back(
        makeSession({"2026-05-02 at 10h00.tq1", "", "", "Bob", "", "dry", "", "00:59.00", 99}));
    m_sessions.push_back(makeSession(
        {"2026-05-03 at 11h00.tq1", "Hill", "R1", "", "Cup", "Wet", "01:20.00", "", -5}));
    m_sessions.push_back(
        makeSession({"2026-05-04 at 12h00.tq1", "Oval", "R6", "Ann", "Cup", "Dry", "", "", 20}));
}

void TestSessionsStatsTableModel::cleanup()
{
    m_sessions.clear();
}

QList<Session *> TestSessionsStatsTableModel::sessions() const
{
    QList<Session *> list;
    for (const auto &session : m_sessions)
        list << session.get();
    return list;
}

// A new model lists the 4 sessions unfiltered, even the one without a time. The first
// updateFilters() drops that one and logs its name.
void TestSessionsStatsTableModel::everySessionShownUntilTheFirstRebuild()
{
    SessionsStatsTableModel model(sessions());
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 11);

    // Started after the model is built, so the expected single line comes from the rebuild.
    const LogCapture log;
    // Six empty lists together filter nothing; one empty list among filled ones, as in the
    // "nothing checked" row of filters_data(), leaves no rows.
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(shown(model), QStringList({"2026-05-01 at 09h05.tq1", "2026-05-02 at 10h00.tq1",
                                        "2026-05-03 at 11h00.tq1"}));
    QCOMPARE(log.lines(), QStringList({"Invalid session :  \"2026-05-04 at 12h00.tq1\""}));
}

// Varies four of the six filters; filters() runs once for each row. The fourth session is missing
// from each expected list, as it has no time.
void TestSessionsStatsTableModel::filters_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("tracks");
    QTest::addColumn<QStringList>("drivers");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("expected");

    const QStringList dates = all({"2026-05-01", "2026-05-02", "2026-05-03", "2026-05-04"});
    const QStringList tracks = all({"Hill", "Oval"});
    const QStringList drivers = all({"Ann", "Bob"});
    const QStringList conditions = all({"Dry", "Wet"});
    const QString a = "2026-05-01 at 09h05.tq1";
    const QString b = "2026-05-02 at 10h00.tq1";
    const QString c = "2026-05-03 at 11h00.tq1";

    QTest::newRow("everything") << dates << tracks << drivers << conditions << QStringList{a, b, c};
    QTest::newRow("one date") << QStringList{"2026-05-03"} << tracks << drivers << conditions
                              << QStringList{c};
    // The start of a date matches nothing: values are compared whole.
    QTest::newRow("part of a date is none")
        << QStringList{"2026-05-0"} << tracks << drivers << conditions << QStringList{};
    QTest::newRow("one driver: no empty driver")
        << dates << tracks << QStringList{"Ann"} << conditions << QStringList{a};
    // Session c has no driver and is left out: naming each driver is not the same as "All".
    QTest::newRow("every driver without All: no empty driver")
        << dates << tracks << QStringList{"Ann", "Bob"} << conditions << QStringList{a, b};
    QTest::newRow("any case of a condition")
        << dates << tracks << drivers << QStringList{"DRY"} << QStringList{a, b};
    // "All" admits empty values, not unlisted ones: b has no track and passes, c is on "Hill", but
    // a is on "Oval" and falls out.
    QTest::newRow("All lets an empty track through")
        << dates << QStringList{"All", "Hill"} << drivers << conditions << QStringList{b, c};
    QTest::newRow("a track alone")
        << dates << QStringList{"Hill"} << drivers << conditions << QStringList{c};
    // The word must be spelled exactly "All", unlike conditions, where "DRY" finds both "Dry" and
    // "dry". Here b, without a track, is left out.
    QTest::newRow("all in lower case is no All")
        << dates << QStringList{"all", "Hill"} << drivers << conditions << QStringList{c};
    QTest::newRow("nothing checked")
        << dates << tracks << QStringList{} << conditions << QStringList{};
}

void TestSessionsStatsTableModel::filters()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, tracks);
    QFETCH(QStringList, drivers);
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, expected);

    SessionsStatsTableModel model(sessions());
    // Vehicles and events are passed with "All" because session b has neither and would otherwise
    // drop out of each case.
    model.updateFilters(dates, tracks, all({"R1", "R6"}), drivers, all({"Cup"}), conditions);
    QCOMPARE(shown(model), expected);
}

// Reads the cells of rows 0 to 2, which are the first three sessions in list order, then the
// edges: headers and indexes out of range.
void TestSessionsStatsTableModel::cells()
{
    SessionsStatsTableModel model(sessions());
    model.updateFilters({}, {}, {}, {}, {}, {});
    const auto text = [&model](int row, int column) {
        return model.data(model.index(row, column)).toString();
    };
    QCOMPARE(text(0, SessionsStatsTableModel::DateColumn), "2026-05-01 - 09h05");
    QCOMPARE(text(0, SessionsStatsTableModel::TrackColumn), "Oval");
    QCOMPARE(text(0, SessionsStatsTableModel::BestLapColumn), "01:10.00");
    QCOMPARE(text(0, SessionsStatsTableModel::IdealTimeColumn), "01:08.00");
    QCOMPARE(text(0, SessionsStatsTableModel::VehicleColumn), "R6");
    QCOMPARE(text(0, SessionsStatsTableModel::DriverColumn), "Ann");
    QCOMPARE(text(0, SessionsStatsTableModel::EventColumn), "Cup");
    QCOMPARE(text(0, SessionsStatsTableModel::TrackConditionColumn), "Dry");
    QCOMPARE(text(0, SessionsStatsTableModel::TrackTemperatureColumn), "20");
    // This session was given 99 as its temperature, and the cell stays blank. A negative value, as
    // in the next row, is shown as it is.
    QCOMPARE(text(1, SessionsStatsTableModel::TrackTemperatureColumn), "");
    QCOMPARE(text(2, SessionsStatsTableModel::TrackTemperatureColumn), "-5");
    // 132 is Qt::AlignCenter, the sum of AlignVCenter (128) and AlignHCenter (4).
    QCOMPARE(model.data(model.index(2, 4), Qt::TextAlignmentRole).toInt(), 132);
    QVERIFY(!model.data(model.index(2, 4), Qt::ToolTipRole).isValid());

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "Date");
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), "Track temperature");
    QCOMPARE(model.headerData(10, Qt::Horizontal).toString(), "Notes");
    // The 11 columns are numbered 0 to 10, so 11 is the first section past the end.
    QVERIFY(!model.headerData(11, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    QCOMPARE(model.sessionAt(-1), nullptr);

    // An index kept from before a rebuild that left fewer rows: nothing.
    const QModelIndex kept = model.index(2, 0);
    model.updateFilters({"2026-05-01"}, all({"Oval"}), all({"R6"}), all({"Ann"}), all({"Cup"}),
                        all({"Dry"}));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(kept.isValid());
    QVERIFY(!model.data(kept).isValid());
    QCOMPARE(model.sessionAt(2), nullptr);
}

// updateSessions() leaves the rows as they are: still 1 after the longer list arrives, then 3
// after the next updateFilters(), the session without a time being dropped.
void TestSessionsStatsTableModel::newSessionsWaitForTheNextRebuild()
{
    SessionsStatsTableModel model(sessions().mid(0, 1));
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(model.rowCount(), 1);
    model.updateSessions(sessions());
    QCOMPARE(model.rowCount(), 1);
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(model.rowCount(), 3);
}

// Views (and the proxy the dialog puts between) hear of every change as it
// is: the tester checks each notification against the rows.
void TestSessionsStatsTableModel::notificationsMatchTheRows()
{
    // The model comes first and the testers last, so they are destroyed before what they watch.
    SessionsStatsTableModel model(sessions());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorting makes the proxy map its rows to other source rows, a mapping that a wrong
    // notification would upset.
    proxy.sort(SessionsStatsTableModel::BestLapColumn);
    const QAbstractItemModelTester tester(&model,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The steps take the rows from 4 to 3, to 1, to none and back to 1, so shrinking, emptying and
    // filling are each checked.
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(proxy.rowCount(), 3);
    model.updateFilters({"2026-05-01"}, all({"Oval"}), all({"R6"}), all({"Ann"}), all({"Cup"}),
                        all({"Dry"}));
    QCOMPARE(proxy.rowCount(), 1);
    model.updateFilters({"none"}, {}, {}, {}, {}, {});
    QCOMPARE(proxy.rowCount(), 0);
    // Hands over the last two sessions; the second has no time, hence the single row after the
    // rebuild.
    model.updateSessions(sessions().mid(2));
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(proxy.rowCount(), 1);
}

void TestSessionsStatsTableModel::droppedSessionIsAnEmptyRow()
{
    SessionsStatsTableModel model(sessions());
    model.updateFilters({}, {}, {}, {}, {}, {});
    // Destroys the first session without telling the model, whose own list still names it.
    m_sessions.erase(m_sessions.begin());

    // The row stays until the next rebuild, so row numbers don't shift under a view; it has no
    // session and its cell is blank.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.sessionAt(0), nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), "");
    // Rebuilds from the same list: the destroyed session must be passed over even though
    // updateSessions() was not called.
    model.updateFilters({}, {}, {}, {}, {}, {});
    QCOMPARE(shown(model), QStringList({"2026-05-02 at 10h00.tq1", "2026-05-03 at 11h00.tq1"}));
}

// Runs with a QCoreApplication, so no display is needed and nothing here may create a widget.
QTEST_GUILESS_MAIN(TestSessionsStatsTableModel)
#include "tst_sessionsstatstablemodel.moc"
