#pragma once

#include <QString>

// Makes a file read-only for this process, root included (the tests run as
// root in CI, whom permission bits do not stop): it is marked immutable
// while the object lives, so that opening it for writing fails (EPERM), as
// it would for a user without the right to write it. An immutable file
// cannot be renamed or deleted either.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // False where the file system or the process cannot mark it; the test
    // should skip then.
    bool isActive() const { return m_active; }

private:
    bool setImmutable(bool immutable) const;

    QString m_path;
    bool m_active = false;
};
