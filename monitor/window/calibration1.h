#pragma once

#include "hktorientation.h"

#include <QDialog>

namespace Ui {
class Calibration;
}

// The three-step calibration wizard of the logger's motion sensor: how the
// logger is mounted, the vehicle upright for the calibration request, then
// the live lean angle with the box that swaps the sense of angle and
// acceleration. It holds no link logic: its controller turns its two
// signals into logger commands and feeds it the logger's confirmation, the
// live angle and the orientation the logger reports.
class Calibration1 : public QDialog
{
    Q_OBJECT

public:
    explicit Calibration1(QWidget *parent = nullptr);
    ~Calibration1() override;

signals:
    void performCalibration(bool fromTutorial);
    void changeOrientation(HKTORIENTATION orientation);

public slots:
    // Step 2: the vehicle upright, and the calibration button.
    void openCalibration2();
    void onPerformCalibration();
    // Step 3, once the logger confirmed the calibration: the live angle and
    // the orientation box.
    void onFinishCalibration();
    // The user clicked the orientation box.
    void onChangeOrientation();
    void onAngleChanged(int angle);
    // The logger's orientation ticks the box or not; nothing is sent back.
    void onOrientationChanged(HKTORIENTATION orientation);

private:
    Ui::Calibration *ui;
};
