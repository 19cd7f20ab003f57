#include "orvikmonitor.h"

#include "bluetoothmanager.h"
#include "calibration1.h"
#include "device.h"

#include <QMessageBox>
#include <QTabWidget>

Calibration1 *OrvikMonitor::calibrationWizard() const
{
    return calibrationDialog;
}

void OrvikMonitor::OrvikCalibrationProcess()
{
    runCalibration({});
}

void OrvikMonitor::runCalibration(BusyFlag::Hold carried)
{
    // One wizard at a time, and only for a linked standard logger: one that
    // revealed itself as of the Oxa edition while the calibration question
    // was open is not calibrated.
    const Device *linked = link->getVrinconnected();
    if (calibrationDialog || !deviceLinked || !linked || linked->getType() == DEVICE_OXA)
        return;
    mainTabs->setEnabled(false);
    auto *wizard = new Calibration1;
    calibrationDialog = wizard;
    connect(wizard, &Calibration1::performCalibration, this, &OrvikMonitor::PerformCalibration);
    connect(wizard, &Calibration1::changeOrientation, this, &OrvikMonitor::SetOrientation);
    connect(this, &OrvikMonitor::finishCalibration, wizard, &Calibration1::onFinishCalibration);
    connect(this, &OrvikMonitor::angleChanged, wizard, &Calibration1::onAngleChanged);
    connect(link, &BluetoothManager::orientationChanged, wizard,
            &Calibration1::onOrientationChanged);
    // Holding the link also makes it announce the logger's orientation, so
    // the wizard's box starts as the logger has it.
    BusyFlag::Hold hold = busy.hold();
    carried.release();

    wizard->exec();

    delete wizard;
    hold.release();
    link->checkForFilesOnVrin();
    mainTabs->setEnabled(true);
}

void OrvikMonitor::PerformCalibration(bool fromTutorial)
{
    calibrationFromTutorial = fromTutorial;
    link->PerformCalibration(fromTutorial);
}

void OrvikMonitor::SetOrientation(HKTORIENTATION orientation)
{
    link->SetOrientation(orientation);
}

void OrvikMonitor::onPerformCalibrationReceived()
{
    QMessageBox box(QMessageBox::Information, tr("Vrin Calibration"),
                    tr("Calibration Done.                        "), QMessageBox::Ok);
    if (box.exec() == QMessageBox::Ok && calibrationFromTutorial) {
        calibrationFromTutorial = false;
        emit finishCalibration();
    }
}
