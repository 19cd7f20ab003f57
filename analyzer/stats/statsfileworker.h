#pragma once

#include "loadroad.h"
#include "map.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

class Session;
class SessionLibrary;

// Loads, on a thread of its own, every session file below the acquisition
// folder that the session library does not hold yet, so that the statistics
// can show every session. A session that is new or has no best-lap text is
// prepared as the main window would show it (Kalman filter, map choice with
// the worker's rules, file written back); every session with points is then
// handed to the library without its recording (Session::releaseRecording):
// the main window reads the file again when it shows the session. Progress is reported in percent
// of the files; the run ends with resultReady, or canceled once an interruption was requested.
//
// The worker reaches the library only through its locked members (lookups,
// the maps, additions) and never touches a widget. Its object lives on the
// thread that made it, without parent; whoever owns it deletes it only once
// its thread has finished (the destructor asks it to stop and waits).
class StatsFileWorker : public QThread
{
    Q_OBJECT

public:
    StatsFileWorker(SessionLibrary *library, const QString &acquisitionFolder,
                    const QString &settingsPath);
    ~StatsFileWorker() override;

    // Whether the library holds a session of exactly this file path.
    bool retreiveSessionByItsName(const QString &path) const;
    std::unique_ptr<Session> decodeVrinFile(const QString &path) const;
    // The worker's map choice: the candidates near the session's first fix,
    // applied in mode AutomaticDetection.
    void autoDetectMap(Session *session) const;
    void onMapChanged2(const QList<MapPtr> &maps, Session *session, int mode) const;
    void affectMapToSession(Session *session, const QList<MapPtr> &maps) const;

signals:
    // The share of the files handled, 0 to 99.
    void progress(int value);
    void resultReady();
    void canceled();

protected:
    void run() override;

private:
    enum class Step { Next, Interrupted };

    QStringList workList() const;
    void report(int percent);
    // Reads the file, prepares its session when needed and hands it over.
    Step load(const QString &path);
    // Filter, map choice and rewrite; Interrupted leaves the file untouched.
    Step prepare(Session &session);

    SessionLibrary *m_library;
    QString m_acquisitionFolder;
    LoadRoad m_road;
};
