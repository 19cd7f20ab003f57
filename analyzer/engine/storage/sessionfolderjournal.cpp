#include "sessionfolderjournal.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfilejournal.h"
#include "sessionfilelock.h"
#include "sessionfileownjournal.h"
#include "sessionfilewrites.h"
#include "sessionjournalfiles.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SessionJournalFiles;

namespace {

const QString journalName = QStringLiteral(".sessions.journal");
// How often the journal may be found set aside or replaced before one
// taking it gives up.
constexpr int maxAttempts = 8;

QByteArray nameOf(const QString &sessionPath)
{
    return QFile::encodeName(fileNameOf(sessionPath));
}

bool isRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// A file of the folder that a record names, opened without following a
// link and held alone, if no one else holds it, while the record is undone.
class SessionFolderJournal::NamedFile
{
public:
    explicit NamedFile(const QString &path)
        : m_path(path)
    {
        const int fd = openSafely(QFile::encodeName(path), O_RDWR);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        struct stat status;
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            m_error = EINVAL;
            ::close(fd);
            return;
        }
        m_identity = {quint64(status.st_dev), quint64(status.st_ino)};
        m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    }
    ~NamedFile()
    {
        if (m_held)
            ProcessFileLocks::release(m_identity);
    }

    // errno of the opening; 0 when open, EINVAL for no regular file.
    int error() const { return m_error; }
    QFile &file() { return m_file; }
    const FileIdentity &identity() const { return m_identity; }

    // Never waited for: its holder undoes the record itself.
    bool hold()
    {
        m_held = ProcessFileLocks::acquire(m_file.handle(), m_identity,
                                           ProcessFileLocks::Kind::Exclusive, FileLockWait::none())
                 == ProcessFileLocks::Result::Held;
        return m_held;
    }
    // Its name still names it: it was not moved or replaced meanwhile.
    bool isStillThere() const
    {
        return FileIdentity::ofPath(QFile::encodeName(m_path), FileIdentity::Links::DoNotFollow)
               == m_identity;
    }

private:
    QString m_path;
    QFile m_file;
    FileIdentity m_identity;
    int m_error = 0;
    bool m_held = false;
};

SessionFolderJournal::SessionFolderJournal(SessionFileLock &own, Open open,
                                           SessionFileWrites &writes, const FileLockWait &wait)
    : m_folder(QFileInfo(own.path()).absolutePath())
    , m_path(pathFor(own.path()))
{
    FileLockWait::Deadline deadline(wait);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        Step step = take(open, writes, deadline.remaining());
        if (step == Step::Done)
            step = recover(own, writes);
        switch (step) {
        case Step::Done:
            m_open = true;
            return;
        case Step::Absent:
            m_absent = true;
            return;
        case Step::Busy:
            m_busy = true;
            letGo();
            return;
        case Step::Failed:
            letGo();
            return;
        case Step::Again:
            letGo();
            break;
        }
    }
    m_error = QStringLiteral("%1 keeps changing").arg(m_path);
}

SessionFolderJournal::~SessionFolderJournal()
{
    letGo();
}

QString SessionFolderJournal::pathFor(const QString &sessionPath)
{
    return beside(sessionPath, journalName);
}

std::optional<SessionFileJournal> SessionFolderJournal::pendingFor(const QString &sessionPath,
                                                                   const FileIdentity &identity)
{
    const std::optional<QByteArray> bytes = peek(pathFor(sessionPath));
    std::optional<SessionFileJournal> journal = bytes ? SessionFileJournal::decode(*bytes)
                                                      : std::nullopt;
    if (journal && (journal->fileName == nameOf(sessionPath) || journal->isFor(identity)))
        return journal;
    return std::nullopt;
}

bool SessionFolderJournal::isPendingFor(const QString &sessionPath)
{
    const std::optional<FileIdentity> identity = FileIdentity::ofPath(
        QFile::encodeName(sessionPath), FileIdentity::Links::Follow);
    return pendingFor(sessionPath, identity.value_or(FileIdentity())).has_value();
}

bool SessionFolderJournal::settleFor(const QString &sessionPath, SessionFileWrites &writes)
{
    const int fd = openSafely(QFile::encodeName(pathFor(sessionPath)), O_RDONLY);
    if (fd < 0)
        return errno == ENOENT;
    QFile journal;
    journal.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // Another rewrite may be writing its record: what it wrote so far of
    // it is no whole record, and once on the disk none of a record of this
    // file is left under it.
    return !unusable(fd).isEmpty() || writes.sync(journal);
}

SessionFolderJournal::Step SessionFolderJournal::take(Open open, SessionFileWrites &writes,
                                                      const FileLockWait &wait)
{
    const QByteArray path = QFile::encodeName(m_path);
    int fd = openSafely(path, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        if (open == Open::Existing)
            return Step::Absent;
        fd = openSafely(path, O_RDWR | O_CREAT | O_EXCL);
        if (fd < 0 && errno == EEXIST)
            return Step::Again;
        // Its name on the disk before any record relies on it; a journal
        // found later was put there so.
        if (fd >= 0 && !writes.syncFolder(m_folder)) {
            m_error = QStringLiteral("cannot put %1 on the disk: %2")
                          .arg(m_path, qt_error_string(errno));
            ::close(fd);
            ::unlink(path.constData());
            return Step::Failed;
        }
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP || error == EISDIR || error == ENXIO) {
            // Looked at as it is now: a journal made since is no link.
            bool regular = false;
            const std::optional<FileIdentity> found = entryAt(m_path, &regular);
            if (!found || regular)
                return Step::Again;
            m_identity = *found;
            return setAside(error == ELOOP ? QStringLiteral("it is a symbolic link")
                                           : QStringLiteral("it is not a regular file"));
        }
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, qt_error_string(error));
        return Step::Failed;
    }
    m_identity = *FileIdentity::ofDescriptor(fd);
    m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    // A pipe or a device is never held, nor used.
    if (!isRegularFile(fd))
        return setAside(QStringLiteral("it is not a regular file"));
    // Any other journal is held before it is set aside: no one uses it then.
    m_locked = ProcessFileLocks::acquire(fd, m_identity, ProcessFileLocks::Kind::Exclusive, wait)
               == ProcessFileLocks::Result::Held;
    if (!m_locked) {
        m_error = QStringLiteral("%1 is held by another rewrite").arg(m_path);
        return Step::Busy;
    }
    // Set aside or replaced while this one waited for the lock.
    if (FileIdentity::ofPath(path, FileIdentity::Links::DoNotFollow) != m_identity)
        return Step::Again;
    // Other names, more bytes than any record, also grown while this one
    // waited for the lock.
    if (const QString why = unusable(fd); !why.isEmpty())
        return setAside(why);
    return Step::Done;
}

SessionFolderJournal::Step SessionFolderJournal::recover(SessionFileLock &own,
                                                         SessionFileWrites &writes)
{
    if (!m_file.seek(0))
        return Step::Failed;
    const QByteArray bytes = m_file.read(SessionFileJournal::maxEncodedBytes);
    if (SessionFileJournal::isEarlierFormat(bytes))
        return setAside(
            QStringLiteral("it holds a record of an earlier version, which is not undone"));
    const std::optional<SessionFileJournal> journal = SessionFileJournal::decode(bytes);
    if (!journal)
        return Step::Done; // spent, or cut short before its file was touched
    if (const QString fault = journal->fault(); !fault.isEmpty())
        return setAside(fault);

    if (journal->isFor(own.identity()))
        return settle(*journal, own.file(), own.identity(), own.path(), writes);

    // The record's file under its name or, renamed in the folder since (its
    // name gone or given to another file), found by its inode.
    QString path = m_folder + QLatin1Char('/') + QFile::decodeName(journal->fileName);
    const std::optional<FileIdentity> atName = entryAt(path);
    if (!atName || !journal->isFor(*atName)) {
        if (const QString renamed = sessionFileWithInode(m_folder, journal->file.inode);
            !renamed.isEmpty())
            path = renamed;
        else if (journal->fileName == nameOf(own.path()))
            return settle(*journal, own.file(), own.identity(), own.path(), writes);
    }
    NamedFile named(path);
    switch (named.error()) {
    case 0:
        break;
    case ENOENT:
        // Deleted since, under any name: nothing left to put back.
        return markSpent(writes) ? Step::Done : Step::Failed;
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case EINVAL:
        return setAside(
            QStringLiteral("%1, which it names, is no regular file and is left alone").arg(path));
    default:
        return keepForItsFile(*journal, path, qt_error_string(named.error()), writes);
    }
    if (!named.hold())
        return keepForItsFile(*journal, path, QStringLiteral("it is in use"), writes);
    if (!named.isStillThere())
        return Step::Again;
    return settle(*journal, named.file(), named.identity(), path, writes);
}

SessionFolderJournal::Step SessionFolderJournal::settle(const SessionFileJournal &journal,
                                                        QFile &file, const FileIdentity &identity,
                                                        const QString &path,
                                                        SessionFileWrites &writes)
{
    if (const QString why = journal.mismatch(file, identity); !why.isEmpty())
        return setAside(
            QStringLiteral("%1 does not match the journal (%2); the file is kept as it is")
                .arg(path, why));
    if (!journal.isAfter(file) && !journal.isBefore(file)) {
        if (!journal.undo(file, writes))
            return keepForItsFile(journal, path, file.errorString(), writes);
        qCWarning(lcEngine).noquote()
            << "(SessionFolderJournal::recover) the unfinished rewrite of" << path << "is undone";
    }
    return markSpent(writes) ? Step::Done : Step::Failed;
}

SessionFolderJournal::Step SessionFolderJournal::keepForItsFile(const SessionFileJournal &journal,
                                                                const QString &path,
                                                                const QString &why,
                                                                SessionFileWrites &writes)
{
    if (!SessionFileOwnJournal::keep(m_folder, journal, writes, &m_error)) {
        qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover)" << m_error;
        return Step::Failed;
    }
    qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover) the unfinished rewrite of"
                                  << path
                                  << "cannot be undone now (" + why
                                         + "); it waits for that file alone";
    return markSpent(writes) ? Step::Done : Step::Failed;
}

SessionFolderJournal::Step SessionFolderJournal::setAside(const QString &reason)
{
    return SessionJournalFiles::setAside(m_path, m_identity, reason, &m_error) ? Step::Again
                                                                               : Step::Failed;
}

void SessionFolderJournal::letGo()
{
    if (m_locked)
        ProcessFileLocks::release(m_identity);
    m_locked = false;
    m_file.close();
}

bool SessionFolderJournal::write(const SessionFileJournal &journal, SessionFileWrites &writes)
{
    const QByteArray bytes = journal.encode();
    const bool written = writes.write(m_file, 0, bytes)
                         && (m_file.size() == bytes.size()
                             || writes.resize(m_file, quint64(bytes.size())))
                         && writes.sync(m_file);
    if (!written)
        m_error = m_file.errorString();
    return written;
}

bool SessionFolderJournal::markSpent(SessionFileWrites &writes)
{
    return writes.write(m_file, 0, QByteArray(SessionFileJournal::spentMarkSize, '\0'));
}
