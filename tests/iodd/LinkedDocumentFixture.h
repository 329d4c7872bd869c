#pragma once

#include <string>
#include <vector>

#include "iodd/IoddDocument.h"

// Our standard-definitions file of an IODD version ("1.0.1" or "1.1") in res/, and the published
// one among the shared IODD files.
std::string OwnStandard(const std::string& version);
std::string PublishedStandard(const std::string& version);

// Device and community-example files, in path order (external text files included).
std::vector<std::string> DeviceFiles();

// The standard definitions a file's "ProfileRevision" picks: "1.0.1" for 1.0x, else "1.1".
std::string StandardVersionOf(const std::string& path);

// A standard-definitions document and a device document linked to it before its file loads.
struct LinkedDocument {
    IoddDocument standard;
    IoddDocument device;
    bool standardLoaded = false;
    bool loaded = false;

    LinkedDocument(const std::string& standardFile, const std::string& deviceFile);
};
