/*
 * Finds the example's file by its number, has m_derived make an edited copy when edits are given,
 * and loads the result into a new document. The constructor loads both standard documents, and
 * each load then links one of them.
 */
#include "ValueDocument.h"

#include <filesystem>
#include <map>

namespace {

std::string SharedIoddFolder() { return std::string(KSV_SHARED_DIR) + "/iodd"; }

std::string ExamplePath(const std::string& number) {
    // A number outside this table makes at() throw std::out_of_range.
    const std::map<std::string, std::string> files{
        {"10", "IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml"},
        {"12", "IO-Link-12-DatatypeComplexDtDevice-20211215-IODD1.1.xml"},
        {"16", "IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml"}};
    return SharedIoddFolder() + "/community-examples/" + files.at(number);
}

}  // namespace

ValueDocument::ValueDocument() {
    m_standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml");
    m_standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml");
}

bool ValueDocument::SharedFilesPresent() { return std::filesystem::is_directory(SharedIoddFolder()); }

bool ValueDocument::LoadExample(const std::string& example, const std::vector<DerivedIodd::Edit>& edits) {
    std::string path = ExamplePath(example);
    if (!edits.empty()) path = m_derived.Make(path, "example" + example + ".xml", edits);
    // Returning here keeps the previously loaded document, whereas a file that fails in Load has
    // already replaced it.
    if (path.empty()) return false;
    // The whole path is searched, folders included; the three listed names contain IODD1.1.
    IoddDocument& standard = path.find("IODD1.0") != std::string::npos ? m_standard10 : m_standard11;
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    m_document = std::make_unique<IoddDocument>();
    m_document->LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
    return m_document->Load(path);
}
