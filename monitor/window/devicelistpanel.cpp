/*
 * Keeps the table of loggers, the information line and the progress area. showDevices stores each
 * logger's address as data on the row's DeviceColumn item; rowOf and macAddressAt read it back,
 * and the calls that take an address find their row through rowOf. A row number is therefore good
 * only until the next rebuild or sort. Clicks, menu requests and item changes are passed on as the
 * panel's own signals, and the widgets hold all the state.
 */
#include "devicelistpanel.h"
#include "ui_devicelistpanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>

namespace {

const QString unlinkedPicture = QStringLiteral(":/Resources/database.png");
const QString linkedPicture = QStringLiteral(":/Resources/databaseGreen.png");
// The address is kept apart from the shown text, so a change of wording in the cell does not
// affect the lookup.
constexpr int macRole = Qt::UserRole;
constexpr int checkColumnWidth = 170;

// The flags leave out ItemIsEditable, so the cell can be selected but not typed in. The name
// column uses a plain QTableWidgetItem instead, whose default flags allow editing.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

DeviceListPanel::DeviceListPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeviceListPanel)
{
    ui->setupUi(this);
    setHeaderLabels();
    // The logger's name and address and its state are shown whole; the
    // check box column's long title takes two lines and the custom name the
    // width left.
    QHeaderView *header = ui->tw_devices->horizontalHeader();
    // A stretched last section would give the spare width to StateColumn and override its resize
    // mode; that width is meant for NameColumn.
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setSectionResizeMode(CheckColumn, QHeaderView::Fixed);
    header->resizeSection(CheckColumn, checkColumnWidth);
    // Two lines of the header's font and 12 pixels of margin: a line spacing of 16 gives 2 * 16 +
    // 12 = 44.
    header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 12);
    header->setSectionResizeMode(DeviceColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(StateColumn, QHeaderView::ResizeToContents);
    ui->statusBarWidget->hide();
    connect(ui->pb_refresh, &QPushButton::clicked, this, &DeviceListPanel::refreshRequested);
    connect(ui->tw_devices, &QTableWidget::customContextMenuRequested, this,
            &DeviceListPanel::menuRequested);
    // itemChanged also fires when code changes an item, as showConnectionState and markLinked do,
    // so a receiver of itemEdited has to check the item's column before it treats the change as a
    // new name.
    connect(ui->tw_devices, &QTableWidget::itemChanged, this, &DeviceListPanel::itemEdited);
}

DeviceListPanel::~DeviceListPanel()
{
    delete ui;
}

void DeviceListPanel::setHeaderLabels()
{
    // The labels must stand in the order of the Column enum, since they are assigned by position.
    ui->tw_devices->setHorizontalHeaderLabels({tr(" Synchronization with this device "),
                                               tr(" Vrin paired "), tr(" Name "),
                                               tr(" Connection state ")});
}

// The blocker silences the panel, not the table: the table still updates itself, while itemEdited
// stays quiet until this method returns.
void DeviceListPanel::showDevices(const QList<DeviceRow> &rows)
{
    QTableWidget *table = ui->tw_devices;
    // The rebuild itself stores no name.
    const QSignalBlocker blocker(this);
    table->clearContents();
    table->setRowCount(int(rows.size()));
    setHeaderLabels();
    for (int row = 0; row < rows.size(); ++row) {
        const DeviceRow &device = rows.at(row);

        // A cell widget is stretched over its whole cell, so the box sits in a holder whose layout
        // centres it. The table takes ownership of the holder, and the holder of the box, where
        // checkBox later finds it as a child.
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignCenter);
        auto *box = new QCheckBox;
        box->setChecked(device.connectionAttempt);
        layout->addWidget(box);
        table->setCellWidget(row, CheckColumn, cell);

        QTableWidgetItem *name = fixedItem(device.nameAndAddress);
        name->setData(macRole, device.macAddress);
        name->setIcon(QIcon(unlinkedPicture));
        table->setItem(row, DeviceColumn, name);
        table->setItem(row, NameColumn, new QTableWidgetItem(device.customName));
        table->setItem(row, StateColumn, fixedItem(tr("Disconnected")));
    }
    // Sorting waits until the rows are filled, because it moves them: the loop's row numbers no
    // longer hold afterwards, and a row has to be found again by its address.
    table->sortItems(DeviceColumn, Qt::AscendingOrder);
}

int DeviceListPanel::rowCount() const
{
    return ui->tw_devices->rowCount();
}

// QTableWidget gives null for a row outside the table, so markLinked can pass on the -1 of rowOf
// without a test of its own.
QTableWidgetItem *DeviceListPanel::deviceItem(int row) const
{
    return ui->tw_devices->item(row, DeviceColumn);
}

int DeviceListPanel::rowOf(const QString &macAddress) const
{
    // Without this test an empty address would match a row that has no device item, for which
    // macAddressAt also returns an empty string.
    if (macAddress.isEmpty())
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (macAddressAt(row).compare(macAddress, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QString DeviceListPanel::macAddressAt(int row) const
{
    const QTableWidgetItem *item = deviceItem(row);
    return item ? item->data(macRole).toString() : QString();
}

// Null when the address has no row or the row has no cell widget, so callers must test the result.
QCheckBox *DeviceListPanel::checkBox(const QString &macAddress) const
{
    const int row = rowOf(macAddress);
    const QWidget *cell = row < 0 ? nullptr : ui->tw_devices->cellWidget(row, CheckColumn);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

QString DeviceListPanel::customName(const QString &macAddress) const
{
    const int row = rowOf(macAddress);
    const QTableWidgetItem *item = row < 0 ? nullptr : ui->tw_devices->item(row, NameColumn);
    return item ? item->text() : QString();
}

void DeviceListPanel::showConnectionState(const QString &macAddress, const QString &status)
{
    // An unknown or empty address gives -1, which equals no row, so the loop resets them all. With
    // three rows and linkedRow 1, row 1 gets the status and rows 0 and 2 the text for
    // disconnected.
    const int linkedRow = rowOf(macAddress);
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *item = ui->tw_devices->item(row, StateColumn))
            item->setText(row == linkedRow ? status : tr("Disconnected"));
    }
}

void DeviceListPanel::markLinked(const QString &macAddress)
{
    if (QTableWidgetItem *item = deviceItem(rowOf(macAddress)))
        item->setIcon(QIcon(linkedPicture));
}

void DeviceListPanel::markAllUnlinked()
{
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *item = deviceItem(row))
            item->setIcon(QIcon(unlinkedPicture));
    }
}

void DeviceListPanel::showInformation(const QString &text)
{
    ui->lb_messageInfo->setText(text);
}

QString DeviceListPanel::information() const
{
    return ui->lb_messageInfo->text();
}

void DeviceListPanel::showTransfer(const QString &name, int percent)
{
    // Label and bar are emptied as well as hidden, so the next transfer does not open with the
    // name or percentage of the last one.
    if (percent == -1) {
        ui->statusBarWidget->hide();
        ui->lb_Filedownloading->clear();
        ui->pb_StatusBar->setValue(0);
        return;
    }
    ui->statusBarWidget->show();
    ui->pb_StatusBar->setValue(percent);
    // A call with a name and 0, then one with an empty name and 40, leaves the first name beside a
    // bar at 40.
    if (!name.isEmpty())
        ui->lb_Filedownloading->setText(name);
}

void DeviceListPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The header labels are set from code, so they have to be translated again after the
        // form's own texts.
        ui->retranslateUi(this);
        setHeaderLabels();
    }
    QWidget::changeEvent(event);
}

int DeviceListPanel::rowAt(const QPoint &point) const
{
    const QTableWidgetItem *item = ui->tw_devices->itemAt(point);
    return item ? item->row() : -1;
}

int DeviceListPanel::currentRow() const
{
    return ui->tw_devices->currentRow();
}

QPoint DeviceListPanel::globalPosition(const QPoint &point) const
{
    // The point counts from the viewport, which starts below the header; mapping it from the table
    // itself would shift the menu by the header's size.
    return ui->tw_devices->viewport()->mapToGlobal(point);
}
