/*
 * Decodes a piece of a unit's settings memory into a heap buffer of exactly its size. Parse and
 * ParseMulti work out size and offset from LEN and POS, and DecodeSettings checks the size,
 * allocates and decodes. The buffer lives until FreeBuffer or the next allocation, so the block
 * has to be stored before that.
 */
#include "data/converters/GetUnitConf_Data.h"

#include "data/converters/DumpHexBlock.h"
#include "data/converters/HexTextToBytes.h"

DataBlock GetUnitConf_Data::Parse(const MemValSet* sets, int count) {
    // LEN is one less than the byte count, so 255 means 256 bytes. A missing LEN reads as -1 and
    // becomes size 0, which DecodeSettings refuses.
    const int32_t size = GetUnitValue(sets, count, "LEN") + 1;
    int32_t offset = (GetUnitValue(sets, count, "POS") + 1) & 0xFFFF;
    // The station counts positions from one; the whole memory is read from its first byte.
    if (size == kSettingsSize && offset == 1) offset = 0;
    DataBlock block = DecodeSettings(GetValueText(sets, count, "DATA"), size, offset);
    // A refused size or a failed allocation leaves no bytes to trace.
    if (block.pData != nullptr) DumpHexBlock(block.wLength, block.pData, offset);
    return block;
}

DataBlock GetUnitConf_Data::ParseMulti(const std::vector<MemValSet>& list) {
    const int32_t size = GetUnitFromList(list, "LEN") + 1;
    const int32_t offset = GetUnitFromList(list, "POS") & 0xFFFF;
    const std::string data = JoinValues(list, "DATA");
    return DecodeSettings(data.c_str(), size, offset);
}

DataBlock GetUnitConf_Data::DecodeSettings(const char* data, int32_t size, int32_t offset) {
    // A piece of the settings memory holds 1 to 256 bytes.
    if (size < 1 || size > kSettingsSize) {
        RaiseError();
        return DataBlock(nullptr, 0, kStoreSettings, DataBlock::kModeViewOffset, static_cast<uint16_t>(offset), 0);
    }
    uint8_t* buffer = AllocateBuffer(static_cast<uint32_t>(size));
    const int32_t decoded = buffer == nullptr ? 0 : HexTextToBytes(data, buffer, static_cast<uint32_t>(size));
    // Covers a failed allocation, a refused text and a text shorter than LEN promises: 10 bytes
    // decoded for a size of 16 raise the flag, though the block is still built.
    if (decoded != size) RaiseError();
    m_nLength = size;
    return DataBlock(buffer, static_cast<uint16_t>(size), kStoreSettings, DataBlock::kModeViewOffset,
                     static_cast<uint16_t>(offset), 0);
}
