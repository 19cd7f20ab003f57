#pragma once

#include <QComboBox>
#include <QString>

// The Maps dialog's list of map names. Names of one track's maps often
// differ only at their end (/Club/Oval-short.map, /Club/Oval-long.map), so
// a name that does not fit is shortened in its middle, never at its end,
// and the whole name is its tooltip. The open list is as wide as the
// longest name, within the screen.
class MapNameComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MapNameComboBox(QWidget *parent = nullptr);

    // Adds a name, its tooltip the same.
    void addName(const QString &name);
    // The current name as it is drawn now: whole, or shortened in its middle
    // to the width it has.
    QString shownText() const;
    // The width the open list takes: the longest name's, the box's at the
    // least, the screen's at the most.
    int popupWidth() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textWidth() const;
    void followCurrent();
};
