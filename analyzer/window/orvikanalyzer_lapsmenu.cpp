// The laps table's context menu: the window's names for LapsTableMenu,
// whose lap export it answers.

#include "orvikanalyzer.h"

#include "lapstablemenu.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessionsstats.h"
#include "statisticsrun.h"

void OrvikAnalyzer::createLapsMenu()
{
    // The laps panel, the laps table and the comparison view are passed as they stand now, so they
    // have to be created before the menu.
    m_lapsMenu = new LapsTableMenu(m_library, m_lapsPanel, m_lapsTable, m_comparisonView, this);
    connect(m_lapsMenu, &LapsTableMenu::exportLapRequested, this, &OrvikAnalyzer::exportLapCSV);
    // m_statistics is read when a lap's validity changes, not at connection time. sessionsStats()
    // can be null, and then there is no list to refresh.
    connect(m_lapsMenu, &LapsTableMenu::lapValidityChanged, this, [this] {
        if (SessionsStats *stats = m_statistics->sessionsStats())
            stats->updateSessionsList(m_library->sessions());
    });
    // With m_notice as the context object, Qt drops this connection when the notice is destroyed.
    connect(m_lapsMenu, &LapsTableMenu::saveFailed, m_notice,
            [this](Session *session, const SessionFileSave &save, const LapPtr &lap) {
                // The validity is read as the failure arrives: lap 4 then marked invalid gives the
                // entry LapValidity, 4, false.
                m_notice->showSaveFailure(session, save,
                                          {{SessionNotice::Unsaved::Kind::LapValidity,
                                            lap->getNumLap(), lap->isValid()}});
            });
}

void OrvikAnalyzer::slotCustomMenuRequested(const QPoint &pos)
{
    m_lapsMenu->slotCustomMenuRequested(pos);
}

bool OrvikAnalyzer::isSameTrack()
{
    return m_lapsMenu->isSameTrack();
}

void OrvikAnalyzer::compareTwoLaps()
{
    m_lapsMenu->compareTwoLaps();
}

void OrvikAnalyzer::reselectFirstLap()
{
    m_lapsMenu->reselectFirstLap();
}

void OrvikAnalyzer::invalidateLap()
{
    m_lapsMenu->invalidateLap();
}
