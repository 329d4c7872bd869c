#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/StationModel.h"

// The station a file of tests/sim/stations describes. A file that cannot be read fails the test
// with the reason and gives an empty station.
inline ksvsim::StationModel SimStationFromFile(const std::string& file) {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/" + file, error);
    EXPECT_TRUE(model) << error;
    return model ? *model : ksvsim::StationModel();
}
