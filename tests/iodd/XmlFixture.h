#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "iodd/xml/CXMLRW.h"
#include "iodd/xml/XmlElement.h"

// Writes XML text to a file of its own in the temporary folder, so tests can load it like any
// IODD file. The file is removed with the object.
class XmlFixtureFile {
public:
    explicit XmlFixtureFile(const std::string& content);
    ~XmlFixtureFile();
    XmlFixtureFile(const XmlFixtureFile&) = delete;
    XmlFixtureFile& operator=(const XmlFixtureFile&) = delete;

    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// The root element of XML text; an element named "(load failed)" when the text does not load.
XmlElement ParseXml(const std::string& content);

// The folder of the shared IODD test files.
std::string SharedIoddDir();

// Skips the running test, naming the folder, in a checkout without the shared IODD files beside
// it. CI refuses to run without that folder, so there nothing is skipped.
#define SKIP_WITHOUT_SHARED_IODD()                                                         \
    do {                                                                                   \
        if (!std::filesystem::is_directory(SharedIoddDir())) {                             \
            GTEST_SKIP() << "test data folder " << SharedIoddDir() << " is missing";       \
        }                                                                                  \
    } while (false)
