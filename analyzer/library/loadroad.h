#pragma once

#include "analyzersettings.h"
#include "map.h"
#include "sessionfilesave.h"
#include "takenchanges.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Session;
class SessionLibrary;

// The decisions of the road from a selected session file to a displayed
// session, apart from any widget: which session (loaded or decoded), whether
// to smooth it, which maps to offer it in which mode, what to remember, and
// whether to write the file back. The main window runs these steps and
// shows their results.
class LoadRoad
{
public:
    // How a list of candidate maps is applied (the modes of onMapChanged2).
    enum MapMode {
        AutomaticDetection = 0, // forget the remembered choice
        UserChoice = 1,         // remember it
        Redisplay = 2,          // leave it as it is
    };

    struct MapPlan
    {
        QList<MapPtr> maps;
        MapMode mode = Redisplay;
    };

    LoadRoad(SessionLibrary &library, const QString &configAnalyzerPath);

    // A session decoded from the file at path, added to the library and
    // made current. Null, with a debug line and nothing changed, when the
    // file held no session with points.
    Session *adopt(std::unique_ptr<Session> decoded, const QString &path) const;

    // A session without a map is smoothed before a map is looked for (the
    // filter runs once per session). True when it had no map.
    static bool prepare(Session &session);

    // What became of a session whose save found another file under its
    // name, once that file is read again.
    struct ReadAgain
    {
        // The file holds the same recording: the session took it in, the
        // rider's unsaved changes carried over into it (Session::takeFile),
        // and is to be saved. Else the file holds another recording: the
        // session was dropped from the library, for the file to be decoded
        // anew and shown as it is now.
        bool sameRecording = true;
        TakenChanges taken;
        // Another recording: the dropped session held changes its file
        // never got.
        bool changesLost = false;
    };
    // Nothing when the session's saves found no other file, or the file
    // there now cannot be read (the session is kept as it is).
    std::optional<ReadAgain> readReplacedFile(Session &session) const;

    // The map another writer gave the session's file, by its name: the one
    // remembered for the session's file when it has that name, else the
    // last map of the list that has it; null when none has.
    MapPtr mapNamed(const Session &session, const QList<MapPtr> &maps, const QString &name) const;

    // The map the user chose for this session file when it is in the list
    // (the last one of that file name), else the session's own map from an
    // earlier display, both in mode Redisplay; else the candidates of the
    // automatic detection, in mode AutomaticDetection.
    MapPlan planMap(const Session &session, const QList<MapPtr> &maps) const;

    // After the candidates were applied: the session's map is remembered
    // for its file in mode UserChoice, forgotten in mode AutomaticDetection,
    // and forgotten whatever the mode when the session got no map.
    void rememberChoice(const Session &session, int mode) const;

    // The session is shown: its file is remembered for the next start, its
    // new flag cleared, and the file written back when it was new, had no
    // map or was read again. How the writing went; nothing when the file
    // needed none.
    std::optional<SessionFileSave> finish(Session &session, bool hadNoMap,
                                          bool readAgain = false) const;

    // The user gave the session another map, or had it detected again: its
    // file is written back with the figures of the laps the session now has
    // (map name, best lap, ideal time), which the statistics take from the
    // file as they are. How the writing went.
    static SessionFileSave storeMapChange(Session &session);

private:
    SessionLibrary &m_library;
    AnalyzerSettings m_settings;
};
