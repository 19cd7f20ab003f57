#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QTableView;
class Session;

namespace Ui {
class LapsPanel;
}

// The laps area of the main window ("tableWidget"): the session's travelled
// distance and ideal time over the laps table `tw_tours`, and the note
// `lb_firstLapSelected` of the comparison, which the window shows in its
// status bar: a note under the table would take rows from it between the
// rider's two picks, so that the second click would land on another lap.
// The laps table's model, its selection handling and its context menu plug
// in here through the calls below; the form stays the panel's own.
class LapsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LapsPanel(QWidget *parent = nullptr);
    ~LapsPanel() override;

    QTableView *lapsTable() const;
    // The one-line note on the first pick, for the window to place; hidden
    // until it is placed.
    QLabel *firstPickNote() const { return m_firstPick; }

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
    void showFirstPickWhereItIsPlaced();

    Ui::LapsPanel *ui;
    // Placed by the window, which may let it go first.
    QPointer<QLabel> m_firstPick;
};
