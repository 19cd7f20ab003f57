#include "statuspanel.h"
#include "ui_statuspanel.h"

#include <QEvent>

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StatusPanel)
{
    ui->setupUi(this);
}

StatusPanel::~StatusPanel()
{
    delete ui;
}

void StatusPanel::changeEvent(QEvent *event)
{
    // The inner tab's title is the status controller's (empty until a logger
    // links): the form's own texts only.
    if (event->type() == QEvent::LanguageChange) {
        const QString angleTab = ui->configTabWidget->tabText(1);
        ui->retranslateUi(this);
        ui->configTabWidget->setTabText(1, angleTab);
    }
    QWidget::changeEvent(event);
}
