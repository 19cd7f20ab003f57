/*
 * Takes a session from its decoded form to display: adopt(), prepare(), planMap(), then the caller
 * applies the planned maps, then rememberChoice() and finish(). The result of prepare() has to be
 * kept for finish(), since by then the session may have a map. Sessions stay in the library, held
 * by reference, so the library must outlive this object; the user's choices go to the settings.
 */
#include "loadroad.h"

#include "librarylog.h"
#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"

LoadRoad::LoadRoad(SessionLibrary &library, const QString &configAnalyzerPath)
    : m_library(library)
    , m_settings(configAnalyzerPath)
{
}

Session *LoadRoad::adopt(std::unique_ptr<Session> decoded, const QString &path) const
{
    qCDebug(lcLibrary).noquote() << "onSessionDisplayedChange => Load sessions" << path;
    if (!decoded || !decoded->isValid()) {
        qCDebug(lcLibrary).noquote()
            << QStringLiteral(
                   "(OrvikAnalyzer::onSessionDisplayedChange) Error in decoding Vrin File : ")
                   + path;
        return nullptr;
    }
    // A loaded session without points gives way to the file's new reading.
    if (const Session *empty = m_library.find(path); empty && !empty->isValid())
        m_library.removeBelow(path);
    // When a session of that path is already loaded, add() drops the decoded one and returns the
    // loaded one, so only the returned pointer may be used.
    Session *session = m_library.add(std::move(decoded));
    m_library.setCurrentSession(session);
    return session;
}

bool LoadRoad::prepare(Session &session)
{
    // A missing map stands for a session not smoothed yet, so this must run before a map is
    // assigned.
    const bool hadNoMap = !session.getMapInfos();
    if (hadNoMap)
        session.applyKalmanFilter();
    return hadNoMap;
}

std::optional<LoadRoad::ReadAgain> LoadRoad::readReplacedFile(Session &session) const
{
    if (!session.isFileReplaced())
        return std::nullopt;
    const QString path = session.getFileSessionPath();
    const std::optional<SessionFileReader::Summary> summary = SessionFileReader::readSummary(path);
    if (!summary || !summary->session->getFileOrigin().isKnown())
        return std::nullopt;
    if (std::optional<TakenChanges> taken = session.takeFile(summary->session->getFileOrigin()))
        return ReadAgain{true, std::move(*taken), false};
    // Asked before removeBelow(), which deletes the session: from there on the reference is dead,
    // for the caller as well. The path was copied for the same reason.
    const bool lost = session.hasUnsavedChanges();
    qCDebug(lcLibrary).noquote() << "(LoadRoad::readReplacedFile)" << path
                                 << "now holds another recording; read anew";
    m_library.removeBelow(path);
    return ReadAgain{false, {}, lost};
}

MapPtr LoadRoad::mapNamed(const Session &session, const QList<MapPtr> &maps,
                          const QString &name) const
{
    const QString remembered = m_settings.rememberedMap(session.getFileSessionName());
    MapPtr named;
    // If a.map and b.map, in this order, both carry the name: with a.map remembered the loop
    // returns it at once, with neither remembered it runs on and leaves b.map.
    for (const MapPtr &map : maps) {
        if (map->getMapName() != name)
            continue;
        if (map->getMapFileName() == remembered)
            return map;
        named = map;
    }
    return named;
}

LoadRoad::MapPlan LoadRoad::planMap(const Session &session, const QList<MapPtr> &maps) const
{
    const QString remembered = m_settings.rememberedMap(session.getFileSessionName());
    if (!remembered.isEmpty()) {
        // Walked from the end, so the first hit is the last map of that file name. A remembered
        // map that is not in the list falls through to the choices below.
        for (auto it = maps.crbegin(); it != maps.crend(); ++it) {
            if ((*it)->getMapFileName() == remembered)
                return {{*it}, Redisplay};
        }
    }
    if (const MapPtr own = session.getMapInfos())
        return {{own}, Redisplay};
    return {MapChooser().detectCandidates(&session, maps), AutomaticDetection};
}

void LoadRoad::rememberChoice(const Session &session, int mode) const
{
    const MapPtr map = session.getMapInfos();
    const QString key = session.getFileSessionName();
    // Redisplay with a map matches neither branch and leaves the setting alone.
    if (map && mode == UserChoice)
        m_settings.rememberMap(key, map->getMapFileName());
    else if (!map || mode == AutomaticDetection)
        m_settings.forgetMap(key);
}

std::optional<SessionFileSave> LoadRoad::finish(Session &session, bool hadNoMap,
                                                bool readAgain) const
{
    m_settings.setLastFileSelected(session.getFileSessionPath());
    const bool wasNew = session.getFlagNew();
    // Cleared before the encoding below, so that the session is encoded with its flag off; wasNew
    // keeps the old value for the test.
    if (wasNew)
        session.setFlagNew(false);
    if (!hadNoMap && !wasNew && !readAgain)
        return std::nullopt;
    return session.encodeSessionToTQ1();
}

SessionFileSave LoadRoad::storeMapChange(Session &session)
{
    SessionFileSave save = session.encodeSessionToTQ1();
    if (!save)
        qCWarning(lcLibrary).noquote()
            << "(LoadRoad::storeMapChange) The session file could not be rewritten:"
            << session.getFileSessionPath() << save.reasonForLog();
    return save;
}
