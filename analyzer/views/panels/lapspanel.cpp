#include "lapspanel.h"
#include "ui_lapspanel.h"

#include <QEvent>

#include "session.h"

LapsPanel::LapsPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LapsPanel)
{
    ui->setupUi(this);
    // Shown once a session with a map is displayed.
    hideFigures();
}

LapsPanel::~LapsPanel()
{
    delete ui;
}

QTableView *LapsPanel::lapsTable() const
{
    return ui->tw_tours;
}

void LapsPanel::showFigures(Session &session)
{
    ui->lb_idealTime->setText(tr("Ideal Time : %1").arg(session.getIdealTimeStr()));
    ui->lb_traveledDistance->setText(
        tr("Distance : %1 km").arg(QString::number(session.getTraveledDistance() / 1000.0)));
    ui->lb_idealTime->show();
    ui->lb_traveledDistance->show();
}

void LapsPanel::hideFigures()
{
    ui->lb_idealTime->hide();
    ui->lb_traveledDistance->hide();
}

void LapsPanel::showFirstPick(const QString &text)
{
    ui->lb_firstLapSelected->setText(text);
}

void LapsPanel::clearFirstPick()
{
    ui->lb_firstLapSelected->clear();
}

void LapsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
