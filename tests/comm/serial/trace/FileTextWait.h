#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Waits, on the change events of the file's folder, until the file holds the text; false when
// it does not within the bound (a bound against hanging, never a speed goal).
inline bool WaitForFileText(const std::filesystem::path& path, const std::string& text,
                            std::chrono::milliseconds bound) {
    const auto Holds = [&] {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {}).find(text) != std::string::npos;
    };
    const int changes = inotify_init1(IN_CLOEXEC);
    if (changes < 0 || inotify_add_watch(changes, path.parent_path().c_str(), IN_MODIFY | IN_CREATE) < 0) {
        if (changes >= 0) close(changes);
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + bound;
    bool found = false;
    for (;;) {
        found = Holds();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd changed{changes, POLLIN, 0};
        if (found || left.count() <= 0 || poll(&changed, 1, static_cast<int>(left.count())) != 1) break;
        alignas(inotify_event) char events[4096];
        if (read(changes, events, sizeof events) <= 0) break;
    }
    close(changes);
    return found;
}
