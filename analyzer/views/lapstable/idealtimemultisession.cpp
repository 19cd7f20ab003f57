/*
 * Fills the dialog once, at construction, from results worked out by the caller. The track and the
 * total go to labels, the details per sector to a model that the table view shows.
 */
#include "idealtimemultisession.h"
#include "ui_idealtimemultisession.h"

#include "idealtimetablemodel.h"
#include "screenfit.h"

IdealTimeMultiSession::IdealTimeMultiSession(QString trackName, QString superIdealTime,
                                             QList<unsigned int> bestDurations,
                                             QList<int> lapNumbers, QList<QString> sessionNames,
                                             QList<QString> idealTimes, QWidget *parent)
    : QDialog(parent)
    , trackName(std::move(trackName))
    , superIdealTime(std::move(superIdealTime))
    , ui(new Ui::IdealTimeMultiSession)
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    // CustomizeWindowHint drops the default title bar buttons, so only the hints listed here
    // remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The parameters of the same names were moved from above, so the members have to be read
    // through this.
    ui->lb_mapName->setText(this->trackName);
    ui->lb_idealTime->setText(this->superIdealTime);
    model = new IdealTimeTableModel(std::move(bestDurations), std::move(lapNumbers),
                                    std::move(sessionNames), std::move(idealTimes),
                                    ui->tw_bestPartiels);
    ui->tw_bestPartiels->setModel(model);
    ui->tw_bestPartiels->resizeColumnsToContents();
}

IdealTimeMultiSession::~IdealTimeMultiSession()
{
    // The model is also a child of the table view; deleted here, it leaves the view's children
    // before Qt deletes those.
    delete model;
    delete ui;
}
