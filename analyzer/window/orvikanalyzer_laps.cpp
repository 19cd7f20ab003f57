/*
 * Feeds the laps table from the library's current session, writes session and lap exports, and
 * computes an ideal time over several sessions. The table and the session exports ask the library
 * for the session at each call, so they follow whatever is displayed then.
 */
#include "orvikanalyzer.h"

#include "idealtimemultisession.h"
#include "idealtimesessions.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "loadroad.h"
#include "multisessionidealtime.h"
#include "session.h"
#include "sessionexporter.h"
#include "sessionfileactions.h"
#include "sessionlibrary.h"

#include <QItemSelectionModel>
#include <QTableView>

void OrvikAnalyzer::connectLapViews()
{
    m_lapsTable->follow(m_library);
    // onMapChanged2 announces the map before it sets the reference lap, so the rows are refilled
    // by the time one has to be selected.
    connect(m_library, &SessionLibrary::mapApplied, this, [this](Session *session) {
        if (session == m_library->currentSession())
            populateLapTableInfo();
    });
    m_exporter = new SessionExporter(this);
}

void OrvikAnalyzer::populateLapTableInfo()
{
    m_lapsTable->showSession(m_library->currentSession());
}

void OrvikAnalyzer::showHideLapTableColumns()
{
    m_lapsTable->applyColumnVisibility();
}

void OrvikAnalyzer::exportSessionTQ1()
{
    m_exporter->exportSessionFile(m_library->currentSession());
}

void OrvikAnalyzer::exportSessionCSV()
{
    m_exporter->exportSessionData(m_library->currentSession());
}

void OrvikAnalyzer::exportLapCSV()
{
    // Without a current row, row() is -1, and that is what lapAt receives.
    m_exporter->exportLap(
        m_library->currentSession(),
        m_lapsTable->model()->lapAt(m_lapsPanel->lapsTable()->currentIndex().row()));
}

void OrvikAnalyzer::computeIdealTime()
{
    const IdealTimeSessions sessions(m_fileActions->selectedSessions(), *m_road, m_library->maps());
    const std::optional<MultiSessionIdealTime> result = MultiSessionIdealTime::compute(
        sessions.sessions());
    // Without a result no dialog opens.
    if (!result)
        return;
    IdealTimeMultiSession dialog(result->trackName, result->totalText(), result->bestDurations,
                                 result->lapNumbers, result->sessionNames, result->idealTimes,
                                 this);
    dialog.exec();
}
