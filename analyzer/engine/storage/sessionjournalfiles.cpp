#include "sessionjournalfiles.h"

#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilewrites.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int maxAsideNames = 100;

} // namespace

QString SessionJournalFiles::beside(const QString &sessionPath, const QString &name)
{
    const qsizetype slash = sessionPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : sessionPath.left(slash + 1) + name;
}

QString SessionJournalFiles::fileNameOf(const QString &sessionPath)
{
    return sessionPath.mid(sessionPath.lastIndexOf(QLatin1Char('/')) + 1);
}

int SessionJournalFiles::openSafely(const QByteArray &path, int flags)
{
    return ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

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

std::optional<QByteArray> SessionJournalFiles::peek(const QString &path)
{
    const int fd = openSafely(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (unusable(fd).isEmpty()) {
        QByteArray read(SessionFileJournal::maxEncodedBytes, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, read.data(), std::size_t(read.size()), 0);
        if (n >= 0)
            bytes = read.left(qsizetype(n));
    }
    ::close(fd);
    return bytes;
}

bool SessionJournalFiles::writeRecord(QFile &file, const QByteArray &bytes,
                                      SessionFileWrites &writes)
{
    return writes.write(file, 0, bytes)
           && (file.size() == bytes.size() || writes.resize(file, quint64(bytes.size())))
           && writes.sync(file);
}

bool SessionJournalFiles::setAside(const QString &path, const QString &reason, QString *error)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(
        QStringLiteral("yyyyMMddThhmmss"));
    const QByteArray from = QFile::encodeName(path);
    for (int n = 0; n < maxAsideNames; ++n) {
        QString name = info.fileName() + QStringLiteral(".set-aside-") + stamp;
        if (n > 0)
            name += QLatin1Char('-') + QString::number(n);
        const QByteArray to = QFile::encodeName(info.path() + QLatin1Char('/') + name);
        struct stat status;
        if (::lstat(to.constData(), &status) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0) {
            qCWarning(lcEngine).noquote()
                << QStringLiteral("(SessionFolderJournal) the journal %1 is set aside as %2: %3")
                       .arg(path, name, reason);
            return true;
        }
        if (errno == ENOENT)
            return true; // set aside by another thread or program
        break;
    }
    *error = QStringLiteral("the journal %1 cannot be set aside (%2): %3")
                 .arg(path, reason, qt_error_string(errno));
    qCWarning(lcEngine).noquote() << "(SessionFolderJournal)" << *error;
    return false;
}
