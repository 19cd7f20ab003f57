/*
 * Logs each call, in order, into an InstallerCalls reached by pointer, which must outlive the
 * objects made here.
 */
#include "recordinginstaller.h"

#include <QFile>

#include <sys/stat.h>

namespace {

quint64 inodeOf(const QString &path)
{
    struct stat status;
    // 0 stands for a path that could not be looked up.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

} // namespace

RecordingVerifier::RecordingVerifier(InstallerCalls *calls)
    : m_calls(calls)
{
}

bool RecordingVerifier::verify(const QString &path) const
{
    m_calls->verified << path;
    m_calls->verifiedFiles << inodeOf(path);
    QFile file(path);
    // An unreadable file is logged as empty bytes, which keeps the three lists of verified files
    // in step.
    m_calls->verifiedBytes << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    return m_calls->accept;
}

RecordingOpener::RecordingOpener(InstallerCalls *calls)
    : m_calls(calls)
{
}

bool RecordingOpener::open(const QString &path) const
{
    m_calls->opened << path;
    m_calls->openedFiles << inodeOf(path);
    return true;
}
