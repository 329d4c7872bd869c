/*
 * Decodes output and input process data into one buffer, the inputs directly behind the outputs.
 * Both forms of the reply end in Decode, which delivers the total length and the number of output
 * bytes as the offset.
 */
#include "data/converters/GetPrcData_Data.h"

#include <string>

#include "data/converters/HexTextToBytes.h"

DataBlock GetPrcData_Data::Parse(const MemValSet* sets, int count) {
    return Decode(GetValueText(sets, count, "DATA"), GetValueText(sets, count, "DATA2"));
}

DataBlock GetPrcData_Data::ParseMulti(const std::vector<MemValSet>& list) {
    // Joining by name first keeps the images whole: the outputs of all parts come together before
    // any input is decoded.
    const std::string outputs = JoinValues(list, "DATA");
    const std::string inputs = JoinValues(list, "DATA2");
    return Decode(outputs.c_str(), inputs.c_str());
}

DataBlock GetPrcData_Data::Decode(const char* outputs, const char* inputs) {
    m_buffer.fill(0);
    const int32_t outputBytes = HexTextToBytes(outputs, m_buffer.data(), kSize);
    const int32_t inputBytes =
        HexTextToBytes(inputs, m_buffer.data() + outputBytes, kSize - static_cast<uint32_t>(outputBytes));
    // With 4 output and 2 input bytes the length is 6 and the offset 4. Outputs that do not decode
    // count as 0, and the inputs then start at the front.
    m_nLength = outputBytes + inputBytes;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreProcessData, DataBlock::kModeOffset,
                     static_cast<uint16_t>(outputBytes), 0);
}
