#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "sim/SerialStation.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

// A run of the program in-process against a simulated station over a pseudo-terminal, the
// station described by a file of tests/sim/stations, the clock fixed until the test moves it.
class ShellStationTest : public GuiTest {
protected:
    void StartStation(const std::string& stationFile) {
        platform::Clock::SetFakeTick(1000);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/" + stationFile, error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        m_run = std::make_unique<CShellRun>();
        m_run->AddStationPort(m_station->SlavePath());
    }
    void TearDown() override {
        m_run.reset();
        if (m_station) m_station->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    std::unique_ptr<ksvsim::SerialStation> m_station;
    std::unique_ptr<CShellRun> m_run;
};
