#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/SerialStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/ComPortList.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CEnvironmentScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// The program run in-process on a machine without a USB station (an empty sysfs tree), the
// simulated station of 18 units on a pseudo-terminal beside it: how the run command tries the
// program without a station.
class HandedOverPortTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        platform::Clock::SetFakeTick(1000);
        std::string error;
        auto model =
            ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/station18.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
    }
    void TearDown() override {
        if (m_station) m_station->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    // Runs the program with `path` handed over: the connection dialog lists that one port under
    // its whole path, and Connect opens exactly that path and binds every unit without a box.
    void ConnectToTheOnePortListed(CShellRun& run, const std::string& path) {
        run.Script()
            .When(
                "connection dialog", [&] { return run.AtConnectionDialog(); },
                [&] {
                    QComboBox* ports = run.Main().SoftSet().PortList();
                    ASSERT_EQ(ports->count(), 1);
                    EXPECT_EQ(ports->currentText(), QStringLiteral("KSV_STATION_PORT (") +
                                                        QString::fromStdString(path) + QStringLiteral(") KS ") +
                                                        MakeUnitTitle(0x07000000));
                    run.ConnectOverUsb();
                })
            .When(
                "started up", [&] { return run.StartedUp(); },
                [&] {
                    EXPECT_EQ(run.Main().BoundCount(), 18);
                    EXPECT_EQ(run.Main().ConnState(), 1);
                    EXPECT_EQ(run.Main().SoftSet().StoredAddress().toStdString(), path);
                    run.Main().EndDialog(IDCANCEL);
                });
        run.Run();
        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        EXPECT_TRUE(run.Boxes().Seen().empty());
    }

    std::unique_ptr<ksvsim::SerialStation> m_station;
};

TEST_F(HandedOverPortTest, TheHandedOverStationIsListedAndConnectsWithEveryUnit) {
    CEnvironmentScope handedOver(kHandedOverPortVariable, m_station->SlavePath().c_str());
    CShellRun run;
    ConnectToTheOnePortListed(run, m_station->SlavePath());
}

// The station's pseudo-terminal reached through a link whose name holds blanks and ")": the list
// shows it whole and Connect opens exactly that path.
TEST_F(HandedOverPortTest, APathWithBlanksAndAClosingParenthesisIsOpenedWhole) {
    QTemporaryDir links;
    const std::string path = links.path().toStdString() + "/KS station (line 2) port";
    std::filesystem::create_symlink(m_station->SlavePath(), path);
    CEnvironmentScope handedOver(kHandedOverPortVariable, path.c_str());
    CShellRun run;
    ConnectToTheOnePortListed(run, path);
    EXPECT_FALSE(m_station->ReceivedLines().empty());
    std::ifstream lastConnection(run.UserFolder() + "log.vrk", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lastConnection), std::istreambuf_iterator<char>()),
              "OK\r\r\n" + path);
}

TEST_F(HandedOverPortTest, WithoutItNoPortIsListedAndConnectStaysDisabled) {
    CEnvironmentScope handedOver(kHandedOverPortVariable, nullptr);
    CShellRun run;
    // "Connect a station" opens over the empty list.
    run.Boxes().Answer(IDOK);
    run.Script().When(
        "connection dialog, its box answered",
        [&] { return run.AtConnectionDialog() && run.Boxes().Pending() == 0; },
        [&] {
            EXPECT_EQ(run.Main().SoftSet().PortList()->count(), 0);
            EXPECT_FALSE(run.Main().SoftSet().ConnectButton()->isEnabled());
            run.Main().SoftSet().Window()->close();
        });
    run.Run();
    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(m_station->ReceivedLines().empty());
}

}  // namespace
