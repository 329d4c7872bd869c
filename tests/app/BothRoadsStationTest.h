#pragma once

#include <string>

#include "BothRoadsStation.h"

// The road is the test's parameter: true over the web.
class BothRoadsStationTest : public BothRoadsStation, public testing::WithParamInterface<bool> {
protected:
    bool OverWeb() const override { return GetParam(); }
};

inline std::string RoadName(const testing::TestParamInfo<bool>& info) { return info.param ? "WebApi" : "Usb"; }
