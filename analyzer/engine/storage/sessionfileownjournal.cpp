#include "sessionfileownjournal.h"

#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilewrites.h"
#include "sessionjournalfiles.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace SessionJournalFiles;

namespace {

const QString namePrefix = QStringLiteral(".sessions.journal-");

// The record the journal at path holds: nothing when there is none or it
// is spent (or cut short before its file was touched).
std::optional<SessionFileJournal> recordAt(const QString &path)
{
    const std::optional<QByteArray> bytes = peek(path);
    return bytes ? SessionFileJournal::decode(*bytes) : std::nullopt;
}

// Writes the whole record at the start of the open journal and waits for
// the disk.
bool writeRecord(QFile &file, const QByteArray &bytes, SessionFileWrites &writes)
{
    return writes.write(file, 0, bytes)
           && (file.size() == bytes.size() || writes.resize(file, quint64(bytes.size())))
           && writes.sync(file);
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
int openExisting(const QString &path, QString *error)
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
    return checked && setAside(path, *checked, why, error)
               ? openSafely(native, O_RDWR | O_CREAT | O_EXCL)
               : -1;
}

// Spent on the disk, then gone.
void removeSpent(QFile &file, const QString &path, SessionFileWrites &writes)
{
    if (writes.write(file, 0, QByteArray(SessionFileJournal::spentMarkSize, '\0'))
        && writes.sync(file))
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

SessionFileOwnJournal::SessionFileOwnJournal(const QString &sessionPath,
                                             const FileIdentity &identity,
                                             SessionFileWrites &writes)
    : m_path(pathFor(sessionPath, identity.inode))
    , m_folder(QFileInfo(sessionPath).absolutePath())
{
    int fd = openSafely(QFile::encodeName(m_path), O_RDWR | O_CREAT | O_EXCL);
    // One left spent by a crash before its name went (the holder of the file
    // settled any record in it first), or what is no journal.
    if (fd < 0 && errno == EEXIST)
        fd = openExisting(m_path, &m_error);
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

bool SessionFileOwnJournal::keep(const QString &folder, const SessionFileJournal &record,
                                 SessionFileWrites &writes, QString *error)
{
    error->clear();
    const QString path = folder + QLatin1Char('/') + namePrefix
                         + QString::number(record.file.inode);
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
    int fd = openSafely(QFile::encodeName(path), O_RDWR | O_CREAT | O_EXCL);
    // Spent, or cut short before its file was touched: written over.
    if (fd < 0 && errno == EEXIST)
        fd = openExisting(path, error);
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

bool SessionFileOwnJournal::putBack(QFile &file, const FileIdentity &identity,
                                    const QString &sessionPath, SessionFileWrites &writes,
                                    QString *error)
{
    const QString path = pathFor(sessionPath, identity.inode);
    const int fd = openSafely(QFile::encodeName(path), O_RDWR);
    if (fd < 0) {
        const bool absent = errno == ENOENT;
        if (const std::optional<FileIdentity> found = notAFileAt(path))
            return setAside(path, *found, QStringLiteral("it is not a regular file"), error);
        return absent;
    }
    QFile journal;
    journal.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    const FileIdentity checked = FileIdentity::ofDescriptor(fd).value_or(FileIdentity());
    if (const QString why = unusable(fd); !why.isEmpty())
        return setAside(path, checked, why, error);
    const std::optional<SessionFileJournal> record = SessionFileJournal::decode(
        journal.read(SessionFileJournal::maxEncodedBytes));
    if (!record) {
        ::unlink(QFile::encodeName(path).constData());
        return true;
    }
    if (const QString fault = record->fault(); !fault.isEmpty())
        return setAside(path, checked, fault, error);
    if (const QString why = record->mismatch(file, identity); !why.isEmpty())
        return setAside(path, checked,
                        QStringLiteral("%1 does not match it (%2); the file is kept as it is")
                            .arg(sessionPath, why),
                        error);
    if (!record->isAfter(file) && !record->isBefore(file)) {
        if (!record->undo(file, writes)) {
            *error = QStringLiteral("the unfinished rewrite of %1 cannot be undone yet: %2")
                         .arg(sessionPath, file.errorString());
            return false;
        }
        qCWarning(lcEngine).noquote()
            << "(SessionFileOwnJournal) the unfinished rewrite of" << sessionPath << "is undone";
    }
    removeSpent(journal, path, writes);
    return true;
}

void SessionFileOwnJournal::follow(const QString &fromPath, const QString &toPath, quint64 inode)
{
    const QByteArray from = QFile::encodeName(pathFor(fromPath, inode));
    const QByteArray to = QFile::encodeName(pathFor(toPath, inode));
    if (from != to && ::access(from.constData(), F_OK) == 0
        && ::rename(from.constData(), to.constData()) != 0)
        qCWarning(lcEngine).noquote() << "(SessionFileOwnJournal) the journal of" << toPath
                                      << "stayed behind:" << qt_error_string(errno);
}

void SessionFileOwnJournal::remove(const QString &sessionPath, quint64 inode)
{
    ::unlink(QFile::encodeName(pathFor(sessionPath, inode)).constData());
}
