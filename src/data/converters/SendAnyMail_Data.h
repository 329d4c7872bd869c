#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts a unit's reply mail (E210). An answer to an ISDU request mail ("IS") gets the ISDU
// index and subindex of its request appended, and the block's offset tells where they lie.
class SendAnyMail_Data : public ConvertData_Base {
public:
    SendAnyMail_Data() : ConvertData_Base(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

    // Appends the index (up to 4 bytes) and subindex (up to 2 bytes) behind the mail; answers
    // the position of the index bytes.
    uint8_t AppendIsduIndex(const MemValSet* sets, int count);

private:
    static constexpr uint32_t kSize = 256;
    std::array<uint8_t, kSize> m_buffer{};
};
