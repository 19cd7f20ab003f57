#pragma once

#include "fileidentity.h"

// The program's advisory locks on files, for all its threads at once. A
// file is locked against other programs with flock(), which the kernel
// ties to an open file description: two descriptors of one program conflict
// as two programs would, and a thread asking again for a file it holds
// would wait for itself. So the threads meet here first, per file (device
// and inode): the first holder takes the file's flock() on a descriptor of
// its own, later holders of the same kind share it, and the last one lets
// it go. Threads of the program thus wait for each other here and for
// other programs only in flock(), where file systems that order programs
// alone (some network ones) cannot mix them up.
//
// A thread holding a file may ask for it again, for reading or as it holds
// it (a rename that the file view follows by reading the file at its new
// name): that is granted at once. Asking to rewrite a file it only reads is
// refused rather than left waiting for itself.
class ProcessFileLocks
{
public:
    enum class Kind { Shared, Exclusive };
    enum class Wait { Yes, No };
    enum class Result {
        Held,
        Busy,    // only without waiting: another thread or program holds it
        Refused, // the thread reads the file and asks to rewrite it
    };

    // fd is an open descriptor of the file; it is duplicated when the
    // program's lock is taken on it, so it may be closed before release().
    static Result acquire(int fd, const FileIdentity &file, Kind kind, Wait wait);
    // Ends one acquire() of this thread that returned Held.
    static void release(const FileIdentity &file);
};
