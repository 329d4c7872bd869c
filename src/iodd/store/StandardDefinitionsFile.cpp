#include "iodd/store/StandardDefinitionsFile.h"

#include <array>
#include <filesystem>

#include "comm/serial/trace/DebugTrace.h"
#include "platform/ProgramFolder.h"

std::string StandardDefinitionsFile::Find(const std::string& fileName) {
    const std::array<std::string, 4> candidates{
        fileName,
        platform::ProgramFolder() + fileName,
        std::string(KSV_BUILD_DATA_DIR) + "/" + fileName,
        std::string(KSV_INSTALL_DATA_DIR) + "/" + fileName,
    };
    for (const std::string& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    DebugTrace("StandardDefinitionsFile::Find(%d) %s not found\r\n", __LINE__, fileName.c_str());
    return {};
}
