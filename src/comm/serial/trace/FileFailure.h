#pragma once

#include <string>

// Why a file could not be opened, created or written, in the terms a user acts on.
struct FileFailure {
    enum class Reason { None, MissingFolder, NoPermission, DiskFull, Other };

    Reason reason = Reason::None;
    // The system's own words, for a reason of no other kind and for the trace.
    std::string systemText;

    // The reason of a system error number (errno).
    static FileFailure FromError(int error);
};
