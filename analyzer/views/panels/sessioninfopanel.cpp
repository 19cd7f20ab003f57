#include "sessioninfopanel.h"
#include "ui_sessioninfopanel.h"

#include <QEvent>

SessionInfoPanel::SessionInfoPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SessionInfoPanel)
{
    ui->setupUi(this);
}

SessionInfoPanel::~SessionInfoPanel()
{
    delete ui;
}

void SessionInfoPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
