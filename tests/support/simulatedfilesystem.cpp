/*
 * Answers file commands with reply bytes from folders held in memory. answer() picks the handler
 * by command; the handlers decode the payload and share the open directory, the open file and the
 * current folder, which completes names sent without a path. Written bytes gather in the open file
 * and reach their folder at CloseFile, so opening another file or ending the session before that
 * loses them. Tests can script a wrong read offset or a lost write, and each such entry is dropped
 * once it has fired.
 */
#include "simulatedfilesystem.h"

#include "littleendian.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int pathFieldSize = 128;
constexpr int nameFieldSize = 13;
constexpr quint8 writeAccess = 0x02;

// Text up to the first NUL, or all of it.
QByteArray untilNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString folderText(QString path)
{
    // "0:/DAQ/" and "0:/DAQ" are one folder; "0:/" stays as it is.
    while (path.size() > 3 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

quint32 readUInt32(const QByteArray &bytes, qsizetype at = 0)
{
    // A payload too short for the number reads as 0 instead of running past its end.
    return bytes.size() >= at + 4 ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

} // namespace

SimulatedFileSystem::SimulatedFileSystem()
{
    // listing() shows the sub-folders in this order.
    for (const char *path : {root, daq, session})
        m_folders.append(Folder{QString::fromLatin1(path), {}});
}

// Ignores case and trailing slashes. The pointer reaches into m_folders, so it holds only until
// that list changes.
SimulatedFileSystem::Folder *SimulatedFileSystem::folder(const QString &path)
{
    const QString wanted = folderText(path);
    for (Folder &f : m_folders) {
        if (f.path.compare(wanted, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const SimulatedFileSystem::Folder *SimulatedFileSystem::folder(const QString &path) const
{
    return const_cast<SimulatedFileSystem *>(this)->folder(path);
}

// "0:/DAQ/A.TXT" gives "0:/DAQ" and "A.TXT"; "A.TXT" alone gives the current folder and "A.TXT".
// The folder need not exist, so callers look it up.
std::pair<QString, QByteArray> SimulatedFileSystem::split(const QString &path) const
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {m_currentFolder, path.toLatin1()};
    return {folderText(path.left(slash + 1)), path.mid(slash + 1).toLatin1()};
}

// A file for an unknown folder is dropped. One whose name matches in any case is replaced where it
// stands, so its place in the listing stays the same.
void SimulatedFileSystem::addFile(const QString &folderPath, const File &file)
{
    Folder *target = folder(folderPath);
    if (!target)
        return;
    for (File &existing : target->files) {
        if (existing.name.compare(file.name, Qt::CaseInsensitive) == 0) {
            existing = file;
            return;
        }
    }
    target->files.append(file);
}

bool SimulatedFileSystem::removeFile(const QString &path)
{
    const auto [folderPath, name] = split(path);
    Folder *target = folder(folderPath);
    if (!target)
        return false;
    // A named copy: clang 14 cannot capture a structured binding.
    const QByteArray &fileName = name;
    return target->files.removeIf([&fileName](const File &f) {
        return f.name.compare(fileName, Qt::CaseInsensitive) == 0;
    }) > 0;
}

std::optional<SimulatedFileSystem::File> SimulatedFileSystem::file(const QString &path) const
{
    const auto [folderPath, name] = split(path);
    const Folder *target = folder(folderPath);
    if (!target)
        return std::nullopt;
    for (const File &f : target->files) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    return std::nullopt;
}

QList<SimulatedFileSystem::File> SimulatedFileSystem::files(const QString &folderPath) const
{
    const Folder *target = folder(folderPath);
    return target ? target->files : QList<File>();
}

QStringList SimulatedFileSystem::fileNames(const QString &folderPath) const
{
    QStringList names;
    for (const File &f : files(folderPath))
        names.append(QString::fromLatin1(f.name));
    return names;
}

// Counts the ReadFile commands still to come: a single entry with n 2 lets the first pass and
// shifts the second.
void SimulatedFileSystem::answerWrongOffset(int n, qint64 shift)
{
    m_wrongOffsets.append({n, shift});
}

// Counts down in the same way, but on writes made while a file is open for writing.
void SimulatedFileSystem::loseWrite(int n, quint32 offset)
{
    m_lostWrites.append({n, offset});
}

// The folders, their files and the current folder stay as they are.
void SimulatedFileSystem::endSession()
{
    m_openDirectory.reset();
    m_openFile.reset();
    m_listingEnded = false;
}

// An entry is 22 bytes: size 4, date 2, time 2, attribute 1 and name 13. The name is cut to 12
// characters, enough for "SESSION1.TXT", so that at least one NUL follows it.
QByteArray SimulatedFileSystem::entryBytes(const QByteArray &name, quint32 size, FatDateTime stamp,
                                           quint8 attrib)
{
    QByteArray entry;
    appendLittleEndian<quint32>(entry, size);
    appendLittleEndian<quint16>(entry, stamp.date);
    appendLittleEndian<quint16>(entry, stamp.time);
    entry.append(char(attrib));
    entry.append(name.left(nameFieldSize - 1).leftJustified(nameFieldSize, '\0'));
    return entry;
}

// The entries of a directory in the logger's order: a sub-folder starts
// with "." and "..", the root shows its sub-folders; then the files.
QList<QByteArray> SimulatedFileSystem::listing(const QString &path) const
{
    QList<QByteArray> entries;
    const Folder *listed = folder(path);
    if (!listed)
        return entries;
    // A fixed stamp keeps the folder entries the same from run to run.
    const FatDateTime folderStamp = FatDateTime::pack(2023, 1, 1, 0, 0, 0);
    if (listed->path == QLatin1String(root)) {
        // mid(3) drops the leading "0:/", so "0:/DAQ" is listed as "DAQ".
        for (const Folder &sub : m_folders) {
            if (sub.path != QLatin1String(root))
                entries.append(
                    entryBytes(sub.path.mid(3).toLatin1(), 0, folderStamp, directoryAttribute));
        }
    } else {
        entries.append(entryBytes(".", 0, folderStamp, directoryAttribute));
        entries.append(entryBytes("..", 0, folderStamp, directoryAttribute));
    }
    for (const File &f : listed->files)
        entries.append(entryBytes(f.name, f.entrySize(), f.stamp, archiveAttribute));
    return entries;
}

std::optional<QByteArray> SimulatedFileSystem::answer(quint8 command, const QByteArray &payload)
{
    switch (command) {
    case OpenDirectory:
        return openDirectory(payload);
    case ReadDirectory:
        return readDirectory(payload);
    case CloseDirectory:
        m_openDirectory.reset();
        return QByteArray(1, char(resultOk));
    case CreateFile:
        return createFile(payload);
    case ReadFile:
        return readFile(payload);
    case WriteFile:
        return writeFile(payload);
    case CloseFile:
        return closeFile();
    case DeleteFile:
        return deleteFile(payload);
    case MoveFile:
        return moveFile(payload);
    case GetFileInfo:
        return fileInfo(payload);
    default:
        // No value means the command is not one of these, as distinct from a failure, which does
        // get a reply.
        return std::nullopt;
    }
}

QByteArray SimulatedFileSystem::openDirectory(const QByteArray &payload)
{
    const QString path = QString::fromLatin1(untilNul(payload.left(pathFieldSize)));
    m_listingEnded = false;
    if (!folder(path)) {
        // A failed open also closes the directory that was open, but leaves the current folder
        // alone.
        m_openDirectory.reset();
        return QByteArray(1, char(resultNoPath));
    }
    m_openDirectory = folder(path)->path;
    // Outlives CloseDirectory, so bare names still resolve to the folder opened last.
    m_currentFolder = *m_openDirectory;
    return QByteArray(1, char(resultOk));
}

// The reply repeats the index asked for, then holds up to m_entriesPerReply entries. With five
// entries and four per reply, index 0 gives four entries, and index 4 gives the fifth and an end
// mark with an empty name. The listing is built anew each time, so files added or deleted in
// between shift the later indexes.
QByteArray SimulatedFileSystem::readDirectory(const QByteArray &payload)
{
    const quint32 index = readUInt32(payload);
    QByteArray reply = littleEndianBytes<quint32>(index);
    // With no directory open, the logger reports the end at once.
    const QList<QByteArray> entries = m_openDirectory ? listing(*m_openDirectory)
                                                      : QList<QByteArray>();
    m_listingEnded = false;
    for (int n = 0; n < m_entriesPerReply; ++n) {
        const qsizetype at = qsizetype(index) + n;
        if (at >= entries.size()) {
            reply.append(entryBytes({}, 0, {}, 0));
            // When the entries exactly fill a reply, the end shows in the next one.
            m_listingEnded = true;
            break;
        }
        reply.append(entries.at(at));
    }
    return reply;
}

// The payload is a mode byte, then the path. A reply of one byte is an error; four bytes are
// success and carry the file's size.
QByteArray SimulatedFileSystem::createFile(const QByteArray &payload)
{
    const quint8 mode = payload.isEmpty() ? 0 : quint8(payload.at(0));
    const QString path = QString::fromLatin1(untilNul(payload.mid(1, pathFieldSize)));
    m_openFile.reset();
    if (mode & writeAccess) {
        if (!folder(split(path).first))
            return QByteArray(1, char(resultNoPath));
        // Starts empty, whatever the folder holds; an existing file of that name stays readable
        // there until CloseFile replaces it.
        m_openFile = OpenFile{path, true, {}};
        return littleEndianBytes<quint32>(0);
    }
    const std::optional<File> existing = file(path);
    if (!existing)
        return QByteArray(1, char(resultNoFile));
    // Reads are served from this copy, so deleting or moving the file meanwhile does not disturb
    // them.
    m_openFile = OpenFile{path, false, existing->bytes};
    return littleEndianBytes<quint32>(quint32(existing->bytes.size()));
}

QByteArray SimulatedFileSystem::readFile(const QByteArray &payload)
{
    qint64 offset = readUInt32(payload);
    for (auto it = m_wrongOffsets.begin(); it != m_wrongOffsets.end(); ++it) {
        if (--it->remaining == 0) {
            // The signed 64-bit offset lets a negative shift go below zero before the clamp: 512
            // shifted by -1024 gives 0, where an unsigned value would wrap.
            offset = std::max<qint64>(0, offset + it->shift);
            m_wrongOffsets.erase(it);
            break;
        }
    }
    const QByteArray bytes = m_openFile && !m_openFile->writing ? m_openFile->bytes : QByteArray();
    // An offset at or past the end, or no file open for reading, gives an empty chunk.
    const QByteArray chunk = offset < bytes.size() ? bytes.mid(offset, m_chunkSize) : QByteArray();
    if (m_olderReadForm)
        return chunk;
    // The reply names the offset really read, so a shifted one shows up against the request; the
    // older form carries no such sign.
    return littleEndianBytes<qint32>(qint32(offset)) + chunk;
}

// The reply is the offset where the next write should go on, or 0 when no file is open for
// writing.
QByteArray SimulatedFileSystem::writeFile(const QByteArray &payload)
{
    const quint32 offset = readUInt32(payload);
    if (!m_openFile || !m_openFile->writing)
        return littleEndianBytes<quint32>(0);
    for (auto it = m_lostWrites.begin(); it != m_lostWrites.end(); ++it) {
        if (--it->remaining == 0) {
            const quint32 asked = it->offset;
            m_lostWrites.erase(it);
            // The data is not stored, and the reply sends the writer to the scripted offset.
            return littleEndianBytes<quint32>(asked);
        }
    }
    const QByteArray data = payload.mid(4);
    QByteArray &bytes = m_openFile->bytes;
    // The logger writes where it is told; a gap would read as zeros.
    if (bytes.size() < qsizetype(offset))
        bytes.append(QByteArray(qsizetype(offset) - bytes.size(), '\0'));
    // Overwrites in place and grows at the end: "xy" at 2 turns "ABCDEF" into "ABxyEF", and at 6
    // it makes "ABCDEFxy".
    bytes = bytes.left(offset) + data + bytes.mid(offset + data.size());
    return littleEndianBytes<quint32>(offset + quint32(data.size()));
}

QByteArray SimulatedFileSystem::closeFile()
{
    // A file opened for reading is just let go; a written one is stored under the current UTC
    // time, replacing any of the same name.
    if (m_openFile && m_openFile->writing) {
        const auto [folderPath, name] = split(m_openFile->path);
        addFile(
            folderPath,
            File{name, m_openFile->bytes, FatDateTime::pack(QDateTime::currentDateTimeUtc()), {}});
    }
    m_openFile.reset();
    return QByteArray(1, char(resultOk));
}

QByteArray SimulatedFileSystem::deleteFile(const QByteArray &payload)
{
    const QString path = QString::fromLatin1(untilNul(payload));
    return QByteArray(1, char(removeFile(path) ? resultOk : resultNoFile));
}

QByteArray SimulatedFileSystem::moveFile(const QByteArray &payload)
{
    // The payload is the source and the target, each ended by a NUL, so a missing target leaves
    // fewer than two parts.
    const QList<QByteArray> parts = payload.split('\0');
    if (parts.size() < 2)
        return QByteArray(1, char(resultNoFile));
    const QString source = QString::fromLatin1(parts.at(0));
    const QString target = QString::fromLatin1(parts.at(1));
    std::optional<File> moved = file(source);
    // Every check comes before the removal, so a refused move leaves the source where it was. As
    // names are compared without case, a rename that changes only the case is refused as existing.
    if (!moved || !folder(split(target).first))
        return QByteArray(1, char(resultNoFile));
    // As FatFs: a rename never replaces a file.
    if (file(target))
        return QByteArray(1, char(resultExists));
    removeFile(source);
    moved->name = split(target).second;
    addFile(split(target).first, *moved);
    return QByteArray(1, char(resultOk));
}

QByteArray SimulatedFileSystem::fileInfo(const QByteArray &payload)
{
    const std::optional<File> found = file(QString::fromLatin1(untilNul(payload)));
    // An empty entry follows the error byte, so the reply is 23 bytes long whether or not the file
    // is found.
    if (!found)
        return QByteArray(1, char(resultNoFile)) + entryBytes({}, 0, {}, 0);
    return QByteArray(1, char(resultOk))
           + entryBytes(found->name, found->entrySize(), found->stamp, archiveAttribute);
}
