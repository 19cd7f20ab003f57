#include "orvikanalyzer.h"
#include "ui_orvikanalyzer.h"

#include "displaysettings.h"
#include "suiteconfig.h"
#include "userfolders.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>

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

    m_configAnalyzerPath = UserFolders::analyzerConfigPath();
    const SuiteConfig config;

    m_languagesFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
    loadLanguage(config.language());

    // Written by the lap comparison, which shares the value grid.
    m_infoLabel = new QLabel(QString(), this);
    ui->gridLayout_2->addWidget(m_infoLabel, 0, 0, 1, 2);

    addMenuActions();
    config.prepareMapsFolder();
    config.prepareAcquisitionFolder();
    DisplaySettings::writeDefaultsIfMissing(m_configAnalyzerPath);
    buildSplitters();
    ui->tw_arbo->installEventFilter(this);

    showMaximized();
}

OrvikAnalyzer::~OrvikAnalyzer()
{
    delete ui;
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

    connect(m_settingsAction, &QAction::triggered, this, &OrvikAnalyzer::openConfiguration);
    connect(m_helpAction, &QAction::triggered, this, &OrvikAnalyzer::openHelp);
    connect(m_aboutAction, &QAction::triggered, this, &OrvikAnalyzer::openContact);
    // Import, the maps dialog and the statistics are not part of this build
    // yet: their actions are shown disabled rather than doing nothing.
    m_importAction->setEnabled(false);
    m_mapsAction->setEnabled(false);
    m_statisticsAction->setEnabled(false);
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
    laps->addWidget(ui->tableWidget);
    laps->addWidget(ui->googleWidget);
    laps->setStretchFactor(0, 1);
    restore(0);
    laps->setStyleSheet(verticalHandleSheet);

    QSplitter *chart = makeSplitter(1, Qt::Vertical);
    chart->addWidget(laps);
    chart->addWidget(ui->bottomWidget);
    restore(1);
    chart->setStyleSheet(horizontalHandleSheet);

    QSplitter *tabs = makeSplitter(2, Qt::Horizontal);
    tabs->addWidget(ui->tabWidget);
    ui->tabWidget->clear();
    ui->tabWidget->insertTab(0, chart, tr("Maps and Laps  "));
    ui->tabWidget->insertTab(1, ui->infos, tr(" Session infos  "));
    ui->tabWidget->setCurrentIndex(0);
    restore(2);
    tabs->setStyleSheet(tabsHandleSheet);

    QSplitter *window = makeSplitter(3, Qt::Horizontal);
    window->addWidget(ui->tw_arbo);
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
        ui->tabWidget->setTabText(1, tr("Infos"));
        break;
    default:
        break;
    }
    QMainWindow::changeEvent(event);
}
