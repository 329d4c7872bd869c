#pragma once

#include <cstdint>
#include <vector>

#include "data/converters/CConvrtData_SomeCmds.h"
#include "data/converters/ForceConverter.h"

// Converts the force state of all units (5001 input, 5002 output). A single-line reply says no
// unit is forced on that side; a multi-part reply has one part per forced unit, and each Convert
// delivers the next of them.
class GetManifoldForce_Data : public ForceConverter<CConvrtData_SomeCmds> {
public:
    using ForceConverter::ForceConverter;
    int32_t Convert() override;
    void SetMultiReply(const std::vector<MemValSet>& list) override;
    DataBlock Parse(const MemValSet* sets, int count) override;
    DataBlock ParseMulti(const std::vector<MemValSet>& list) override;

    // Walks the list from the cursor to the next unit with both its values and masks; answers
    // the number of values, 0 at the end of the list.
    int32_t ExtractNextUnit();

private:
    int32_t m_nCursor = 0;
};
