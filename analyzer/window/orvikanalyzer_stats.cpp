// The statistics: the window's names for StatisticsRun.

#include "orvikanalyzer.h"

#include "session.h"
#include "sessionnotice.h"
#include "statisticsrun.h"

// The slots below use m_statistics without a check, so this must run before any of them.
void OrvikAnalyzer::createStatisticsRun()
{
    // m_progress goes in by reference and is shared with the one-time pass: while that pass holds
    // a dialog, openStats returns without starting a loading.
    m_statistics = new StatisticsRun(m_library, m_acquisitionFolder, m_configAnalyzerPath,
                                     m_progress, this);
    connect(m_statistics, &StatisticsRun::goToSession, this, &OrvikAnalyzer::goToSession);
    connect(m_statistics, &StatisticsRun::untouched, m_notice, &SessionNotice::showNotUpdated);
}

void OrvikAnalyzer::openStats()
{
    m_statistics->openStats();
}

void OrvikAnalyzer::onStatLoaded()
{
    m_statistics->onStatLoaded();
}

void OrvikAnalyzer::onWorkingTaskCanceled()
{
    m_statistics->onWorkingTaskCanceled();
}

void OrvikAnalyzer::onStatCanceled()
{
    m_statistics->onStatCanceled();
}

void OrvikAnalyzer::onDialogFinish(int ret)
{
    m_statistics->onDialogFinish(ret);
}
