// The session data export as a rider starts it after a long day: every
// point of a session with suspension (ten sample rows a point) written as
// text into a file in place, in English. Sessions of one, two and three
// hours (some 36,000, 72,000 and 108,000 points; 30, 61 and 92 MB of text),
// read from their files and smoothed as the Analyzer shows them. Besides,
// the text alone, handed to a device that keeps nothing.

#include "atomicfile.h"
#include "csvexport.h"
#include "session.h"
#include "sessionfilereader.h"
#include "tracksimulator.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// Counts what it is given and keeps none of it.
class Discard : public QIODevice
{
public:
    Discard() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        written += length;
        return length;
    }
};

// The sessions, made once each: a ride of the given length read back from
// its session file and smoothed. Null when it could not be made.
class Sessions
{
public:
    Sessions() { qInstallMessageHandler(discardMessage); }

    const Session *ofHours(int hours)
    {
        auto found = m_sessions.find(hours);
        if (found == m_sessions.end())
            found = m_sessions.emplace(hours, make(hours)).first;
        return found->second.get();
    }

    QString target() const { return m_folder.filePath(QStringLiteral("export.csv")); }

private:
    std::unique_ptr<Session> make(int hours) const
    {
        TrackSimulator::Ride ride = TrackSimulator::oneHourRide(true);
        const TrackSimulator::Ride oneHour = ride;
        for (int h = 1; h < hours; ++h)
            ride.pace += oneHour.pace;
        ride.laps = int(ride.pace.size()) - 2;
        const QString path = m_folder.filePath(QStringLiteral("%1h.tq1").arg(hours));
        if (!TrackSimulator({}, ride).sessionFile().writeTo(path))
            return nullptr;
        std::unique_ptr<Session> session = SessionFileReader::read(path);
        if (session)
            session->applyKalmanFilter();
        return session;
    }

    QTemporaryDir m_folder;
    std::map<int, std::unique_ptr<Session>> m_sessions;
};

Sessions &sessions()
{
    static Sessions instance;
    return instance;
}

const QLocale english(QLocale::English, QLocale::UnitedStates);

const Session *sessionOrSkip(benchmark::State &state)
{
    const Session *session = sessions().ofHours(int(state.range(0)));
    if (!session)
        state.SkipWithError("the simulated session was not made");
    return session;
}

void BM_SessionDataFile(benchmark::State &state)
{
    const Session *session = sessionOrSkip(state);
    if (!session)
        return;
    const QString target = sessions().target();
    const auto write = [session](QIODevice &file) {
        return CsvExport::writeSessionData(file, *session, english);
    };
    for (auto _ : state) {
        if (!AtomicFile::write(target, write)) {
            state.SkipWithError("the export was not written");
            break;
        }
    }
    state.counters["points"] = double(session->getAcquisitionList().size());
    state.SetBytesProcessed(state.iterations() * QFile(target).size());
}
BENCHMARK(BM_SessionDataFile)
    ->ArgName("hours")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SessionDataText(benchmark::State &state)
{
    const Session *session = sessionOrSkip(state);
    if (!session)
        return;
    Discard device;
    for (auto _ : state)
        CsvExport::writeSessionData(device, *session, english);
    state.SetBytesProcessed(device.written);
}
BENCHMARK(BM_SessionDataText)->ArgName("hours")->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
