#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QtGlobal>

#include <optional>

struct stat;

// Which file a descriptor or a path reaches: its device and inode, the same
// whatever the file is named or however many names it has.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileIdentity &) const = default;

    static FileIdentity ofStatus(const struct stat &status);
    static std::optional<FileIdentity> ofDescriptor(int fd);
    // The file the path names, or the link itself when links are not followed.
    enum class Links { Follow, DoNotFollow };
    static std::optional<FileIdentity> ofPath(const QByteArray &nativePath, Links links);
};

inline size_t qHash(const FileIdentity &identity, size_t seed = 0) noexcept
{
    return qHashMulti(seed, identity.device, identity.inode);
}
