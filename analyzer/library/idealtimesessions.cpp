/*
 * Builds one list of sessions for a common ideal time: a session that is valid or has a map is
 * taken as given, another is replaced by a fresh reading of its file. The track comes from the
 * first selected session with a named map, else from the first session read again that gets one.
 * The list mixes borrowed pointers with pointers to sessions owned here.
 */
#include "idealtimesessions.h"

#include "librarylog.h"
#include "loadroad.h"
#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"

namespace {

QString trackOf(const Session &session)
{
    const MapPtr map = session.getMapInfos();
    return map ? map->getMapName() : QString();
}

} // namespace

IdealTimeSessions::IdealTimeSessions(const QList<Session *> &selected, const LoadRoad &road,
                                     const QList<MapPtr> &maps)
{
    QString track;
    for (const Session *session : selected) {
        track = trackOf(*session);
        if (!track.isEmpty())
            break;
    }
    for (Session *session : selected) {
        if (session->isValid() || session->getMapInfos()) {
            m_sessions.append(session);
            continue;
        }
        std::unique_ptr<Session> again = SessionFileReader::read(session->getFileSessionPath());
        // When the file gives no usable session, the selected one stays in the list as it was.
        if (!again || !again->isValid()) {
            m_sessions.append(session);
            continue;
        }
        LoadRoad::prepare(*again);
        MapChooser().assignMap(again.get(), road.planMap(*again, maps).maps);
        const QString againTrack = trackOf(*again);
        if (track.isEmpty())
            track = againTrack;
        // A session without a track name is kept. With track "A", one read again on "B" is left
        // out, one on "A" or without a map stays.
        if (!againTrack.isEmpty() && againTrack != track) {
            qCDebug(lcLibrary).noquote() << "(IdealTimeSessions) " << session->getFileSessionPath()
                                         << " lies on another track: left out of the ideal time";
            continue;
        }
        // The move below hands over ownership only: the session keeps its address, so this pointer
        // stays good.
        m_sessions.append(again.get());
        m_readAgain.push_back(std::move(again));
    }
}

IdealTimeSessions::~IdealTimeSessions() = default;
