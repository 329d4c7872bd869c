#pragma once

#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

// IODD files made for a case that no real file has: a real file of ../shared/iodd with text
// edits, written into a temporary folder. Each edit replaces the first occurrence of its text at
// or after the previous edit's place (through the first "until" text after it, when given); a
// text that is not there fails the test.
class DerivedIodd {
public:
    struct Edit {
        Edit(std::string replaced, std::string replacement, std::string through = {})
            : from(std::move(replaced)), to(std::move(replacement)), until(std::move(through)) {}
        std::string from;
        std::string to;
        std::string until;
    };

    // The path of the written file, empty when an edit did not apply.
    std::string Make(const std::string& sourcePath, const std::string& name, const std::vector<Edit>& edits);
    std::string Folder() const { return m_folder.path().toStdString(); }

private:
    QTemporaryDir m_folder;
};
