#pragma once

#include "lap.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class LapsTableModel;
class QTableView;
class Session;
class SessionLibrary;

// The laps table of the main window: the table view it is given, with its
// model and paint delegate for the window's life. Showing another session's
// laps rebuilds the model in place (one reset), so the view keeps one
// selection model that the lap selection can stay connected to.
//
// Following a session library, it lets go of a session's laps when the
// session goes, and selects the row of the library's reference lap when no
// selected row holds it (the best lap once a map is applied).
class LapsTable : public QObject
{
    Q_OBJECT

public:
    // The column visibility is read from the Analyzer's settings file.
    LapsTable(QTableView *view, QString configAnalyzerPath);

    QTableView *view() const { return m_view; }
    LapsTableModel *model() const { return m_model; }

    void follow(SessionLibrary *library);

    // Shows the session's laps (none for null), one row each, the columns
    // the settings ask for, and selects the reference lap's row.
    void showSession(Session *session);
    // Shows these laps, one row each, and the columns the settings ask for.
    void showLaps(QList<LapPtr> laps);
    // Hides and shows the columns as the display settings say.
    void applyColumnVisibility();
    // Reads every cell again, after laps changed in place.
    void refresh();

private:
    void fitColumnsToContents();
    void selectReferenceLap();

    QTableView *m_view;
    LapsTableModel *m_model;
    QString m_configAnalyzerPath;
    SessionLibrary *m_library = nullptr;
    // The session whose laps are shown.
    QPointer<Session> m_session;
};
