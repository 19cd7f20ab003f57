#pragma once

#include "map.h"

#include <QList>

#include <memory>
#include <vector>

class LoadRoad;
class Session;

// The sessions a multi-session ideal time is computed over, each with its
// map and its best sectors. A session kept without its recording and
// without a map (the statistics took it by its layout and trailer) has
// neither: its file is read again into a session of its own, smoothed and
// given its map as the load road would, and that session lives as long as
// this object. The file is not written. A session read again that lies on
// another track than the others is left out.
class IdealTimeSessions
{
public:
    IdealTimeSessions(const QList<Session *> &selected, const LoadRoad &road,
                      const QList<MapPtr> &maps);
    ~IdealTimeSessions();

    const QList<Session *> &sessions() const { return m_sessions; }

private:
    std::vector<std::unique_ptr<Session>> m_readAgain;
    QList<Session *> m_sessions;
};
