/*
 * Locates the IODD test data, picks the standard definitions that suit a device file, and loads
 * both as a linked pair.
 */
#include "LinkedDocumentFixture.h"

#include <algorithm>
#include <filesystem>

#include "XmlFixture.h"

std::string OwnStandard(const std::string& version) {
    return std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions" + version + ".xml";
}

std::string PublishedStandard(const std::string& version) {
    return SharedIoddDir() + "/standard-definitions/IODD-StandardDefinitions" + version + ".xml";
}

std::vector<std::string> DeviceFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"/community-examples", "/devices"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SharedIoddDir() + folder)) {
            if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no defined order; sorting gives the same list on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string StandardVersionOf(const std::string& path) {
    CXMLRW reader;
    const XmlElement* revision = reader.LoadFile(path) ? reader.FindElement("ProfileRevision") : nullptr;
    // A file that does not load or has no "ProfileRevision" also ends up with "1.1".
    return revision != nullptr && revision->text.rfind("1.0", 0) == 0 ? "1.0.1" : "1.1";
}

LinkedDocument::LinkedDocument(const std::string& standardFile, const std::string& deviceFile) {
    standardLoaded = standard.Load(standardFile);
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    // Linking sits between the two loads: the standard's collections are filled by then, and the
    // device file is read with them in place.
    device.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
    loaded = device.Load(deviceFile);
}
