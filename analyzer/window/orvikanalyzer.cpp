#include "orvikanalyzer.h"
#include "ui_orvikanalyzer.h"

#include "displaysettings.h"
#include "lapchartpanel.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "mappagefeed.h"
#include "mappagepanel.h"
#include "mappagesettings.h"
#include "mapviewcontroller.h"
#include "session.h"
#include "sessioninfopanel.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessiontreepanel.h"
#include "statisticsrun.h"
#include "suiteconfig.h"
#include "userfolders.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

namespace {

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

OrvikAnalyzer::OrvikAnalyzer(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::OrvikAnalyzer)
{
    ui->setupUi(this);
    m_library = new SessionLibrary(this);
    createPanels();

    m_configAnalyzerPath = UserFolders::analyzerConfigPath();
    createFileActions();
    const SuiteConfig config;

    m_languagesFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
    loadLanguage(config.language());
    initLapsChart();

    addMenuActions();
    m_sessionInfos = new SessionInfos(m_infoPanel, this);
    m_road = std::make_unique<LoadRoad>(*m_library, m_configAnalyzerPath);
    connectLibrary();
    connectLapViews();
    createMapPage();
    connectComparison();
    connectLapsMenu();

    const QString mapsFolder = config.prepareMapsFolder();
    if (QDir(mapsFolder).exists())
        loadMapFiles(mapsFolder);
    watchMapsFolder(mapsFolder);

    // Before the tree: a first start's one-time pass already shows sessions
    // with the laps-table columns these keys choose.
    DisplaySettings::writeDefaultsIfMissing(m_configAnalyzerPath);
    m_acquisitionFolder = QDir::cleanPath(config.prepareAcquisitionFolder());
    createStatisticsRun();
    loadAcquisitionsFolder(m_acquisitionFolder);
    buildSplitters();

    showMaximized();
    warnWhenNoMap(mapsFolder);
}

OrvikAnalyzer::~OrvikAnalyzer()
{
    // Nothing typed is lost, no loading is cut short, and every view lets
    // go of its session before the sessions go.
    m_sessionInfos->flush();
    m_statistics->stop();
    m_library->clear();
    delete ui;
}

void OrvikAnalyzer::createPanels()
{
    m_treePanel = new SessionTreePanel(this);
    m_lapsPanel = new LapsPanel(this);
    m_mapPagePanel = new MapPagePanel(this);
    m_lapChartPanel = new LapChartPanel(this);
    m_infoPanel = new SessionInfoPanel(this);
    m_treePanel->tree()->installEventFilter(this);
}

// The page loads on its own; once its channel is up it asks for the state
// (mapViewReady), and from then on follows the library.
void OrvikAnalyzer::createMapPage()
{
    // A first start writes the page's keys, empty, beside the display
    // defaults; an existing file is neither completed nor rewritten.
    if (!QSettings(m_configAnalyzerPath, QSettings::IniFormat)
             .contains(DisplaySettings::keys().front().name))
        MapPageSettings::writeDefaultsIfMissing(m_configAnalyzerPath);
    m_mapViewController = new MapViewController(this);
    m_mapPageFeed = new MapPageFeed(m_library, m_mapViewController, m_configAnalyzerPath, this);
    connect(m_mapViewController, &MapViewController::mapAvailabilityChanged, m_mapPagePanel,
            &MapPagePanel::showMapAvailable);
    m_mapViewController->createMapView(this, m_mapPagePanel->webViewLayout(), false);
}

void OrvikAnalyzer::mapViewReady()
{
    m_mapPageFeed->sendState();
}

void OrvikAnalyzer::centerMap(Session *session)
{
    m_mapViewController->centerMap(session);
}

// The views that are the main road's own follow the library here; the laps
// table, the chart and the map page connect to it themselves.
void OrvikAnalyzer::connectLibrary()
{
    connect(m_library, &SessionLibrary::sessionAboutToBeRemoved, m_sessionInfos,
            &SessionInfos::dropSession);
    connect(m_library, &SessionLibrary::sessionsAboutToBeCleared, m_sessionInfos,
            [this] { m_sessionInfos->setSession(nullptr); });
    // The chart follows the library before the laps table does.
    m_lapsTable = new LapsTable(m_lapsPanel->lapsTable(), m_configAnalyzerPath);
    m_comparisonView = new LapComparisonView(m_library, m_lapsPanel, m_lapsTable, m_lapChartPanel,
                                             m_lapChart, this);
}

void OrvikAnalyzer::redisplayAfterLanguageChange()
{
    Session *session = m_library->currentSession();
    if (session && session->getMapInfos())
        onMapChanged2({session->getMapInfos()}, nullptr, true, LoadRoad::Redisplay);
}

void OrvikAnalyzer::closeEvent(QCloseEvent *event)
{
    m_sessionInfos->flush();
    QMainWindow::closeEvent(event);
}

QString OrvikAnalyzer::languageCode() const
{
    return m_languageCode;
}

void OrvikAnalyzer::addMenuActions()
{
    m_importAction = ui->menuBar->addAction(QString());
    m_settingsAction = ui->menuBar->addAction(QString());
    m_mapsAction = ui->menuBar->addAction(QString());
    m_statisticsAction = ui->menuBar->addAction(QString());
    m_helpAction = ui->menuBar->addAction(QString());
    m_aboutAction = ui->menuBar->addAction(QStringLiteral("   ?   "));
    retranslateMenuActions();

    connect(m_importAction, &QAction::triggered, this, &OrvikAnalyzer::importSession);
    connect(m_settingsAction, &QAction::triggered, this, &OrvikAnalyzer::openConfiguration);
    connect(m_mapsAction, &QAction::triggered, this, &OrvikAnalyzer::openMaps);
    connect(m_helpAction, &QAction::triggered, this, &OrvikAnalyzer::openHelp);
    connect(m_aboutAction, &QAction::triggered, this, &OrvikAnalyzer::openContact);
    connect(m_statisticsAction, &QAction::triggered, this, &OrvikAnalyzer::openStats);
}

void OrvikAnalyzer::retranslateMenuActions()
{
    m_importAction->setText(tr("   Import   "));
    m_settingsAction->setText(tr("   Settings   "));
    m_mapsAction->setText(tr("   Maps   "));
    m_statisticsAction->setText(tr("   Statistics   "));
    m_helpAction->setText(tr("   Help   "));
}

void OrvikAnalyzer::buildSplitters()
{
    const QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    const auto makeSplitter = [&](int index, Qt::Orientation orientation) {
        auto *splitter = new QSplitter(orientation);
        splitter->setObjectName(QStringLiteral("splitter%1").arg(index));
        m_splitters[index] = splitter;
        return splitter;
    };
    const auto restore = [&](int index) {
        const QVariant state = settings.value(splitterKey.arg(index));
        if (state.isValid())
            m_splitters[index]->restoreState(state.toByteArray());
    };

    QSplitter *laps = makeSplitter(0, Qt::Horizontal);
    laps->addWidget(m_lapsPanel);
    laps->addWidget(m_mapPagePanel);
    laps->setStretchFactor(0, 1);
    restore(0);
    laps->setStyleSheet(verticalHandleSheet);

    QSplitter *chart = makeSplitter(1, Qt::Vertical);
    chart->addWidget(laps);
    chart->addWidget(m_lapChartPanel);
    restore(1);
    chart->setStyleSheet(horizontalHandleSheet);

    QSplitter *tabs = makeSplitter(2, Qt::Horizontal);
    tabs->addWidget(ui->tabWidget);
    ui->tabWidget->clear();
    ui->tabWidget->insertTab(0, chart, tr("Maps and Laps  "));
    ui->tabWidget->insertTab(1, m_infoPanel, tr(" Session infos  "));
    ui->tabWidget->setCurrentIndex(0);
    // Leaving the information page saves it.
    connect(ui->tabWidget, &QTabWidget::currentChanged, m_sessionInfos, [this](int index) {
        if (index != infoTab)
            m_sessionInfos->onValueChanged();
    });
    restore(2);
    tabs->setStyleSheet(tabsHandleSheet);

    QSplitter *window = makeSplitter(3, Qt::Horizontal);
    window->addWidget(m_treePanel);
    window->addWidget(tabs);
    window->setStretchFactor(1, 1);
    restore(3);
    setCentralWidget(window);
    window->setStyleSheet(verticalHandleSheet);

    for (QSplitter *splitter : m_splitters)
        connect(splitter, &QSplitter::splitterMoved, this, &OrvikAnalyzer::onSplitterMoved);
}

void OrvikAnalyzer::onSplitterMoved()
{
    QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    for (int i = 0; i < splitterCount; ++i)
        settings.setValue(splitterKey.arg(i), m_splitters[i]->saveState());
    updatePartiels();
}

bool OrvikAnalyzer::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        emit removeFilesRequested();
        return true;
    }
    return false;
}

void OrvikAnalyzer::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LocaleChange: {
        const QString name = QLocale::system().name();
        const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
        loadLanguage(underscore < 0 ? QString() : name.left(underscore));
        break;
    }
    case QEvent::LanguageChange:
        ui->retranslateUi(this);
        retranslateMenuActions();
        ui->tabWidget->setTabText(0, tr("Maps and Laps"));
        ui->tabWidget->setTabText(infoTab, tr("Infos"));
        // The panels retranslate after the window and reset the texts a
        // display filled: show the session again once they have.
        QMetaObject::invokeMethod(this, &OrvikAnalyzer::redisplayAfterLanguageChange,
                                  Qt::QueuedConnection);
        break;
    case QEvent::WindowStateChange:
        updatePartiels();
        break;
    default:
        break;
    }
    QMainWindow::changeEvent(event);
}
