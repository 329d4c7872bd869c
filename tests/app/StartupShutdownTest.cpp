/*
 * Checks how the program ends: when start-up lacks a file or folder, when the user closes the
 * connection dialog, and when the main window is closed while the worker is inside a receive step.
 * Each test sets up a CShellRun with its environment, script steps and box answers, then calls
 * Run(), which returns when the program has ended, and checks what was recorded. The start-up
 * endings share one table-driven test. The other two have their own, as one puts files in the way
 * of folders and the other replaces the communication objects and coordinates a second thread.
 */
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/CCommStack.h"
#include "TraceRecorder.h"
#include "app/CUIModShowDlg.h"
#include "comm/serial/trace/DebugTrace.h"
#include "platform/ProgramFolder.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CScriptedHub.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

const std::string kBuildTree = std::string(KSV_BINARY_DIR) + "/";

// One way for the program to end: how to set it up, what the user does, and what must be seen. A
// null atConnectionDialog goes with the cases where that dialog must not open.
struct EndingCase {
    const char* name;
    // Prepares the run; the folder is a fresh one of the test's.
    std::function<void(CShellRun&, const std::filesystem::path& folder)> prepare;
    // What the user does with the connection dialog, when it opens.
    std::function<void(CShellRun&)> atConnectionDialog;
    const char* boxText;  // the message shown, null for none
    const char* boxCaption;
    int boxIcon;
    bool connectionDialogShown;
    // Whether start-up gets as far as the second definitions file. It is false only when the first
    // file is already missing.
    bool revision11LookedFor;
};

// googletest prints the parameter through this; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// Makes the given folder the only one searched, holding just the named files copied from the build
// tree. An empty list leaves nothing to be found.
void SearchOnly(CShellRun& run, const std::filesystem::path& folder, std::vector<const char*> files) {
    for (const char* file : files) std::filesystem::copy_file(kBuildTree + file, folder / file);
    run.Environment().stdDefFolders = {folder.string() + "/"};
}

void CloseDialog(CShellRun& run) { run.Main().SoftSet().Window()->close(); }

const EndingCase kEndingCases[] = {
    {"Revision10FileMissing", [](CShellRun& run, const std::filesystem::path& folder) { SearchOnly(run, folder, {}); },
     nullptr, "Files required for startup are missing.", "KSVTools", QMessageBox::NoIcon, false, false},
    {"OnlyRevision11FileMissing",
     [](CShellRun& run, const std::filesystem::path& folder) {
         // With the 1.0.1 file in place the search moves on to the 1.1 file and fails there.
         SearchOnly(run, folder, {"IODD-StandardDefinitions1.0.1.xml"});
     },
     nullptr, "Files required for startup are missing.", "KSVTools", QMessageBox::NoIcon, false, true},
    {"ConnectionDialogClosedBeforeAConnect",
     [](CShellRun& run, const std::filesystem::path& folder) { run.AddStationPort((folder / "no-such-device").string()); },
     CloseDialog, nullptr,
     nullptr, 0, true, true},
    {"ConnectionDialogClosedAfterAFailedConnect",
     [](CShellRun& run, const std::filesystem::path& folder) { run.AddStationPort((folder / "no-such-device").string()); },
     [](CShellRun& run) {
         // Set up before the connect is started, because the box comes as its result. The box is
         // answered first, then the dialog is closed.
         run.Boxes().Then([&run](QMessageBox& box) {
             CMsgBoxAnswerer::Click(box, IDOK);
             CloseDialog(run);
         });
         run.ConnectOverUsb();
     },
     "Failed to communicate with KS.", "KSVTools", QMessageBox::NoIcon, true, true},
};

class StartupThatEnds : public GuiTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(StartupThatEnds, EndsTheProgramWithItsMessage) {
    const EndingCase& c = GetParam();
    // Declared before the run, so the folder is removed only after the run is destroyed.
    QTemporaryDir folder;
    CShellRun run;
    TraceRecorder trace;
    // Must come before Run(), since it changes the environment the program starts with.
    c.prepare(run, folder.path().toStdString());
    bool dialogShown = false;
    // The order of the condition matters: the main window is asked for only while the program
    // runs, and the dialog's window only once it has been made.
    run.Script().When("connection dialog",
                      [&run] { return run.IsRunning() && run.Main().SoftSet().HasWindow() && run.Main().SoftSet().Window()->isVisible(); },
                      [&] {
                          dialogShown = true;
                          if (c.atConnectionDialog) c.atConnectionDialog(run);
                      });
    // Covers the cases that end in a box without the dialog. The failed connect queues its own
    // answer in its dialog action, and the plain close expects no box, so neither gets one here.
    if (!c.atConnectionDialog && c.boxText != nullptr) run.Boxes().Answer(IDOK);

    run.Run();

    EXPECT_EQ(dialogShown, c.connectionDialogShown);
    // Looking for the file leaves one of two trace lines, "not found" or the one for loading it,
    // so the sum tells whether it was looked for, whatever the outcome: 1 + 0 when it is missing,
    // 0 + 1 when it is loaded from the build tree, 0 + 0 when start-up ended before it.
    EXPECT_EQ(trace.CountContaining("IODD-StandardDefinitions1.1.xml not found") +
                  trace.CountContaining("標準定義ファイル読込 " + kBuildTree + "IODD-StandardDefinitions1.1.xml"),
              c.revision11LookedFor ? 1 : 0);
    if (c.boxText == nullptr) {
        EXPECT_TRUE(run.Boxes().Seen().empty());
        return;
    }
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QString::fromUtf8(c.boxText));
    EXPECT_EQ(run.Boxes().Seen().front().caption, QString::fromUtf8(c.boxCaption));
    EXPECT_EQ(run.Boxes().Seen().front().buttons, std::vector<int>{IDOK});
}

INSTANTIATE_TEST_SUITE_P(Table, StartupThatEnds, testing::ValuesIn(kEndingCases),
                         [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

class Shutdown : public GuiTest {};

TEST_F(Shutdown, IoddFolderThatCannotBeMadeEndsTheProgramWithItsMessage) {
    const std::filesystem::path fallback = platform::ProgramFolder() + "iodd_ksvtools";
    // A folder already there would serve as the store, and the file this test needs could not be
    // put in its place.
    if (std::filesystem::is_directory(fallback)) GTEST_SKIP() << "the program folder holds an IODD store already";
    CShellRun run;
    // Neither the per-user store nor the one beside the program can be made: a file stands in
    // the way of each.
    const std::filesystem::path maker = std::filesystem::path(run.UserFolder()).parent_path().parent_path();
    // The folder has to go before a file can take its name. No folder can then be made at any path
    // below that file.
    std::filesystem::remove_all(maker);
    std::ofstream(maker.string()) << "a file";
    std::ofstream(fallback.string()) << "a file";
    bool dialogShown = false;
    // Expected never to fire. It does not ask for visibility, so a dialog window that was merely
    // created would already fail the test.
    run.Script().When("connection dialog", [&run] { return run.IsRunning() && run.Main().SoftSet().HasWindow(); },
                      [&] { dialogShown = true; });
    run.Boxes().Answer(IDOK);
    run.Run();
    // This file lies outside the test's temporary folders, so nothing else removes it. It goes
    // before the checks, because a failed ASSERT returns at once and would leave it to block later
    // runs.
    std::filesystem::remove(fallback);

    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("Could not open file."));
    EXPECT_EQ(run.Boxes().Seen().front().icon, QMessageBox::Warning);
}

// The kit hub as the program's communication objects; its end tells whether a receive step was
// still running and whether the worker had ended.
class HeldHubStack : public CCommStack {
public:
    explicit HeldHubStack(std::function<void(HeldHubStack&)> onEnd) : m_onEnd(std::move(onEnd)) {}
    // The callback runs before the members are destroyed, so it can still question the hub.
    ~HeldHubStack() override { m_onEnd(*this); }
    CUItoDataIF& Hub() override { return m_hub; }
    CScriptedHub& ScriptedHub() { return m_hub; }

private:
    CScriptedHub m_hub;
    std::function<void(HeldHubStack&)> m_onEnd;
};

// Counts this process's threads by their entries under /proc/self/task on Linux. An entry whose
// thread ends during the listing is not counted.
int ThreadCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) count += entry.exists() ? 1 : 0;
    return count;
}

TEST_F(Shutdown, CloseDuringAHeldReceiveStepEndsTheWorkerBeforeTheHubGoes) {
    // Taken before the run exists, so an equal count at the end means that the worker and the
    // releasing thread are both gone.
    const int threadsBefore = ThreadCount();
    HeldHubStack* stack = nullptr;
    // Both flags start at the failing value, so the test also fails if the stack is never
    // destroyed.
    bool insideReceiveAtEnd = true;
    bool workerRunningAtEnd = true;
    // The mutex guards windowGone. These are declared outside the block so that they outlive the
    // run and the thread that use them.
    std::mutex mutex;
    std::condition_variable closed;
    bool windowGone = false;
    std::thread releaser;
    {
        CShellRun run;
        // The temporary folder is deleted at the end of this statement, so the port's path leads
        // nowhere.
        run.AddStationPort(QTemporaryDir().path().toStdString() + "/no-such-device");
        run.Environment().makeCommStack = [&] {
            // Called as the stack is destroyed. It asks the main window about the worker, so the
            // main window object must still exist at that moment.
            auto made = std::make_unique<HeldHubStack>([&](HeldHubStack& ending) {
                insideReceiveAtEnd = ending.ScriptedHub().IsInsideReceive();
                workerRunningAtEnd = run.Main().IsWorkerRunning();
            });
            // The program takes ownership on return. This plain pointer is good only until the
            // stack ends, and serves the steps below.
            stack = made.get();
            return made;
        };
        run.Script()
            .When("connection dialog", [&run] { return run.IsRunning() && run.Main().SoftSet().HasWindow() && run.Main().SoftSet().Window()->isVisible(); },
                  [&run, &stack] {
                      // The hold is set before the dialog ends, so that the worker is caught in a
                      // receive step once it runs. The dialog is then ended with IDOK directly,
                      // without a real connect.
                      stack->ScriptedHub().HoldReceive();
                      run.Main().NotifyState(0, 1);
                      run.Main().SoftSet().EndDialog(IDOK);
                  })
            .When("a receive step held", [&] { return stack->ScriptedHub().IsInsideReceive() && run.Main().Window()->isVisible(); },
                  [&] {
                      // The window's destruction is the signal that the shutdown is under way.
                      // Setting the flag under the mutex keeps the waiting thread from missing it.
                      QObject::connect(run.Main().Window(), &QObject::destroyed, [&] {
                          const std::lock_guard<std::mutex> lock(mutex);
                          windowGone = true;
                          closed.notify_all();
                      });
                      // Released from another thread once the shutdown has begun on this one.
                      releaser = std::thread([&] {
                          std::unique_lock<std::mutex> lock(mutex);
                          // The flag is checked before sleeping as well, so a notification sent
                          // before this thread got here is not lost.
                          closed.wait(lock, [&] { return windowGone; });
                          stack->ScriptedHub().ReleaseReceive();
                      });
                      // Comes last: the signal handler and the releasing thread must be in place
                      // before the close starts the shutdown.
                      run.Main().Window()->close();
                  });
        run.Run();
        // A std::thread destroyed while still joinable terminates the process. By now the window
        // has to have been destroyed, or this would wait for ever.
        releaser.join();
        EXPECT_TRUE(run.Script().Done()) << run.Script().Waiting();
        EXPECT_TRUE(run.Boxes().Seen().empty());
    }
    // Checked after the block, when the run and the stack it owned are gone and the callback has
    // set both flags.
    EXPECT_FALSE(insideReceiveAtEnd);
    EXPECT_FALSE(workerRunningAtEnd);
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

}  // namespace
