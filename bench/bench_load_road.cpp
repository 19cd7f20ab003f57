// The load road of one session as the Analyzer runs it the first time a
// session is shown: read a one-hour session with suspension (about 36,000
// points and 360,000 samples per side, 9.6 MB), smooth its speed, find its
// map among 100 (one near, the rest spread over Europe), cut its laps and
// compute its extremes and best values, and rewrite its file (new flag
// cleared, information trailer renewed). One benchmark per stage, the whole
// road, and two references: read the file and copy its 28-byte point
// records into a plain array, the least any reader must do; and read it and
// decode every point record and every suspension sample into plain arrays,
// the least a reader that keeps all the data must do. Besides, the map
// choice among 100 maps of which four are layouts of the ridden circuit, and
// what a click in the session tree reads of a file no one else holds.

#include "mapchooser.h"
#include "mapfilereader.h"
#include "session.h"
#include "sessionfilebytes.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "tracksimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int farMaps = 99;
// Layouts of the ridden circuit sharing its start line, nearest first: a
// little long, too short, right, too long. The first cuts complete laps,
// whose length then chooses the third.
constexpr double layoutLengths[] = {1.05, 0.8, 1.0, 1.3};

// The Analyzer sends its debug lines to its log file; here they would only
// clutter the figures.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

class LoadRoad
{
public:
    LoadRoad()
    {
        qInstallMessageHandler(discardMessage);
        const TrackSimulator simulator({}, TrackSimulator::oneHourRide(true));
        m_original = m_folder.filePath("original.tq1");
        m_shown = m_folder.filePath("2026-05-01 at 09h05.tq1");
        if (!simulator.sessionFile().writeTo(m_original))
            return;

        // The near map sits in the middle of the list, as a user's maps
        // folder sorts it.
        const QString mapsFolder = m_folder.filePath("Map");
        const MapFileReader reader(MapForm::Analyzer);
        for (int i = 0; i < farMaps + 1; ++i) {
            const QString path = QString("%1/Track%2.map").arg(mapsFolder).arg(i);
            const bool written = QDir().mkpath(mapsFolder)
                                 && (i == farMaps / 2 ? simulator.mapFile()
                                                      : TrackSimulator::farTrack(i).mapFile())
                                        .writeTo(path);
            std::optional<Map> map = written ? reader.read(path, mapsFolder) : std::nullopt;
            if (!map)
                return;
            m_mapList.append(std::make_shared<const Map>(std::move(*map)));
        }
        // The layouts take the place of the near map and three far ones;
        // their start landmarks lie 3 m apart along the straight, the first
        // one the nearest to the first fix (a quarter of a lap on).
        constexpr qsizetype layoutCount = qsizetype(std::size(layoutLengths));
        m_layoutList = m_mapList;
        m_layoutList.remove(farMaps / 2);
        m_layoutList.remove(0, layoutCount - 1);
        for (qsizetype i = 0; i < layoutCount; ++i) {
            TrackSimulator::Track track = simulator.track();
            track.start = track.start.atDistanceAndAzimuth(3.0 * double(layoutCount - 1 - i),
                                                           track.heading);
            track.mapLengthFactor = layoutLengths[i];
            const QString path = QString("%1/Layout%2.map").arg(mapsFolder).arg(i);
            TrackSimulator::Ride ride;
            ride.laps = 1;
            std::optional<Map> map = TrackSimulator(track, ride).mapFile().writeTo(path)
                                         ? reader.read(path, mapsFolder)
                                         : std::nullopt;
            if (!map)
                return;
            const MapPtr layout = std::make_shared<const Map>(std::move(*map));
            m_layoutList.insert(farMaps / 2 + i, layout);
            if (layoutLengths[i] == 1.0)
                m_rightLayout = layout;
        }

        const auto bytes = readSessionFileBytes(m_original, "(LoadRoad)");
        const auto layout = bytes ? SessionFileLayout::scan(*bytes) : std::nullopt;
        if (!layout)
            return;
        m_layout = *layout;
        m_size = qint64(bytes->size());
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    const QList<MapPtr> &maps() const { return m_mapList; }
    const QList<MapPtr> &mapsWithLayouts() const { return m_layoutList; }
    const MapPtr &rightLayout() const { return m_rightLayout; }
    qint64 size() const { return m_size; }
    const SessionFileLayout &layout() const { return m_layout; }
    QString original() const { return m_original; }

    // The file as the logger's download left it: new, without trailer.
    QString freshCopy() const
    {
        QFile::remove(m_shown);
        return QFile::copy(m_original, m_shown) ? m_shown : QString();
    }

private:
    QTemporaryDir m_folder;
    QString m_original;
    QString m_shown;
    QList<MapPtr> m_mapList;
    QList<MapPtr> m_layoutList;
    MapPtr m_rightLayout;
    SessionFileLayout m_layout;
    qint64 m_size = 0;
    bool m_ready = false;
};

const LoadRoad &road()
{
    static const LoadRoad instance;
    return instance;
}

// The one-hour session as read, or null with the benchmark skipped.
std::unique_ptr<Session> readOrSkip(benchmark::State &state, const QString &path)
{
    std::unique_ptr<Session> session = road().ready() && !path.isEmpty()
                                           ? SessionFileReader::read(path)
                                           : nullptr;
    if (!session)
        state.SkipWithError("the session was not read");
    return session;
}

// The one-hour session as read and filtered, or null with the benchmark
// skipped.
std::unique_ptr<Session> filteredOrSkip(benchmark::State &state, const QString &path)
{
    std::unique_ptr<Session> session = readOrSkip(state, path);
    if (session)
        session->applyKalmanFilter();
    return session;
}

// The points as read, not shared with any other list, so that filtering
// them costs what it costs on a freshly read session.
void restorePoints(Session &session, const QList<PointAcquisition> &read)
{
    QList<PointAcquisition> points = read;
    points.detach();
    session.setAcquisitionList(std::move(points));
}

void BM_ReadReference(benchmark::State &state)
{
    struct PointRecord
    {
        char bytes[SessionFileLayout::pointRecordSize];
    };
    const LoadRoad &r = road();
    if (!r.ready()) {
        state.SkipWithError("the simulated files were not made");
        return;
    }
    std::vector<PointRecord> records(r.layout().pointCount);
    for (auto _ : state) {
        QFile file(r.original());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the session file was not read");
            break;
        }
        const QByteArray bytes = file.readAll();
        const char *from = bytes.constData() + r.layout().pointsOffset;
        for (PointRecord &record : records) {
            std::memcpy(record.bytes, from, sizeof record.bytes);
            from += sizeof record.bytes;
        }
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * r.size());
}
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every field of every record decoded from its little-endian bytes.
template<typename T>
T fieldAt(const char *&from)
{
    T value;
    std::memcpy(&value, from, sizeof value);
    from += sizeof value;
    return value;
}

struct DecodedPoint
{
    quint32 timeStamp;
    float coordX, coordY, speed, angle, accelX, accelY;
};

struct DecodedSample
{
    quint32 timeStamp;
    double position;
};

void decodeSamples(const char *from, std::vector<DecodedSample> &samples)
{
    for (DecodedSample &sample : samples) {
        sample.timeStamp = fieldAt<quint32>(from);
        sample.position = fieldAt<double>(from);
    }
}

void BM_ReadReferenceFull(benchmark::State &state)
{
    const LoadRoad &r = road();
    if (!r.ready()) {
        state.SkipWithError("the simulated files were not made");
        return;
    }
    const SessionFileLayout &layout = r.layout();
    std::vector<DecodedPoint> points(layout.pointCount);
    std::vector<DecodedSample> front(layout.frontCount);
    std::vector<DecodedSample> rear(layout.rearCount);
    for (auto _ : state) {
        QFile file(r.original());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the session file was not read");
            break;
        }
        const QByteArray bytes = file.readAll();
        const char *from = bytes.constData() + layout.pointsOffset;
        for (DecodedPoint &point : points) {
            point.timeStamp = fieldAt<quint32>(from);
            point.coordX = fieldAt<float>(from);
            point.coordY = fieldAt<float>(from);
            point.speed = fieldAt<float>(from);
            point.angle = fieldAt<float>(from);
            point.accelX = fieldAt<float>(from);
            point.accelY = fieldAt<float>(from);
        }
        decodeSamples(bytes.constData() + layout.frontOffset, front);
        decodeSamples(bytes.constData() + layout.rearOffset, rear);
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(front.data());
        benchmark::DoNotOptimize(rear.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * r.size());
    state.counters["samples"] = double(front.size() + rear.size());
}
BENCHMARK(BM_ReadReferenceFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Read(benchmark::State &state)
{
    const LoadRoad &r = road();
    if (!r.ready()) {
        state.SkipWithError("the simulated files were not made");
        return;
    }
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        session = SessionFileReader::read(r.original());
        benchmark::DoNotOptimize(session.get());
    }
    state.SetBytesProcessed(state.iterations() * r.size());
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click in the session tree on a file no one else holds, as far as the
// file goes: the look at its layout that decides whether it can be shown,
// alone (the locks' share shows there) and followed by the reading.
void BM_TreeClick(benchmark::State &state)
{
    const LoadRoad &r = road();
    if (!r.ready()) {
        state.SkipWithError("the simulated files were not made");
        return;
    }
    const bool read = state.range(0) != 0;
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        const SessionFilePeek peek = SessionFileReader::peek(r.original());
        if (!peek.canShow()) {
            state.SkipWithError("the file cannot be shown");
            break;
        }
        if (read)
            session = SessionFileReader::read(r.original());
        benchmark::DoNotOptimize(session.get());
    }
}
BENCHMARK(BM_TreeClick)->ArgName("read")->Arg(0)->Arg(1)->UseRealTime();

void BM_Filter(benchmark::State &state)
{
    const LoadRoad &r = road();
    const std::unique_ptr<Session> session = readOrSkip(state, r.original());
    if (!session)
        return;
    const QList<PointAcquisition> read = session->getAcquisitionList();
    for (auto _ : state) {
        state.PauseTiming();
        restorePoints(*session, read);
        state.ResumeTiming();
        session->applyKalmanFilter();
    }
    state.SetItemsProcessed(state.iterations() * read.size());
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetectMap(benchmark::State &state)
{
    const LoadRoad &r = road();
    const std::unique_ptr<Session> session = readOrSkip(state, r.original());
    if (!session)
        return;
    const MapChooser chooser;
    for (auto _ : state) {
        const QList<MapPtr> candidates = chooser.detectCandidates(session.get(), r.maps());
        if (candidates.size() != 1) {
            state.SkipWithError("the near map was not found alone");
            break;
        }
    }
}
BENCHMARK(BM_DetectMap)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The session as the map choice finds it: read and filtered, without a map.
// The laps of a previous run are freed outside the figures, as the Analyzer
// frees them once its views let go.
void forgetTheMap(benchmark::State &state, Session &session)
{
    state.PauseTiming();
    session.setLapList({});
    session.setMapInfos(nullptr);
    state.ResumeTiming();
}

// The assignment of the one candidate: laps, extremes and best values.
void BM_AssignMap(benchmark::State &state)
{
    const LoadRoad &r = road();
    const std::unique_ptr<Session> session = filteredOrSkip(state, r.original());
    if (!session)
        return;
    const MapChooser chooser;
    const QList<MapPtr> candidates = chooser.detectCandidates(session.get(), r.maps());
    for (auto _ : state) {
        forgetTheMap(state, *session);
        chooser.assignMap(session.get(), candidates);
    }
    state.counters["laps"] = double(session->getLapList().size());
}
BENCHMARK(BM_AssignMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The choice among four layouts of the ridden circuit: detected among the
// 100 maps, the nearest weighed by its laps, the one of the right length
// assigned.
void BM_ChooseAmongLayouts(benchmark::State &state)
{
    const LoadRoad &r = road();
    const std::unique_ptr<Session> session = filteredOrSkip(state, r.original());
    if (!session)
        return;
    const MapChooser chooser;
    for (auto _ : state) {
        forgetTheMap(state, *session);
        chooser.assignMap(session.get(),
                          chooser.detectCandidates(session.get(), r.mapsWithLayouts()));
        if (session->getMapInfos() != r.rightLayout()) {
            state.SkipWithError("the layout of the right length was not chosen");
            break;
        }
    }
    state.counters["laps"] = double(session->getLapList().size());
}
BENCHMARK(BM_ChooseAmongLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rewrite(benchmark::State &state)
{
    const LoadRoad &r = road();
    const std::unique_ptr<Session> session = filteredOrSkip(state,
                                                            r.ready() ? r.freshCopy() : QString());
    if (!session)
        return;
    const MapChooser chooser;
    chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), r.maps()));
    for (auto _ : state) {
        state.PauseTiming();
        // The session as read from this very file: a rewrite writes only
        // over what it read.
        session->setFileOrigin(
            SessionFileReader::readSummary(r.freshCopy())->session->getFileOrigin());
        state.ResumeTiming();
        session->setFlagNew(false);
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * r.size());
}
BENCHMARK(BM_Rewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// A session shown for the first time: read, filtered, given its map, cut,
// and written back.
void BM_LoadRoad(benchmark::State &state)
{
    const LoadRoad &r = road();
    if (!r.ready()) {
        state.SkipWithError("the simulated files were not made");
        return;
    }
    const MapChooser chooser;
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        // The Analyzer keeps the session it showed: freeing it is no part
        // of the road.
        state.PauseTiming();
        session.reset();
        const QString path = r.freshCopy();
        state.ResumeTiming();
        session = SessionFileReader::read(path);
        if (!session) {
            state.SkipWithError("the session was not read");
            break;
        }
        session->applyKalmanFilter();
        chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), r.maps()));
        session->setFlagNew(false);
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
    state.counters["laps"] = session ? double(session->getLapList().size()) : 0.0;
}
BENCHMARK(BM_LoadRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
