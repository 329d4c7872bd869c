#pragma once

#include <cstdint>
#include <vector>

#include "ui/pages/AnalogChannelInfo.h"

class CDlgTmpTab;

// One record per channel of the analog unit (its total points, inputs first): side, enabled
// (setting 69), data format and conversion range code, from the device copy of its settings.
std::vector<AnalogChannelInfo> ReadUnitAnalogChannels(CDlgTmpTab& page, uint8_t unit, uint32_t unitCode);
