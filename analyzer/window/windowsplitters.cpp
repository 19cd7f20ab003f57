/*
 * Nests the panes from the inside out: each splitter is filled, given its saved state and then
 * placed in the next, until the last becomes the central widget. Constructor and save() share the
 * settings file and key pattern, so what one writes the other finds at the next start.
 */
#include "windowsplitters.h"

#include "mainwindowtext.h"

#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>

namespace {

// The index fills %1, so splitter 2 is stored under "splitter2Sizes"; a changed pattern would
// leave saved layouts unread.
const QString splitterKey = QStringLiteral("splitter%1Sizes");

const QString verticalHandleSheet = QStringLiteral(
    "QSplitter::handle { image: url(:/Resources/split_v.png); }"
    "QSplitter::handle:vertical { height: 8px;}");
const QString horizontalHandleSheet = QStringLiteral(
    "QSplitter::handle { image: url(:/Resources/split_h.png); }"
    "QSplitter::handle:vertical { height: 8px;}QSplitter::handle:horizontal{ height: 8px; }");
const QString tabsHandleSheet = QStringLiteral(
    "QSplitter::handle { image: url(:/Resources/split_v.png); }"
    "QSplitter::handle:vertical { height: 8px;}QSplitter::handle:horizontal{ height: 8px; }");

} // namespace

WindowSplitters::WindowSplitters(const Panes &panes, QString configAnalyzerPath,
                                 QMainWindow *window)
    : QObject(window)
    , m_configAnalyzerPath(std::move(configAnalyzerPath))
{
    const QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    const auto makeSplitter = [&](int index, Qt::Orientation orientation) {
        // Created without a parent; each gets one when it is added to the next splitter, the tab
        // widget or the window.
        auto *splitter = new QSplitter(orientation);
        splitter->setObjectName(QStringLiteral("splitter%1").arg(index));
        m_splitters[index] = splitter;
        return splitter;
    };
    // Call this after the splitter's widgets are added, because the saved sizes apply to the
    // children it has by then. Without a stored value the default sizes stay.
    const auto restore = [&](int index) {
        const QVariant state = settings.value(splitterKey.arg(index));
        if (state.isValid())
            m_splitters[index]->restoreState(state.toByteArray());
    };

    QSplitter *laps = makeSplitter(0, Qt::Horizontal);
    laps->addWidget(panes.laps);
    laps->addWidget(panes.map);
    laps->setStretchFactor(0, 1);
    restore(0);
    laps->setStyleSheet(verticalHandleSheet);

    QSplitter *chart = makeSplitter(1, Qt::Vertical);
    chart->addWidget(laps);
    chart->addWidget(panes.chart);
    restore(1);
    chart->setStyleSheet(horizontalHandleSheet);

    QSplitter *tabs = makeSplitter(2, Qt::Horizontal);
    tabs->addWidget(panes.tabs);
    // Removes the existing pages without deleting them, so panes that lived on them survive and
    // the two tabs below are the only ones.
    panes.tabs->clear();
    panes.tabs->insertTab(0, chart, MainWindowText::tr("Maps and Laps  "));
    panes.tabs->insertTab(1, panes.infos, MainWindowText::tr(" Session infos  "));
    panes.tabs->setCurrentIndex(0);
    restore(2);
    tabs->setStyleSheet(tabsHandleSheet);

    QSplitter *central = makeSplitter(3, Qt::Horizontal);
    central->addWidget(panes.tree);
    central->addWidget(tabs);
    // Child 1, the tabs, takes the extra width when the window grows, while the tree keeps its
    // own.
    central->setStretchFactor(1, 1);
    restore(3);
    window->setCentralWidget(central);
    central->setStyleSheet(verticalHandleSheet);

    for (QSplitter *splitter : m_splitters)
        connect(splitter, &QSplitter::splitterMoved, this, &WindowSplitters::moved);
}

void WindowSplitters::save() const
{
    // Replaces just the four splitter keys; other entries in the file stay. The settings object
    // writes them out at the latest when it is destroyed.
    QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    for (int i = 0; i < count; ++i)
        settings.setValue(splitterKey.arg(i), m_splitters[i]->saveState());
}
