/*
 * Looks for a definitions file by joining its name to each search folder in turn and returns the
 * first path that is a regular file.
 */
#include "iodd/store/StandardDefinitionsFile.h"

#include <filesystem>

#include "comm/serial/trace/DebugTrace.h"
#include "platform/ProgramFolder.h"

std::vector<std::string> StandardDefinitionsFile::SearchFolders() {
    return {"", platform::ProgramFolder(), std::string(KSV_BUILD_DATA_DIR) + "/", std::string(KSV_INSTALL_DATA_DIR) + "/"};
}

std::string StandardDefinitionsFile::Find(const std::string& fileName) { return Find(fileName, SearchFolders()); }

// Joins without a separator, so each folder must end with '/' or be empty. A missing folder only
// sets error and the search goes on. A hit under "" is a relative path, good only while the
// current directory stays the same.
std::string StandardDefinitionsFile::Find(const std::string& fileName, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string candidate = folder + fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    DebugTrace("StandardDefinitionsFile::Find(%d) %s not found\r\n", __LINE__, fileName.c_str());
    return {};
}
