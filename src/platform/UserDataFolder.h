#pragma once

#include <string>

namespace platform {

// The program's per-user data folder: the user's data folder ($XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share) followed by "/VRK/KSVTools/", ending with '/'. Empty
// when neither variable gives a folder.
std::string UserDataFolder();

// The maker folder above it: the user's data folder followed by "/VRK".
std::string MakerDataFolder();

// The per-user runtime folder, ending with '/': $XDG_RUNTIME_DIR when it is an absolute path,
// else the program's per-user data folder. Empty when neither gives a folder.
std::string RuntimeFolder();

}  // namespace platform
