/*
 * Writes and reads whole files for tests and makes byte contents that can be predicted from a size
 * or count and a seed.
 */
#include "testfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Flushed here, so that a failure to write the last bytes is reported too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString writeTestFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    return writeFileBytes(path, bytes) ? path : QString();
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<unsigned char> toByteVector(const QByteArray &bytes)
{
    return std::vector<unsigned char>(bytes.cbegin(), bytes.cend());
}

QByteArray patternBytes(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // 7 and 251 share no factor, so the values repeat only after 251 bytes: with seed 0 they run
    // 0, 7, 14 and, at index 36, 252 % 251 = 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) % 251);
    return bytes;
}

QByteArray tgmFileBytes(int records, char seed)
{
    constexpr int recordSize = 111;
    QByteArray body;
    for (int i = 0; i < records; ++i)
        body += QByteArray(recordSize, char(seed + i));
    // Two records give 32 digest bytes and 222 record bytes, 254 in all.
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
}
