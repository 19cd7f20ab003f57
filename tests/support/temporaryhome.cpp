/*
 * Swaps the process's HOME for a temporary folder in the constructor and puts the saved value back
 * in the destructor.
 */
#include "temporaryhome.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TemporaryHome::TemporaryHome()
    : m_previousHome(qgetenv("HOME"))
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
}

TemporaryHome::~TemporaryHome()
{
    // Runs before m_dir's own destructor, which removes the folder.
    qputenv("HOME", m_previousHome);
}

bool TemporaryHome::isValid() const
{
    return m_dir.isValid();
}

QString TemporaryHome::path() const
{
    return m_dir.path();
}

bool TemporaryHome::write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileBytes(path, bytes);
}
