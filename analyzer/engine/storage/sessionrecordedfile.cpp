/*
 * Finds the file a journal record was made for and, when that file is torn, puts it back as it
 * was. settle() runs one Search over at most two candidates: the file under the record's name,
 * then the session file with the record's inode. at() opens and locks a candidate, or uses the one
 * the caller holds, and check() compares it with the record. An empty optional means "try the next
 * candidate", while any outcome ends the search. Refusals gather in the Search, which is how
 * settle() tells Unmatched from Gone at the end.
 */
#include "sessionrecordedfile.h"

#include "lockedfile.h"
#include "sessionfilejournal.h"
#include "sessionjournalfiles.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <optional>

namespace {

using Outcome = SessionRecordedFile::Outcome;

// The files looked at for one record, in order, and what they were found to be.
class Search
{
public:
    Search(const SessionFileJournal &record, SessionFileWrites &writes, bool undo)
        : m_record(record)
        , m_writes(writes)
        , m_undo(undo)
    {
    }

    // The outcome when the file at path is the record's, or cannot be
    // looked at now; nothing when it is not there or not the record's.
    std::optional<SessionRecordedFile> at(const QString &path, LockedFile *held, bool byName)
    {
        if (held)
            return check(*held, true, byName);
        LockedFile other(path);
        switch (const int error = other.open(LockedFile::Opening::Write)) {
        case 0:
            break;
        case ENOENT:
            return std::nullopt;
        // Something is there under the name, but no regular file (a link, a folder, a pipe). It
        // counts as found, so a search that ends here gives Unmatched rather than Gone.
        case ELOOP:
        case EISDIR:
        case ENXIO:
        case LockedFile::notRegular:
            m_found = true;
            m_unmatched << QStringLiteral("%1 is no regular file").arg(path);
            return std::nullopt;
        default: {
            // The file could not be opened, so its inode is looked up by path; the record's own
            // stands in when the entry has gone meanwhile.
            const std::optional<FileIdentity> entry = SessionJournalFiles::entryAt(path);
            return waits(path, entry ? entry->inode : m_record.file.inode, false,
                         qt_error_string(error));
        }
        }
        // Never waited for: its holder puts it back itself.
        if (other.lock(ProcessFileLocks::Kind::Exclusive, FileLockWait::none())
            != ProcessFileLocks::Result::Held)
            return waits(path, other.identity().inode, false, QStringLiteral("it is in use"));
        // The name may have passed to another file between the open and the lock. The lock would
        // then guard a file no longer at path, so nothing is read or undone.
        if (!other.isStillNamed())
            return SessionRecordedFile{Outcome::Again, path, 0, false, false, {}};
        return check(other, false, byName);
    }

    bool foundAny() const { return m_found; }
    QString unmatched() const
    {
        return m_unmatched.join(QStringLiteral("; "))
               + (m_unmatched.size() == 1 ? QStringLiteral("; the file is kept as it is")
                                          : QStringLiteral("; the files are kept as they are"));
    }

private:
    std::optional<SessionRecordedFile> check(LockedFile &file, bool isHeld, bool byName)
    {
        m_found = true;
        const QString path = file.path();
        QFile &device = file.file();
        // Under the record's name the inode may differ, so the identity is not handed over; a file
        // found by its inode is checked with it.
        const QString why = byName ? m_record.mismatchUnderItsName(device)
                                   : m_record.mismatch(device, file.identity());
        if (!why.isEmpty()) {
            m_unmatched << QStringLiteral("%1 does not match the journal (%2)").arg(path, why);
            return std::nullopt;
        }
        SessionRecordedFile found{Outcome::Settled, path, file.identity().inode, isHeld, false, {}};
        // Both are whole states that need no writing: the rewrite was finished, or the old content
        // is in place. A file that matches the record but is in neither state is torn.
        if (m_record.isAfter(device) || m_record.isBefore(device))
            return found;
        if (!m_undo)
            return waits(path, found.inode, isHeld, QStringLiteral("it is torn"));
        if (!m_record.undo(device, m_writes))
            return waits(path, found.inode, isHeld, device.errorString());
        found.undone = true;
        return found;
    }

    SessionRecordedFile waits(const QString &path, quint64 inode, bool isHeld, const QString &why)
    {
        return {Outcome::Waits, path, inode, isHeld, false, why};
    }

    const SessionFileJournal &m_record;
    SessionFileWrites &m_writes;
    bool m_undo;
    bool m_found = false;
    QStringList m_unmatched;
};

} // namespace

SessionRecordedFile SessionRecordedFile::settle(const SessionFileJournal &record, LockedFile &held,
                                                SessionFileWrites &writes, bool undo)
{
    const QString folder = QFileInfo(held.path()).absolutePath();
    const QString named = folder + QLatin1Char('/') + QFile::decodeName(record.fileName);
    // Compared as file system bytes, the form the record keeps the name in.
    const bool heldIsNamed = QFile::encodeName(SessionJournalFiles::fileNameOf(held.path()))
                             == record.fileName;
    Search search(record, writes, undo);
    if (std::optional<SessionRecordedFile> found = search.at(named, heldIsNamed ? &held : nullptr,
                                                             true))
        return *found;
    // Renamed since: its name gone, or given to another file.
    const bool heldHasInode = record.isFor(held.identity());
    const QString withInode = heldHasInode ? held.path()
                                           : SessionJournalFiles::sessionFileWithInode(
                                               folder, record.file.inode);
    // Skips a second look at the file just refused under its name. Example: the record names A, A
    // is gone, and the held file B has the record's inode; the first look finds nothing and this
    // one checks B through the caller's own lock.
    if (!withInode.isEmpty() && !(heldHasInode && heldIsNamed) && withInode != named) {
        if (std::optional<SessionRecordedFile> found = search.at(
                withInode, heldHasInode ? &held : nullptr, false))
            return *found;
    }
    if (!search.foundAny())
        return {};
    return {Outcome::Unmatched, {}, 0, false, false, search.unmatched()};
}
