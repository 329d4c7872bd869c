#pragma once

#include <string>

// The loaded file and its "DocumentInfo"; texts empty when absent.
struct IoddFileInfo {
    std::string filePath;
    std::string version;
    std::string releaseDate;
};
