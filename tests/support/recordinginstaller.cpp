#include "recordinginstaller.h"

#include <QFile>

RecordingVerifier::RecordingVerifier(InstallerCalls *calls)
    : m_calls(calls)
{
}

bool RecordingVerifier::verify(const QString &path) const
{
    m_calls->verified << path;
    QFile file(path);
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
    return true;
}
