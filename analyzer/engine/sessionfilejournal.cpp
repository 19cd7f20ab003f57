#include "sessionfilejournal.h"

#include "sessionfilewrites.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr char magic[] = "TQ1UNDO1";
constexpr qsizetype magicSize = sizeof magic - 1;
constexpr auto hashAlgorithm = QCryptographicHash::Sha256;

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, hashAlgorithm);
}

} // namespace

QString SessionFileJournal::pathFor(const QString &sessionPath)
{
    const QFileInfo file(sessionPath);
    return file.dir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".journal"));
}

QByteArray SessionFileJournal::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(magic, magicSize);
    out << flagOffset << qint8(oldFlag) << qint8(newFlag) << tailOffset;
    out << quint32(oldTail.size()) << quint32(newTail.size());
    out.writeRawData(oldTail.constData(), int(oldTail.size()));
    out.writeRawData(newTail.constData(), int(newTail.size()));
    return bytes + hashOf(bytes);
}

std::optional<SessionFileJournal> SessionFileJournal::decode(QByteArrayView bytes)
{
    const qsizetype hashSize = QCryptographicHash::hashLength(hashAlgorithm);
    if (bytes.size() < magicSize + hashSize || bytes.first(magicSize) != QByteArrayView(magic)
        || hashOf(bytes.chopped(hashSize)) != bytes.last(hashSize))
        return std::nullopt;

    const QByteArray body = bytes.chopped(hashSize).toByteArray();
    QDataStream in(body);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(int(magicSize));
    SessionFileJournal journal;
    qint8 oldFlag = 0;
    qint8 newFlag = 0;
    quint32 oldLength = 0;
    quint32 newLength = 0;
    in >> journal.flagOffset >> oldFlag >> newFlag >> journal.tailOffset >> oldLength >> newLength;
    const qsizetype headerSize = qsizetype(in.device()->pos());
    if (in.status() != QDataStream::Ok
        || quint64(body.size() - headerSize) != quint64(oldLength) + newLength
        || journal.flagOffset >= journal.tailOffset)
        return std::nullopt;
    journal.oldFlag = char(oldFlag);
    journal.newFlag = char(newFlag);
    journal.oldTail = body.mid(headerSize, oldLength);
    journal.newTail = body.mid(headerSize + oldLength, newLength);
    return journal;
}

bool SessionFileJournal::undo(QFileDevice &file, SessionFileWrites &writes) const
{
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
    if (flag == newFlag && tail == newTail)
        return State::After;
    if (flag == oldFlag && tail == oldTail)
        return State::Before;
    // Every byte is the one from before or the one the rewrite writes there.
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const bool old = i < oldTail.size() && tail.at(i) == oldTail.at(i);
        const bool fresh = i < newTail.size() && tail.at(i) == newTail.at(i);
        if (!old && !fresh)
            return State::Foreign;
    }
    return State::Between;
}

void SessionFileJournal::recover(const QString &sessionPath, SessionFileWrites &writes)
{
    const QString journalPath = pathFor(sessionPath);
    QFile journalFile(journalPath);
    if (!journalFile.open(QIODevice::ReadOnly))
        return;
    const std::optional<SessionFileJournal> journal = decode(journalFile.readAll());
    journalFile.close();

    QFile file(sessionPath);
    if (!journal) {
        qWarning().noquote() << "(SessionFileJournal::recover) the rewrite of" << sessionPath
                             << "stopped before it touched the file; its journal is dropped";
    } else if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        qWarning().noquote() << "(SessionFileJournal::recover) the journal of" << sessionPath
                             << "is left: the file cannot be opened:" << file.errorString();
        if (file.exists())
            return;
    } else {
        switch (journal->stateOf(file)) {
        case State::Before:
        case State::After:
            break;
        case State::Between:
            if (!journal->undo(file, writes)) {
                qWarning().noquote()
                    << "(SessionFileJournal::recover) the unfinished rewrite of" << sessionPath
                    << "cannot be undone yet:" << file.errorString();
                return;
            }
            qWarning().noquote() << "(SessionFileJournal::recover) the unfinished rewrite of"
                                 << sessionPath << "is undone";
            break;
        case State::Foreign:
            qWarning().noquote() << "(SessionFileJournal::recover)" << sessionPath
                                 << "does not match the journal left beside it; the file is kept "
                                    "as it is";
            break;
        }
    }
    if (!writes.remove(journalPath))
        qWarning().noquote() << "(SessionFileJournal::recover) cannot remove" << journalPath;
}
