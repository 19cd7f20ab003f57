// The window's splitters on their own, around plain panes in a bare main
// window: where each pane goes, and each splitter moved by its handle,
// saved and restored.

#include "windowfixture.h"
#include "windowsplitters.h"

#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The panes, each a label named after what it stands for, in a main window.
struct Window
{
    // Builds and shows the whole window, so a test can create it twice on one settings file: once
    // to move and save, once to restore.
    explicit Window(const QString &settings)
    {
        const auto pane = [](const char *name) {
            auto *label = new QLabel(QString::fromLatin1(name));
            label->setObjectName(QString::fromLatin1(name));
            // A least size keeps a pane from vanishing while a handle is dragged.
            label->setMinimumSize(60, 60);
            return label;
        };
        tabs = new QTabWidget;
        // This tab has to be gone afterwards: panesInPlace() expects two tabs, the maps and the
        // infos.
        tabs->addTab(new QWidget, "placeholder");
        // Filled by position, in the order laps, map, chart, tabs, infos, tree; two labels swapped
        // here would still compile.
        panes = {pane("laps"), pane("map"), pane("chart"), tabs, pane("infos"), pane("tree")};
        splitters = new WindowSplitters(panes, settings, &window);
        window.resize(900, 600);
        window.show();
    }

    QSplitter *splitter(int index) const
    {
        // Found by object name, "splitter0" to "splitter3"; null if there is none of that name.
        return window.findChild<QSplitter *>(QStringLiteral("splitter%1").arg(index));
    }

    QMainWindow window;
    QTabWidget *tabs = nullptr;
    WindowSplitters::Panes panes{};
    WindowSplitters *splitters = nullptr;
};

} // namespace

class TestWindowSplitters : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void panesInPlace();
    void movedSavedAndRestored_data();
    void movedSavedAndRestored();

private:
    // Renewed by init() before each data row, so no row starts from sizes saved by another.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_settings;
};

void TestWindowSplitters::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Just a path: the file holds no sizes until save() is called.
    m_settings = m_folder->filePath("ConfigAnalyzer.ini");
}

void TestWindowSplitters::panesInPlace()
{
    Window shown(m_settings);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

    // The checks go from the inside out: splitter 0 sits in splitter 1, that one in the first tab,
    // the tabs in splitter 2, and this in splitter 3, the central widget.
    QSplitter *laps = shown.splitter(0);
    QCOMPARE(laps->orientation(), Qt::Horizontal);
    QCOMPARE(laps->widget(0), shown.panes.laps);
    QCOMPARE(laps->widget(1), shown.panes.map);
    QSplitter *chart = shown.splitter(1);
    QCOMPARE(chart->orientation(), Qt::Vertical);
    QCOMPARE(chart->widget(0), laps);
    QCOMPARE(chart->widget(1), shown.panes.chart);
    QSplitter *tabs = shown.splitter(2);
    // With a single pane there is no handle to drag, which is why the moves below leave out index
    // 2.
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->widget(0), shown.tabs);
    QCOMPARE(shown.tabs->count(), 2);
    QCOMPARE(shown.tabs->widget(0), chart);
    QCOMPARE(shown.tabs->tabText(0), "Maps and Laps  ");
    QCOMPARE(shown.tabs->widget(1), shown.panes.infos);
    QCOMPARE(shown.tabs->tabText(1), " Session infos  ");
    QCOMPARE(shown.tabs->currentIndex(), 0);
    QSplitter *central = shown.splitter(3);
    QCOMPARE(shown.window.centralWidget(), central);
    QCOMPARE(central->widget(0), shown.panes.tree);
    QCOMPARE(central->widget(1), tabs);
    // Nothing is saved before a move.
    QVERIFY(QSettings(m_settings, QSettings::IniFormat).allKeys().isEmpty());
    QVERIFY(shown.window.grab().save(screenshotPath("windowsplitters")));
}

void TestWindowSplitters::movedSavedAndRestored_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("drag");

    // A drag runs along its splitter: sideways for 0 and 3, up and down for 1. Across it, the
    // sizes would not change.
    QTest::newRow("laps beside the map") << 0 << QPoint(-60, 0);
    QTest::newRow("laps over the chart") << 1 << QPoint(0, 50);
    QTest::newRow("session tree beside the tabs") << 3 << QPoint(70, 0);
}

void TestWindowSplitters::movedSavedAndRestored()
{
    QFETCH(int, index);
    QFETCH(QPoint, drag);
    // Declared outside the block, as it has to outlast the first window.
    QList<int> moved;
    {
        // The first window is destroyed at the end of this block, so the second one can get the
        // sizes from the settings file alone.
        Window shown(m_settings);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QSignalSpy movedSpy(shown.splitters, &WindowSplitters::moved);
        QSplitter *splitter = shown.splitter(index);
        const QList<int> before = splitter->sizes();
        // Handle 1 lies between the first two panes; QSplitter keeps handle 0 hidden.
        QSplitterHandle *handle = splitter->handle(1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + drag);
        // Makes sure the drag took effect; otherwise restoring the default sizes would pass the
        // test too.
        QVERIFY(splitter->sizes() != before);
        QVERIFY(!movedSpy.isEmpty());

        shown.splitters->save();
        const QSettings settings(m_settings, QSettings::IniFormat);
        // Every splitter is saved, not just the one moved, under the key "splitter0Sizes" and so
        // on.
        for (int i = 0; i < WindowSplitters::count; ++i)
            QCOMPARE(settings.value(QStringLiteral("splitter%1Sizes").arg(i)).toByteArray(),
                     shown.splitter(i)->saveState());
        moved = splitter->sizes();
    }

    // Opened at the same 900 by 600, so the restored sizes can be compared pixel for pixel.
    Window again(m_settings);
    QVERIFY(QTest::qWaitForWindowExposed(&again.window));
    QTRY_COMPARE(again.splitter(index)->sizes(), moved);
}

QTEST_MAIN(TestWindowSplitters)
#include "tst_windowsplitters.moc"
