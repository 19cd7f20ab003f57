/*
 * Turns the record of one session file rewrite into bytes and back, tells from a file's size, flag
 * byte and tail how far that rewrite got, and puts the old bytes back. encode() and decode() must
 * agree on field order and widths, since only the blocks carry a length. A SHA-256 hash closes the
 * record, so decode() refuses a torn or altered one. stateOf() only reads the file, while undo()
 * changes it through SessionFileWrites.
 */
#include "sessionfilejournal.h"

#include "sessionfilewrites.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr char magic[] = "TQ1UNDO2";
// Leaves out the terminating null, so 8 bytes are written and compared.
constexpr qsizetype magicSize = sizeof magic - 1;
constexpr auto hashAlgorithm = QCryptographicHash::Sha256;

template<typename T>
void append(QByteArray &bytes, T value)
{
    // The width written is that of T, so the casts at the calls are part of the format.
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, qsizetype(sizeof raw));
}

void appendBlock(QByteArray &bytes, QByteArrayView block)
{
    append(bytes, quint32(block.size()));
    bytes.append(block);
}

// Reads the journal's fields in order; every read past the end fails.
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
        // The length is checked against the bytes left before anything is copied, so a damaged
        // length cannot reach past the end.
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

} // namespace

QByteArray SessionFileJournal::encode() const
{
    QByteArray bytes(magic, magicSize);
    appendBlock(bytes, fileName.toUtf8());
    append(bytes, flagOffset);
    append(bytes, qint8(oldFlag));
    append(bytes, qint8(newFlag));
    append(bytes, tailOffset);
    appendBlock(bytes, oldTail);
    appendBlock(bytes, newTail);
    // The hash covers everything before it, magic included.
    return bytes + QCryptographicHash::hash(bytes, hashAlgorithm);
}

std::optional<SessionFileJournal> SessionFileJournal::decode(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArrayView(magic, magicSize)))
        return std::nullopt;
    Reader reader(bytes.sliced(magicSize));
    SessionFileJournal journal;
    QByteArray name;
    qint8 oldFlag = 0;
    qint8 newFlag = 0;
    if (!reader.readBlock(name) || !reader.read(journal.flagOffset) || !reader.read(oldFlag)
        || !reader.read(newFlag) || !reader.read(journal.tailOffset)
        || !reader.readBlock(journal.oldTail) || !reader.readBlock(journal.newTail))
        return std::nullopt;
    // The record's length comes from its own fields: a 5-byte name and two 10-byte tails give 8 +
    // 9 + 18 + 14 + 14 = 63 bytes, with the hash in the 32 after them.
    const qsizetype size = magicSize + reader.offset();
    const qsizetype hashSize = QCryptographicHash::hashLength(hashAlgorithm);
    if (bytes.size() - size < hashSize
        || QCryptographicHash::hash(bytes.first(size), hashAlgorithm)
               != bytes.sliced(size, hashSize)
        || journal.flagOffset >= journal.tailOffset || name.isEmpty())
        return std::nullopt;
    journal.fileName = QString::fromUtf8(name);
    journal.oldFlag = char(oldFlag);
    journal.newFlag = char(newFlag);
    return journal;
}

bool SessionFileJournal::undo(QFileDevice &file, SessionFileWrites &writes) const
{
    // Each step runs only if the one before succeeded. The resize cuts off what a longer new tail
    // left behind.
    return writes.write(file, flagOffset, QByteArrayView(&oldFlag, 1))
           && writes.write(file, tailOffset, oldTail)
           && (quint64(file.size()) == oldSize() || writes.resize(file, oldSize()))
           && writes.sync(file);
}

SessionFileJournal::State SessionFileJournal::stateOf(QFileDevice &file) const
{
    const quint64 size = quint64(file.size());
    char flag = 0;
    if (size < std::min(oldSize(), newSize()) || size > std::max(oldSize(), newSize())
        || !file.seek(qint64(flagOffset)) || !file.getChar(&flag)
        || (flag != oldFlag && flag != newFlag) || !file.seek(qint64(tailOffset)))
        return State::Foreign;
    const QByteArray tail = file.read(qint64(size - tailOffset));
    if (quint64(tail.size()) != size - tailOffset)
        return State::Foreign;
    // Tested first, so a rewrite that changes nothing counts as After.
    if (flag == newFlag && tail == newTail)
        return State::After;
    if (flag == oldFlag && tail == oldTail)
        return State::Before;
    // With an old tail of 20 bytes and a new one of 30, byte 25 can match only the new.
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const bool old = i < oldTail.size() && tail.at(i) == oldTail.at(i);
        const bool fresh = i < newTail.size() && tail.at(i) == newTail.at(i);
        if (!old && !fresh)
            return State::Foreign;
    }
    return State::Between;
}
