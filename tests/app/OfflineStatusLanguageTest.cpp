#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <ostream>
#include <string>
#include <tuple>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"

namespace {

using Main = CUIModShowDlg;

// How the program came to be off-line.
enum class OffLine {
    AfterDisconnect,  // started up, then disconnected in the connection dialog
    NeverConnected,   // the first connect found the station silent and the user cancelled
};

// The language the program runs in until off-line, the one then clicked in the connection
// dialog, and the status line's word it must show at once.
struct LanguageCase {
    const char* name;
    const char* before;
    const char* after;
    const char* offline;
};

using OfflineCase = std::tuple<OffLine, LanguageCase>;

const char* NameOf(OffLine way) {
    return way == OffLine::AfterDisconnect ? "AfterDisconnect" : "NeverConnected";
}

void PrintTo(OffLine way, std::ostream* out) {
    *out << NameOf(way);
}

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class OfflineStatusLanguage : public WebStationRunTest, public ::testing::WithParamInterface<OfflineCase> {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartRunOnFakeClock("sample.json");
    }
    const LanguageCase& Language() const { return std::get<1>(GetParam()); }
    std::string StatusLine() const { return m_run->Main().Control(Main::kStatusLine1Id)->text().toStdString(); }
    // In the open connection dialog, off-line: clicks the language, keeps what the status line
    // says at once, and closes the dialog.
    void ChooseLanguageOffLine() {
        CSoftSet& dialog = m_run->Main().SoftSet();
        ASSERT_EQ(m_run->Main().ConnState(), 0);
        ChooseItemByClick(dialog.LanguageList(), QString::fromUtf8(Language().after));
        m_atOnce = StatusLine();
        dialog.Window()->close();
    }
    void ScriptDisconnect(CShellRun& run) {
        run.Script()
            .When(
                "started up", [&] { return run.StartedUp(); },
                [&] {
                    m_reopened = true;
                    UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
                    EXPECT_EQ(StatusLine(), Language().offline) << "when the dialog is closed";
                    run.Main().EndDialog(IDCANCEL);
                })
            .When(
                "connection dialog while connected",
                [&] { return m_reopened && run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
                [&] {
                    UserClick(run.Main().SoftSet().DisconnectButton());
                    ChooseLanguageOffLine();
                });
    }
    // The station holds every reply of the first connect until its time-out has passed; the box
    // that tells it is cancelled, and the connection dialog comes back.
    void ScriptFailedConnect(CShellRun& run) {
        m_station->AddFault(HeldReplies(-1));
        StepClock(true);
        run.Script().When(
            "connection dialog after the box", [&] { return m_cancelled && run.AtConnectionDialog(); },
            [&] { ChooseLanguageOffLine(); });
        run.Boxes().Then([&](QMessageBox& box) {
            StepClock(false);
            m_station->ClearFaults();
            m_station->ReleaseHeldReplies();
            m_cancelled = true;
            CMsgBoxAnswerer::Click(box, IDCANCEL);
        });
    }

    bool m_reopened = false;
    bool m_cancelled = false;
    std::string m_atOnce;
};

// Off-line, the user clicks another language in the connection dialog: the main window's status
// line says off-line in that language at once.
TEST_P(OfflineStatusLanguage, ALanguageClickedWhileOffLineRewritesTheStatusLine) {
    CShellRun& run = *m_run;
    run.Script().When(
        "connection dialog", [&] { return run.AtConnectionDialog(); },
        [&] {
            ChooseItemByClick(run.Main().SoftSet().LanguageList(), QString::fromUtf8(Language().before));
            run.ConnectOverNetwork();
        });
    if (std::get<0>(GetParam()) == OffLine::AfterDisconnect) {
        ScriptDisconnect(run);
    } else {
        ScriptFailedConnect(run);
    }

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(m_atOnce, Language().offline);
}

INSTANTIATE_TEST_SUITE_P(
    , OfflineStatusLanguage,
    ::testing::Combine(::testing::Values(OffLine::AfterDisconnect, OffLine::NeverConnected),
                       ::testing::Values(LanguageCase{"English", "日本語", "English", "Off-line"},
                                         LanguageCase{"Japanese", "English", "日本語", "オフライン"},
                                         LanguageCase{"Chinese", "English", "中文", "离线"})),
    [](const ::testing::TestParamInfo<OfflineCase>& info) {
        return std::string(NameOf(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

}  // namespace
