/*
 * Runs the peer program as a child process and turns its output into whole lines a test can wait
 * for. Output moves from the process through m_pending to m_lines, and take() is the one place
 * that moves it.
 */
#include "peerprocess.h"

#include <QDeadlineTimer>

#include <pwd.h>
#include <unistd.h>

PeerProcess::PeerProcess(const QStringList &arguments)
{
    m_process.setProgram(QStringLiteral(VRIN_SESSION_FILE_PEER));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
}

PeerProcess::~PeerProcess()
{
    // Closing the input lets a peer that reads it end by itself; the kill follows only if it does
    // not.
    closeInput();
    if (!finish())
        m_process.kill();
    m_process.waitForFinished();
}

void PeerProcess::take()
{
    m_pending += m_process.readAllStandardOutput();
    // An unfinished line stays in m_pending until its newline arrives.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_lines << QString::fromLocal8Bit(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

QString PeerProcess::waitForLine(const QString &start, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    for (;;) {
        // Read before the state is tested, so the last lines of an ended peer are still found.
        take();
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(start))
                return line;
        }
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

QStringList PeerProcess::lines()
{
    take();
    return m_lines;
}

void PeerProcess::closeInput()
{
    if (m_process.state() != QProcess::NotRunning)
        m_process.closeWriteChannel();
}

bool PeerProcess::finish(int boundMs)
{
    // The state is tested first because waitForFinished() returns false for a process that has
    // already ended.
    const bool ended = m_process.state() == QProcess::NotRunning
                       || m_process.waitForFinished(boundMs);
    take();
    return ended;
}

bool PeerProcess::tear(const QString &path)
{
    PeerProcess peer({QStringLiteral("tear"), path});
    // Succeeds only if the peer was ended by a signal, not by a normal exit.
    return peer.finish() && peer.process().exitStatus() == QProcess::CrashExit;
}

bool PeerProcess::canDropToNobody()
{
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

uint PeerProcess::nobodyUid()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

uint PeerProcess::nobodyGid()
{
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}
