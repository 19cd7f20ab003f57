#pragma once

#include <QList>
#include <QString>
#include <QWidget>

struct AccelerationLook;
struct AngleLook;

namespace Ui {
class StatusPanel;
}

// The window's second tab ("Vrin Status and configuration"): the chosen
// logger's status, firmware versions, live position, angles and
// accelerations, and its controls. Its form is its own; the status
// controller shows what the logger reports through the calls below and
// hears the user through the signals.
class StatusPanel : public QWidget
{
    Q_OBJECT

public:
    // One logger of the device choice: the text shown, and the address it
    // stands for (colon form), never searched in the text.
    struct DeviceChoice
    {
        QString text;
        QString macAddress;
    };

    // The eight health indicators.
    static constexpr int indicatorCount = 8;

    explicit StatusPanel(QWidget *parent = nullptr);
    ~StatusPanel() override;

    // An empty first item, then the loggers; the choice reported by no
    // signal.
    void showDeviceChoices(const QList<DeviceChoice> &choices);
    // Selects the logger at this address without reporting it; nothing
    // changes when it has no item.
    void showChosenDevice(const QString &macAddress);
    // The address the item at this index stands for; empty for the empty
    // item.
    QString deviceAddressAt(int index) const;

    void showAddress(const QString &text);
    void showFirmwareVersion(const QString &text);
    void showBluetoothFirmwareVersion(const QString &text);
    void showPosition(const QString &longitude, const QString &latitude);
    // The picture of an indicator, 0 to 7 in the order the tab shows them.
    void showIndicator(int index, const QString &picture);
    void showGpsLevel(const QString &picture, const QString &text);
    void showRecord(const QString &picture);
    void showAngle(const AngleLook &look);
    void showAcceleration(const AccelerationLook &look);
    // Empties the address, version and position fields.
    void clearTexts();

    // The delete-sessions button and the map-synchronisation box, usable
    // while a logger is linked.
    void enableLinkedControls(bool enabled);
    void setMapSynchro(bool ticked);
    bool isMapSynchro() const;
    // The inner "Angle and Accel" tab: its state and its title, which are
    // the controller's.
    void setAngleTab(bool enabled, const QString &title);
    bool isAngleTabEnabled() const;
    void showGeneralTab();

signals:
    // The user chose the item at this index.
    void deviceChosen(int index);
    void calibrationRequested();
    void deleteSessionsRequested();
    void mapSynchroClicked();
    // The texts were set again in the language just loaded.
    void retranslated();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::StatusPanel *ui;
};
