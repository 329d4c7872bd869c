/*
 * Runs the program's start-up in-process with different command-line arguments and checks the run
 * mode, the command trace window, the debug file and the single-instance lock. The tests go
 * through RunStartUp, which returns after the start-up has ended; its callback is the one chance
 * to look at the windows while they stand. A test queues its message box answers before that call.
 * The current folder, the run mode and the debug file belong to the whole process, so TearDown
 * puts them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CKSVToolsApp.h"
#include "app/CRunModeStart.h"
#include "comm/serial/trace/DebugFile.h"
#include "platform/SingleInstanceLock.h"
#include "ui/dialogs/MakeCmdTransDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/RunMode.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/GuiTest.h"

namespace {

// The start-up run in-process up to the standard definitions, which it does not find (an
// empty search folder): it shows "Files required for startup are missing." and ends, after
// everything the run mode does has happened. A fresh current folder and per-user folders.
class StartUpRunModeTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_oldFolder = std::filesystem::current_path();
        // Relative names such as "empty" and "DebugFile.dbg" now fall into this test's own
        // temporary folder.
        std::filesystem::current_path(m_folder.path().toStdString());
        std::filesystem::create_directory("empty");
    }
    void TearDown() override {
        // The debug file object is a singleton that outlives the test, so it is closed here,
        // before the folder that may hold its file is removed with the fixture.
        DebugFile::GetInstance().Close();
        SetRunMode(kRunModeNormal);
        std::filesystem::current_path(m_oldFolder);
        GuiTest::TearDown();
    }

    // Runs the start-up; onWindowsMade sees the windows before the main window opens.
    bool RunStartUp(const std::vector<std::string>& arguments, std::function<void()> onWindowsMade = {}) {
        CKSVToolsApp::Environment environment;
        environment.arguments = arguments;
        environment.stdDefFolders = {(std::filesystem::current_path() / "empty").string() + "/"};
        // Without a callback the hook stays unset, because calling an empty std::function would
        // throw.
        if (onWindowsMade)
            environment.onWindowsMade = [&](CUIModShowDlg&, const CKSVToolsApp::SubWindowTable&) {
                onWindowsMade();
            };
        return CKSVToolsApp(std::move(environment)).InitInstance();
    }

    // Finds the window by its type among Qt's top-level windows. One that exists but is hidden
    // does not count.
    static bool TraceWindowShown() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (dynamic_cast<MakeCmdTransDlg*>(window) != nullptr && window->isVisible()) return true;
        return false;
    }

    static const SeenMsgBox* BoxCaptioned(const CMsgBoxAnswerer& answerer, const char* caption) {
        for (const SeenMsgBox& box : answerer.Seen())
            if (box.caption == caption) return &box;
        return nullptr;
    }

    CTempUserFolder m_userFolders;
    QTemporaryDir m_folder;
    std::filesystem::path m_oldFolder;
};

TEST_F(StartUpRunModeTest, OnlyTheTraceModeShowsTheCommandTraceWindowBeforeTheMainWindow) {
    // The trailing underscore decides: "GetDebugFile" alone must not show the window,
    // "GetDebugFile_" must.
    const struct {
        std::vector<std::string> arguments;
        bool shown;
    } cases[] = {{{}, false}, {{"GetDebugFile"}, false}, {{"GetDebugFile_"}, true}, {{"Factory"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CMsgBoxAnswerer answerer;
        answerer.Answer(IDOK);
        // Starts as the opposite of the expected value, so the check also fails if the callback is
        // never called.
        bool shown = !c.shown;
        EXPECT_FALSE(RunStartUp(c.arguments, [&] { shown = TraceWindowShown(); }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(GetRunMode(), CRunModeStart::ModeOf(c.arguments));
        EXPECT_FALSE(TraceWindowShown());
        // Each case has to begin with the file closed, and TearDown comes only after the last one.
        DebugFile::GetInstance().Close();
    }
}

TEST_F(StartUpRunModeTest, DebugFileThatCannotBeMadeIsReportedAndTheRunGoesOnInItsMode) {
    // A folder that already has the debug file's name keeps a file from being made there.
    std::filesystem::create_directory("DebugFile.dbg");
    CMsgBoxAnswerer answerer;
    // One answer is for the debug file's box, the other for the missing standard definitions.
    answerer.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(RunStartUp({"Factory"}));

    ASSERT_EQ(answerer.Seen().size(), 2u);
    const SeenMsgBox& box = answerer.Seen().front();
    EXPECT_EQ(box.caption, "エラー");
    EXPECT_EQ(box.text, "ファイルを作成できませんでした");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(box.owner, nullptr);
    // The main window opened after it and looked for the standard definitions.
    EXPECT_NE(BoxCaptioned(answerer, "KSVTools"), nullptr);
    EXPECT_EQ(GetRunMode(), kRunModeFactory);
    EXPECT_EQ(DebugFile::GetInstance().GetHandle(), DebugFile::kNoFile);
}

TEST_F(StartUpRunModeTest, SecondInstanceEndsBeforeAnyWindowAndLeavesTheDebugFileAlone) {
    platform::SingleInstanceLock first;
    // The test itself plays the first instance, and holds the lock through both rounds of the
    // loop.
    ASSERT_EQ(first.Take(CRunModeStart::kInstanceLockName), platform::SingleInstanceLock::Result::Taken);
    for (const char* mode : {"Factory", ""}) {
        SCOPED_TRACE(mode);
        // Clears what an earlier round might have left, so the check at the end speaks for this
        // round alone.
        std::filesystem::remove_all("DebugFile.dbg");
        CMsgBoxAnswerer answerer;
        bool windowsMade = false;
        // The empty string stands for a start with no arguments at all, not for one empty
        // argument.
        EXPECT_FALSE(RunStartUp(mode[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{mode},
                                [&] { windowsMade = true; }));
        EXPECT_FALSE(windowsMade);
        EXPECT_TRUE(answerer.Seen().empty());
        EXPECT_FALSE(std::filesystem::exists("DebugFile.dbg"));
    }
}

}  // namespace
