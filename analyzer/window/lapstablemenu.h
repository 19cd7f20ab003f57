#pragma once

#include "lap.h"
#include "sessionfilesave.h"

#include <QObject>

class LapComparisonView;
class LapsPanel;
class LapsTable;
class QMenu;
class QPoint;
class QWidget;
class Session;
class SessionLibrary;

// The laps table's context menu, on the lap of the current row: the lap's
// validity, laps picked for a comparison (possibly of two sessions of one
// track) and the lap export, which it asks of the window. The menu opens
// over the menu parent (the main window).
class LapsTableMenu : public QObject
{
    Q_OBJECT

public:
    LapsTableMenu(SessionLibrary *library, LapsPanel *panel, LapsTable *table,
                  LapComparisonView *comparison, QWidget *menuParent);

    // The menu for the current row; null without a lap there.
    QMenu *menu();
    // Runs the menu at pos of the laps table's viewport.
    void slotCustomMenuRequested(const QPoint &pos);
    // Whether the first pick lies on the current session's track.
    bool isSameTrack() const;
    // The first pick, or the second one, which is compared with the first.
    void compareTwoLaps();
    void reselectFirstLap();
    // Toggles the lap's validity; the best values and the file follow.
    void invalidateLap();

signals:
    void exportLapRequested();
    // A lap's validity changed the session's best values, before its file
    // is rewritten.
    void lapValidityChanged(Session *session);
    // The session's file could not be rewritten with the lap's validity.
    void saveFailed(Session *session, const SessionFileSave &save, const LapPtr &lap);

private:
    // The lap of the laps table's current row; null without one.
    LapPtr clickedLap() const;

    SessionLibrary *m_library;
    LapsPanel *m_panel;
    LapsTable *m_table;
    LapComparisonView *m_comparison;
    QWidget *m_menuParent;
};
