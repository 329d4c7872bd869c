#pragma once

// The process-wide run mode, chosen once at start-up from the program's arguments and read by
// the pages that show factory figures: 0 normal, 1 and 2 the debug-file modes, 3 the factory mode.
enum RunModeValue : int {
    kRunModeNormal = 0,
    kRunModeDebugFile = 1,
    kRunModeCommandTrace = 2,
    kRunModeFactory = 3,
};

int& GetRunModeHolder();
void SetRunMode(int mode);
int GetRunMode();
