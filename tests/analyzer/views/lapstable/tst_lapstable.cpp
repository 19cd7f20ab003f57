/*
 * Checks the laps table from its model up to the painted view: column count, headers, texts,
 * highlight colours, hidden columns and change notifications. Most cases build a LineSession,
 * whose laps have known sector times, and hand its laps to a LapsTableModel or to a LapsTable on a
 * view. The laps are shared, so a change made to one is seen by the model, while the view learns
 * of it through refresh(). Column visibility comes from a settings file in a temporary home, which
 * must be written before the table shows laps or is told to apply it.
 */
#include "darkstyle.h"
#include "lap.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "linetrack.h"
#include "session.h"
#include "simulatedsession.h"
#include "temporaryhome.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int extremeRole = LapsTableModel::ExtremeHighlightRole;
constexpr int sectionRole = LapsTableModel::BestSectionHighlightRole;

// Laps on a straight track with the given number of landmarks (the start
// and sectors - 1 sector landmarks), in a session that holds its map and,
// unless told otherwise, a point, so that it counts as valid.
struct LineSession
{
    // Each sector of lap i lasts 10000 + 100 * i ms, so with four sectors the laps take 40000 ms,
    // 40400 ms and so on. The laps hold the address of the session member, so the struct has to
    // stay where it was built for as long as they use it.
    LineSession(int sectors, int lapCount, bool withMap = true, bool valid = true)
        : track(sectors)
    {
        if (withMap)
            session.setMapInfos(track.map());
        if (valid)
            session.addAcquisitionPoint(PointAcquisition());
        QList<LapPtr> list;
        unsigned int stamp = 0;
        for (int i = 0; i < lapCount; ++i) {
            LapPtr lap = track.lap(&session, unsigned(i + 1),
                                   QList<unsigned int>(sectors, 10000 + 100 * unsigned(i)), stamp);
            lap->setIsComplete(true);
            // The next lap starts where this one ends, so the laps follow each other without a
            // gap.
            stamp += lap->getDuration();
            list.append(lap);
        }
        session.setLapList(list);
        laps = session.getLapList();
    }

    LineTrack track;
    Session session{"/data/2026-05-01 at 09h05.tq1"};
    QList<LapPtr> laps;
};

// A table view set up as the main window's laps table.
std::unique_ptr<QTableView> lapsView()
{
    auto view = std::make_unique<QTableView>();
    // Extended selection allows two rows at once, which the highlight test needs for a comparison.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(40);
    view->horizontalHeader()->setDefaultSectionSize(75);
    return view;
}

// A cell without a background gives an invalid colour, which equals the default QColor() that
// background_data() expects for unmarked cells.
QColor backgroundOf(const QAbstractItemModel &model, int row, int column)
{
    const QVariant value = model.index(row, column).data(Qt::BackgroundRole);
    return value.isValid() ? qvariant_cast<QBrush>(value).color() : QColor();
}

// Old keys are cleared first, so the file holds just the given values. They are written out at the
// latest when the settings object goes out of scope, before the caller builds or updates its
// table. The path follows the home folder that init() has replaced.
void writeSettings(const QVariantMap &values)
{
    QSettings settings(QDir::home().filePath("ConfigAnalyzer.ini"), QSettings::IniFormat);
    settings.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QList<int> hiddenColumns(const QTableView &view)
{
    QList<int> hidden;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        if (view.isColumnHidden(column))
            hidden.append(column);
    }
    return hidden;
}

} // namespace

class TestLapsTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so no
    // settings file carries over from one row to the next.
    void init();
    void cleanup();

    void columnCount_data();
    void columnCount();
    void headers();
    void cellTexts();
    void sectionTexts();
    void indexesAreBounded();
    void background_data();
    void background();
    void highlightRolesOnlyOnSelectedRows();
    void selectedBestLapIsPaintedDarkGreen();
    void columnVisibility_data();
    void columnVisibility();
    void rebuildAndRefreshNotifications();
    void lapsOutliveTheirSession();
    void simulatedSessionScreenshot();

private:
    // Held as a member so that the temporary home lasts from init() to cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    QString configPath() const { return QDir::home().filePath("ConfigAnalyzer.ini"); }
};

void TestLapsTable::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestLapsTable::cleanup()
{
    m_home.reset();
}

void TestLapsTable::columnCount_data()
{
    QTest::addColumn<int>("landmarks");
    QTest::addColumn<int>("laps");
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("columns");
    // The fixed columns are 22, numbered 0 to 21. Each landmark adds one, so 4 gives 26 and 8
    // gives 30, but only if there are laps, a map and a valid session.
    QTest::newRow("no lap") << 4 << 0 << true << true << 22;
    QTest::newRow("no map") << 4 << 2 << false << true << 22;
    QTest::newRow("session without points") << 4 << 2 << true << false << 22;
    QTest::newRow("start and three sectors") << 4 << 2 << true << true << 26;
    QTest::newRow("start only") << 1 << 2 << true << true << 23;
    QTest::newRow("eight landmarks") << 8 << 2 << true << true << 30;
}

void TestLapsTable::columnCount()
{
    QFETCH(int, landmarks);
    QFETCH(int, laps);
    QFETCH(bool, withMap);
    QFETCH(bool, valid);
    QFETCH(int, columns);
    LineSession line(landmarks, laps, withMap, valid);
    const auto view = lapsView();
    LapsTableModel model(line.laps, view.get());
    QCOMPARE(model.rowCount(), laps);
    QCOMPARE(model.columnCount(), columns);
}

void TestLapsTable::headers()
{
    // Eight landmarks give columns 22 to 29, but only the first six sections have a header, so
    // columns 28 and 29 exist without one.
    LineSession line(8, 1);
    const auto view = lapsView();
    LapsTableModel model(line.laps, view.get());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "Lap");
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), "Lap time");
    QCOMPARE(model.headerData(17, Qt::Horizontal).toString(), "Avg front speed susp.");
    QCOMPARE(model.headerData(21, Qt::Horizontal).toString(), "Max rear speed susp.");
    QCOMPARE(model.headerData(22, Qt::Horizontal).toString(), "Section 1");
    QCOMPARE(model.headerData(27, Qt::Horizontal).toString(), "Section 6");
    QVERIFY(!model.headerData(28, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestLapsTable::cellTexts()
{
    LineSession line(4, 2);
    // The reference leads to the lap that the model will share, so the values set here are the
    // ones it shows.
    const LapPtr &first = line.laps.at(0);
    first->setIsComplete(false);
    first->setVitesseMax(187);
    first->setVitesseMin(64);
    first->setAccelMax(0.8765);
    first->setDecelMax(-1.234);
    first->setCumulDuration(83994);
    const LapPtr &second = line.laps.at(1);
    // Times are rounded to hundredths: 83996 ms reads 01:24.00, while the 83994 ms of the first
    // lap reads 01:23.99.
    second->setDuration(83996);

    const auto view = lapsView();
    const LapsTableModel model(line.laps, view.get());
    const auto text = [&model](int row, int column) {
        return model.index(row, column).data().toString();
    };
    QCOMPARE(text(0, 0), "1");
    QCOMPARE(text(0, 1), "Incomplete");
    QCOMPARE(text(0, 2), "01:23.99");
    QCOMPARE(text(0, 3), QString()); // no lap time for an incomplete lap
    QCOMPARE(text(0, 4), "187 km/h");
    QCOMPARE(text(0, 5), "64 km/h");
    // The test sets no angle, so the expected text is built from the lap's own value.
    QCOMPARE(text(0, 6), QString("%1 d").arg(first->getAngleMaxGauche()));
    QCOMPARE(text(0, 8), "0.88 g");
    // The deceleration is stored as -1.234 and shown without its sign.
    QCOMPARE(text(0, 9), "1.23 g");
    // The session has no suspension data.
    QCOMPARE(text(0, 10), " - ");
    QCOMPARE(text(0, 21), " - ");
    QCOMPARE(text(1, 0), "2");
    QCOMPARE(text(1, 1), "Complete");
    QCOMPARE(text(1, 3), "01:24.00");
}

void TestLapsTable::sectionTexts()
{
    LineSession line(8, 1);
    const auto view = lapsView();
    const LapsTableModel model(line.laps, view.get());
    const LapPtr &lap = line.laps.first();
    QCOMPARE(lap->getPartiels().size(), 8);
    // Section n, counted from zero, stands in column 22 + n.
    for (int n = 0; n < 6; ++n)
        QCOMPARE(model.index(0, 22 + n).data().toString(), lap->getDurationPartielStr(n));
    // Two empty strings would also have passed the loop above, so this makes sure there is a text
    // to compare.
    QVERIFY(!model.index(0, 27).data().toString().isEmpty());
    // Past the sixth section: neither header nor text.
    QVERIFY(!model.index(0, 28).data().isValid());
    QVERIFY(!model.index(0, 29).data().isValid());

    // A lap with fewer sectors than the map has landmarks.
    const auto shorter = std::make_shared<Lap>(&line.session);
    shorter->setLapPoints(line.track.points({10000, 10000}, 0, 1));
    // The lap has sections 0 and 1 only, in columns 22 and 23, so column 24 exists because of the
    // map but has nothing to show.
    QCOMPARE(shorter->getPartiels().size(), 2);
    const LapsTableModel shortModel({shorter}, view.get());
    QVERIFY(!shortModel.index(0, 23).data().toString().isEmpty());
    QCOMPARE(shortModel.index(0, 24).data().toString(), QString());
}

void TestLapsTable::indexesAreBounded()
{
    LineSession line(4, 2);
    const auto view = lapsView();
    const LapsTableModel model(line.laps, view.get());
    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.index(0, 26).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    // The foreign model is larger than this one. Its index (4, 30) lies out of range, while (0, 0)
    // would fit and must be refused because it belongs to another model.
    QStandardItemModel other(5, 40);
    QVERIFY(!model.data(other.index(4, 30)).isValid());
    QVERIFY(!model.data(other.index(0, 0)).isValid());
    // The table is flat: a cell has no rows or columns below it.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);
}

void TestLapsTable::background_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("extreme");
    QTest::addColumn<bool>("bestLap");
    QTest::addColumn<bool>("bestSection");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    // An invalid colour stands for a cell without a background of its own.
    const QColor none;
    const QColor red(Qt::red);
    const QColor green(Qt::darkGreen);
    const QColor magenta(Qt::darkMagenta);
    // The lap holds the maximum speed (column 4), maybe is the best lap and
    // holds the best time of section 2 (column 23).
    QTest::newRow("plain cell") << true << false << false << false << 4 << none;
    QTest::newRow("extreme") << true << true << false << false << 4 << green;
    QTest::newRow("extreme elsewhere") << true << true << false << false << 5 << none;
    QTest::newRow("best lap time") << true << false << true << false << 3 << green;
    QTest::newRow("best lap, other column") << true << false << true << false << 2 << none;
    QTest::newRow("best section") << true << false << false << true << 23 << magenta;
    QTest::newRow("other section") << true << false << false << true << 22 << none;
    // In these three rows all the marks are set at once, so red must win over green and magenta in
    // their own columns as well.
    QTest::newRow("invalid beats extreme") << false << true << true << true << 4 << red;
    QTest::newRow("invalid beats best lap") << false << true << true << true << 3 << red;
    QTest::newRow("invalid beats section") << false << true << true << true << 23 << red;
    QTest::newRow("invalid, plain column") << false << false << false << false << 0 << red;
}

void TestLapsTable::background()
{
    QFETCH(bool, valid);
    QFETCH(bool, extreme);
    QFETCH(bool, bestLap);
    QFETCH(bool, bestSection);
    QFETCH(int, column);
    QFETCH(QColor, colour);

    LineSession line(4, 1);
    const LapPtr &lap = line.laps.first();
    lap->setValidity(valid);
    // Recording the maximum speed on the lap is what marks its column 4; the point given is just
    // the lap's first one.
    if (extreme)
        lap->addMaxValue({MAX_SPEED, lap->getLapPoints().first()});
    lap->setBestLap(bestLap);
    // Sections count from zero, so index 1 is the second section, in column 22 + 1 = 23.
    lap->setBestPartiel(1, bestSection);
    const auto view = lapsView();
    const LapsTableModel model(line.laps, view.get());
    QCOMPARE(backgroundOf(model, 0, column), colour);
}

void TestLapsTable::highlightRolesOnlyOnSelectedRows()
{
    LineSession line(8, 4);
    for (const LapPtr &lap : line.laps) {
        // All four laps get the same marks, in columns 9 and 29, so any difference between rows
        // comes from the selection alone.
        lap->addMaxValue({MAX_DECEL, lap->getLapPoints().first()});
        lap->setBestPartiel(7, true); // column 29, past the headers
    }
    line.laps.at(2)->setBestLap(true);
    line.laps.at(2)->setBestPartiel(0, true);

    const auto view = lapsView();
    LapsTable table(view.get(), configPath());
    table.showLaps(line.laps);
    const QAbstractItemModel &model = *view->model();
    const auto flag = [&model](int row, int column, int role) {
        return model.index(row, column).data(role).toBool();
    };

    // Nothing is selected yet, so the highlight roles must be off although the laps carry the
    // marks.
    for (int row = 0; row < 4; ++row) {
        QVERIFY(!flag(row, 9, extremeRole));
        QVERIFY(!flag(row, 29, sectionRole));
    }
    // Two rows selected, as for a comparison: both show their marks.
    view->selectRow(2);
    // The Select flag adds the row to the selection without clearing it, so row 2 stays selected.
    view->selectionModel()->select(model.index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (int row : {0, 2}) {
        QVERIFY(flag(row, 9, extremeRole));
        QVERIFY(flag(row, 29, sectionRole));
        QVERIFY(!flag(row, 8, extremeRole));
        QVERIFY(!flag(row, 9, sectionRole)); // never below the sections
        // Column 28 belongs to section index 6, which has no best mark; only index 7, in column
        // 29, has one.
        QVERIFY(!flag(row, 28, sectionRole));
    }
    QVERIFY(flag(2, 3, extremeRole)); // the best lap's time
    QVERIFY(!flag(0, 3, extremeRole));
    QVERIFY(flag(2, 22, sectionRole));
    QVERIFY(!flag(0, 22, sectionRole));
    for (int row : {1, 3}) {
        QVERIFY(!flag(row, 9, extremeRole));
        QVERIFY(!flag(row, 29, sectionRole));
    }
    // An invalidated lap's red, on its selected row only.
    constexpr int invalidRole = LapsTableModel::InvalidLapHighlightRole;
    line.laps.at(0)->setValidity(false);
    line.laps.at(1)->setValidity(false);
    // The laps were changed behind the table's back, so it has to be told that its cells may read
    // differently.
    table.refresh();
    QVERIFY(flag(0, 0, invalidRole));
    QVERIFY(flag(0, 29, invalidRole));
    QVERIFY(!flag(1, 0, invalidRole));
    QVERIFY(!flag(2, 0, invalidRole));
    // No refresh follows this time: the role is read from the lap when asked, so the answer
    // changes at once.
    line.laps.at(0)->setValidity(true);
    line.laps.at(1)->setValidity(true);
    QVERIFY(!flag(0, 0, invalidRole));
    // The marks stay in the background role for every row.
    QCOMPARE(backgroundOf(model, 1, 9), QColor(Qt::darkGreen));
    QCOMPARE(backgroundOf(model, 1, 29), QColor(Qt::darkMagenta));

    // A model not under a table view has no selection to read.
    const LapsTableModel loose(line.laps, nullptr);
    QVERIFY(!loose.index(2, 3).data(extremeRole).toBool());
}

void TestLapsTable::selectedBestLapIsPaintedDarkGreen()
{
    LineSession line(4, 3);
    line.laps.at(1)->setBestLap(true);
    line.laps.at(1)->setBestPartiel(0, true);
    // The missing keys hide the other optional columns, which leaves the lap number, the lap time
    // and the four sections. They fit in the 1400 pixels, so the cells probed below are on screen.
    writeSettings({{"showPartiels", true}});

    const auto view = lapsView();
    view->resize(1400, 200);
    LapsTable table(view.get(), configPath());
    table.showLaps(line.laps);
    view->selectRow(1);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    // visualRect() counts from the viewport's corner, so the viewport is grabbed and not the whole
    // view; otherwise the header's height would shift the probed points.
    const QImage image = view->viewport()->grab().toImage();
    const auto colourAt = [&](int column) {
        const QRect cell = view->visualRect(view->model()->index(1, column));
        // A corner of the cell, clear of its text.
        return image.pixelColor(cell.right() - 3, cell.top() + 3);
    };
    QCOMPARE(colourAt(3), QColor(Qt::darkGreen));
    QCOMPARE(colourAt(22), QColor(Qt::darkMagenta));
    // Cells without a mark keep the selection colour.
    const QColor selected = colourAt(24);
    QCOMPARE(colourAt(23), selected);
    QVERIFY(selected != QColor(Qt::darkGreen));
    QVERIFY(selected != QColor(Qt::darkMagenta));
}

void TestLapsTable::columnVisibility_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<int>("landmarks");
    QTest::addColumn<QList<int>>("hidden");

    // Starts from nine keys that are on and twelve suspension keys that are off; the twelve match
    // columns 10 to 21. The later rows are variations of this map.
    QVariantMap defaults;
    for (const char *key :
         {"showLapType", "showCumulatedTime", "showMinSpeed", "showMaxSpeed", "showAngleLeft",
          "showAngleRight", "showAccel", "showDecel", "showPartiels"})
        defaults.insert(key, true);
    for (const char *key :
         {"showMinFrontSusp", "showAvgFrontSusp", "showMaxFrontSusp", "showMinRearSusp",
          "showAvgRearSusp", "showMaxRearSusp", "showMinFrontSpeedSusp", "showAvgFrontSpeedSusp",
          "showMaxFrontSpeedSusp", "showMinRearSpeedSusp", "showAvgRearSpeedSusp",
          "showMaxRearSpeedSusp"})
        defaults.insert(key, false);
    const QList<int> suspension{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    QTest::newRow("defaults") << defaults << 4 << suspension;

    QVariantMap allOn = defaults;
    for (auto it = allOn.begin(); it != allOn.end(); ++it)
        it.value() = true;
    // The two average speed columns are hidden whatever the settings say.
    QTest::newRow("everything on") << allOn << 4 << QList<int>{17, 20};

    QVariantMap noSections = allOn;
    noSections["showPartiels"] = false;
    // An ini file keeps booleans as text, so the word "false" has to count as off; column 2 is
    // among the hidden ones below.
    noSections["showCumulatedTime"] = "false";
    QTest::newRow("no sections, eight landmarks")
        << noSections << 8 << QList<int>{2, 17, 20, 22, 23, 24, 25, 26, 27};

    // A missing key reads as false; the lap number, the lap time and the
    // sections past the sixth are always shown.
    QTest::newRow("empty settings")
        << QVariantMap() << 8 << QList<int>{1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                            15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    // With only the start as a landmark there are 23 columns, so 22 is the one section column to
    // hide.
    QTest::newRow("no sections, start only") << noSections << 1 << QList<int>{2, 17, 20, 22};
}

void TestLapsTable::columnVisibility()
{
    QFETCH(QVariantMap, settings);
    QFETCH(int, landmarks);
    QFETCH(QList<int>, hidden);
    // The file has to be in place before showLaps(), which reads the visibility from it.
    writeSettings(settings);
    LineSession line(landmarks, 2);
    const auto view = lapsView();
    LapsTable table(view.get(), configPath());
    table.showLaps(line.laps);
    QCOMPARE(hiddenColumns(*view), hidden);

    // Settings changed later apply when asked, and survive a rebuild.
    writeSettings({});
    table.applyColumnVisibility();
    QVERIFY(view->isColumnHidden(1));
    QVERIFY(!view->isColumnHidden(3));
    writeSettings(settings);
    // Showing no laps drops the section columns, and the next call creates them again. Their
    // hidden state must be restored from the settings just written, without a call to
    // applyColumnVisibility().
    table.showLaps({});
    table.showLaps(line.laps);
    QCOMPARE(hiddenColumns(*view), hidden);
}

void TestLapsTable::rebuildAndRefreshNotifications()
{
    LineSession fourLandmarks(4, 3);
    LineSession eightLandmarks(8, 5);
    const auto view = lapsView();
    LapsTable table(view.get(), configPath());
    // The table has its model before any laps are shown, and the same model serves all later
    // calls. That lets the tester and the spies be attached once and see both rebuilds.
    LapsTableModel *model = table.model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    table.showLaps(fourLandmarks.laps);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 26);
    view->selectRow(1);
    table.showLaps(eightLandmarks.laps);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->columnCount(), 30);
    // One reset for each showLaps() call, so a rebuild is announced as a whole and not piece by
    // piece.
    QCOMPARE(resets.size(), 2);
    // The rebuild leaves no selection pointing at the old rows.
    QVERIFY(!view->selectionModel()->hasSelection());

    // A lap invalidated in place: every cell is read again.
    eightLandmarks.laps.at(3)->setValidity(false);
    table.refresh();
    // A single signal covers the table from corner to corner: 5 rows by 30 columns end at index
    // (4, 29).
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex(), model->index(0, 0));
    QCOMPARE(changes.first().at(1).toModelIndex(), model->index(4, 29));
    QCOMPARE(backgroundOf(*model, 3, 0), QColor(Qt::red));

    table.showLaps({});
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->columnCount(), 22);
    // Without rows there is no cell to name as a corner, so no signal is sent and the count stays
    // at one.
    table.refresh(); // nothing to read again
    QCOMPARE(changes.size(), 1);
}

// The table shares the laps it shows: a session dropped before the table
// was given other laps leaves rows that still read.
void TestLapsTable::lapsOutliveTheirSession()
{
    // Held by pointer so that the session and its track can be destroyed in the middle of the
    // test.
    auto line = std::make_unique<LineSession>(4, 3);
    line->laps.at(1)->setBestLap(true);
    // The text is copied now, since the struct it is read through is gone by the time of the
    // comparison.
    const QString lapTime = line->laps.at(1)->getDurationLapStr();
    const auto view = lapsView();
    LapsTable table(view.get(), configPath());
    table.showLaps(line->laps);
    view->selectRow(1);
    // From here on the laps live only through the table's own shares.
    line.reset();

    const QAbstractItemModel &model = *view->model();
    QCOMPARE(model.index(1, 3).data().toString(), lapTime);
    QVERIFY(model.index(1, 3).data(extremeRole).toBool());
    for (int column = 0; column < model.columnCount(); ++column)
        model.index(0, column).data(); // no lap or session freed under the table
    // Painting reads the cells through the view as well, including those of the selected row.
    QVERIFY(!view->grab().isNull());
}

void TestLapsTable::simulatedSessionScreenshot()
{
    // The style is set for the whole application and stays set. This is the last slot declared, so
    // in a full run the earlier tests are painted in the default style.
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Analyzer));
    TrackSimulator::Track track;
    track.sectorCount = 4;
    TrackSimulator::Ride ride;
    ride.laps = 6;
    ride.suspension = true;
    // Eight factors, matching the eight laps expected in the session's list although the ride asks
    // for six.
    ride.pace = {1.0, 1.0, 0.96, 1.02, 0.98, 1.0, 0.97, 1.0};
    const TrackSimulator simulator(track, ride);
    const QTemporaryDir maps;
    const MapPtr map = simulatedMap(simulator, maps);
    QVERIFY(map);
    auto session = simulatedSession(simulator);
    session->applyKalmanFilter();
    session->setMapInfos(map);
    session->computeLaps();
    session->computeMaxValues();
    session->computeBestValues();
    QCOMPARE(session->getLapList().size(), 8);
    QVERIFY(session->getNumBestLap() > 0);

    QVariantMap settings;
    for (const char *key :
         {"showLapType", "showCumulatedTime", "showMinSpeed", "showMaxSpeed", "showAngleLeft",
          "showAngleRight", "showAccel", "showDecel", "showPartiels", "showMinFrontSusp",
          "showMaxRearSusp", "showMaxFrontSpeedSusp"})
        settings.insert(key, true);
    // The keys left out of the map read as false, so the remaining suspension columns are hidden
    // in the picture.
    writeSettings(settings);

    // The fifth lap invalidated by the rider.
    session->getLapList().at(4)->setValidity(false);
    // The extremes and bests were worked out while the fifth lap was still valid, so they are
    // computed again before the table reads them.
    session->computeMaxValues();
    session->computeBestValues();
    session->computeBestLap();
    session->computeBestPartiels();

    const auto view = lapsView();
    view->resize(1500, 330);
    LapsTable table(view.get(), configPath());
    table.showLaps(session->getLapList());
    // The row is selected after showLaps(), because a rebuild clears the selection.
    view->selectRow(session->getNumBestLap());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    QDir().mkpath(VRIN_SCREENSHOT_DIR);
    const QString path = QStringLiteral(VRIN_SCREENSHOT_DIR "/laps_table.png");
    QVERIFY(view->grab().save(path));
    qInfo().noquote() << "Screenshot:" << path;
}

QTEST_MAIN(TestLapsTable)
#include "tst_lapstable.moc"
