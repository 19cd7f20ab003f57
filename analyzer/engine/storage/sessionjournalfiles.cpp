/*
 * Handles journals as directory entries and open descriptors: builds their paths, opens and checks
 * them, reads and writes their bytes, and renames away what cannot serve. No state lasts between
 * calls except the mutex in setAside, so locking the journal is up to the caller. A FileIdentity
 * ties a check to the rename that follows it: entryAt yields one, and setAside compares it again
 * before and after renaming. Record bytes go through SessionFileWrites, while names are reserved
 * and renamed by direct system calls.
 */
#include "sessionjournalfiles.h"

#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilewrites.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried for one stamp: the bare one, then -1 to -99.
constexpr int maxAsideNames = 100;

// Makes the name, empty, for this program alone: a folder for a folder to
// be renamed onto it, a file for anything else.
bool makeAsideName(const QByteArray &to, bool folder)
{
    // rename() puts a folder only onto an empty folder, and a file or link only onto something
    // that is no folder, so the placeholder has to be of the same sort.
    if (folder)
        return ::mkdir(to.constData(), 0700) == 0;
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// May change errno: a caller that still needs it saves it first.
void removeAsideName(const QByteArray &to, bool folder)
{
    if (folder)
        ::rmdir(to.constData());
    else
        ::unlink(to.constData());
}

} // namespace

QString SessionJournalFiles::beside(const QString &sessionPath, const QString &name)
{
    const qsizetype slash = sessionPath.lastIndexOf(QLatin1Char('/'));
    // "/a/b.tq1" gives "/a/" and the name; a path without a slash gives the bare name, relative as
    // the path was.
    return slash < 0 ? name : sessionPath.left(slash + 1) + name;
}

QString SessionJournalFiles::fileNameOf(const QString &sessionPath)
{
    // Without a slash the index is -1, so the whole path is returned.
    return sessionPath.mid(sessionPath.lastIndexOf(QLatin1Char('/')) + 1);
}

int SessionJournalFiles::openSafely(const QByteArray &path, int flags)
{
    // O_NONBLOCK keeps a FIFO under the name from holding up the open; the mode counts only when
    // flags hold O_CREAT.
    return ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Empty means usable. The open descriptor is judged, not the path, so a name replaced meanwhile
// does not change the answer.
QString SessionJournalFiles::unusable(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    if (status.st_nlink != 1)
        return QStringLiteral("it has other names");
    if (status.st_size > SessionFileJournal::maxEncodedBytes)
        return QStringLiteral("it is larger than any record (%1 bytes)").arg(status.st_size);
    return {};
}

std::optional<QByteArray> SessionJournalFiles::peek(const QString &path, bool *unreadable)
{
    const int fd = openSafely(QFile::encodeName(path), O_RDONLY);
    if (fd < 0) {
        // Set to true here but never to false, so the caller initializes it. A missing file or a
        // link leaves it as it was.
        if (unreadable && (errno == EACCES || errno == EPERM))
            *unreadable = true;
        return std::nullopt;
    }
    std::optional<QByteArray> bytes;
    if (unusable(fd).isEmpty()) {
        // A file that passed holds at most this many bytes when checked. An empty one gives an
        // empty array, not nullopt.
        QByteArray read(SessionFileJournal::maxEncodedBytes, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, read.data(), std::size_t(read.size()), 0);
        if (n >= 0)
            bytes = read.left(qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

void SessionJournalFiles::shareLike(int fd, const QString &sessionPath)
{
    struct stat journal;
    struct stat session;
    if (::fstat(fd, &journal) != 0 || journal.st_uid != ::geteuid()
        || ::stat(QFile::encodeName(sessionPath).constData(), &session) != 0)
        return;
    // Bits are added, never taken away, and execute bits are left out: a journal of 0600 beside a
    // session file of 0755 becomes 0644.
    const mode_t wanted = journal.st_mode | (session.st_mode & (S_IRWXG | S_IRWXO) & 0666);
    if ((journal.st_mode & 07777) != (wanted & 07777))
        ::fchmod(fd, wanted & 07777);
}

bool SessionJournalFiles::writeRecord(QFile &file, const QByteArray &bytes,
                                      SessionFileWrites &writes)
{
    // A shorter record leaves the end of a longer one behind it until the resize; the sync comes
    // last so that it covers both changes.
    return writes.write(file, 0, bytes)
           && (file.size() == bytes.size() || writes.resize(file, quint64(bytes.size())))
           && writes.sync(file);
}

std::optional<FileIdentity> SessionJournalFiles::entryAt(const QString &path, bool *regular)
{
    struct stat status;
    // lstat() identifies a link itself, not its target. On failure regular is left untouched.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (regular)
        *regular = S_ISREG(status.st_mode);
    return FileIdentity::ofStatus(status);
}

// True means the path no longer names what was checked, whoever moved it, so the caller can take
// the journal again. False fills error, which must not be null.
bool SessionJournalFiles::setAside(const QString &path, const FileIdentity &checked,
                                   const QString &reason, QString *error)
{
    // What cannot be held (a link, a folder) is checked, then renamed: two
    // threads doing it at once would each find it still there, and the
    // later one rename the journal the earlier one made in its place.
    static QMutex oneAtATime;
    const QMutexLocker locked(&oneAtATime);
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(
        QStringLiteral("yyyyMMddThhmmss"));
    const QByteArray from = QFile::encodeName(path);
    // isDir() follows links, but rename() moves the link itself, so a link to a folder needs a
    // file as placeholder.
    const bool folder = info.isDir() && !info.isSymLink();
    QString name;
    QByteArray to;
    // rename() silently replaces its target, so a name is first reserved by making it: what gets
    // replaced is then this call's own empty entry. A name already there leads to the next number;
    // any other error ends the search.
    for (int n = 0; n < maxAsideNames && name.isEmpty(); ++n) {
        QString tried = info.fileName() + QStringLiteral(".set-aside-") + stamp;
        if (n > 0)
            tried += QLatin1Char('-') + QString::number(n);
        to = QFile::encodeName(info.path() + QLatin1Char('/') + tried);
        if (makeAsideName(to, folder))
            name = tried;
        else if (errno != EEXIST)
            break;
    }
    int failure = errno;
    if (!name.isEmpty()) {
        // Set aside by another program since it was checked: nothing to do.
        if (entryAt(path) != checked) {
            removeAsideName(to, folder);
            return true;
        }
        if (::rename(from.constData(), to.constData()) == 0) {
            // rename() goes by name and cannot be told which file to move, so what arrived is
            // compared. A wrong one goes back by link(), which, unlike rename(), fails rather than
            // replace a journal made there since.
            if (entryAt(info.path() + QLatin1Char('/') + name) == checked) {
                qCWarning(lcEngine).noquote()
                    << QStringLiteral(
                           "(SessionFolderJournal) the journal %1 is set aside as %2: %3")
                           .arg(path, name, reason);
                return true;
            }
            // What no one could hold was set aside by another program, and a
            // new journal made, just before the rename: that one goes back.
            if (::link(to.constData(), from.constData()) != 0 || ::unlink(to.constData()) != 0)
                qCWarning(lcEngine).noquote()
                    << QStringLiteral("(SessionFolderJournal) a journal made meanwhile stays "
                                      "set aside as %1: %2")
                           .arg(name, qt_error_string(errno));
            return true;
        }
        // Saved before removing the placeholder can overwrite it.
        failure = errno;
        removeAsideName(to, folder);
        if (failure == ENOENT || entryAt(path) != checked)
            return true; // set aside by another thread or program
    }
    *error = QStringLiteral("the journal %1 cannot be set aside (%2): %3")
                 .arg(path, reason, qt_error_string(failure));
    qCWarning(lcEngine).noquote() << "(SessionFolderJournal)" << *error;
    return false;
}

QString SessionJournalFiles::sessionFileWithInode(const QString &folder, quint64 inode)
{
    DIR *entries = ::opendir(QFile::encodeName(folder).constData());
    if (!entries)
        return {};
    QString found;
    while (const dirent *entry = ::readdir(entries)) {
        struct stat status;
        // Links are not followed and only regular files count, so the path returned is an entry of
        // this folder itself. The first match ends the search; none gives an empty string.
        if (SessionFileJournal::isPlainSessionName(entry->d_name)
            && ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && quint64(status.st_ino) == inode) {
            found = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
            break;
        }
    }
    ::closedir(entries);
    return found;
}
