#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;

// The few operations that change a session file or a journal (its bytes,
// and the journal's name in the folder), one at a time. A rewrite and an
// undo make every change through them, so that a test can stop them at any
// byte or step, as a crash or a full disk would.
class SessionFileWrites
{
public:
    virtual ~SessionFileWrites();

    // Writes all the bytes at the offset; false when any is not written.
    virtual bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes);
    virtual bool resize(QFileDevice &file, quint64 size);
    // Returns once what was written to the file is on the disk.
    virtual bool sync(QFileDevice &file);
    // Returns once the folder's entries (a file made in it) are on the disk.
    virtual bool syncFolder(const QString &folder);
    // Returns once what was written to any file of the folder's drive is on
    // the disk, as far as the system can wait for it.
    virtual bool syncDrive(const QString &folder);
    // Makes a new empty file, never over one of that name and never through
    // a link: its descriptor, open for reading and writing, or -1 with errno
    // set.
    virtual int create(const QString &path);
    // False with errno set when the name stays.
    virtual bool remove(const QString &path);
    virtual bool rename(const QString &from, const QString &to);

    // The operations of the file system itself.
    static SessionFileWrites &system();
};
