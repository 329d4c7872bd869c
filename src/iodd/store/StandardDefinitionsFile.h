#pragma once

#include <string>
#include <vector>

// Where the program finds its IO-Link standard-definition files: the current directory first,
// then the program's own folder, the build tree's data folder and the installed data folder.
class StandardDefinitionsFile {
public:
    static constexpr const char* kRevision10File = "IODD-StandardDefinitions1.0.1.xml";
    static constexpr const char* kRevision11File = "IODD-StandardDefinitions1.1.xml";

    // The places looked in, in order, each ending with '/' (the current directory as "").
    static std::vector<std::string> SearchFolders();
    // The path of the first place that holds the file; empty, with a trace, when none does.
    static std::string Find(const std::string& fileName);
    static std::string Find(const std::string& fileName, const std::vector<std::string>& folders);
};
