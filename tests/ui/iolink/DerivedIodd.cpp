#include "DerivedIodd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string DerivedIodd::Make(const std::string& sourcePath, const std::string& name, const std::vector<Edit>& edits) {
    std::ifstream in(sourcePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    size_t from = 0;
    for (const Edit& edit : edits) {
        const size_t at = content.find(edit.first, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no \"" << edit.first << "\" in " << sourcePath;
            return {};
        }
        content.replace(at, edit.first.size(), edit.second);
        from = at + edit.second.size();
    }
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
