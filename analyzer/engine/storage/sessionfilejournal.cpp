#include "sessionfilejournal.h"

#include "sessionfilelayout.h"
#include "sessionfilewrites.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr char magic[] = "TQ1UNDO3";
constexpr char earlierMagic[] = "TQ1UNDO2";
// What follows a record's fields, which a build that knows only those
// leaves alone: its magic, then the fields it adds, whose digest the record
// holds.
constexpr char moreMagic[] = "TQ1MORE1";
constexpr qsizetype magicSize = sizeof magic - 1;
static_assert(sizeof moreMagic - 1 == magicSize);
constexpr auto hashAlgorithm = QCryptographicHash::Sha256;
constexpr qsizetype hashSize = 32;
constexpr qsizetype maxNameBytes = 255;
static_assert(SessionFileJournal::spentMarkSize == magicSize + hashSize);
constexpr char sessionExtension[] = ".tq1";
// Past this a tail's end would not fit a file's size.
constexpr quint64 maxTailOffset = quint64(std::numeric_limits<qint64>::max())
                                  - quint64(SessionFileJournal::maxTailBytes);

// Magic, hash, name, identity, offsets and flags, the stretch's hash and
// two tails; then the magic of what follows, the start's hash and the time
// the file was made.
static_assert(SessionFileJournal::spentMarkSize + 4 + maxNameBytes + 16 + 8 + 2 + 8 + 4 + hashSize
                  + 2 * (4 + SessionFileJournal::maxTailBytes) + magicSize + 4 + hashSize + 1 + 8
              <= SessionFileJournal::maxEncodedBytes);

template<typename T>
void append(QByteArray &bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, qsizetype(sizeof raw));
}

void appendBlock(QByteArray &bytes, QByteArrayView block)
{
    append(bytes, quint32(block.size()));
    bytes.append(block);
}

// Reads the record's fields in order; every read past the end fails.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype offset() const { return m_offset; }

    template<typename T>
    bool read(T &value)
    {
        if (m_bytes.size() - m_offset < qsizetype(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_bytes.data() + m_offset);
        m_offset += qsizetype(sizeof(T));
        return true;
    }

    bool readBlock(QByteArray &block)
    {
        quint32 size = 0;
        if (!read(size) || quint64(m_bytes.size() - m_offset) < size)
            return false;
        block = m_bytes.sliced(m_offset, qsizetype(size)).toByteArray();
        m_offset += qsizetype(size);
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
};

bool readAt(QIODevice &file, quint64 offset, qint64 size, QByteArray *bytes)
{
    if (!file.seek(qint64(offset)))
        return false;
    *bytes = file.read(size);
    return bytes->size() == size;
}

// The fields kept after the others: empty when there are none.
QByteArray moreFields(const SessionFileJournal &record)
{
    QByteArray more;
    if (record.headHash.isEmpty() && !record.madeAt)
        return more;
    appendBlock(more, record.headHash);
    append(more, quint8(record.madeAt ? 1 : 0));
    append(more, record.madeAt.value_or(0));
    return more;
}

// What a record holds in place of the device number, which tells nothing
// (SessionFileJournal::file), when fields follow it: their digest, under the
// record's own hash, so that fields an older record left behind never read
// as this one's.
quint64 digestOf(const QByteArray &more)
{
    return qFromLittleEndian<quint64>(QCryptographicHash::hash(more, hashAlgorithm).constData());
}

// The stretch at the start of the recording: up to stretchBytes, ending
// before the new-session byte.
std::optional<QByteArray> headHashOf(QIODevice &file, quint64 flagOffset)
{
    QByteArray head;
    if (!readAt(file, 0, qint64(std::min(flagOffset, SessionFileJournal::stretchBytes)), &head))
        return std::nullopt;
    return QCryptographicHash::hash(head, hashAlgorithm);
}

// When the file was made, in nanoseconds since 1970, where its file system
// keeps it: unlike an inode number, it is the file's own, which a file
// made since in its place does not share.
std::optional<qint64> madeAtOf(const QFileDevice &file)
{
#if defined(STATX_BTIME)
    struct statx status;
    if (::statx(file.handle(), "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0
        || !(status.stx_mask & STATX_BTIME))
        return std::nullopt;
    return qint64(status.stx_btime.tv_sec) * 1000000000 + qint64(status.stx_btime.tv_nsec);
#elif defined(__APPLE__)
    struct stat status;
    if (::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return qint64(status.st_birthtimespec.tv_sec) * 1000000000
           + qint64(status.st_birthtimespec.tv_nsec);
#else
    Q_UNUSED(file);
    return std::nullopt;
#endif
}

// Whether a tail at tailOffset starts where the file's layout ends its
// recording (items 1 to 9 and a suspension block with samples), so that
// putting the tail back cuts nothing of it. An empty block is a tail's when
// a rewrite added it to a file without one: the tail may then start before
// or after it. The rewrite never writes a block's first byte as 1, so a
// block with samples, whole or cut, is the file's own.
bool startsAtEndOfRecording(const SessionFileLayout &layout, quint64 flagOffset, quint64 tailOffset)
{
    if (layout.flagOffset != flagOffset)
        return false;
    const quint64 afterFlag = flagOffset + 1;
    switch (layout.suspension) {
    case SessionFileLayout::Suspension::Samples:
        return tailOffset == layout.trailerOffset;
    case SessionFileLayout::Suspension::Empty:
        return tailOffset == layout.trailerOffset || tailOffset == afterFlag;
    case SessionFileLayout::Suspension::Missing:
    case SessionFileLayout::Suspension::OldTrailer:
        return tailOffset == afterFlag;
    case SessionFileLayout::Suspension::Cut:
        return !layout.withSamples && tailOffset == afterFlag;
    }
    return false;
}

} // namespace

bool SessionFileJournal::isPlainSessionName(QByteArrayView name)
{
    const qsizetype extension = qsizetype(sizeof sessionExtension - 1);
    return name.size() > extension && name.size() <= maxNameBytes && !name.contains('/')
           && !name.contains('\0')
           && name.last(extension).toByteArray().toLower() == sessionExtension;
}

bool SessionFileJournal::identify(QFileDevice &file)
{
    std::optional<QByteArray> hash = stretchHashOf(file, flagOffset, oldFlag, tailOffset);
    std::optional<QByteArray> head = headHashOf(file, flagOffset);
    if (!hash || !head)
        return false;
    stretchHash = std::move(*hash);
    headHash = std::move(*head);
    madeAt = madeAtOf(file);
    return true;
}

std::optional<QByteArray> SessionFileJournal::stretchHashOf(QIODevice &file, quint64 flagOffset,
                                                            char flag, quint64 tailOffset)
{
    const quint64 start = stretchStartBefore(tailOffset);
    QByteArray stretch;
    if (!readAt(file, start, qint64(tailOffset - start), &stretch))
        return std::nullopt;
    if (flagOffset >= start && flagOffset < tailOffset)
        stretch[qsizetype(flagOffset - start)] = flag;
    return QCryptographicHash::hash(stretch, hashAlgorithm);
}

QString SessionFileJournal::mismatch(QFileDevice &file, const FileIdentity &identity) const
{
    if (!isFor(identity))
        return QStringLiteral("it is another file");
    return mismatchUnderItsName(file);
}

QString SessionFileJournal::mismatchUnderItsName(QFileDevice &file) const
{
    if (madeAt) {
        if (const std::optional<qint64> made = madeAtOf(file); made && *made != *madeAt)
            return QStringLiteral("it was made at another time than the recorded file (a copy, "
                                  "or a file made in its place)");
    }
    // What the rewrite and its undo leave lies between the two sizes.
    const quint64 size = quint64(file.size());
    if (size < std::min(oldSize(), newSize()) || size > std::max(oldSize(), newSize()))
        return QStringLiteral("its size is neither the one before nor the one after");
    QByteArray flag;
    if (!readAt(file, flagOffset, 1, &flag) || (flag[0] != oldFlag && flag[0] != newFlag))
        return QStringLiteral("its new-session byte is neither the one before nor the one after");
    if (stretchHashOf(file, flagOffset, oldFlag, tailOffset) != stretchHash)
        return QStringLiteral("its recording before the tail is not the one recorded");
    if (!headHash.isEmpty() && headHashOf(file, flagOffset) != headHash)
        return QStringLiteral("the start of its recording is not the one recorded");
    const std::optional<SessionFileLayout> layout = SessionFileLayout::scan(file);
    if (!layout || !startsAtEndOfRecording(*layout, flagOffset, tailOffset))
        return QStringLiteral("its recording does not end where the recorded tail starts");
    if (!holdsWhatARewriteLeaves(file))
        return QStringLiteral("its tail holds bytes that neither the rewrite nor its undo writes "
                              "(put there since)");
    return {};
}

bool SessionFileJournal::isAfter(QFileDevice &file) const
{
    return holds(file, newFlag, newTail);
}

bool SessionFileJournal::isBefore(QFileDevice &file) const
{
    return holds(file, oldFlag, oldTail);
}

bool SessionFileJournal::holds(QFileDevice &file, char flag, const QByteArray &tail) const
{
    QByteArray flagFound;
    QByteArray tailFound;
    return quint64(file.size()) == tailOffset + quint64(tail.size())
           && readAt(file, flagOffset, 1, &flagFound) && flagFound[0] == flag
           && readAt(file, tailOffset, tail.size(), &tailFound) && tailFound == tail;
}

bool SessionFileJournal::holdsWhatARewriteLeaves(QFileDevice &file) const
{
    QByteArray tail;
    if (!readAt(file, tailOffset, file.size() - qint64(tailOffset), &tail))
        return false;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char found = tail[i];
        const bool old = i < oldTail.size() ? found == oldTail[i] : found == '\0';
        if (!old && !(i < newTail.size() && found == newTail[i]))
            return false;
    }
    return true;
}

QByteArray SessionFileJournal::encode() const
{
    const QByteArray more = moreFields(*this);
    QByteArray body;
    appendBlock(body, fileName);
    append(body, more.isEmpty() ? file.device : digestOf(more));
    append(body, file.inode);
    append(body, flagOffset);
    append(body, qint8(oldFlag));
    append(body, qint8(newFlag));
    append(body, tailOffset);
    appendBlock(body, stretchHash);
    appendBlock(body, oldTail);
    appendBlock(body, newTail);
    QByteArray record = QByteArray(magic, magicSize) + QCryptographicHash::hash(body, hashAlgorithm)
                        + body;
    if (!more.isEmpty())
        record += QByteArray(moreMagic, magicSize) + more;
    return record;
}

std::optional<SessionFileJournal> SessionFileJournal::decode(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArrayView(magic, magicSize)) || bytes.size() < spentMarkSize)
        return std::nullopt;
    Reader reader(bytes.sliced(spentMarkSize));
    SessionFileJournal record;
    qint8 oldFlag = 0;
    qint8 newFlag = 0;
    if (!reader.readBlock(record.fileName) || !reader.read(record.file.device)
        || !reader.read(record.file.inode) || !reader.read(record.flagOffset)
        || !reader.read(oldFlag) || !reader.read(newFlag) || !reader.read(record.tailOffset)
        || !reader.readBlock(record.stretchHash) || !reader.readBlock(record.oldTail)
        || !reader.readBlock(record.newTail)
        || QCryptographicHash::hash(bytes.sliced(spentMarkSize, reader.offset()), hashAlgorithm)
               != bytes.sliced(magicSize, hashSize))
        return std::nullopt;
    record.oldFlag = char(oldFlag);
    record.newFlag = char(newFlag);
    if (!readMore(bytes.sliced(spentMarkSize + reader.offset()), record))
        return std::nullopt;
    return record;
}

bool SessionFileJournal::readMore(QByteArrayView bytes, SessionFileJournal &record)
{
    // Nothing follows (a record of the format before), or what an older,
    // longer record left behind the fields of one cut to its size.
    const QByteArrayView magicFound = bytes.first(std::min(bytes.size(), magicSize));
    if (bytes.isEmpty() || !QByteArrayView(moreMagic, magicSize).startsWith(magicFound))
        return true;
    // Its magic at least begun: whole, and the one the record's digest
    // names, or cut short while it was written, before its file was
    // touched.
    Reader reader(bytes.sliced(magicFound.size()));
    QByteArray headHash;
    quint8 made = 0;
    qint64 madeAt = 0;
    if (magicFound.size() < magicSize || !reader.readBlock(headHash) || !reader.read(made)
        || !reader.read(madeAt) || made > 1)
        return false;
    record.headHash = std::move(headHash);
    if (made)
        record.madeAt = madeAt;
    return digestOf(moreFields(record)) == record.file.device;
}

QByteArray SessionFileJournal::fileNameOfLast(QByteArrayView bytes)
{
    if (bytes.size() < spentMarkSize)
        return {};
    Reader reader(bytes.sliced(spentMarkSize));
    QByteArray name;
    return reader.readBlock(name) ? name : QByteArray();
}

bool SessionFileJournal::isEarlierFormat(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(earlierMagic, magicSize));
}

QString SessionFileJournal::fault() const
{
    if (!isPlainSessionName(fileName))
        return QStringLiteral("it names \"%1\", not a session file of its folder")
            .arg(QString::fromLatin1(fileName.toPercentEncoding(" ")));
    if (oldTail.size() > maxTailBytes || newTail.size() > maxTailBytes)
        return QStringLiteral("its tails (%1 and %2 bytes) are longer than any trailer")
            .arg(oldTail.size())
            .arg(newTail.size());
    if (flagOffset >= tailOffset || tailOffset > maxTailOffset || stretchHash.size() != hashSize)
        return QStringLiteral("its offsets do not agree");
    if (!headHash.isEmpty() && headHash.size() != hashSize)
        return QStringLiteral("its hash of the recording's start is cut short");
    return {};
}

bool SessionFileJournal::undo(QFileDevice &file, SessionFileWrites &writes) const
{
    return writes.write(file, flagOffset, QByteArrayView(&oldFlag, 1))
           && writes.write(file, tailOffset, oldTail)
           && (quint64(file.size()) == oldSize() || writes.resize(file, oldSize()))
           && writes.sync(file);
}
