/*
 * Turns a source file into a test's own variant by applying text edits in one forward pass,
 * writing the result only when each edit has found its place.
 */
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
        const size_t at = content.find(edit.from, from);
        const size_t until = edit.until.empty() ? at : content.find(edit.until, at);
        if (at == std::string::npos || until == std::string::npos) {
            ADD_FAILURE() << "no \"" << edit.from << "\" (until \"" << edit.until << "\") in " << sourcePath;
            return {};
        }
        // The replaced stretch includes the "until" text itself. The next search starts behind the
        // inserted text, so an edit can't match inside an earlier replacement.
        const size_t end = edit.until.empty() ? at + edit.from.size() : until + edit.until.size();
        content.replace(at, end - at, edit.to);
        from = at + edit.to.size();
    }
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
