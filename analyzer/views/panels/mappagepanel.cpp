/*
 * Switches the labels above the web view between three states: a named map with its length, a
 * message that the session has none, and nothing at all. Each of the three calls sets the
 * visibility of the same three labels, so they can follow one another in any order.
 */
#include "mappagepanel.h"
#include "ui_mappagepanel.h"

#include <QEvent>

#include "map.h"
#include "session.h"

MapPagePanel::MapPagePanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MapPagePanel)
{
    ui->setupUi(this);
    // Shown once a session is displayed.
    ui->lb_mapSelected->hide();
    ui->lb_mapLength->hide();
    ui->lb_errorMap->hide();
    ui->lb_mapUnavailable->hide();
}

MapPagePanel::~MapPagePanel()
{
    delete ui;
}

QVBoxLayout *MapPagePanel::webViewLayout() const
{
    return ui->webview_layout;
}

void MapPagePanel::showMapOf(const Session &session)
{
    const MapPtr map = session.getMapInfos();
    // A session without a map ends in the no-map message, so the map is not read through a null
    // pointer below.
    if (!map)
        return showNoMap();
    ui->lb_mapSelected->setText(tr("Map : %1 ").arg(map->getMapName()));
    // Whole metres, cut rather than rounded.
    ui->lb_mapLength->setText(tr("Map length : %1 m").arg(qint64(map->getMapLength())));
    ui->lb_mapSelected->show();
    ui->lb_mapLength->show();
    ui->lb_errorMap->hide();
}

void MapPagePanel::showNoMap()
{
    ui->lb_mapSelected->hide();
    ui->lb_mapLength->hide();
    ui->lb_errorMap->setText(
        tr("No map found, please try to select one from the Map configuraton panel"));
    ui->lb_errorMap->show();
}

void MapPagePanel::showNoSession()
{
    ui->lb_mapSelected->hide();
    ui->lb_mapLength->hide();
    ui->lb_errorMap->hide();
}

void MapPagePanel::showMapAvailable(bool available)
{
    // Independent of the session's state: the calls above leave this label alone.
    ui->lb_mapUnavailable->setVisible(!available);
}

void MapPagePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
