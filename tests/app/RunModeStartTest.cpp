/*
 * Tests how a start's command-line arguments choose the run mode, and what that choice does to the
 * debug file and the single-instance lock. The tests build a CRunModeStart from an argument list,
 * then call TakeInstanceLock, Apply or both and look at the results from outside: the global run
 * mode, the files in the current folder, and a second attempt at the lock. Run mode, debug file
 * and current folder belong to the whole process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CRunModeStart.h"
#include "comm/serial/trace/DebugFile.h"
#include "platform/SingleInstanceLock.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/RunMode.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/GuiTest.h"

namespace {

using Arguments = std::vector<std::string>;

// A fresh current folder and fresh per-user folders; the old current folder comes back at the end.
class RunModeStartTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.path().toStdString());
    }
    // The folder is changed back here, before the members are destroyed, so that the temporary
    // folder is no longer the current one when QTemporaryDir removes it.
    void TearDown() override {
        DebugFile::GetInstance().Close();
        SetRunMode(kRunModeNormal);
        std::filesystem::current_path(m_oldFolder);
        GuiTest::TearDown();
    }

    // A missing file gives nullopt and an empty one gives "", so a caller can tell a file that was
    // never made from one that was emptied.
    static std::optional<std::string> Content(const char* name) {
        std::ifstream file(name, std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // Whether a start in the normal mode would be refused now.
    static bool LockIsHeld() {
        // When the probe does get the lock, it gives it up again on return, so asking does not
        // block the next start.
        platform::SingleInstanceLock probe;
        return probe.Take(CRunModeStart::kInstanceLockName) ==
               platform::SingleInstanceLock::Result::HeldByAnother;
    }

    CTempUserFolder m_userFolders;
    QTemporaryDir m_folder;
    std::filesystem::path m_oldFolder;
};

TEST_F(RunModeStartTest, ArgumentsGiveTheModeItsDebugFileAndItsLock) {
    // Only a single argument that matches exactly, in case and spacing, selects a special mode;
    // everything else falls back to mode 0, which takes the lock and makes no file.
    const struct {
        Arguments arguments;
        int mode;
        const char* debugFile;  // created empty over an old file; null: neither file is made
        bool locked;
    } cases[] = {
        {{}, 0, nullptr, true},
        {{"GetDebugFile"}, 1, "DebugFile.dbg", false},
        {{"GetDebugFile_"}, 2, "DebugFile.txt", false},
        {{"Factory"}, 3, "DebugFile.dbg", true},
        {{"Factory "}, 0, nullptr, true},
        {{"factory"}, 0, nullptr, true},
        {{"GETDEBUGFILE"}, 0, nullptr, true},
        {{"GetDebugFile", "x"}, 0, nullptr, true},
        {{"GetDebugFile x"}, 0, nullptr, true},
        {{"Factory", "Factory"}, 0, nullptr, true},
        {{""}, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Both files start with old text, so each round shows which one was emptied:
        // "GetDebugFile_" leaves DebugFile.txt as "" and DebugFile.dbg still as "old trace".
        for (const char* name : {"DebugFile.dbg", "DebugFile.txt"}) std::ofstream(name) << "old trace";
        {
            CRunModeStart start(c.arguments);
            // True here means that the start may go on, not that the lock was taken: modes 1 and 2
            // pass as well, yet leave it free.
            ASSERT_TRUE(start.TakeInstanceLock());
            start.Apply();
            EXPECT_EQ(GetRunMode(), c.mode);
            EXPECT_EQ(start.ShowsCommandTrace(), c.mode == 2);
            EXPECT_EQ(LockIsHeld(), c.locked);
            for (const char* name : {"DebugFile.dbg", "DebugFile.txt"})
                EXPECT_EQ(Content(name),
                          c.debugFile != nullptr && std::string(name) == c.debugFile ? "" : "old trace")
                    << name;
            EXPECT_EQ(DebugFile::GetInstance().GetHandle() >= 0, c.debugFile != nullptr);
            // The debug file is a singleton that outlives the start, so it is closed before the
            // next round writes both files afresh.
            DebugFile::GetInstance().Close();
        }
        // The block above has ended, and with the start destroyed the lock must be free again, in
        // the modes that held it too.
        EXPECT_FALSE(LockIsHeld());
    }
}

TEST_F(RunModeStartTest, BesideARunningInstanceOnlyTheDebugModesStart) {
    CRunModeStart running({});
    ASSERT_TRUE(running.TakeInstanceLock());
    const struct {
        Arguments arguments;
        bool starts;
    } cases[] = {
        {{}, false},           {{"Factory"}, false}, {{"GetDebugFile"}, true}, {{"GetDebugFile_"}, true},
        {{"Factory "}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CRunModeStart second(c.arguments);
        EXPECT_EQ(second.TakeInstanceLock(), c.starts);
    }
}

TEST_F(RunModeStartTest, DebugModeRunningAloneDoesNotKeepTheNormalModeOut) {
    for (const char* mode : {"GetDebugFile", "GetDebugFile_"}) {
        CRunModeStart debug({mode});
        ASSERT_TRUE(debug.TakeInstanceLock());
        // The debug start is still alive at this point, so the normal one succeeds beside it and
        // not after it.
        CRunModeStart normal({});
        EXPECT_TRUE(normal.TakeInstanceLock()) << mode;
    }
}

TEST_F(RunModeStartTest, DebugFileThatCannotBeMadeIsReportedAndTheModeRunsWithoutOne) {
    for (const char* mode : {"GetDebugFile", "GetDebugFile_", "Factory"}) {
        SCOPED_TRACE(mode);
        // A folder that already has the file's name makes creating the file fail. Both names are
        // blocked because the modes write to different ones.
        std::filesystem::create_directory("DebugFile.dbg");
        std::filesystem::create_directory("DebugFile.txt");
        CMsgBoxAnswerer answerer;
        // The answer is set before Apply, which shows the box.
        answerer.Answer(IDOK);
        CRunModeStart start({mode});
        start.Apply();
        EXPECT_EQ(GetRunMode(), CRunModeStart::ModeOf({mode}));
        EXPECT_EQ(DebugFile::GetInstance().GetHandle(), DebugFile::kNoFile);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        const SeenMsgBox& box = answerer.Seen().front();
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.text, "ファイルを作成できませんでした");
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        EXPECT_EQ(box.owner, nullptr);
        std::filesystem::remove("DebugFile.dbg");
        std::filesystem::remove("DebugFile.txt");
    }
}

}  // namespace
