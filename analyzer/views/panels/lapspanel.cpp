#include "lapspanel.h"
#include "ui_lapspanel.h"

#include <QEvent>
#include <QLabel>

#include "session.h"

LapsPanel::LapsPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LapsPanel)
    , m_firstPick(new QLabel(this))
{
    ui->setupUi(this);
    m_firstPick->setObjectName(QStringLiteral("lb_firstLapSelected"));
    // One line, whatever its length: it never makes its place taller.
    m_firstPick->setWordWrap(false);
    m_firstPick->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_firstPick->hide();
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
    if (!m_firstPick)
        return;
    m_firstPick->setText(text);
    // Cut at the window's edge when the window is narrow.
    m_firstPick->setToolTip(text);
    showFirstPickWhereItIsPlaced();
}

void LapsPanel::clearFirstPick()
{
    if (!m_firstPick)
        return;
    m_firstPick->clear();
    m_firstPick->setToolTip(QString());
    showFirstPickWhereItIsPlaced();
}

void LapsPanel::showFirstPickWhereItIsPlaced()
{
    // Empty, it leaves its place to what shares it (the status bar's
    // notices); it never shows over the panel, where the window has not
    // placed it.
    m_firstPick->setVisible(m_firstPick->parentWidget() != this && !m_firstPick->text().isEmpty());
}

void LapsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
