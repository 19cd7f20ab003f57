// Session files as the Analyzer meets them: the read of a one-hour session
// with suspension (36,000 points, 360,000 samples per side, about 9.6 MB)
// as the load road reads it, its rewrite in place (the new-session byte
// alone, or the trailer after its record), the two together as a session
// shown for the first time, and the look at every file of an acquisition
// folder that the session tree and a statistics run make.

#include "pointrun.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilepeek.h"
#include "sessionfilereader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

namespace {

constexpr int oneHourPoints = 36000;
constexpr int peekedFiles = 300;

class SessionsFolder
{
public:
    SessionsFolder()
    {
        m_oneHour = m_dir.filePath("2026-05-01 at 09h05.tq1");
        SessionFileBuilder::ride(oneHourPoints, true).writeTo(m_oneHour);
        m_size = QFile(m_oneHour).size();
        // The peeked files are hard links to one recording: each peek still
        // opens, locks, seeks and reads its own directory entry. A file with
        // other names is read as any other; only its rewrite is refused.
        const QByteArray target = QFile::encodeName(m_oneHour);
        for (int i = 0; i < peekedFiles; ++i) {
            const QString path = m_dir.filePath(QString("2026-05-02 at 10h00(%1).tq1").arg(i));
            if (::link(target.constData(), QFile::encodeName(path).constData()) == 0)
                m_peeked.append(path);
        }
    }

    QString oneHour() const { return m_oneHour; }
    qint64 size() const { return m_size; }
    const QStringList &peeked() const { return m_peeked; }
    // A file of its own (one name), as the logger's download left it.
    QString copyOfOneHour(const QString &name) const
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile::copy(m_oneHour, path);
        return path;
    }

private:
    QTemporaryDir m_dir;
    QString m_oneHour;
    qint64 m_size = 0;
    QStringList m_peeked;
};

const SessionsFolder &folder()
{
    static const SessionsFolder sessions;
    return sessions;
}

// The session the Analyzer shows, its points in place: no list of point
// objects is made, and freeing it is no part of the read.
void BM_ReadOneHourSession(benchmark::State &state)
{
    const QString path = folder().oneHour();
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        session = SessionFileReader::read(path);
        if (!session || session->getPoints().size() != oneHourPoints) {
            state.SkipWithError("the session was not read");
            break;
        }
        benchmark::DoNotOptimize(session.get());
    }
    state.SetBytesProcessed(state.iterations() * folder().size());
}
BENCHMARK(BM_ReadOneHourSession)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each rewrite changes the file in place, the recording never written:
// with "trailer" 0 the new-session byte alone (one byte, no record), with
// 1 the notes too, so that every iteration writes its record into the
// folder's journal, the new tail over the old one and marks the record
// spent, each put on the disk in turn.
void BM_RewriteOneHourSession(benchmark::State &state)
{
    const bool trailer = state.range(0) != 0;
    const QString path = folder().copyOfOneHour("rewritten.tq1");
    const auto session = SessionFileReader::read(path);
    if (!session) {
        state.SkipWithError("the session was not read");
        return;
    }
    session->setInfosDriver("Ann");
    bool flag = false;
    for (auto _ : state) {
        session->setFlagNew(flag);
        if (trailer)
            session->setInfosNotes(flag ? QStringLiteral("wet") : QStringLiteral("dry"));
        flag = !flag;
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
}
BENCHMARK(BM_RewriteOneHourSession)
    ->ArgName("trailer")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The load road's file work for a session shown for the first time: read,
// then the new flag cleared and the trailer written.
void BM_ReadAndRewriteOneHourSession(benchmark::State &state)
{
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset();
        const QString path = folder().copyOfOneHour("shown.tq1");
        state.ResumeTiming();
        session = SessionFileReader::read(path);
        if (!session) {
            state.SkipWithError("the session was not read");
            break;
        }
        session->setFlagNew(false);
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
}
BENCHMARK(BM_ReadAndRewriteOneHourSession)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every file of a folder of 300: with "layout" 0 its new flag, as the
// session tree marks the files; with 1 what its layout says, as a
// statistics run and a click in the tree look at a file before reading it.
void BM_PeekFolder(benchmark::State &state)
{
    const bool layout = state.range(0) != 0;
    const QStringList &paths = folder().peeked();
    if (paths.size() != peekedFiles) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    for (auto _ : state) {
        int found = 0;
        for (const QString &path : paths)
            found += (layout ? SessionFileReader::peek(path).pointCount == oneHourPoints
                             : SessionFileReader::isNew(path))
                         ? 1
                         : 0;
        if (found != peekedFiles) {
            state.SkipWithError("a peek missed what the file holds");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * peekedFiles);
}
BENCHMARK(BM_PeekFolder)->ArgName("layout")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
