#pragma once

// The process-wide run mode (0 normal, 1 "GetDebugFile", 2 "GetDebugFile_", 3 "Factory"), set
// once at start-up and read anywhere; 0 until set.
void SetRunMode(int mode);
int GetRunMode();
