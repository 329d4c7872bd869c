/*
 * Runs the program in-process in its debug run modes and checks the files those modes leave in the
 * working directory. Each test puts the mode into the run's arguments, queues script steps that
 * pair a condition with an action, and only then calls Run, which carries the steps out. The files
 * are read after Run has returned, when the main window has closed. Trace switch, trace file and
 * run mode outlive a single run, so the shared fixture puts them back after each test.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "comm/serial/trace/DebugFile.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/CmdTransFileControl.h"
#include "ui/dialogs/MakeCmdTransDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/RunMode.h"
#include "ui/kit/UserClick.h"

namespace {

constexpr const char* kEndLine = "**********************EOF****************************";

// Reads in binary mode, so line ends reach the comparisons unchanged. A file that cannot be opened
// gives an empty string, which the callers' expectations then reject.
std::string Content(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Counts matches that do not overlap, since each search resumes behind the last match: "X" in
// "aXbX" is found at 1, then from 2 at 3, which gives 2. The part must not be empty, or the search
// would stay on one spot for ever.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Hidden windows are passed over, so null means that no trace window is on screen.
MakeCmdTransDlg* TraceWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* trace = dynamic_cast<MakeCmdTransDlg*>(window); trace != nullptr && trace->isVisible())
            return trace;
    return nullptr;
}

// Keys typed into the focused control of the widget's window, delivered as the window system
// delivers a user's keys, so that a modal dialog that blocks the window blocks them too.
void UserType(QWidget* widget, const QString& text) {
    // Only Latin-1 text can be typed this way, because toLatin1 gives 0 for other characters. The
    // window must already have been created natively, or windowHandle is null.
    for (const QChar character : text)
        QTest::keyClick(widget->window()->windowHandle(), character.toLatin1());
}

// The program in one of its debug run modes, run in-process against the simulated station.
class DebugRunModeShell : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
    }
    void TearDown() override {
        CloseTraceFile();
        SetTraceEnabled(0);
        SetRunMode(kRunModeNormal);
        ShellStationTest::TearDown();
    }
};

TEST_F(DebugRunModeShell, TheTraceWindowRecordsTheConnectFromItsFirstCommandWhileTheConnectionDialogIsOpen) {
    CShellRun& run = *m_run;
    run.Environment().arguments = {"GetDebugFile_"};
    // The name typed into the box has no folder, so the file is expected in the working directory.
    const std::filesystem::path traceFile = std::filesystem::current_path() / "connect.csv";
    MakeCmdTransDlg* trace = nullptr;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); },
            [&] {
                trace = TraceWindow();
                // A failed ASSERT leaves only this lambda, not the test.
                ASSERT_NE(trace, nullptr);
                // The click comes first to give the box the focus, as UserType sends its keys to
                // whichever control has it.
                UserClick(trace->FileNameBox());
                UserType(trace->FileNameBox(), QStringLiteral("connect.csv"));
                UserClick(trace->Button(MakeCmdTransDlg::kStartId));
                EXPECT_EQ(trace->FileNameBox()->text(), QStringLiteral("connect.csv"));
                EXPECT_FALSE(trace->Button(MakeCmdTransDlg::kStartId)->isEnabled()) << "recording";
                EXPECT_TRUE(trace->Button(MakeCmdTransDlg::kStopId)->isEnabled());
                EXPECT_TRUE(std::filesystem::exists(traceFile));
                // Recording is on before the station has received anything, which is what lets the
                // file's first row be compared with the first command below.
                EXPECT_TRUE(m_station->ReceivedLines().empty()) << "nothing sent before Connect";
                run.ConnectOverUsb();
            })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                UserClick(trace->Button(MakeCmdTransDlg::kStopId));
                run.Main().EndDialog(IDCANCEL);
            });
    run.Run();
    ASSERT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();

    const std::vector<std::string> received = m_station->ReceivedLines();
    ASSERT_FALSE(received.empty());
    // The station's first line without its checksum is the file's first row's text.
    const std::string first = received.front().substr(0, received.front().find(",SUM:"));
    const std::string rows = Content(traceFile);
    const std::string firstRow = rows.substr(0, rows.find('\n'));
    // Searched for within the row, not compared whole, so the row may carry other columns around
    // the command.
    EXPECT_NE(firstRow.find(first), std::string::npos)
        << "first row: " << firstRow << "\nfirst command: " << first;
}

struct EndingCase {
    const char* mode;
    const char* debugFile;
    bool connected;  // closed while connected, else at the connection dialog
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingCase.
void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.mode << (c.connected ? " connected" : " unconnected");
}

class DebugFileEnd : public DebugRunModeShell, public testing::WithParamInterface<EndingCase> {};

TEST_P(DebugFileEnd, TheDebugFileEndsWithItsEndLineWhenTheMainWindowCloses) {
    const EndingCase& c = GetParam();
    CShellRun& run = *m_run;
    run.Environment().arguments = {c.mode};
    const std::filesystem::path debugFile = std::filesystem::current_path() / c.debugFile;
    run.Script().When(
        "connection dialog", [&] { return run.AtConnectionDialog(); },
        [&] {
            if (c.connected)
                run.ConnectOverUsb();
            else
                run.Main().SoftSet().Window()->close();
        });
    // Queued for connected cases only: without a connection its condition would not come true and
    // Done would fail.
    if (c.connected) {
        run.Script().When(
            "started up, polling", [&] { return run.StartedUp() && run.Main().IsPolling(); },
            [&] { run.Main().Window()->close(); });
    }
    run.Run();
    ASSERT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();

    const std::string content = Content(debugFile);
    // On failure the last 300 bytes are shown. The size is tested first because the subtraction is
    // unsigned: 1000 bytes start at 700, 120 bytes at 0.
    EXPECT_TRUE(content.ends_with(kEndLine))
        << content.substr(content.size() > 300 ? content.size() - 300 : 0);
    // Together with the check above, this rules out an end line written twice on the way down.
    EXPECT_EQ(Count(content, kEndLine), 1u);
    EXPECT_EQ(DebugFile::GetInstance().GetHandle(), DebugFile::kNoFile);
}

INSTANTIATE_TEST_SUITE_P(EveryModeWithADebugFile, DebugFileEnd,
                         testing::Values(EndingCase{"GetDebugFile", "DebugFile.dbg", false},
                                         EndingCase{"GetDebugFile", "DebugFile.dbg", true},
                                         EndingCase{"GetDebugFile_", "DebugFile.txt", false},
                                         EndingCase{"GetDebugFile_", "DebugFile.txt", true},
                                         EndingCase{"Factory", "DebugFile.dbg", false},
                                         EndingCase{"Factory", "DebugFile.dbg", true}));

}  // namespace
