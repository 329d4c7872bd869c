#pragma once

#include <string>

namespace platform {

// The folder of the running program's file, ending with '/'; empty when it cannot be read.
std::string ProgramFolder();

}  // namespace platform
