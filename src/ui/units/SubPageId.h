#pragma once

#include <cstdint>

// One tab of a unit's sub-window, in the order a display class lists them.
using SubPageId = int32_t;

constexpr SubPageId kSubPageCurrentStatus = 0;
constexpr SubPageId kSubPageUnitSettings = 1;
constexpr SubPageId kSubPageChannelSettings = 2;
constexpr SubPageId kSubPageForcedIo = 3;
constexpr SubPageId kSubPageIsdu = 4;
constexpr SubPageId kSubPageIolinkForcedIo = 5;
constexpr SubPageId kSubPagePortErrorLog = 6;
constexpr SubPageId kSubPageConnectorSettings = 7;
constexpr SubPageId kSubPagePointSettings = 8;
constexpr SubPageId kSubPagePortSettings = 9;
constexpr SubPageId kSubPageBlockSettings = 10;
constexpr SubPageId kSubPageDeviceSettings = 11;
