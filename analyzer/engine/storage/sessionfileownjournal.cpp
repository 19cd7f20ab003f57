#include "sessionfileownjournal.h"

#include "enginelog.h"
#include "lockedfile.h"
#include "sessionfilejournal.h"
#include "sessionfilewrites.h"
#include "sessionjournalfiles.h"
#include "sessionrecordedfile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace SessionJournalFiles;

namespace {

const QString namePrefix = QStringLiteral(".sessions.journal-");
// How often the file a record names may be found moved or replaced while it
// is taken before putting back gives up.
constexpr int maxAttempts = 8;

// The record the journal at path holds: nothing when there is none or it
// is spent (or cut short before its file was touched).
std::optional<SessionFileJournal> recordAt(const QString &path)
{
    const std::optional<QByteArray> bytes = peek(path);
    return bytes ? SessionFileJournal::decode(*bytes) : std::nullopt;
}

// What a failed opening found at path that is no regular file, looked at
// as it is now; nothing when it is one by now, or nothing is there.
std::optional<FileIdentity> notAFileAt(const QString &path)
{
    if (errno != ELOOP && errno != EISDIR && errno != ENXIO)
        return std::nullopt;
    bool regular = true;
    const std::optional<FileIdentity> found = entryAt(path, &regular);
    return regular ? std::nullopt : found;
}

// The journal found at path, opened to be written over; one that is no
// journal to use is set aside first, and a new one made. -1 when neither.
int openExisting(const QString &path, SessionFileWrites &writes, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = openSafely(native, O_RDWR);
    QString why;
    std::optional<FileIdentity> checked;
    if (fd >= 0) {
        why = unusable(fd);
        checked = FileIdentity::ofDescriptor(fd);
    } else if ((checked = notAFileAt(path))) {
        why = QStringLiteral("it is not a regular file");
    }
    if (why.isEmpty())
        return fd;
    if (fd >= 0)
        ::close(fd);
    return checked && setAside(path, *checked, why, error) ? writes.create(path) : -1;
}

// Spent on the disk, then gone.
void removeSpent(QFile &file, const QString &path, SessionFileWrites &writes)
{
    if (writes.write(file, 0, QByteArray(SessionFileJournal::spentMarkSize, '\0'))
        && writes.sync(file))
        writes.remove(path);
}

} // namespace

SessionFileOwnJournal::SessionFileOwnJournal(const LockedFile &held, SessionFileWrites &writes)
    : m_path(pathFor(held.path(), held.identity().inode))
    , m_folder(QFileInfo(held.path()).absolutePath())
{
    int fd = writes.create(m_path);
    // One left spent by a crash before its name went (the holder of the file
    // put back any record in it first), or what is no journal.
    if (fd < 0 && errno == EEXIST)
        fd = openExisting(m_path, writes, &m_error);
    if (fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot make %1: %2").arg(m_path, qt_error_string(errno));
        return;
    }
    m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    // Its name on the disk before the record relies on it.
    if (!writes.syncFolder(m_folder)) {
        m_error = QStringLiteral("cannot put %1 on the disk: %2")
                      .arg(m_path, qt_error_string(errno));
        m_file.close();
    }
}

SessionFileOwnJournal::~SessionFileOwnJournal() = default;

bool SessionFileOwnJournal::write(const SessionFileJournal &record, SessionFileWrites &writes)
{
    if (!writeRecord(m_file, record.encode(), writes)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void SessionFileOwnJournal::finish(SessionFileWrites &writes)
{
    removeSpent(m_file, m_path, writes);
}

QString SessionFileOwnJournal::pathFor(const QString &sessionPath, quint64 inode)
{
    return beside(sessionPath, namePrefix + QString::number(inode));
}

std::optional<SessionFileJournal> SessionFileOwnJournal::pendingFor(const QString &sessionPath,
                                                                    const FileIdentity &identity)
{
    return recordAt(pathFor(sessionPath, identity.inode));
}

bool SessionFileOwnJournal::keep(const QString &folder, quint64 inode,
                                 const SessionFileJournal &record, SessionFileWrites &writes,
                                 QString *error)
{
    error->clear();
    const QString path = folder + QLatin1Char('/') + namePrefix + QString::number(inode);
    const QByteArray bytes = record.encode();
    // Kept already, by a move cut short before the folder's record was spent.
    if (peek(path) == bytes)
        return true;
    // A record of an earlier file of that inode, whose journal its holder
    // could not remove: this one, newer, takes its place.
    const std::optional<FileIdentity> found = entryAt(path);
    if (found && recordAt(path)
        && !setAside(path, *found, QStringLiteral("a newer record takes its place"), error))
        return false;
    int fd = writes.create(path);
    // Spent, or cut short before its file was touched: written over.
    if (fd < 0 && errno == EEXIST)
        fd = openExisting(path, writes, error);
    if (fd < 0) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot make %1: %2").arg(path, qt_error_string(errno));
        return false;
    }
    QFile file;
    file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    if (!writeRecord(file, bytes, writes) || !writes.syncFolder(folder)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool SessionFileOwnJournal::putBack(LockedFile &held, SessionFileWrites &writes, QString *error)
{
    const FileIdentity &identity = held.identity();
    const QString sessionPath = held.path();
    const QString path = pathFor(sessionPath, identity.inode);
    const QByteArray native = QFile::encodeName(path);
    int fd = openSafely(native, O_RDWR);
    // Made by another user: read, to tell whether the file held is torn.
    const bool readOnly = fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    const QString cannotWrite = readOnly ? qt_error_string(errno) : QString();
    if (readOnly)
        fd = openSafely(native, O_RDONLY);
    if (fd < 0) {
        const bool absent = errno == ENOENT;
        if (const std::optional<FileIdentity> found = notAFileAt(path))
            return setAside(path, *found, QStringLiteral("it is not a regular file"), error);
        if (!absent)
            *error = QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(errno));
        return absent;
    }
    QFile journal;
    journal.open(fd, readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite | QIODevice::Unbuffered,
                 QFileDevice::AutoCloseHandle);
    const FileIdentity checked = FileIdentity::ofDescriptor(fd).value_or(FileIdentity());
    if (const QString why = unusable(fd); !why.isEmpty())
        return setAside(path, checked, why, error);
    const std::optional<SessionFileJournal> record = SessionFileJournal::decode(
        journal.read(SessionFileJournal::maxEncodedBytes));
    if (!record) {
        writes.remove(path);
        return true;
    }
    if (const QString fault = record->fault(); !fault.isEmpty())
        return setAside(path, checked, fault, error);
    SessionRecordedFile found;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        found = SessionRecordedFile::settle(*record, held, writes, !readOnly);
        if (found.outcome != SessionRecordedFile::Outcome::Again)
            break;
    }
    switch (found.outcome) {
    case SessionRecordedFile::Outcome::Settled:
        if (found.undone)
            qCWarning(lcEngine).noquote()
                << "(SessionFileOwnJournal) the unfinished rewrite of" << found.path << "is undone";
        break;
    case SessionRecordedFile::Outcome::Gone:
        break;
    case SessionRecordedFile::Outcome::Waits:
        if (found.isHeld || readOnly) {
            *error = QStringLiteral("the unfinished rewrite of %1 cannot be undone yet: %2")
                         .arg(found.path, readOnly ? path + ": " + cannotWrite : found.why);
            return false;
        }
        // Another file's, which waits for it alone.
        if (!keep(QFileInfo(sessionPath).absolutePath(), found.inode, *record, writes, error))
            return false;
        break;
    case SessionRecordedFile::Outcome::Unmatched:
        return setAside(path, checked, found.why, error);
    case SessionRecordedFile::Outcome::Again:
        *error = QStringLiteral("the file of the record in %1 keeps being moved or replaced")
                     .arg(path);
        return false;
    }
    if (readOnly) {
        *error = QStringLiteral("%1, which holds no unfinished rewrite any more, cannot be "
                                "removed: %2")
                     .arg(path, cannotWrite);
        return false;
    }
    removeSpent(journal, path, writes);
    return true;
}

void SessionFileOwnJournal::follow(const QString &fromPath, const QString &toPath, quint64 inode,
                                   SessionFileWrites &writes)
{
    const QString from = pathFor(fromPath, inode);
    const QString to = pathFor(toPath, inode);
    if (from != to && ::access(QFile::encodeName(from).constData(), F_OK) == 0
        && !writes.rename(from, to))
        qCWarning(lcEngine).noquote() << "(SessionFileOwnJournal) the journal of" << toPath
                                      << "stayed behind:" << qt_error_string(errno);
}

void SessionFileOwnJournal::remove(const QString &sessionPath, quint64 inode,
                                   SessionFileWrites &writes)
{
    writes.remove(pathFor(sessionPath, inode));
}
