#pragma once

#include <QList>
#include <QObject>
#include <QString>

class BluetoothManager;
class Device;
class DeviceListPanel;
class QAction;
class QCheckBox;
class QPoint;
class QTableWidgetItem;
class QWidget;

// The device table's flow: the paired loggers shown from the link's list,
// each row's tick (automatic connection) and name stored for its logger,
// and the row's menu that connects to the logger or forgets it. Rows are
// found by the logger's address; the settings they write are read by the
// link at its next use.
class DeviceTable : public QObject
{
    Q_OBJECT

public:
    // The menu opens over the window.
    DeviceTable(DeviceListPanel *panel, BluetoothManager *link, QWidget *window);

    // Rebuilds the table from the list, storing every logger's tick.
    void showLoggers(const QList<Device *> &loggers);
    // The row's menu at this point of the table's area, when it has a row.
    void openMenu(const QPoint &point);
    // The logger of the current row is ticked and linked next; its tick
    // goes again when the link refuses.
    void connectCurrent();
    // The logger of the current row leaves the paired list; false when
    // there is none.
    bool forgetCurrent();
    // A row's check box was ticked or unticked.
    void storeTick(const QCheckBox *box, bool ticked);
    // The text of an item changed: a name is stored for its logger.
    void storeName(const QTableWidgetItem *item);
    // The linked logger's name in the table, else its address; empty while
    // no logger is linked.
    QString linkedName() const;

signals:
    // The menu's actions were chosen for the current row.
    void connectRequested();
    void forgetRequested();

private:
    // The paired logger of the table's current row, null when none.
    Device *currentDevice() const;

    DeviceListPanel *panel;
    BluetoothManager *link;
    QWidget *window;
    QAction *connectAction;
    QAction *deleteAction;
};
