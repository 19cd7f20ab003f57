#pragma once

#include <QWidget>

class QTableView;
class Session;

namespace Ui {
class LapsPanel;
}

// The laps area of the main window ("tableWidget"): the session's travelled
// distance and ideal time over the laps table `tw_tours`, and under it the
// note `lb_firstLapSelected` of the comparison. The laps table's model, its
// selection handling and its context menu plug in here through the calls
// below; the form stays the panel's own.
class LapsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LapsPanel(QWidget *parent = nullptr);
    ~LapsPanel() override;

    QTableView *lapsTable() const;

    // The figures of a session that has a map: its ideal time and the
    // distance it covered.
    void showFigures(Session &session);
    // A session without a map has neither.
    void hideFigures();

    // The note on the lap picked first for a comparison; empty once none is.
    void showFirstPick(const QString &text);
    void clearFirstPick();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::LapsPanel *ui;
};
