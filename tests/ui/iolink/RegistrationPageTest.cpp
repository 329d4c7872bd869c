/*
 * Shared setup for the registration page tests: a store folder, eight fake device windows and the
 * page under test. SetUp prepares the folder and windows but no page; a test calls MakePage when
 * its files are in place, and TearDown closes the page if there is one.
 */
#include "RegistrationPageTest.h"

#include <filesystem>

namespace fs = std::filesystem;

const char* const kExample09 = "community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
const char* const kExample22 = "community-examples/IO-Link-22-ConditionalProcessDataDevice-20211215-IODD1.1.xml";
const char* const kSensor = "devices/ifm-000317-20170707-IODD1.0.1.xml";
const char* const kDevicePicture = "community-examples/IO-Link-Device-pic.png";

void RegistrationPageTest::SetUp() {
    IolinkPageTest::SetUp();
    fs::create_directories(StoreFolder());
    for (int port = 0; port < 8; ++port) windows.push_back(std::make_unique<FakeDeviceWindow>(port, &windowLog));
}

void RegistrationPageTest::TearDown() {
    // Closed before the base class tears down, as the page was given pointers to the station's
    // definitions.
    if (page) Close(*page);
    IolinkPageTest::TearDown();
}

// Drops the sub-folder of each path, so two sources with the same file name would overwrite each
// other.
void RegistrationPageTest::CopyShared(const std::vector<std::string>& relativePaths, const std::string& folder) {
    fs::create_directories(folder);
    for (const std::string& relative : relativePaths) {
        const fs::path source = SharedIodd(relative);
        fs::copy_file(source, fs::path(folder) / source.filename(), fs::copy_options::overwrite_existing);
    }
}

void RegistrationPageTest::MakePage() {
    page = std::make_unique<IolinkDeviceSubDlg>(nullptr);
    std::vector<DeviceWindowIF*> pointers;
    for (auto& window : windows) pointers.push_back(window.get());
    // The count must match the eight windows SetUp creates.
    page->SetDeviceWindows(pointers.data(), 8);
    page->SetStandardDefinitions({{"1.0", &station.standard10}, {"1.1", &station.standard11}});
    Open(*page);
    // Cleared last, so that tests see only what is logged after the page has opened.
    windowLog.clear();
}
