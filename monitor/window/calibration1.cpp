/*
 * Leads one form through its steps by showing and hiding widgets and swapping the pictures of two
 * labels. The constructor prepares the first step and a click opens the second; the third waits
 * for a call of onFinishCalibration from outside, not for a button. Clicks leave as signals, while
 * onAngleChanged and onOrientationChanged only write incoming values into the form. No field
 * records the step: it shows only in which widgets are visible.
 */
#include "calibration1.h"
#include "ui_calibration.h"

#include "motionlook.h"

#include <QPixmap>

namespace {

QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/Resources/VrinMonitor/") + QLatin1String(name));
}

} // namespace

// CustomizeWindowHint drops the default title bar hints, so the title, the system menu and the
// close button have to be asked for by name.
Calibration1::Calibration1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::Calibration)
{
    ui->setupUi(this);

    ui->imageOK->setPixmap(picture("calibrationOK.PNG"));
    ui->image->setPixmap(picture("calibrationNOK.PNG"));
    // These widgets belong to later steps: openCalibration2 shows the calibration button,
    // onFinishCalibration the angle area and the closing button.
    ui->pb_calibration->hide();
    ui->pb_terminate->hide();
    ui->angle_widget->hide();
    // Each angle number keeps the width of the widest it shows, so that
    // nothing is cut and the bars between them stay still as the vehicle
    // leans.
    for (QLabel *number : {ui->lb_angleGauche, ui->lb_angleDroit})
        number->setMinimumWidth(
            qMax(number->minimumWidth(),
                 number->fontMetrics().horizontalAdvance(QStringLiteral("-180"))));

    connect(ui->pb_next2, &QPushButton::clicked, this, &Calibration1::openCalibration2);
    connect(ui->pb_calibration, &QPushButton::clicked, this, &Calibration1::onPerformCalibration);
    connect(ui->pb_terminate, &QPushButton::clicked, this, &QDialog::accept);
    // This must stay clicked: toggled would also fire when onOrientationChanged calls setChecked,
    // and the logger's report would go back to it as a command.
    connect(ui->cb_switch, &QCheckBox::clicked, this, &Calibration1::onChangeOrientation);
}

Calibration1::~Calibration1()
{
    delete ui;
}

void Calibration1::openCalibration2()
{
    ui->lb_display->setText(tr("Position your vehicle straight on level ground :"));
    // imageOK carries this step's only picture and image is hidden; onFinishCalibration swaps the
    // two roles.
    ui->imageOK->setPixmap(picture("calibration3.png"));
    ui->image->hide();
    ui->pb_next2->hide();
    ui->pb_terminate->hide();
    // Set at each entry, because onPerformCalibration replaces the button's text while a
    // calibration runs.
    ui->pb_calibration->setText(tr("Calibration"));
    ui->pb_calibration->show();
}

void Calibration1::onPerformCalibration()
{
    ui->pb_calibration->setText(tr("Calibration in progress..."));
    emit performCalibration(true);
}

void Calibration1::onFinishCalibration()
{
    ui->lb_display->setText(
        tr("Tilt your vehicle to one side and check that the angle show below is on the right "
           "side. Otherwise, tick the checkbox below to invert the angle."));
    ui->image->setPixmap(picture("calibration2.png"));
    ui->image->show();
    ui->imageOK->hide();
    ui->angle_widget->show();
    ui->pb_next2->hide();
    ui->pb_calibration->hide();
    ui->pb_terminate->show();
}

void Calibration1::onChangeOrientation()
{
    emit changeOrientation(ui->cb_switch->isChecked() ? ORIENTATION_180 : ORIENTATION_0);
}

// A single angleLook result supplies the text and the bar of both sides, so numbers and bars agree
// on the same angle.
void Calibration1::onAngleChanged(int angle)
{
    const AngleLook look = angleLook(angle);
    ui->lb_angleGauche->setText(look.leftText);
    ui->lb_angleDroit->setText(look.rightText);
    ui->pb_leftAngle->setValue(look.leftBar);
    ui->pb_rightAngle->setValue(look.rightBar);
}

// An orientation other than the two tested here leaves the box as it was.
void Calibration1::onOrientationChanged(HKTORIENTATION orientation)
{
    // Only a click emits changeOrientation, so the logger's echo sends
    // nothing back.
    if (orientation == ORIENTATION_180)
        ui->cb_switch->setChecked(true);
    else if (orientation == ORIENTATION_0)
        ui->cb_switch->setChecked(false);
}
