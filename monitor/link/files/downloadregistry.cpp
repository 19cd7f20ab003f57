/*
 * Reads and extends a file of packed numbers, keeping nothing in memory but its path. Reading and
 * appending both start from storedNumbers(), which tells a missing file (empty bytes) from an
 * unreadable one (nullopt). read() turns the latter into an empty list, while append() gives up so
 * that the old numbers are not overwritten.
 */
#include "downloadregistry.h"

#include "atomicfile.h"
#include "linkfileslog.h"

#include <QFile>
#include <QtEndian>

#include <optional>

namespace {

// The whole numbers stored, as bytes; nothing when an existing file cannot
// be read (it must then not be replaced).
std::optional<QByteArray> storedNumbers(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so the bytes alone do not show a failed
    // read.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const qsizetype remainder = bytes.size() % DownloadRegistry::numberSize;
    if (remainder != 0) {
        qCWarning(linkFilesLog).noquote()
            << QStringLiteral("(DownloadRegistry) %1: %2 trailing bytes ignored")
                   .arg(path)
                   .arg(remainder);
        // Of 10 bytes, 10 % 4 = 2 go and two whole numbers stay. read() steps four bytes at a time
        // and relies on this, and append() needs it to keep the new number aligned.
        bytes.chop(remainder);
    }
    return bytes;
}

} // namespace

DownloadRegistry::DownloadRegistry(const QString &path)
    : m_path(path)
{
}

bool DownloadRegistry::exists() const
{
    return QFile::exists(m_path);
}

QList<std::uint32_t> DownloadRegistry::read() const
{
    const std::optional<QByteArray> bytes = storedNumbers(m_path);
    QList<std::uint32_t> numbers;
    if (!bytes) {
        qCWarning(linkFilesLog).noquote()
            << QStringLiteral("(DownloadRegistry) %1 cannot be read").arg(m_path);
        return numbers;
    }
    numbers.reserve(bytes->size() / numberSize);
    for (qsizetype at = 0; at < bytes->size(); at += numberSize)
        numbers.append(qFromLittleEndian<std::uint32_t>(bytes->constData() + at));
    return numbers;
}

bool DownloadRegistry::append(std::uint32_t number) const
{
    std::optional<QByteArray> bytes = storedNumbers(m_path);
    if (!bytes) {
        qCWarning(linkFilesLog).noquote()
            << QStringLiteral("(DownloadRegistry) %1 cannot be read: %2 not recorded")
                   .arg(m_path)
                   .arg(number);
        return false;
    }
    char raw[numberSize];
    qToLittleEndian(number, raw);
    // Duplicates are not looked for: a number appended twice is stored twice.
    bytes->append(raw, numberSize);

    QString error;
    if (!AtomicFile::write(m_path, *bytes, &error)) {
        qCWarning(linkFilesLog).noquote()
            << QStringLiteral("(DownloadRegistry) %1 cannot be written (%2): %3 "
                              "not recorded")
                   .arg(m_path, error)
                   .arg(number);
        return false;
    }
    return true;
}
