#include "lap.h"
#include "mapchooser.h"
#include "mapfilereader.h"
#include "session.h"
#include "simulatedsession.h"

#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>
#include <thread>

namespace {

TrackSimulator::Ride threeLaps()
{
    TrackSimulator::Ride ride;
    ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    return ride;
}

// What a view keeps of a session it shows, as the laps table, the chart,
// the comparison and the map page will: the session itself (guarded), the
// reference lap, a lap picked for a later comparison that it only watches,
// and a copy of its own, padded for a comparison.
struct ViewLikeHolder
{
    explicit ViewLikeHolder(Session &session)
        : session(&session)
        , laps(session.getLapList())
        , reference(laps.at(2))
        , picked(laps.at(3))
        , copy(std::make_shared<Lap>(reference.get()))
    {
    }

    QPointer<Session> session;
    QList<LapPtr> laps;
    LapPtr reference;
    std::weak_ptr<Lap> picked;
    LapPtr copy;
};

// The maps folder as the main window keeps it: every map read into a list
// of shared maps, read again (new objects) on each reload.
class MapsFolder
{
public:
    explicit MapsFolder(const TrackSimulator &simulator)
    {
        simulator.mapFile().writeTo(m_folder.filePath("Simulated.map"));
        reload();
    }

    void reload()
    {
        maps.clear();
        std::optional<Map> map = MapFileReader(MapForm::Analyzer)
                                     .read(m_folder.filePath("Simulated.map"), m_folder.path());
        if (map)
            maps.append(std::make_shared<const Map>(std::move(*map)));
    }

    QList<MapPtr> maps;

private:
    QTemporaryDir m_folder;
};

// The figures a view shows of a lap, read through every member that reaches
// into its points, sectors, extremes and map.
QString figuresOf(const Lap &lap)
{
    QStringList figures{QString::number(lap.getNumLap()),
                        lap.getDurationLapStr(),
                        QString::number(lap.getLapLength(), 'f', 3),
                        QString::number(lap.getVitesseMax()),
                        QString::number(lap.getLapPoints().size()),
                        QString::number(lap.getMaxSpeeds().size())};
    for (int k = 0; k < lap.getPartiels().size(); ++k)
        figures.append(lap.getDurationPartielStr(k));
    return figures.join(' ');
}

} // namespace

class TestLapOwnership : public QObject
{
    Q_OBJECT

private slots:
    void heldLapsSurviveARecut();
    void heldLapsSurviveTheSessionsRemoval();
    void sessionMapSurvivesAMapsReload();
    void invalidatingKeepsTheLaps();
    void sessionHandedOverFromAnotherThread();
};

// Cut again (with the same map, then with another one), the session has new
// laps; the view keeps the laps it holds, whole, and tells them from the
// session's current ones. A lap it only watched is gone once nobody else
// holds it.
void TestLapOwnership::heldLapsSurviveARecut()
{
    const TrackSimulator simulator({}, threeLaps());
    MapsFolder folder(simulator);
    const std::unique_ptr<Session> session = simulatedSession(simulator);
    MapChooser().assignMap(session.get(), folder.maps);
    QCOMPARE(session->getLapList().size(), 5);

    auto view = std::make_unique<ViewLikeHolder>(*session);
    const QString reference = figuresOf(*view->reference);
    const QString copy = figuresOf(*view->copy);
    const QJsonObject json = view->reference->toJSObject();

    session->computeLaps();
    QVERIFY(!session->getLapList().contains(view->reference));
    QCOMPARE(figuresOf(*view->reference), reference);
    QCOMPARE(figuresOf(*session->getLapList().at(2)), reference);
    QCOMPARE(view->reference->toJSObject(), json);
    QCOMPARE(view->reference->getParentSession(), session.get());

    // The view lets go of its list: the picked lap had no other holder.
    QVERIFY(!view->picked.expired());
    view->laps.clear();
    QVERIFY(view->picked.expired());

    // Another map with the same landmarks: the lap still reads its session's
    // map, and a copy computed again has its sectors.
    folder.reload();
    MapChooser().assignMap(session.get(), folder.maps);
    QCOMPARE(figuresOf(*view->reference), reference);
    view->copy->setLapPoints(view->copy->getLapPoints());
    QCOMPARE(figuresOf(*view->copy), copy);
    QCOMPARE(view->copy->toJSObject().value("landmarks").toArray().size(), 3);
}

// Removed, the session is destroyed: the view's laps stay whole, know that
// their session is gone, and can still be computed again (without a map,
// keeping their sectors).
void TestLapOwnership::heldLapsSurviveTheSessionsRemoval()
{
    const TrackSimulator simulator({}, threeLaps());
    MapsFolder folder(simulator);
    std::unique_ptr<Session> session = simulatedSession(simulator);
    MapChooser().assignMap(session.get(), folder.maps);
    ViewLikeHolder view(*session);
    const QString reference = figuresOf(*view.reference);
    view.laps.clear(); // the laps table shows another session

    session.reset();
    QVERIFY(view.session.isNull());
    QVERIFY(view.picked.expired());
    QCOMPARE(view.reference->getParentSession(), nullptr);
    QCOMPARE(view.copy->getParentSession(), nullptr);
    QCOMPARE(figuresOf(*view.reference), reference);
    QVERIFY(view.reference->toJSObject().value("landmarks").toArray().isEmpty());

    QList<PointAcquisition> points = view.copy->getLapPoints();
    points[10].setDataSpeed(300.0);
    view.copy->setLapPoints(points);
    QCOMPARE(view.copy->getVitesseMax(), 300);
    QCOMPARE(view.copy->getPartiels().size(), 3);
    QCOMPARE(view.copy->getDurationPartielStr(1), view.reference->getDurationPartielStr(1));
}

// Reloading the maps folder drops the maps list; a session keeps the map it
// was given, valid for cutting again and for its laps' landmarks, and frees
// it with itself.
void TestLapOwnership::sessionMapSurvivesAMapsReload()
{
    const TrackSimulator simulator({}, threeLaps());
    MapsFolder folder(simulator);
    std::unique_ptr<Session> session = simulatedSession(simulator);
    MapChooser().assignMap(session.get(), folder.maps);
    const ViewLikeHolder view(*session);
    const std::weak_ptr<const Map> assigned = session->getMapInfos();
    const QString reference = figuresOf(*view.reference);

    folder.reload();
    folder.maps.clear();
    QVERIFY(!assigned.expired());
    QCOMPARE(session->getMapInfos(), assigned.lock());
    QCOMPARE(session->getInfosMapName(), QString("Simulated"));
    session->computeLaps();
    QCOMPARE(figuresOf(*session->getLapList().at(2)), reference);
    QCOMPARE(view.reference->toJSObject().value("landmarks").toArray().size(), 3);

    session.reset();
    QVERIFY(assigned.expired());
}

// Invalidating a lap changes its mark only: every holder keeps the same lap
// objects, and the session still lists them.
void TestLapOwnership::invalidatingKeepsTheLaps()
{
    const TrackSimulator simulator({}, threeLaps());
    MapsFolder folder(simulator);
    const std::unique_ptr<Session> session = simulatedSession(simulator);
    MapChooser().assignMap(session.get(), folder.maps);
    const ViewLikeHolder view(*session);

    view.reference->setValidity(false);
    session->computeMaxValues();
    session->computeBestValues();
    session->computeBestLap();
    session->computeBestPartiels();
    QCOMPARE(session->getLapList(), view.laps);
    QVERIFY(!view.picked.expired());
    QCOMPARE(session->getInvalidLaps(), QList<int>({3}));
    QCOMPARE(view.reference->getMaxValuesList().size(), 0);
}

// As the statistics worker hands a session over: it copies the maps list
// under the lock, makes the session on its own thread, filters it, chooses
// its map and cuts its laps there, moves it to the receiving thread and
// passes it under the lock. Meanwhile the maps folder is reloaded; the
// receiver then holds a lap past the session's removal.
void TestLapOwnership::sessionHandedOverFromAnotherThread()
{
    const TrackSimulator simulator({}, threeLaps());
    MapsFolder folder(simulator);
    QThread *receiver = QThread::currentThread();
    std::mutex lock;
    std::unique_ptr<Session> handedOver;
    std::thread worker([&] {
        QList<MapPtr> maps;
        {
            const std::lock_guard<std::mutex> guard(lock);
            maps = folder.maps;
        }
        std::unique_ptr<Session> session = simulatedSession(simulator);
        session->applyKalmanFilter();
        const MapChooser chooser(MapChooser::Variant::StatisticsWorker);
        chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), maps));
        session->moveToThread(receiver);
        const std::lock_guard<std::mutex> guard(lock);
        handedOver = std::move(session);
    });
    {
        const std::lock_guard<std::mutex> guard(lock);
        folder.reload();
    }
    worker.join();

    QVERIFY(handedOver);
    QCOMPARE(handedOver->thread(), receiver);
    QCOMPARE(handedOver->getInfosMapName(), QString("Simulated"));
    QCOMPARE(handedOver->getLapList().size(), 5);
    const LapPtr held = handedOver->getLapList().at(2);
    const QString figures = figuresOf(*held);
    handedOver.reset();
    QCOMPARE(held->getParentSession(), nullptr);
    QCOMPARE(figuresOf(*held), figures);
}

QTEST_GUILESS_MAIN(TestLapOwnership)
#include "tst_lapownership.moc"
