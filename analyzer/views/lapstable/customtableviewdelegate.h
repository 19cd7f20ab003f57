#pragma once

#include <QItemDelegate>

// Paints the laps table's cells, giving a selected cell that holds a session
// extreme or the best lap time a dark green selection colour, one that
// holds a best sector time dark magenta, and every cell of an invalidated
// lap red, so that the marks stay visible on the selected laps.
class CustomTableViewDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CustomTableViewDelegate(QWidget *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
