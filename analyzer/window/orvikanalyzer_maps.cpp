// The maps folder and the map choice dialog: the window's names for
// TrackMaps, whose reloads and choices it carries to the sessions.

#include "orvikanalyzer.h"

#include "mapsfolder.h"
#include "session.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "trackmaps.h"

void OrvikAnalyzer::createTrackMaps()
{
    m_maps = new TrackMaps(m_library, this);
    connect(m_maps, &TrackMaps::reloaded, this, [this] {
        clearLoadedSessions();
        onSessionDisplayedChange();
    });
    connect(m_maps, &TrackMaps::mapChanged, this, &OrvikAnalyzer::onMapChanged);
    connect(m_maps, &TrackMaps::autoDetectMap, this, [this](Session *session) {
        autoDetectMap(session);
        storeMapChange();
    });
}

// A choice in the map dialog changes what the session's file says of it;
// a file that could not take it is said.
void OrvikAnalyzer::storeMapChange()
{
    Session *session = m_library->currentSession();
    if (!session)
        return;
    if (const SessionFileSave save = LoadRoad::storeMapChange(*session); !save)
        m_notice->showSaveFailure(session, save, {{SessionNotice::Unsaved::Kind::MapChoice}});
}

void OrvikAnalyzer::loadMapFiles(const QString &folder)
{
    m_maps->loadMapFiles(folder);
}

MapPtr OrvikAnalyzer::decodeMapFile(const QString &path, const QString &folder)
{
    return MapsFolder::read(path, folder);
}

// Once per burst of changes.
void OrvikAnalyzer::onReloadMaps()
{
    m_maps->onReloadMaps();
}

bool OrvikAnalyzer::isMapDirectoryEmpty(const QString &folder)
{
    return MapsFolder::isEmpty(folder);
}

void OrvikAnalyzer::clearLoadedSessions()
{
    m_sessionInfos->flush();
    m_library->clear();
}

void OrvikAnalyzer::openMaps()
{
    m_maps->openMaps();
}

void OrvikAnalyzer::onMapChanged(const QList<MapPtr> &maps, int mode)
{
    onMapChanged2(maps, nullptr, true, mode);
    storeMapChange();
}
