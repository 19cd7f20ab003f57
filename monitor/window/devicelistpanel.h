#pragma once

#include <QList>
#include <QString>
#include <QTableWidgetItem>
#include <QWidget>

class QCheckBox;
class QPoint;

namespace Ui {
class DeviceListPanel;
}

// One row of the device table.
struct DeviceRow
{
    QString macAddress;     // colon form; the row's key
    QString nameAndAddress; // "name (address)"
    QString customName;
    bool connectionAttempt = true; // takes part in automatic connection
};

// The window's first tab ("Vrin List"): the paired loggers, the refresh
// button, the information line and the transfer progress. Rows are keyed by
// the logger's MAC address, never by a logger object, so a row is found the
// same way whatever list of loggers the link hands out later. Its form is
// its own: the window works through the calls and signals below.
class DeviceListPanel : public QWidget
{
    Q_OBJECT

public:
    // Columns of the table.
    enum Column { CheckColumn = 0, DeviceColumn = 1, NameColumn = 2, StateColumn = 3 };

    explicit DeviceListPanel(QWidget *parent = nullptr);
    ~DeviceListPanel() override;

    // Rebuilds the table from rows, sorted by name and address, every logger
    // shown unlinked and "Disconnected".
    void showDevices(const QList<DeviceRow> &rows);
    int rowCount() const;
    // The row of the logger with this address (colon form, any letter
    // case); -1 when it has none.
    int rowOf(const QString &macAddress) const;
    QString macAddressAt(int row) const;
    // The row at a point of the table's area, -1 when none; the row the
    // user is on, -1 when none.
    int rowAt(const QPoint &point) const;
    int currentRow() const;
    // A point of the table's area on the screen, where its menu opens.
    QPoint globalPosition(const QPoint &point) const;
    QCheckBox *checkBox(const QString &macAddress) const;
    QString customName(const QString &macAddress) const;

    // The logger's row shows status, every other row "Disconnected"; an
    // empty address sets every row to "Disconnected".
    void showConnectionState(const QString &macAddress, const QString &status);
    // The logger's row shows the linked picture; the others keep theirs.
    void markLinked(const QString &macAddress);
    void markAllUnlinked();

    void showInformation(const QString &text);
    QString information() const;
    // percent -1: no transfer, the progress area is hidden and emptied.
    // Otherwise it is shown at percent, and a non-empty name replaces its
    // label (a transfer names itself with its first step only).
    void showTransfer(const QString &name, int percent);

signals:
    void refreshRequested();
    // The user asked for the menu at a point of the table's area.
    void menuRequested(const QPoint &point);
    // The user changed the text of an item; never for the rebuild.
    void itemEdited(QTableWidgetItem *item);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setHeaderLabels();
    QTableWidgetItem *deviceItem(int row) const;

    Ui::DeviceListPanel *ui;
};
