#include "mapnamecombobox.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

MapNameComboBox::MapNameComboBox(QWidget *parent)
    : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentIndexChanged, this, &MapNameComboBox::followCurrent);
}

void MapNameComboBox::addName(const QString &name)
{
    addItem(name);
    setItemData(count() - 1, name, Qt::ToolTipRole);
}

int MapNameComboBox::textWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    // The style draws the label inset by a pixel on each side.
    return std::max(0, field.width() - 2);
}

QString MapNameComboBox::shownText() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, textWidth());
}

int MapNameComboBox::popupWidth() const
{
    QAbstractItemView *list = view();
    // The longest name with its item's margins, the frame, and a scroll
    // bar's room should the list scroll.
    const int longest = list->sizeHintForColumn(0) + 2 * list->frameWidth()
                        + list->verticalScrollBar()->sizeHint().width();
    int wanted = std::max(width(), longest);
    if (const QScreen *shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    return wanted;
}

void MapNameComboBox::showPopup()
{
    view()->setMinimumWidth(popupWidth());
    QComboBox::showPopup();
}

// As the framework draws a combo box, with the current name shortened in
// its middle rather than cut at the field's end.
void MapNameComboBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// The whole name shows on hovering whenever the box shows less.
void MapNameComboBox::followCurrent()
{
    setToolTip(currentText());
}
