#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/CDataMgr.h"
#include "data/units/CUnitInfo.h"
#include "data/DataBlock.h"

// What the end-to-end tests read out of the hub, and what the hub keeps of what a station sent.

inline std::vector<uint8_t> BlockBytes(const DataBlock& block) {
    return block.pData == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

inline std::vector<uint8_t> StationBytes(CDataMgr& hub, int32_t kind) {
    DataBlock block;
    block.nKind = kind;
    block.wLength = 0xFFFF;
    hub.GetStationData(&block);
    return BlockBytes(block);
}

inline std::vector<uint8_t> UnitBytes(CDataMgr& hub, int32_t index, int32_t kind,
                                      int32_t selector = DataBlock::kSelectorPointer) {
    DataBlock block(nullptr, 0, kind, DataBlock::kModePlain, 0, selector);
    hub.GetUnitData(index, &block);
    return BlockBytes(block);
}

// The bytes a unit keeps of its slice of the station input image: digital and valve-interface
// units each byte with its bit order reversed, the IO-Link master its six status bytes so, every
// other unit the bytes as sent.
inline std::vector<uint8_t> KeptInput(uint32_t word, std::vector<uint8_t> sent) {
    const uint8_t family = static_cast<uint8_t>(word >> 29);
    size_t reversed = 0;
    if (family == 1 || family == 3) reversed = sent.size();
    if (family == 6) reversed = std::min<size_t>(6, sent.size());
    for (size_t i = 0; i < reversed; ++i) sent[i] = ReverseBitOrder(sent[i]);
    return sent;
}
