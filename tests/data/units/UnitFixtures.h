#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/units/CUnitInfo.h"
#include "data/DataBlock.h"

// A station unit of kind T as the hub makes it: identity at the given offsets, then buffers.
template <typename T>
std::unique_ptr<T> MakeUnit(uint32_t word, uint32_t inputOffset = 0, uint32_t outputOffset = 0) {
    auto unit = std::make_unique<T>();
    unit->SetIdentity(UnitIdWord(word), inputOffset, outputOffset);
    unit->AllocateBuffers();
    return unit;
}

// One copy of a unit's settings memory: DataBlock::kSelectorDevice or kSelectorEdit.
inline std::vector<uint8_t> SettingsCopy(CUnitInfo& unit, int32_t selector) {
    DataBlock block(nullptr, 0, kUnitSettings, DataBlock::kModePlain, 0, selector);
    unit.GetData(&block);
    if (block.pData == nullptr) return {};
    return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

inline bool WriteEditSettings(CUnitInfo& unit, uint16_t offset, std::vector<uint8_t> bytes) {
    DataBlock block(bytes.data(), static_cast<uint16_t>(bytes.size()), kUnitSettings, DataBlock::kModePlain,
                    offset, DataBlock::kSelectorEdit);
    return unit.SetData(&block);
}

// A settings reply stored and committed, as the hub does after every reply.
inline void ReceiveSettings(CUnitInfo& unit, uint16_t offset, std::vector<uint8_t> bytes) {
    unit.StoreReply(DataBlock(bytes.data(), static_cast<uint16_t>(bytes.size()), kStoreSettings,
                              DataBlock::kModePlain, offset, 0));
    unit.CommitReceived();
}
