// The laps table's context menu on its own: the laps panel, the laps table
// and the comparison view over a session read from its file, without the
// main window.

#include "displaysettings.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemenu.h"
#include "lapstablemodel.h"
#include "loadroad.h"
#include "mapchooser.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "simulatedsession.h"
#include "windowfixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

class TestLapsTableMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noLapNoMenu();
    void pickedThenCompared();
    void firstPickChosenAgain();
    void validityToggledAndStored();
    void exportAskedOfTheWindow();

private:
    // The paced ride's session shown with its best lap; false when it could
    // not be.
    bool showRide();
    // Right-clicks the row (it becomes the current row, the selection
    // stays) and acts on the menu; false when none opened.
    bool onMenu(int row, const std::function<void(QMenu *)> &action);
    LapPtr lap(int row) const { return m_table->model()->lapAt(row); }
    QList<int> selectedRows() const;
    // The colour the table shows in a corner of the cell, clear of its text.
    QColor cellColour(int row, int column) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QWidget> m_frame;
    SessionLibrary *m_library = nullptr;
    LapsPanel *m_lapsPanel = nullptr;
    LapsTable *m_table = nullptr;
    LapComparisonView *m_comparison = nullptr;
    LapsTableMenu *m_menu = nullptr;
    QString m_path;
};

void TestLapsTableMenu::init()
{
    qRegisterMetaType<Session *>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_frame = std::make_unique<QWidget>();
    m_library = new SessionLibrary(m_frame.get());
    m_lapsPanel = new LapsPanel;
    auto *chartPanel = new LapChartPanel;
    auto *layout = new QHBoxLayout(m_frame.get());
    layout->addWidget(m_lapsPanel);
    layout->addWidget(chartPanel);
    auto *chart = new LapChart(chartPanel->chartLayout(), chartPanel, m_frame.get());
    m_table = new LapsTable(m_lapsPanel->lapsTable(), m_folder->filePath("ConfigAnalyzer.ini"));
    m_comparison = new LapComparisonView(m_library, m_lapsPanel, m_table, chartPanel, chart,
                                         m_frame.get());
    m_table->follow(m_library);
    m_menu = new LapsTableMenu(m_library, m_lapsPanel, m_table, m_comparison, m_frame.get());
    m_frame->resize(1400, 700);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestLapsTableMenu::cleanup()
{
    m_frame.reset();
    m_folder.reset();
}

bool TestLapsTableMenu::showRide()
{
    const TrackSimulator simulator = pacedRide();
    const MapPtr map = simulatedMap(simulator, *m_folder);
    m_path = writeSessionFile(m_folder->filePath("2026-05-01 at 09h05.tq1"), simulator, false);
    std::unique_ptr<Session> read = SessionFileReader::read(m_path);
    if (!map || !read)
        return false;
    // Smoothed and given its map as the load road does.
    LoadRoad::prepare(*read);
    MapChooser().assignMap(read.get(), {map});
    read->computeBestLap();
    read->computeBestPartiels();
    Session *session = m_library->add(std::move(read));
    m_library->setCurrentSession(session);
    m_table->showSession(session);
    m_library->setReferenceLap(session->getLapList().value(session->getNumBestLap()));
    return m_table->model()->rowCount() == 5;
}

bool TestLapsTableMenu::onMenu(int row, const std::function<void(QMenu *)> &action)
{
    return onRowMenu(m_lapsPanel->lapsTable(), row, action);
}

QList<int> TestLapsTableMenu::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_lapsPanel->lapsTable()->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QColor TestLapsTableMenu::cellColour(int row, int column) const
{
    QTableView *view = m_lapsPanel->lapsTable();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return view->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.top() + 3);
}

void TestLapsTableMenu::noLapNoMenu()
{
    QVERIFY(!m_menu->menu());
    QVERIFY(showRide());
    m_lapsPanel->lapsTable()->setCurrentIndex({});
    QVERIFY(!m_menu->menu());
}

void TestLapsTableMenu::pickedThenCompared()
{
    QVERIFY(showRide());
    QLabel *pick = m_frame->findChild<QLabel *>("lb_firstLapSelected");
    QVERIFY(onMenu(1, [](QMenu *menu) {
        QVERIFY(menu->grab().save(screenshotPath("lapstablemenu")));
        PopupMenu::choose(menu, "Compare this lap with...");
    }));
    QCOMPARE(m_library->firstPickedLap(), lap(1));
    QVERIFY(pick->text().startsWith("Infos of first lap selected : Map : "));
    QVERIFY(m_menu->isSameTrack());

    // On the selected row, the best lap's: compared, and the comparison
    // stays.
    const int best = m_library->currentSession()->getNumBestLap();
    QCOMPARE(selectedRows(), QList<int>{best});
    QVERIFY(onMenu(best, [](QMenu *menu) { PopupMenu::choose(menu, "Compare to this lap"); }));
    QVERIFY(m_comparison->compareMode());
    QCOMPARE(m_library->referenceLap(), lap(best));
    QCOMPARE(m_library->comparedLap()->getNumLap(), lap(1)->getNumLap());
    QVERIFY(!m_library->firstPickedLap());
    QVERIFY(pick->text().isEmpty());
    QCOMPARE(selectedRows(), QList<int>{best});
}

void TestLapsTableMenu::firstPickChosenAgain()
{
    QVERIFY(showRide());
    QVERIFY(onMenu(1, [](QMenu *menu) { PopupMenu::choose(menu, "Compare this lap with..."); }));
    QVERIFY(onMenu(2, [](QMenu *menu) { PopupMenu::choose(menu, "Reselect first lap"); }));
    QCOMPARE(m_library->firstPickedLap(), lap(2));
    QVERIFY(!m_comparison->compareMode());
    QVERIFY(m_frame->findChild<QLabel *>("lb_firstLapSelected")
                ->text()
                .contains(QString("--- Lap num : %1 ---").arg(lap(2)->getNumLap())));
}

void TestLapsTableMenu::validityToggledAndStored()
{
    // Every column the rider sees by default.
    DisplaySettings::writeDefaultsIfMissing(m_folder->filePath("ConfigAnalyzer.ini"));
    QVERIFY(showRide());
    Session *session = m_library->currentSession();
    const int best = session->getNumBestLap();
    QSignalSpy changed(m_menu, &LapsTableMenu::lapValidityChanged);
    // The best lap's row is the selected one: its lap time in dark green,
    // its other cells in the selection colour (the current cell, the first,
    // has its frame).
    QCOMPARE(selectedRows(), QList<int>{best});
    const QColor selection = cellColour(best, 2);
    QVERIFY(selection != QColor(Qt::red));
    QCOMPARE(cellColour(best, 3), QColor(Qt::darkGreen));
    QSignalSpy repainted(m_table->model(), &QAbstractItemModel::dataChanged);

    QVERIFY(onMenu(best, [](QMenu *menu) { PopupMenu::choose(menu, "Invalidate lap"); }));
    QVERIFY(!lap(best)->isValid());
    // Red at once, though the row stays selected.
    QCOMPARE(selectedRows(), QList<int>{best});
    QCOMPARE(repainted.size(), 1);
    QVERIFY(m_frame->grab().save(screenshotPath("lapstable_invalidated_selected")));
    for (int column : {1, 2, 3})
        QCOMPARE(cellColour(best, column), QColor(Qt::red));
    QVERIFY(session->getNumBestLap() != best);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<Session *>(), session);
    QCOMPARE(SessionFileReader::read(m_path)->getStoredInvalidLaps(),
             QList<int>{int(lap(best)->getNumLap())});

    QVERIFY(onMenu(best, [](QMenu *menu) { PopupMenu::choose(menu, "Validate lap"); }));
    QVERIFY(lap(best)->isValid());
    QCOMPARE(repainted.size(), 2);
    QCOMPARE(cellColour(best, 2), selection);
    QCOMPARE(cellColour(best, 3), QColor(Qt::darkGreen));
    QCOMPARE(session->getNumBestLap(), best);
    QCOMPARE(changed.size(), 2);
    QVERIFY(SessionFileReader::read(m_path)->getStoredInvalidLaps().isEmpty());
}

void TestLapsTableMenu::exportAskedOfTheWindow()
{
    QVERIFY(showRide());
    QSignalSpy asked(m_menu, &LapsTableMenu::exportLapRequested);
    QVERIFY(onMenu(3, [](QMenu *menu) { PopupMenu::choose(menu, "Export lap"); }));
    QCOMPARE(asked.size(), 1);
    // The export takes the lap of the current row.
    QCOMPARE(m_lapsPanel->lapsTable()->currentIndex().row(), 3);
}

QTEST_MAIN(TestLapsTableMenu)
#include "tst_lapstablemenu.moc"
