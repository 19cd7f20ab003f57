// Session files as the Analyzer meets them: the full read of a one-hour
// session with suspension (36,000 points, 360,000 samples per side, about
// 9.6 MB), its rewrite, and the new-flag peek the session tree makes for
// every file of the acquisition folder at start.

#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
        // The peeked files are links to one recording: each peek still opens,
        // seeks and reads its own directory entry.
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

void BM_ReadOneHourSession(benchmark::State &state)
{
    const QString path = folder().oneHour();
    for (auto _ : state) {
        const auto session = SessionFileReader::read(path);
        if (!session || session->getAcquisitionList().size() != oneHourPoints) {
            state.SkipWithError("the session was not read");
            break;
        }
        benchmark::DoNotOptimize(session.get());
    }
    state.SetBytesProcessed(state.iterations() * folder().size());
}
BENCHMARK(BM_ReadOneHourSession)->Unit(benchmark::kMillisecond);

// Each rewrite changes the new-session byte, so every iteration really
// writes the 9.6 MB through a temporary file and a rename.
void BM_RewriteOneHourSession(benchmark::State &state)
{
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
        flag = !flag;
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * folder().size());
}
BENCHMARK(BM_RewriteOneHourSession)->Unit(benchmark::kMillisecond);

// The load road's file work for a session shown for the first time.
void BM_ReadAndRewriteOneHourSession(benchmark::State &state)
{
    const QString path = folder().copyOfOneHour("shown.tq1");
    bool flag = false;
    for (auto _ : state) {
        const auto session = SessionFileReader::read(path);
        if (!session) {
            state.SkipWithError("the session was not read");
            break;
        }
        session->setFlagNew(flag);
        flag = !flag;
        if (!session->encodeSessionToTQ1()) {
            state.SkipWithError("the rewrite failed");
            break;
        }
    }
}
BENCHMARK(BM_ReadAndRewriteOneHourSession)->Unit(benchmark::kMillisecond);

void BM_PeekFolder(benchmark::State &state)
{
    const QStringList &paths = folder().peeked();
    if (paths.size() != peekedFiles) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    for (auto _ : state) {
        int fresh = 0;
        for (const QString &path : paths)
            fresh += SessionFileReader::isNew(path) ? 1 : 0;
        if (fresh != peekedFiles) {
            state.SkipWithError("a peek missed the new flag");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * peekedFiles);
}
BENCHMARK(BM_PeekFolder)->Unit(benchmark::kMillisecond);

} // namespace
