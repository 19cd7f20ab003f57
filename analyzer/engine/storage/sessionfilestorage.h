#pragma once

// How session files are stored: the rules that keep a recording from being
// lost or read torn, whatever program or thread reads, rewrites, copies,
// moves or deletes a file, and wherever a crash, a power cut or a full disk
// stops it. Each class of this folder does one step; this page says how the
// steps fit. The other headers say only what is theirs.
//
// FILES
//   <name>.tq1                  a session file: the recording, never
//                               rewritten, with its new-session byte inside;
//                               then its tail (suspension block, trailer),
//                               which ends the file. A rewrite changes the
//                               byte and the tail only (SessionFileRewriter).
//   .sessions.journal           the folder's journal: one record at a time,
//                               made by the first rewrite there and kept.
//   .sessions.journal-<inode>   a file's own journal, named after its inode
//                               so that it stays the file's when the file is
//                               renamed in its folder.
//   .sessions.waiting-<inode>   the mark of a writer waiting for the file,
//                               holding bytes of that wait's own.
//   <journal>.set-aside-<time>  what was found under a journal's name and is
//                               no journal to use, kept for a human to read.
// A record (SessionFileJournal) says which file (name, inode, size before,
// hashes of the recording's first bytes and of its last bytes before the
// tail, when the file was made where its file system keeps that), where its
// byte and tail lie, and what they held before and after.
//
// LOCKS AND THEIR ORDER
// Every access to a session file holds a lock on the file itself from before
// its first byte is read to the end of the work (SessionFileLock): shared to
// read or copy it, exclusive to rewrite, move, rename or delete it. A lock is
// an flock() of the file, which the program's threads share per file
// (ProcessFileLocks). Where no flock() can be taken (a file system without
// it, no descriptor left), the file counts as held all the same: the
// program's threads are still kept in order, other programs are not kept
// out. The log says so once; the peek of such a file says it
// (SessionFilePeek::unguarded), and the window's notice warns once in the
// run that the drive cannot lock files. Every file is taken in one order (LockedFile): opened
// without following a link (a link given for a session file is followed
// once, to the file's own name), found to be a regular file, identified
// from what was opened, locked, then found still named by its path, else
// taken again.
// Locks are taken in this order only:
//   1. the session file;
//   2. its folder's journal, only while holding the file. A rewrite never
//      waits for it: when it is busy, the rewrite uses the file's own journal.
//      One putting a record back may wait for it, since its holder waits for
//      nothing;
//   3. another file of the folder, which a record in the folder's journal
//      names, only while holding the journal, or which a record in the
//      held file's own journal names, and never waited for.
// A file's own journal is not locked: only the holder of its file alone
// writes, undoes or removes it (the folder journal's holder, or the holder
// of a file whose own journal held another file's record, also makes one,
// never over another, for a record it moves there). No one waits while
// holding what another waiter holds, so programs never wait for each other
// in a ring; a reader that must put a record back lets its shared lock go
// before it asks for the file alone.
//
// WRITES AND SYNCS
// A rewrite holds its file alone and writes only over what was read from it
// (SessionFileOrigin). Every change goes through SessionFileWrites, so that
// the tests cut it at every byte and step:
//   1. the record goes to the folder's journal (or, when that is busy or not
//      this user's to write, to a new own journal of the file, after the
//      folder's journal is synced: see below), written over the start of the
//      journal, cut to the record's size, and synced. A journal made for it
//      has its name synced in the folder first, and may be read and written
//      by whoever may read and write the file (its mode taken from the
//      file's, not from the umask; the owner of a folder's journal made
//      narrower before widens it so when it takes it);
//   2. then the new-session byte, the tail and the file's size (when
//      shorter), and one sync of the file;
//   3. then the record is marked spent. A failed step 2 is undone at once when
//      the disk lets it, else by the next one to take the file.
// A change of the new-session byte alone needs no record: one byte is
// written whole or not at all.
//
// THE SPENT MARK
// A record begins with its magic and the hash of the rest; marking it spent
// zeroes both, so that a new record cut short over it never reads as the
// old one. In the folder's journal it is not waited for: a whole record found
// later finds its file as after, and is only marked spent. In a file's own
// journal it is synced before the journal's name is removed, so that a name
// a crash brings back holds nothing to undo. Because the folder's spent mark
// is not on the disk at once, a change made without the folder's journal
// (the byte alone, or a record in the file's own journal) first syncs it
// (SessionFolderJournal::syncSpentMarkFor): else a crash could bring back the
// older record whole, and its undo would put old bytes over the new change.
// A file leaving its folder (moved, renamed into another folder, deleted)
// syncs it too, before it goes (SessionFileHold): changed elsewhere and
// brought back, it would meet its old record there. A folder's journal this
// user cannot open is put on the disk with the whole drive (syncfs() where
// the system has it).
//
// THE UNFINISHED REWRITE (HOT JOURNAL)
// A whole record that names a file, in the folder's journal or in the file's
// own, means a rewrite of that file may have been cut short: the file may be
// torn. It is looked for at every taking of the file's lock, without the
// journal's lock (while the file is held, no record of it is made or
// undone). A file with one is not read, copied or moved before it is put
// back or found whole:
//   - taking a lock is one step and putting back another
//     (SessionFileLock::putBackPending): a reader or a mover lets its lock go,
//     takes the file alone and for writing, puts it back, and goes on under
//     that lock;
//   - the record's file is the one under its name, whatever its inode (a
//     drive whose file system has no inode numbers makes them up at each
//     mount); only when that name is gone or names a file that fails the
//     checks below, the session file of the folder with its inode (renamed
//     since; the device number does not count: a removable drive gets
//     another one at each plug) (SessionRecordedFile). A file is the
//     record's, and the record undone into it, only when it passes them all:
//     made when the recorded file was (where the file system keeps it), a
//     size from before, after or in between, the new-session byte from
//     before or after, the hashes of the recording's start and of its end
//     unchanged, the tail starting where the file's own layout ends the
//     recording (so that no undo ever cuts a recording), and the tail
//     holding, byte for byte, what the rewrite or its undo cut short leaves
//     (each byte the old one, the new one, or a zero past the old end: a
//     backup copied over the file since holds others). Undone means the
//     byte, the tail and the size from before put back and synced; a file
//     found as before or as after is left as it is. Then the record is
//     spent. No undo goes into any other file: a file that fails the checks
//     is left as it is, and a record that no file passes is set aside;
//   - a record of another file is put back by whoever takes the folder's
//     journal, or the file in whose own journal it lies (an inode number
//     given since to that file): gone, the record is spent; busy or not
//     writable, the record moves to that file's own journal (synced, name and
//     all), where it waits for that file alone, and the folder's journal
//     serves the others;
//   - when it cannot be put back now (the file cannot be written, or another
//     program holds it), or its journal stays (a record that this user can
//     neither write nor set aside), a reader reads the file only if no
//     record pending for it would find it torn, else it reads as damaged
//     (FileFailure::Kind::Unsettled), with the reason in the system's words.
//     A move, rename or deletion goes on (SessionFileHold), the record
//     first: wherever it waits (the folder's journal, which this user may
//     not write, or the file's own), it is kept in a journal of the file
//     beside the target (synced, name and all),
//     then the file is renamed and both folders synced, then the journal
//     beside its old name is marked spent on the disk and removed; a
//     deletion syncs the folder before it removes the file's journal.
//     Stopped between any two steps, the file finds its record wherever it
//     lies. A journal of a file's inode found beside a target it never
//     reached is set aside before the file comes in;
//   - a journal that exists but that this user cannot read may hold a record
//     of the file: the file cannot be told whole, and is neither read,
//     copied nor moved (Unsettled), never taken as having no journal. A
//     rewrite goes on (it writes a whole tail over whatever the file holds,
//     with a record of its own).
//
// SETTING ASIDE
// What is found under a journal's name is outside input: opened without
// following a link and without waiting, read only as a regular file of one
// name no larger than a record. One that is none, or holds a record of an
// earlier format, a record no rewrite writes (SessionFileJournal::fault) or
// one that no file of the folder matches (each is left as it is), is renamed
// beside itself under a name made for it alone, by one who holds it, and only
// while its name still names what was checked: a kept copy is never written
// over and a journal made after the check is never set aside
// (SessionJournalFiles::setAside). One warning says why; a new journal
// serves.
//
// FILES OF MORE THAN ONE NAME
// A file's records and marks are beside its own name: a reader through
// another name would not find them. So a session file reached through a
// symbolic link is taken by its own name in its own folder, the link
// followed once (SessionFileLock), and its journals are found from that name
// alone: moving or deleting a link moves or deletes the link, and what
// waits for the file stays beside it (SessionFileHold). One that other
// names reach too (hard links) is never rewritten, and the rewrite says why,
// as other failed saves do (SessionFileRewriter).
//
// BOUNDS AND RETRIES
//   - No lock is waited for without a bound (FileLockWait): a tenth of a
//     second on the window's thread (then the file is said to be busy, and
//     the rider may try again), ten seconds elsewhere, and a cancelled
//     statistics run stops waiting. A wait tries the kernel's lock without
//     blocking, pausing 1, 2, 4, 8 then 16 ms between tries. Both steps of
//     taking a file share one bound.
//   - A writer waiting puts up its mark; new readers let the file go while a
//     writer waits, so readers that follow each other never starve it. They
//     let one writer's wait go first for a second at most
//     (ProcessFileLocks::writerTurn), from when they first see it: a writer
//     that does not take the file by then (stopped, or kept out by a program
//     outside these rules) is passed by.
//   - A file found moved or replaced between its opening and its lock is
//     taken again, up to eight times, then said to keep changing
//     (FileFailure::Kind::Changing); the folder's journal likewise.
//   - Records, and so the tails journaled, have a fixed largest size
//     (SessionFileJournal::maxEncodedBytes, maxTailBytes): a tail longer than
//     the format's longest trailer is not the format's, and its file is left
//     unchanged.
