#pragma once

#include "fileidentity.h"
#include "filelockwait.h"

#include <QByteArray>

#include <chrono>

// The program's advisory locks on files, for all its threads at once (who
// takes which, in what order: sessionfilestorage.h). A
// file is locked against other programs with flock(), which the kernel
// ties to an open file description: two descriptors of one program conflict
// as two programs would, and a thread asking again for a file it holds
// would wait for itself. So the threads meet here first, per file (device
// and inode): the first holder takes the file's flock() on a descriptor of
// its own, later holders of the same kind share it, and the last one lets
// it go. flock() is what Linux and macOS both have for this: fcntl() record
// locks belong to the whole process and go with any descriptor it closes.
//
// No wait is without a bound (FileLockWait): the kernel's lock is tried
// without blocking, again and again with short pauses, until it is taken,
// the bound passes or the waiter is stopped; the program's threads wait for
// each other on a condition the same way.
//
// A writer is not starved by readers, in the program or across programs.
// Between threads, a thread waiting to hold a file alone goes before threads
// asking to read it that do not read it already. Across programs, readers
// that follow each other without a pause could keep a shared flock() held
// for ever, so a waiting writer puts up a mark that readers pass through:
//  - the mark is a file beside the locked one (its path is given by the
//    caller); the writer that found the file busy creates it if needed and
//    holds an exclusive flock() on it while it waits, then removes it (only
//    if the name still names it) and lets it go, once it holds the file or
//    gives up;
//  - the writer writes bytes of its own into the mark, so that each wait is
//    told from the next one that uses the same mark;
//  - a reader, once it holds its shared lock on the file (or joins the
//    program's), looks at the mark: when a writer holds it, the reader lets
//    the file go again and tries later, within its own bound;
//  - readers already in finish, the writer gets the file, new readers wait;
//  - the program's readers let one writer's wait go first for writerTurn at
//    most, from when they first see it: a writer that does not take the
//    file by then is stopped (a signal, a debugger) or cannot (a program
//    holding the file outside these rules), and its mark is passed by.
// A mark left by a program that ended is held by no one and does not count;
// the next writer that waits uses it again. Only liveness rests on the mark:
// what a reader or writer sees of the file rests on the file's flock() alone.
//
// Where the kernel's lock cannot be taken at all (a file system without
// flock(), or no descriptor left to hold it on), the file counts as held:
// the program's threads are still ordered here, but other programs are not
// kept out. The log says so once, and isHeldAcrossPrograms() tells the
// holder, who says it where the rider looks.
//
// A thread holding a file may ask for it again, for reading or as it holds
// it (a rename that the file view follows by reading the file at its new
// name): that is granted at once. Asking to rewrite a file it only reads is
// refused rather than left waiting for itself.
class ProcessFileLocks
{
public:
    enum class Kind { Shared, Exclusive };
    enum class Result {
        Held,
        Busy,    // another thread or program held it until the wait ended
        Refused, // the thread reads the file and asks to rewrite it
    };

    // fd is an open descriptor of the file; it is duplicated when the
    // program's lock is taken on it, so it may be closed before release().
    // waitingMark: the path of the mark of a writer waiting for the file;
    // empty for files that only writers lock.
    static Result acquire(int fd, const FileIdentity &file, Kind kind, const FileLockWait &wait,
                          const QByteArray &waitingMark = {});
    // Ends one acquire() of this thread that returned Held.
    static void release(const FileIdentity &file);

    // Whether a writer of another program, or of another thread, waits for
    // the file whose mark this is; tag, when given, gets what its wait wrote
    // in the mark.
    static bool writerWaits(const QByteArray &waitingMark, QByteArray *tag = nullptr);
    // Whether this program's hold on the file, which this thread holds,
    // keeps other programs out (the kernel's lock was taken).
    static bool isHeldAcrossPrograms(const FileIdentity &file);

    // How long readers let one writer's wait go first.
    static constexpr std::chrono::milliseconds writerTurn{1000};
};
