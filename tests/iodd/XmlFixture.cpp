/*
 * Gives XML text a temporary file of its own and reads it back through the IODD reader.
 */
#include "XmlFixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

XmlFixtureFile::XmlFixtureFile(const std::string& content) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the files within
    // one.
    m_path = std::filesystem::temp_directory_path() /
             ("ksv_iodd_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".xml");
    std::ofstream out(m_path, std::ios::binary);
    out << content;
}

XmlFixtureFile::~XmlFixtureFile() {
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove(m_path, ignored);
}

XmlElement ParseXml(const std::string& content) {
    XmlFixtureFile file(content);
    CXMLRW reader;
    if (!reader.LoadFile(file.Path())) {
        XmlElement failed;
        failed.name = "(load failed)";
        return failed;
    }
    return reader.GetRoot();
}

std::string SharedIoddDir() { return std::string(KSV_SHARED_DIR) + "/iodd"; }
