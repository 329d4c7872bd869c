#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CUIModShowDlg.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

// A run of the whole program in-process against one station served on both roads at once, its
// pty and its web API on 127.0.0.1; OverWeb chooses the road the user connects over.
class BothRoadsStation : public GuiTest {
protected:
    virtual bool OverWeb() const = 0;
    void StartStations(const char* file) {
        std::string error;
        m_serial = std::make_unique<ksvsim::SerialStation>(SimStationFromFile(file));
        m_web = std::make_unique<ksvsim::WebStation>(SimStationFromFile(file));
        ASSERT_TRUE(m_serial->Start(error)) << error;
        ASSERT_TRUE(m_web->Start(error)) << error;
        m_run = std::make_unique<CShellRun>();
        m_run->AddStationPort(m_serial->SlavePath());
        m_run->Environment().webPort = static_cast<uint16_t>(m_web->Port());
    }
    void TearDown() override {
        EndRun();
        GuiTest::TearDown();
    }
    // The program and both roads' station end; another run may start.
    void EndRun() {
        m_run.reset();
        if (m_serial) m_serial->Stop();
        if (m_web) m_web->Stop();
    }
    void Connect() {
        if (OverWeb())
            m_run->ConnectOverNetwork();
        else
            m_run->ConnectOverUsb();
    }
    bool LinkUp() const { return m_run->Main().ConnState() == (OverWeb() ? 2 : 1); }
    ksvsim::StationModel Station() const {
        return OverWeb() ? m_web->ModelSnapshot() : m_serial->ModelSnapshot();
    }
    // The same change on both roads' station.
    void ChangeStation(const std::function<void(ksvsim::StationModel&)>& change) {
        m_serial->UpdateModel(change);
        m_web->UpdateModel(change);
    }

    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<CShellRun> m_run;
};
