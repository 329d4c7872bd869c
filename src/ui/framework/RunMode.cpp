#include "ui/framework/RunMode.h"

#include <atomic>

namespace {

std::atomic<int>& GetRunModeHolder() {
    static std::atomic<int> mode{0};
    return mode;
}

}  // namespace

void SetRunMode(int mode) {
    GetRunModeHolder().store(mode);
}

int GetRunMode() {
    return GetRunModeHolder().load();
}
