#pragma once

#include "installeropener.h"
#include "installerverifier.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// What the stand-ins for the platform's installer check and opening saw,
// and what the check answers.
struct InstallerCalls
{
    bool accept = true;
    QStringList verified;
    // What each verified file held when it was verified.
    QList<QByteArray> verifiedBytes;
    QStringList opened;
    // Which file (inode) each path verified or opened named then.
    QList<quint64> verifiedFiles;
    QList<quint64> openedFiles;
};

class RecordingVerifier : public InstallerVerifier
{
public:
    explicit RecordingVerifier(InstallerCalls *calls);
    bool verify(const QString &path) const override;

private:
    InstallerCalls *m_calls;
};

// Opens nothing; every call succeeds.
class RecordingOpener : public InstallerOpener
{
public:
    explicit RecordingOpener(InstallerCalls *calls);
    bool open(const QString &path) const override;

private:
    InstallerCalls *m_calls;
};
