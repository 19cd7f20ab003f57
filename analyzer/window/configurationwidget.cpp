/*
 * Shows the display options and the map service of the settings file and writes them back on
 * request. One table ties check boxes to keys, and both the constructor and writeSettings run
 * through it. The map service takes a separate path through MapPageSettings, and is written only
 * when its fields differ from the values read at opening.
 */
#include "configurationwidget.h"
#include "ui_configurationwidget.h"

#include "mappagesettings.h"
#include "screenfit.h"
#include "userfolders.h"
#include "windowlog.h"

#include <QLineEdit>
#include <QSettings>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

ConfigurationWidget::ConfigurationWidget(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::ConfigurationWidget)
    , m_configAnalyzerPath(UserFolders::analyzerConfigPath())
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    // Filled after setupUi, which creates the boxes. A new row here is enough for an option to be
    // both loaded and saved.
    m_boxes = {
        {ui->cb_lapType, "showLapType"_L1},
        {ui->cb_cumulateTime, "showCumulatedTime"_L1},
        {ui->cb_maxSpeed, "showMaxSpeed"_L1},
        {ui->cb_minSpeed, "showMinSpeed"_L1},
        {ui->cb_angleLeft, "showAngleLeft"_L1},
        {ui->cb_angleRight, "showAngleRight"_L1},
        {ui->cb_accel, "showAccel"_L1},
        {ui->cb_decel, "showDecel"_L1},
        {ui->cb_minFrontSusp, "showMinFrontSusp"_L1},
        {ui->cb_avgFrontSusp, "showAvgFrontSusp"_L1},
        {ui->cb_maxFrontSusp, "showMaxFrontSusp"_L1},
        {ui->cb_minRearSusp, "showMinRearSusp"_L1},
        {ui->cb_avgRearSusp, "showAvgRearSusp"_L1},
        {ui->cb_maxRearSusp, "showMaxRearSusp"_L1},
        {ui->cb_minFrontSpeedSusp, "showMinFrontSpeedSusp"_L1},
        {ui->cb_maxFrontSpeedSusp, "showMaxFrontSpeedSusp"_L1},
        {ui->cb_minRearSpeedSusp, "showMinRearSpeedSusp"_L1},
        {ui->cb_maxRearSpeedSusp, "showMaxRearSpeedSusp"_L1},
        {ui->cb_partiels, "showPartiels"_L1},
        {ui->cb_displayMinMax, "showLocalMinMax"_L1},
        {ui->cb_showPartiels, "showPartielsPoints"_L1},
        {ui->cb_gradientCompare, "useGradientCompare"_L1},
    };

    const QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    // A key missing from the file reads as false, so its box starts unchecked and writeSettings
    // then stores false.
    for (const auto &[box, key] : m_boxes)
        box->setChecked(settings.value(key).toBool());

    const MapPageSettings mapPage = MapPageSettings::read(m_configAnalyzerPath);
    m_storedScriptAddress = mapPage.scriptAddress();
    m_storedApiKey = mapPage.apiKey();
    ui->le_mapScriptAddress->setText(m_storedScriptAddress);
    ui->le_mapsApiKey->setText(m_storedApiKey);
    // Called once by hand because the signal is connected only afterwards; a refused address
    // already in the file is thus marked on opening.
    showAddressRefused();
    connect(ui->le_mapScriptAddress, &QLineEdit::textChanged, this,
            &ConfigurationWidget::showAddressRefused);

    connect(ui->pb_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pb_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ConfigurationWidget::~ConfigurationWidget()
{
    delete ui;
}

void ConfigurationWidget::writeSettings() const
{
    QSettings settings(m_configAnalyzerPath, QSettings::IniFormat);
    for (const auto &[box, key] : m_boxes)
        settings.setValue(key, box->isChecked());
    // Writes the boxes out now, so that status() tells of a failure and the file is up to date
    // before the map service is added.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcWindow) << "(ConfigurationWidget::writeSettings) Cannot write"
                            << m_configAnalyzerPath;
    // Saving only check boxes skips writeMapService, and with it the change of the file's
    // permissions.
    if (mapServiceChanged())
        MapPageSettings::writeMapService(m_configAnalyzerPath, ui->le_mapScriptAddress->text(),
                                         ui->le_mapsApiKey->text());
}

bool ConfigurationWidget::mapServiceChanged() const
{
    // Both sides are trimmed, so a blank typed after the stored key is no change. The stored
    // copies are not updated by writeSettings, so the answer stays the same before and after
    // saving.
    return ui->le_mapScriptAddress->text().trimmed() != m_storedScriptAddress
           || ui->le_mapsApiKey->text().trimmed() != m_storedApiKey;
}

// Said while typing: the page loads its map script over HTTPS only.
void ConfigurationWidget::showAddressRefused()
{
    // An empty address shows no refusal, since it simply means that no map service is set.
    const QString address = ui->le_mapScriptAddress->text().trimmed();
    ui->lb_mapScriptAddressRefused->setVisible(
        !address.isEmpty() && !MapPageSettings::isAllowedAddress(QUrl(address)));
}
