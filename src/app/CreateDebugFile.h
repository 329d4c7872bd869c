#pragma once

#include <string>

// Creates the debug file of a debug run mode (an old file of that name is replaced) and makes
// it the process-wide debug file. When it cannot be created the user is told, the program keeps
// no debug file and the result is false.
bool CreateDebugFile(const std::string& fileName);
