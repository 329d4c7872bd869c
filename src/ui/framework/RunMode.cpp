/*
 * Holds the mode in a function-local static that starts as kRunModeNormal.
 */
#include "ui/framework/RunMode.h"

int& GetRunModeHolder() {
    static int mode = kRunModeNormal;
    return mode;
}

void SetRunMode(int mode) {
    GetRunModeHolder() = mode;
}

int GetRunMode() {
    return GetRunModeHolder();
}
