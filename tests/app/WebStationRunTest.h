#pragma once

#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "sim/WebStation.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

// A run of the program in-process against a simulated station's web API on 127.0.0.1, the
// station described by a file of tests/sim/stations.
class WebStationRunTest : public GuiTest {
protected:
    // Longer than any run: the reply comes only when the test releases it.
    static constexpr int kHeldUntilReleased = 600000;
    // Less than a request's time-out, so that a reply in flight is still taken.
    static constexpr uint32_t kClockStepMs = 400;

    // The station holds replies until released: the next one, or with count -1 every one.
    static ksvsim::WebFault HeldReplies(int count = 1) {
        ksvsim::WebFault hold = ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late);
        hold.delayMs = kHeldUntilReleased;
        hold.count = count;
        return hold;
    }
    bool ReplyHeld() const { return m_station->WaitForHeld(1, std::chrono::milliseconds(0)); }
    // While on (the station broken), the fake clock steps on by kClockStepMs at each turn of a
    // short timer, so that the program's time-outs pass without being waited out.
    void StepClock(bool on) {
        if (!m_clockSteps) {
            m_clockSteps = std::make_unique<QTimer>();
            QObject::connect(m_clockSteps.get(), &QTimer::timeout,
                             [] { platform::Clock::AdvanceFakeTick(kClockStepMs); });
        }
        if (on) {
            m_clockSteps->start(kClockTurnMs);
        } else {
            m_clockSteps->stop();
        }
    }
    // `prepare` changes the station before it starts answering.
    void StartWebStation(const std::string& stationFile,
                         const std::function<void(ksvsim::StationModel&)>& prepare = {}) {
        std::string error;
        auto model =
            ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/" + stationFile, error);
        ASSERT_TRUE(model) << error;
        if (prepare) prepare(*model);
        m_station = std::make_unique<ksvsim::WebStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
    }
    // The fake clock set, the station started and a run made for it.
    void StartRunOnFakeClock(const std::string& stationFile) {
        platform::Clock::SetFakeTick(1000);
        StartWebStation(stationFile);
        if (!HasFatalFailure()) m_run = NewRun();
    }
    // A run whose connection dialog lists a USB port too, as on a machine with a station plugged
    // in, so that the dialog opens without asking for one.
    std::unique_ptr<CShellRun> NewRun() const {
        auto run = std::make_unique<CShellRun>();
        run->Environment().webPort = static_cast<uint16_t>(m_station->Port());
        run->AddStationPort(m_unplugged.path().toStdString() + "/gone");
        return run;
    }
    void TearDown() override {
        m_clockSteps.reset();
        m_run.reset();
        if (m_station) m_station->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    static constexpr int kClockTurnMs = 150;

    QTemporaryDir m_unplugged;
    std::unique_ptr<QTimer> m_clockSteps;
    std::unique_ptr<ksvsim::WebStation> m_station;
    std::unique_ptr<CShellRun> m_run;
};
