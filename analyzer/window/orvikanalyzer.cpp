#include "orvikanalyzer.h"
#include "ui_orvikanalyzer.h"

#include "displaysettings.h"
#include "filelockwait.h"
#include "lapchartpanel.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "mappagefeed.h"
#include "mappagepanel.h"
#include "mappagesettings.h"
#include "mapviewcontroller.h"
#include "menubaractions.h"
#include "screenfit.h"
#include "session.h"
#include "sessioninfopanel.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessiontreepanel.h"
#include "statisticsrun.h"
#include "suiteconfig.h"
#include "trackmaps.h"
#include "userfolders.h"
#include "windowlog.h"
#include "windowsplitters.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

OrvikAnalyzer::OrvikAnalyzer(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::OrvikAnalyzer)
    , m_language(QCoreApplication::applicationDirPath() + QStringLiteral("/languages/"),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations/"))
{
    ui->setupUi(this);
    // No file this window reads or writes holds it up beyond a glance: a
    // busy file is said to be busy.
    FileLockWait::setForThisThread(FileLockWait(FileLockWait::windowBound));
    m_library = new SessionLibrary(this);
    createPanels();

    m_configAnalyzerPath = UserFolders::analyzerConfigPath();
    createFileActions();
    const SuiteConfig config;

    loadLanguage(config.language());
    initLapsChart();

    createMenuActions();
    m_sessionInfos = new SessionInfos(m_infoPanel, this);
    connect(m_sessionInfos, &SessionInfos::saveFailed, m_notice,
            [this](const QString &, const SessionFileSave &save) {
                m_notice->showSaveFailure(m_sessionInfos->session(), save,
                                          {{SessionNotice::Unsaved::Kind::Information}});
            });
    m_road = std::make_unique<LoadRoad>(*m_library, m_configAnalyzerPath);
    connectLibrary();
    connectLapViews();
    createMapPage();
    connectComparison();
    createLapsMenu();

    createTrackMaps();
    const QString mapsFolder = config.prepareMapsFolder();
    if (QDir(mapsFolder).exists())
        loadMapFiles(mapsFolder);
    m_maps->watch(mapsFolder);

    // Before the tree: a first start's one-time pass already shows sessions
    // with the laps-table columns these keys choose.
    DisplaySettings::writeDefaultsIfMissing(m_configAnalyzerPath);
    m_acquisitionFolder = QDir::cleanPath(config.prepareAcquisitionFolder());
    createStatisticsRun();
    loadAcquisitionsFolder(m_acquisitionFolder);
    buildSplitters();

    // The form's size where the screen has room for it: restored, or where
    // nothing maximises it, the window still shows its status bar.
    ScreenFit::fit(this, size(), true);
    showMaximized();
    m_maps->warnWhenNoMap(mapsFolder);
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
    // In the status bar, across the window's width, under every tab.
    m_notice = new SessionNotice(this);
    statusBar()->addWidget(m_notice, 1);
    statusBar()->addWidget(m_lapsPanel->firstPickNote(), 1);
    connect(m_notice, &SessionNotice::retryRequested, this,
            &OrvikAnalyzer::onSessionDisplayedChange);
    connect(m_treePanel->tree(), &QTreeView::clicked, this, &OrvikAnalyzer::onTreeClicked);
    connect(m_notice, &SessionNotice::saveRetryRequested, this, &OrvikAnalyzer::retrySave);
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
    connect(m_library, &SessionLibrary::sessionChangesTaken, this,
            &OrvikAnalyzer::showChangesTaken);
    connect(m_library, &SessionLibrary::sessionPathChanged, m_notice, &SessionNotice::followRename);
    // The chart follows the library before the laps table does.
    m_lapsTable = new LapsTable(m_lapsPanel->lapsTable(), m_configAnalyzerPath);
    m_comparisonView = new LapComparisonView(m_library, m_lapsPanel, m_lapsTable, m_lapChartPanel,
                                             m_lapChart, this);
}

// Try again: the session holds every change a failed save left out, and
// one save stores them all; what another program wrote meanwhile shows
// through the session's changesTaken.
void OrvikAnalyzer::retrySave()
{
    Session *session = m_notice->unsavedSession();
    if (!session)
        return;
    // Fields typed and not yet saved go with them, through their own save.
    if (session == m_sessionInfos->session() && m_sessionInfos->hasPendingSave()) {
        m_sessionInfos->flush();
        return;
    }
    const SessionFileSave save = session->encodeSessionToTQ1();
    if (!save) {
        qCWarning(lcWindow).noquote() << "(OrvikAnalyzer::retrySave) The session file could not "
                                         "be rewritten:"
                                      << session->getFileSessionPath() << save.reasonForLog();
        m_notice->showSaveFailure(session, save, {});
    }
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

void OrvikAnalyzer::createMenuActions()
{
    m_menuActions = new MenuBarActions(ui->menuBar);
    connect(m_menuActions, &MenuBarActions::importRequested, this, &OrvikAnalyzer::importSession);
    connect(m_menuActions, &MenuBarActions::settingsRequested, this,
            &OrvikAnalyzer::openConfiguration);
    connect(m_menuActions, &MenuBarActions::mapsRequested, this, &OrvikAnalyzer::openMaps);
    connect(m_menuActions, &MenuBarActions::statisticsRequested, this, &OrvikAnalyzer::openStats);
    connect(m_menuActions, &MenuBarActions::helpRequested, this, &OrvikAnalyzer::openHelp);
    connect(m_menuActions, &MenuBarActions::aboutRequested, this, &OrvikAnalyzer::openContact);
}

void OrvikAnalyzer::buildSplitters()
{
    m_splitters = new WindowSplitters(
        {m_lapsPanel, m_mapPagePanel, m_lapChartPanel, ui->tabWidget, m_infoPanel, m_treePanel},
        m_configAnalyzerPath, this);
    connect(m_splitters, &WindowSplitters::moved, this, &OrvikAnalyzer::onSplitterMoved);
    // Leaving the information page saves it.
    connect(ui->tabWidget, &QTabWidget::currentChanged, m_sessionInfos, [this](int index) {
        if (index != infoTab)
            m_sessionInfos->onValueChanged();
    });
}

void OrvikAnalyzer::onSplitterMoved()
{
    m_splitters->save();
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
    case QEvent::LocaleChange:
        loadLanguage(InterfaceLanguage::codeOfLocale(QLocale::system().name()));
        break;
    case QEvent::LanguageChange:
        ui->retranslateUi(this);
        m_menuActions->retranslate();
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
