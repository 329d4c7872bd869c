/*
 * Checks how StandardDefinitionsFile::Find turns a bare file name into a path. The copies in the
 * build folder are found from an unrelated working directory, a file of that name in the working
 * directory wins, and an unknown name gives an empty string and a message on stderr. The fixture
 * moves each test into a folder of its own, so a file in the original working directory can't
 * answer first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "iodd/IoddDocument.h"
#include "iodd/store/StandardDefinitionsFile.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs the test body in an empty folder of its own as the current directory.
class StandardDefinitionsFileTest : public testing::Test {
protected:
    // The old directory is stored before the body changes it, and the process id in the name keeps
    // parallel test processes apart.
    StandardDefinitionsFileTest()
        : m_previous(fs::current_path()),
          m_folder(fs::temp_directory_path() / ("ksv_stddef_" + std::to_string(::getpid()))) {
        fs::create_directories(m_folder);
        fs::current_path(m_folder);
    }
    // Leaves the folder before deleting it; the error_code overload reports a failed delete
    // without throwing.
    ~StandardDefinitionsFileTest() override {
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_previous;
    fs::path m_folder;
};

TEST_F(StandardDefinitionsFileTest, TheBuildCopiesAreFoundFromAnyFolderAndLoad) {
    for (const char* name : {StandardDefinitionsFile::kRevision10File, StandardDefinitionsFile::kRevision11File}) {
        SCOPED_TRACE(name);
        const std::string found = StandardDefinitionsFile::Find(name);
        EXPECT_EQ(found, std::string(KSV_BINARY_DIR) + "/" + name);
        EXPECT_EQ(Content(found), Content(std::string(KSV_SOURCE_DIR) + "/res/" + name));
        IoddDocument standard;
        testing::internal::CaptureStderr();
        const bool loaded = standard.Load(found);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded);
    }
}

TEST_F(StandardDefinitionsFileTest, TheCurrentDirectoryIsAskedFirst) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Find looks for it.
    std::ofstream(StandardDefinitionsFile::kRevision11File) << "<IODDStandardDefinitions/>";
    EXPECT_EQ(StandardDefinitionsFile::Find(StandardDefinitionsFile::kRevision11File),
              StandardDefinitionsFile::kRevision11File);
}

TEST_F(StandardDefinitionsFileTest, AFileNoPlaceHoldsIsNotFound) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(StandardDefinitionsFile::Find("IODD-StandardDefinitions9.9.xml"), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("IODD-StandardDefinitions9.9.xml"), std::string::npos);
}

}  // namespace
