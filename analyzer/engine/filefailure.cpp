/*
 * Sorts system and Qt file errors into a few kinds and gives each kind its translated words.
 * ofErrno() and ofFile() each start from Other with the system's own text as detail, then narrow
 * the kind where the code is a known one. text() looks at the kind alone, so detail never reaches
 * its result.
 */
#include "filefailure.h"

#include <cerrno>

FileFailure FileFailure::ofErrno(int error)
{
    // Error 0 has no case and stays Other, so isFailure() is true for it: call this only after a
    // call has failed.
    FileFailure failure{Kind::Other, qt_error_string(error)};
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        failure.kind = Kind::Missing;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        failure.kind = Kind::Denied;
        break;
    case EISDIR:
    case ENXIO:
    case ENODEV:
        failure.kind = Kind::NotAFile;
        break;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        failure.kind = Kind::InUse;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        failure.kind = Kind::NoRoom;
        break;
    case EIO:
        failure.kind = Kind::Unreadable;
        break;
    default:
        break;
    }
    return failure;
}

FileFailure FileFailure::ofFile(const QFileDevice &file)
{
    FileFailure failure{Kind::Other, file.errorString()};
    switch (file.error()) {
    case QFileDevice::NoError:
        // Only the kind is reset; detail keeps whatever errorString() gave, so test isFailure()
        // and not detail.
        failure.kind = Kind::None;
        break;
    case QFileDevice::PermissionsError:
        failure.kind = Kind::Denied;
        break;
    case QFileDevice::ResourceError:
        failure.kind = Kind::NoRoom;
        break;
    case QFileDevice::ReadError:
        failure.kind = Kind::Unreadable;
        break;
    // Codes without a case, such as OpenError, stay Other and keep their detail.
    default:
        break;
    }
    return failure;
}

QString FileFailure::text() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return tr("no such file or folder");
    case Kind::Denied:
        return tr("access denied");
    case Kind::NotAFile:
        return tr("not a regular file");
    case Kind::InUse:
        return tr("in use");
    case Kind::Changing:
        return tr("moved or replaced meanwhile");
    case Kind::Unsettled:
        return tr("an unfinished change to it cannot be undone yet");
    case Kind::NoRoom:
        return tr("the disk is full");
    case Kind::Unreadable:
        return tr("the disk cannot read it");
    case Kind::Linked:
        return tr("linked under other names");
    // Leaves the switch for the general wording below.
    case Kind::Other:
        break;
    }
    return tr("refused by the system");
}
