#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/SerialStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kMaster = 1;

bool Shown(const CTmplDlg& dialog) {
    return dialog.HasWindow() && dialog.Window()->isVisible();
}

// The first line of the station's received lines that carries the mail text.
std::string LineWithMail(const ksvsim::SerialStation& station, const std::string& mail) {
    for (const std::string& line : station.ReceivedLines())
        if (line.find("DATA:" + mail + ",") != std::string::npos) return line;
    return std::string();
}

// The program, started in-process, against the simulated IO-Link master over a pseudo-terminal.
class IolinkShellEndToEnd : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        platform::Clock::SetFakeTick(1000);
        std::string error;
        auto model =
            ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/iolink.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        m_run = std::make_unique<CShellRun>();
        m_run->AddStationPort(m_station->SlavePath());
    }
    void TearDown() override {
        m_run.reset();
        m_station->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    std::unique_ptr<ksvsim::SerialStation> m_station;
    std::unique_ptr<CShellRun> m_run;
};

TEST_F(IolinkShellEndToEnd, TheMastersIsduPageReadsTheVendorNameOfPort2) {
    CShellRun& run = *m_run;
    CIOLnkMstrISDU* page = nullptr;
    const auto result = [&] {
        QWidget* label = page->GetDlgItem(CIOLnkMstrISDU::kResultStatic);
        return label->isVisible() ? label->property("text").toString() : QString();
    };
    run.Script()
        .When(
            "connection dialog", [&] { return run.IsRunning() && Shown(run.Main().SoftSet()); },
            [&] { QTest::mouseClick(run.Main().SoftSet().ConnectButton(), Qt::LeftButton); })
        .When(
            "started up", [&] { return run.Main().StartupState() == 8 && !run.Main().SoftSet().HasWindow(); },
            [&] {
                CSubDlg& sub = run.Sub(kMaster);
                page = dynamic_cast<CIOLnkMstrISDU*>(sub.PageOfClass("CIOLnkMstrISDU"));
                ASSERT_NE(page, nullptr);
                run.Main().ShowSubWindow(kMaster);
                for (int index = 0; index < sub.PageCount(); ++index)
                    if (sub.Page(index) == page) sub.TabCtrl()->SetCurSel(index);
                ASSERT_TRUE(page->Window()->isVisible());
                auto* ports = qobject_cast<CCloseUpComboBox*>(page->GetDlgItem(CIOLnkMstrISDU::kPortBox));
                ports->setCurrentIndex(2);
                ports->hidePopup();
                page->Timers().Fire(CDlgTmpTab::kRefreshTimer);
                QTest::keyClicks(page->GetDlgItem(CIOLnkMstrISDU::kIndexEdit), "16");
                QTest::mouseClick(page->GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
            })
        .When(
            "the reply shown", [&] { return !result().isEmpty(); },
            [&] {
                EXPECT_EQ(result(), "Succeeded");
                QString characters;
                page->ReadList()->SetDisplayFormat(3);
                for (int i = 0; i < 17; ++i)
                    characters += page->ReadList()->GetCellText(1 + i / 16, 1 + i % 16);
                EXPECT_EQ(characters, "IO-Link Community");
                run.Sub(kMaster).Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    const std::string line = LineWithMail(*m_station, "4953020010000000");
    EXPECT_NE(line.find("CMD:E210,"), std::string::npos) << line;
    EXPECT_NE(line.find("RES:ON"), std::string::npos) << line;
    EXPECT_NE(line.find("DATA2:06"), std::string::npos) << line;
}

}  // namespace
