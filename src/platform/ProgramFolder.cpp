/*
 * Finds the executable through the /proc/self/exe link and cuts off its file name.
 */
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <array>

namespace platform {

std::string ProgramFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    std::string full(path.data(), static_cast<size_t>(length));
    const auto slash = full.rfind('/');
    if (slash == std::string::npos) return {};
    // Keeps the slash: "/opt/app/tool" gives "/opt/app/".
    return full.substr(0, slash + 1);
}

}  // namespace platform
