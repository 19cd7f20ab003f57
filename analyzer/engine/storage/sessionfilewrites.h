#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;

// The few operations that change a session file or its folder's journal
// during a rewrite, one at a time. A rewrite makes every change through them, so that
// a test can stop them at any byte, as a crash or a full disk would.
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

    // The operations of the file system itself.
    static SessionFileWrites &system();
};
