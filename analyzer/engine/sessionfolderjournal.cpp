/*
 * Keeps a folder's undo record in one journal file and settles whatever record it finds there
 * before the journal may be used. The constructor loops: take() opens and locks the journal,
 * recover() decodes the record and finds the file it names, and settle() undoes the rewrite if it
 * was left half done and marks the record spent. A step that returns Again has the journal let go
 * before the next try. A writer then calls write() before it changes the session file and
 * markSpent() afterwards. The static functions peek at the journal without its lock.
 */
#include "sessionfolderjournal.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfilejournal.h"
#include "sessionfilelock.h"
#include "sessionfilewrites.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString journalName = QStringLiteral(".sessions.journal");
// How often the journal may be found set aside, replaced or busy before
// one taking it gives up.
constexpr int maxAttempts = 8;
// Limits the names tried for journals set aside within the same second.
constexpr int maxAsideNames = 100;

// Never through a link, never waiting on a pipe or a device.
int openSafely(const QByteArray &path, int flags)
{
    // With O_NOFOLLOW a link as the last part of the path fails with ELOOP, which callers tell
    // apart from other errors. The mode matters only together with O_CREAT.
    return ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Why what is open is no journal to use; empty when it is one.
QString unusable(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    // With a second hard link, writing a record would change a file known under another name as
    // well.
    if (status.st_nlink != 1)
        return QStringLiteral("it has other names");
    if (status.st_size > SessionFileJournal::maxEncodedBytes)
        return QStringLiteral("it is larger than any record (%1 bytes)").arg(status.st_size);
    return {};
}

// The bytes of the folder's journal, read without its lock; nothing when
// there is no journal to read.
std::optional<QByteArray> peek(const QString &sessionPath)
{
    const int fd = openSafely(QFile::encodeName(SessionFolderJournal::pathFor(sessionPath)),
                              O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (unusable(fd).isEmpty()) {
        QByteArray read(SessionFileJournal::maxEncodedBytes, Qt::Uninitialized);
        // What is read may be out of date at once, so it serves only as a hint: recover() reads
        // the journal again under its lock before acting on it.
        const ssize_t n = ::pread(fd, read.data(), std::size_t(read.size()), 0);
        if (n >= 0)
            bytes = read.left(qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

// Gives the encoded bytes, not a QString, because a record stores its file name in that form and
// the two are compared directly.
QByteArray nameOf(const QString &sessionPath)
{
    return QFile::encodeName(QFileInfo(sessionPath).fileName());
}

} // namespace

// A file of the folder that a record names, opened without following a
// link and held alone while the record is undone.
class SessionFolderJournal::NamedFile
{
public:
    // Never throws: a failed opening is kept in m_error, and recover() picks its step by that
    // errno. The file is open afterwards but not yet locked; hold() does that.
    NamedFile(const QString &path, const QByteArray &name)
        : m_path(path)
        , m_name(name)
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
        // Runs before the members are destroyed, so the lock is released while m_file is still
        // open.
        if (m_held)
            ProcessFileLocks::release(m_identity);
    }

    const QString &path() const { return m_path; }
    const QByteArray &name() const { return m_name; }
    // errno of the opening; 0 when open, EINVAL for no regular file.
    int error() const { return m_error; }
    bool isHeld() const { return m_held; }
    QFile &file() { return m_file; }
    const FileIdentity &identity() const { return m_identity; }

    // May be called again after Busy: the constructor of the journal waits on the same object that
    // recover() could not lock at once.
    ProcessFileLocks::Result hold(ProcessFileLocks::Wait wait)
    {
        const ProcessFileLocks::Result result = ProcessFileLocks::acquire(
            m_file.handle(), m_identity, ProcessFileLocks::Kind::Exclusive, wait);
        m_held = result == ProcessFileLocks::Result::Held;
        return result;
    }
    // Its name still names it: it was not moved or replaced meanwhile.
    bool isStillThere() const
    {
        return FileIdentity::ofPath(QFile::encodeName(m_path), FileIdentity::Links::DoNotFollow)
               == m_identity;
    }

private:
    QString m_path;
    QByteArray m_name;
    QFile m_file;
    FileIdentity m_identity;
    int m_error = 0;
    bool m_held = false;
};

// Expects own to be locked already, and open for writing if its record is to be undone. Afterwards
// the journal is open with no record pending, absent, or failed.
SessionFolderJournal::SessionFolderJournal(SessionFileLock &own, Open open,
                                           SessionFileWrites &writes)
    : m_folder(QFileInfo(own.path()).absolutePath())
    , m_path(pathFor(own.path()))
{
    // A file of the folder whose record waits to be undone, and which
    // another thread or program holds: waited for without the journal.
    std::unique_ptr<NamedFile> waited;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        // Waiting is done here because the journal has been let go by now. Say the record names B,
        // which another thread holds: the first pass gets Busy and returns Again, the second waits
        // here for B and only then takes the journal. If B cannot be held, it is dropped and
        // recover() opens it anew.
        if (waited && !waited->isHeld()
            && waited->hold(ProcessFileLocks::Wait::Yes) != ProcessFileLocks::Result::Held)
            waited.reset();
        Step step = take(open, writes);
        if (step == Step::Done)
            step = recover(own, writes, waited);
        switch (step) {
        case Step::Done:
            m_open = true;
            return;
        // Reached only with Open::Existing: a folder without a journal has nothing to undo.
        case Step::Absent:
            m_absent = true;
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
    return QFileInfo(sessionPath).dir().filePath(journalName);
}

// Takes no lock, so it is cheap enough to ask at each access. A spent or incomplete record does
// not decode and counts as not pending.
bool SessionFolderJournal::isPendingFor(const QString &sessionPath)
{
    const std::optional<QByteArray> bytes = peek(sessionPath);
    if (!bytes)
        return false;
    const std::optional<SessionFileJournal> journal = SessionFileJournal::decode(*bytes);
    return journal && journal->fileName == nameOf(sessionPath);
}

// markSpent() does not sync, so after a crash the disk could still hold the last record whole.
// When that record names this file, the journal is synced before the caller changes the file
// without a record of its own. True when there was nothing to settle.
bool SessionFolderJournal::settleFor(const QString &sessionPath, SessionFileWrites &writes)
{
    const std::optional<QByteArray> bytes = peek(sessionPath);
    if (!bytes || SessionFileJournal::fileNameOfLast(*bytes) != nameOf(sessionPath))
        return true;
    // A descriptor open for reading is enough, as a sync covers the file's data whichever
    // descriptor wrote it.
    const int fd = openSafely(QFile::encodeName(pathFor(sessionPath)), O_RDONLY);
    if (fd < 0)
        return false;
    QFile journal;
    journal.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return writes.sync(journal);
}

SessionFolderJournal::Step SessionFolderJournal::take(Open open, SessionFileWrites &writes)
{
    const QByteArray path = QFile::encodeName(m_path);
    // Tried without O_CREAT first, so that the code knows whether it made the journal itself and
    // must sync the folder.
    int fd = openSafely(path, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        if (open == Open::Existing)
            return Step::Absent;
        // O_EXCL fails with EEXIST when another thread or program created the journal in the
        // meantime; the next attempt then opens theirs.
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
        // Saved before other calls can overwrite errno.
        const int error = errno;
        if (error == ELOOP)
            return setAside(QStringLiteral("it is a symbolic link"));
        if (error == EISDIR || error == ENXIO)
            return setAside(QStringLiteral("it is not a regular file"));
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, qt_error_string(error));
        return Step::Failed;
    }
    // m_file does not own the descriptor yet, so it is closed by hand. The same check further down
    // leaves that to letGo(), which the constructor calls on Again and on Failed.
    if (const QString why = unusable(fd); !why.isEmpty()) {
        ::close(fd);
        return setAside(why);
    }
    m_identity = *FileIdentity::ofDescriptor(fd);
    m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    m_locked = ProcessFileLocks::acquire(fd, m_identity, ProcessFileLocks::Kind::Exclusive,
                                         ProcessFileLocks::Wait::Yes)
               == ProcessFileLocks::Result::Held;
    if (!m_locked) {
        m_error = QStringLiteral("cannot lock %1").arg(m_path);
        return Step::Failed;
    }
    // Set aside or replaced while this one waited for the lock.
    if (FileIdentity::ofPath(path, FileIdentity::Links::DoNotFollow) != m_identity)
        return Step::Again;
    // Grown while this one waited for the lock.
    if (const QString why = unusable(fd); !why.isEmpty())
        return setAside(why);
    return Step::Done;
}

// Handles the one record that a journal holds, at its start. Done means that the journal may take
// a new record; any path that cannot settle the old one either sets the journal aside or fails, so
// an unfinished undo is not written over.
SessionFolderJournal::Step SessionFolderJournal::recover(SessionFileLock &own,
                                                         SessionFileWrites &writes,
                                                         std::unique_ptr<NamedFile> &waited)
{
    if (!m_file.seek(0))
        return Step::Failed;
    const QByteArray bytes = m_file.read(SessionFileJournal::maxEncodedBytes);
    // Asked before decoding, because a record that does not decode is taken for a spent one and
    // would be overwritten.
    if (SessionFileJournal::isEarlierFormat(bytes))
        return setAside(
            QStringLiteral("it holds a record of an earlier version, which is not undone"));
    const std::optional<SessionFileJournal> journal = SessionFileJournal::decode(bytes);
    if (!journal)
        return Step::Done; // spent, or cut short before its file was touched
    if (const QString fault = journal->fault(); !fault.isEmpty())
        return setAside(fault);

    const QString path = m_folder + QLatin1Char('/') + QFile::decodeName(journal->fileName);
    // The caller already holds this file, so its own descriptor and lock are used; opening it as a
    // NamedFile would ask for a second lock on it.
    if (journal->fileName == nameOf(own.path()))
        return settle(*journal, own.file(), own.identity(), path, writes);

    // A file waited for in an earlier pass is kept only if the record still names it; the journal
    // was free meanwhile and may hold another record by now.
    if (!waited || waited->name() != journal->fileName)
        waited = std::make_unique<NamedFile>(path, journal->fileName);
    switch (waited->error()) {
    case 0:
        break;
    case ENOENT:
        // Deleted since: nothing left to put back.
        waited.reset();
        return markSpent(writes) ? Step::Done : Step::Failed;
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case EINVAL:
        waited.reset();
        return setAside(
            QStringLiteral("%1, which it names, is no regular file and is left alone").arg(path));
    // For example EACCES: the file is there but cannot be opened now, so the record stays for a
    // later try.
    default:
        m_error = QStringLiteral("the unfinished rewrite of %1 cannot be undone yet: %2")
                      .arg(path, qt_error_string(waited->error()));
        qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover)" << m_error;
        return Step::Failed;
    }
    if (!waited->isHeld()) {
        // Must not wait while the journal is locked: the holder of the file may itself be waiting
        // for the journal, and neither would go on.
        switch (waited->hold(ProcessFileLocks::Wait::No)) {
        case ProcessFileLocks::Result::Held:
            break;
        // waited stays set, which tells the constructor what to wait for.
        case ProcessFileLocks::Result::Busy:
            return Step::Again;
        case ProcessFileLocks::Result::Refused:
            m_error = QStringLiteral("the unfinished rewrite of %1 cannot be undone by a thread "
                                     "that reads it")
                          .arg(path);
            return Step::Failed;
        }
    }
    // Between opening and locking, the name may have gone to another file; undoing would then
    // change one that is no longer in that place.
    if (!waited->isStillThere()) {
        waited.reset();
        return Step::Again;
    }
    const Step step = settle(*journal, waited->file(), waited->identity(), path, writes);
    // Lets the file go only after settle() has marked the record spent, so no one reaches it
    // between the two.
    waited.reset();
    return step;
}

// Has three outcomes: a file that does not match sets the journal aside, one that reads wholly as
// before or as after needs no change, and one in between is undone. In the last two cases the
// record is then spent.
SessionFolderJournal::Step SessionFolderJournal::settle(const SessionFileJournal &journal,
                                                        QFile &file, const FileIdentity &identity,
                                                        const QString &path,
                                                        SessionFileWrites &writes)
{
    if (!journal.matches(file, identity))
        return setAside(
            QStringLiteral("%1 does not match the journal; the file is kept as it is").arg(path));
    // In between is, for instance, a file whose flag byte was changed while its tail is still the
    // old one.
    if (!journal.isAfter(file) && !journal.isBefore(file)) {
        if (!journal.undo(file, writes)) {
            m_error = QStringLiteral("the unfinished rewrite of %1 cannot be undone yet: %2")
                          .arg(path, file.errorString());
            qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover)" << m_error;
            return Step::Failed;
        }
        qCWarning(lcEngine).noquote()
            << "(SessionFolderJournal::recover) the unfinished rewrite of" << path << "is undone";
    }
    // Spent only after the undo has succeeded. If a crash comes between the two, the next access
    // finds the file as before and just marks the record.
    return markSpent(writes) ? Step::Done : Step::Failed;
}

// Renames the journal so that its bytes are kept, and returns Again, since the usual name is free
// and the next attempt can start afresh.
SessionFolderJournal::Step SessionFolderJournal::setAside(const QString &reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(
        QStringLiteral("yyyyMMddThhmmss"));
    const QByteArray from = QFile::encodeName(m_path);
    // The first name ends in the stamp alone, the next ones in -1, -2 and so on up to -99.
    for (int n = 0; n < maxAsideNames; ++n) {
        QString name = journalName + QStringLiteral(".set-aside-") + stamp;
        if (n > 0)
            name += QLatin1Char('-') + QString::number(n);
        const QByteArray to = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        struct stat status;
        // rename() would silently replace an existing file, so taken names are skipped. lstat()
        // also counts a link that leads nowhere as taken.
        if (::lstat(to.constData(), &status) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0) {
            qCWarning(lcEngine).noquote()
                << QStringLiteral("(SessionFolderJournal) the journal %1 is set aside as %2: %3")
                       .arg(m_path, name, reason);
            return Step::Again;
        }
        if (errno == ENOENT)
            return Step::Again; // set aside by another thread or program
        break;
    }
    m_error = QStringLiteral("the journal %1 cannot be set aside (%2): %3")
                  .arg(m_path, reason, qt_error_string(errno));
    qCWarning(lcEngine).noquote() << "(SessionFolderJournal)" << m_error;
    return Step::Failed;
}

// Can be called at any stage, even when take() failed before locking, and again by the destructor.
void SessionFolderJournal::letGo()
{
    if (m_locked)
        ProcessFileLocks::release(m_identity);
    m_locked = false;
    m_file.close();
}

// Returns true only once the record has been synced, because the caller changes the session file
// next and depends on it after a crash.
bool SessionFolderJournal::write(const SessionFileJournal &journal, SessionFileWrites &writes)
{
    const QByteArray bytes = journal.encode();
    // Writes over the old record from the start and resizes only when the length differs: a record
    // of 300 bytes over one of 500 cuts the file to 300, so no old bytes trail behind.
    const bool written = writes.write(m_file, 0, bytes)
                         && (m_file.size() == bytes.size()
                             || writes.resize(m_file, quint64(bytes.size())))
                         && writes.sync(m_file);
    if (!written)
        m_error = m_file.errorString();
    return written;
}

// Zeroes only the start of the record, which is enough for it not to decode; the rest stays until
// the next write(). Nothing is synced: if the mark is lost in a crash, settle() meets the record
// again and compares it with the file.
bool SessionFolderJournal::markSpent(SessionFileWrites &writes)
{
    return writes.write(m_file, 0, QByteArray(SessionFileJournal::spentMarkSize, '\0'));
}
