#include "customtableviewdelegate.h"

#include "lapstablemodel.h"

CustomTableViewDelegate::CustomTableViewDelegate(QWidget *parent)
    : QItemDelegate(parent)
{
}

void CustomTableViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem marked(option);
    if (index.data(LapsTableModel::ExtremeHighlightRole).toBool())
        marked.palette.setBrush(QPalette::Highlight, QBrush(Qt::darkGreen));
    // A cell both marked: the sector's colour.
    if (index.data(LapsTableModel::BestSectionHighlightRole).toBool())
        marked.palette.setBrush(QPalette::Highlight, QBrush(Qt::darkMagenta));
    // As on an unselected row, an invalidated lap's red covers its marks:
    // the rider sees at once that the lap left the best values.
    if (index.data(LapsTableModel::InvalidLapHighlightRole).toBool())
        marked.palette.setBrush(QPalette::Highlight, QBrush(Qt::red));
    QItemDelegate::paint(painter, marked, index);
}
