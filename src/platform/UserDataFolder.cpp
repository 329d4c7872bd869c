/*
 * Builds per-user folder paths from environment variables, handing an empty string upwards when no
 * absolute base is found. The folders are only named here, not created or checked.
 */
#include "platform/UserDataFolder.h"

#include <cstdlib>

namespace platform {

namespace {

// The user's data folder without a trailing '/'; empty when unknown.
std::string UserDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over like an unset one, and HOME is tried next.
    if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/.local/share";
}

}  // namespace

std::string MakerDataFolder() {
    const std::string dataHome = UserDataHome();
    return dataHome.empty() ? std::string() : dataHome + "/VRK";
}

std::string UserDataFolder() {
    const std::string maker = MakerDataFolder();
    return maker.empty() ? std::string() : maker + "/KSVTools/";
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return UserDataFolder();
    std::string folder(runtime);
    // Callers append a file name directly, so "/run/example" becomes "/run/example/".
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace platform
