#pragma once

#include <memory>
#include <string>

#include "DerivedIodd.h"
#include "iodd/IoddDocument.h"

// An IODD file of ../shared/iodd (or one derived from it) loaded as a port's document, linked to
// the program's standard definitions of its version.
class ValueDocument {
public:
    ValueDocument();
    // example: the community example's number ("10", "16"); edits make a derived file of it.
    bool LoadExample(const std::string& example, const std::vector<DerivedIodd::Edit>& edits = {});
    const IoddDocument& Document() const { return *m_document; }
    static bool SharedFilesPresent();

private:
    IoddDocument m_standard10;
    IoddDocument m_standard11;
    std::unique_ptr<IoddDocument> m_document;
    DerivedIodd m_derived;
};
