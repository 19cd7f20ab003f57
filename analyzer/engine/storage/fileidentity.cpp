/*
 * Takes device and inode from the system's file status; when the status cannot be read, the result
 * is nullopt rather than an identity of zeros.
 */
#include "fileidentity.h"

#include <sys/stat.h>

FileIdentity FileIdentity::ofStatus(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return ofStatus(status);
}

std::optional<FileIdentity> FileIdentity::ofPath(const QByteArray &nativePath, Links links)
{
    struct stat status;
    // lstat describes a link itself, so a link and its target differ here.
    const int result = links == Links::Follow ? ::stat(nativePath.constData(), &status)
                                              : ::lstat(nativePath.constData(), &status);
    if (result != 0)
        return std::nullopt;
    return ofStatus(status);
}
