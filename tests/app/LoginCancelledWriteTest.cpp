#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>

#include "BothRoadsStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/kit/shell/OpenUnitPage.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/units/SubPageId.h"

namespace {

constexpr int kOutput16 = 1;
constexpr uint32_t kPoint = 2;

// The whole program over the web API of the simulated station with a 16-point output unit, the
// unit's forced I/O page open, while the station starts to ask for a login.
class LoginCancelledWrite : public BothRoadsStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStations("forcing16.json");
    }
    CSubDlg& Sub() { return m_run->Sub(kOutput16); }
    CForceDlg& ForcePage() { return *dynamic_cast<CForceDlg*>(Sub().PageOfClass("CForceDlg")); }
    bool ForcePageDrawn() {
        return ForcePage().Window()->isVisible() &&
               DrawnForceCell(*ForcePage().EditList(), kPoint).has_value();
    }
    bool LoginShown() { return CShellRun::Shown(m_run->Main().LoginDialog()); }
};

// The user applies a forced output; while the confirmation is open a periodic request meets the
// login the station now asks for, and the user cancels the login, which ends the link. Only then
// is the confirmation answered Yes: the write is never sent, a box over the page tells it at once,
// and the page shows the station's value again.
TEST_F(LoginCancelledWrite, AWriteConfirmedAfterTheLoginsCancelEndedTheLinkIsTold) {
    CShellRun& run = *m_run;
    QPointer<QMessageBox> confirmation;
    size_t writesBefore = 0;
    std::optional<ForceCellArea> shownAtTheBox;
    const auto writes = [this] {
        size_t count = 0;
        for (const auto& exchange : m_web->Exchanges())
            count +=
                exchange.method == "POST" && exchange.path.find("/force/control/out/") != std::string::npos;
        return count;
    };
    run.Boxes()
        .Then([&](QMessageBox& box) {
            confirmation = &box;
            m_web->SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
        })
        .Then([&](QMessageBox& box) {
            shownAtTheBox = DrawnForceCell(*ForcePage().EditList(), kPoint);
            // Over the page, in the unit's window where the write was made.
            EXPECT_EQ(box.parentWidget() == nullptr ? nullptr : box.parentWidget()->window(), Sub().Window());
            CMsgBoxAnswerer::Click(box, IDOK);
        });
    run.Script()
        .When(
            "connection dialog", [&run] { return run.AtConnectionDialog(); },
            [&run] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&run] { return run.StartedUp() && run.Main().BoundCount() == 2; },
            [&run] { OpenUnitPage(run, kOutput16, kSubPageForcedIo); })
        .When(
            "forced I/O page drawn", [this] { return ForcePageDrawn(); },
            [&] {
                ASSERT_TRUE(ClickForceCell(*ForcePage().EditList(), kPoint));
                ASSERT_TRUE(ClickForceCell(*ForcePage().EditList(), kPoint));
                writesBefore = writes();
                QTest::mouseClick(static_cast<QPushButton*>(ForcePage().GetDlgItem(CForceDlg::kApplyButton)),
                                  Qt::LeftButton);
            })
        .When(
            "the login asked over the confirmation", [&] { return !confirmation.isNull() && LoginShown(); },
            [&run] { UserClick(run.Main().LoginDialog().GetDlgItem(PassAndIdDlg::kCancelId)); })
        .When(
            "the link ended by the cancel", [&] { return !LoginShown() && run.Main().ConnState() == 0; },
            [&] { CMsgBoxAnswerer::Click(*confirmation, IDYES); })
        .When(
            "told", [&run] { return run.Boxes().Seen().size() == 2 && run.Boxes().Pending() == 0; },
            [&] {
                Sub().Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(writes(), writesBefore) << "the write was sent";
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[1].text,
              QStringLiteral("The change to the forced I/O of unit NO.\u206001 was not sent: there is no link to the KS."));
    ASSERT_TRUE(shownAtTheBox.has_value());
    EXPECT_EQ(shownAtTheBox->forced, 0) << "the edit is shown, not the station's value";
}

}  // namespace
