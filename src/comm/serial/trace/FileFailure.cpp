/*
 * Sorts a system error number into the few reasons a user can act on. The system's text is stored
 * in every case, also for 0 and for numbers that fall under Other.
 */
#include "comm/serial/trace/FileFailure.h"

#include <cerrno>
#include <cstring>

FileFailure FileFailure::FromError(int error) {
    FileFailure failure;
    failure.systemText = std::strerror(error);
    switch (error) {
        case 0:
            failure.reason = Reason::None;
            break;
        case ENOENT:
        // ENOTDIR means that a part of the path exists but is no folder.
        case ENOTDIR:
            failure.reason = Reason::MissingFolder;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            failure.reason = Reason::NoPermission;
            break;
        case ENOSPC:
        case EDQUOT:
            failure.reason = Reason::DiskFull;
            break;
        default:
            failure.reason = Reason::Other;
            break;
    }
    return failure;
}
