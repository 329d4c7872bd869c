/*
 * Checks that errno values are grouped into the reasons a user can act on, with the system's own
 * text kept beside them.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "comm/serial/trace/FileFailure.h"

namespace {

TEST(FileFailure, TheSystemErrorNamesWhatTheUserCanMend) {
    const struct {
        int error;
        FileFailure::Reason reason;
    } cases[] = {
        {0, FileFailure::Reason::None},
        {ENOENT, FileFailure::Reason::MissingFolder},
        {ENOTDIR, FileFailure::Reason::MissingFolder},
        {EACCES, FileFailure::Reason::NoPermission},
        {EPERM, FileFailure::Reason::NoPermission},
        {EROFS, FileFailure::Reason::NoPermission},
        {ENOSPC, FileFailure::Reason::DiskFull},
        {EDQUOT, FileFailure::Reason::DiskFull},
        {EIO, FileFailure::Reason::Other},
    };
    for (const auto& c : cases) {
        const FileFailure failure = FileFailure::FromError(c.error);
        EXPECT_EQ(failure.reason, c.reason) << c.error;
        // Even error 0 must carry a text, so callers can show it without testing for empty.
        EXPECT_FALSE(failure.systemText.empty()) << c.error;
    }
    // This wording comes from glibc; another C library may phrase EIO differently.
    EXPECT_EQ(FileFailure::FromError(EIO).systemText, "Input/output error");
}

}  // namespace
