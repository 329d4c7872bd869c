/*
 * Drives the trace dialog with real clicks and typed names, then compares what is left behind: the
 * bytes on disk, the state of the CmdTransFile singleton and which buttons can be pressed. The
 * fixture shows a new dialog for each test inside its own temporary folder. CmdTransFile outlives
 * a test, so TearDown closes it and switches it off. The main test spells its user actions as
 * strings of letters, which Play carries out one by one; the others cover the file chooser, the
 * Enter key and the button texts.
 */
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "comm/serial/trace/CmdTransFile.h"
#include "ui/dialogs/DialogTestKit.h"
#include "ui/dialogs/MakeCmdTransDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

class CmdTraceDialogTest : public GuiTest {
protected:
    // Declared ahead of m_dialog, so it is already in force when SetUp builds the dialog and is
    // destroyed after it.
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        m_dialog.emplace(nullptr);
        m_dialog->show();
        // Clicks need a window that is really on screen; a failed ASSERT in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(WaitUntilExposed(&*m_dialog));
    }
    void TearDown() override {
        // The dialog goes first, so no window is left when the shared trace file is closed and
        // switched off under it.
        m_dialog.reset();
        CmdTransFile::GetInstance().CloseFile();
        CmdTransFile::GetInstance().SetEnabled(false);
        GuiTest::TearDown();
    }

    std::string Path(const char* name) const {
        return m_folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    QPushButton* Button(int id) const { return m_dialog->Button(id); }
    void TypeFileName(const std::string& name) {
        TypeInto(m_dialog->FileNameBox(), QString::fromStdString(name));
    }
    // Start, Pause and Stop as 'S', 'P' and 'T'; 'R' is a reply the serial link records while
    // it runs, numbered by its place in the sequence; 'B' types the second file's name.
    void Play(const std::string& steps) {
        // The index counts every letter, clicks included, so a reply's number tells where it was
        // sent. In "SRPRSR" the replies are R1, R3 and R5, and R3 is missing from the expected
        // file because it arrives during the pause.
        for (size_t i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
                case 'S':
                    UserClick(Button(MakeCmdTransDlg::kStartId));
                    break;
                case 'P':
                    UserClick(Button(MakeCmdTransDlg::kPauseId));
                    break;
                case 'T':
                    UserClick(Button(MakeCmdTransDlg::kStopId));
                    break;
                case 'R':
                    // The table expects the row without its ",SUM:00" tail and with a quote and a
                    // line feed after it: R1"\n.
                    CmdTransFile::GetInstance().WriteReceiveRow("R%zu,SUM:00", i);
                    break;
                case 'B':
                    // Typed during a pause in "SRPBSR". The next Start has to go on with the file
                    // already open, so R5 still lands in trace.csv and second.csv must not appear.
                    TypeFileName(Path("second.csv"));
                    break;
            }
        }
    }
    // One digit per button in the order Start, Pause, Stop: "011" means that Start is greyed out
    // and the other two can be pressed.
    std::string EnabledButtons() const {
        std::string enabled;
        for (int id : {MakeCmdTransDlg::kStartId, MakeCmdTransDlg::kPauseId, MakeCmdTransDlg::kStopId})
            enabled += Button(id)->isEnabled() ? '1' : '0';
        return enabled;
    }

    QTemporaryDir m_folder;
    std::optional<MakeCmdTransDlg> m_dialog;
};

TEST_F(CmdTraceDialogTest, ButtonSequencesLeaveTheFileTheButtonsAndTheFlag) {
    // Start after a pause appends, while Start after Stop begins the file anew: "SRPTSR" leaves R5
    // alone. A Start that cannot create its file still turns the flag on and switches the buttons
    // to "011", which is why "STS" can fail twice and show two boxes.
    const struct {
        const char* name;  // "" empty, "dir" a folder of that name, else a file in the test folder
        const char* steps;
        const char* file;  // trace.csv afterwards; it holds "old" before
        bool open;
        bool enabled;
        const char* buttons;  // Start, Pause, Stop
        size_t boxes;
    } cases[] = {
        {"trace.csv", "", "old", false, false, "111", 0},
        {"trace.csv", "S", "", true, true, "011", 0},
        {"trace.csv", "SR", "R1\"\n", true, true, "011", 0},
        {"trace.csv", "SRPRSR", "R1\"\nR5\"\n", true, true, "011", 0},
        {"trace.csv", "SRPBSR", "R1\"\nR5\"\n", true, true, "011", 0},
        {"trace.csv", "SRPTSR", "R5\"\n", true, true, "011", 0},
        {"trace.csv", "SRTR", "R1\"\n", false, true, "100", 0},
        {"", "S", "old", false, true, "011", 1},
        {"dir", "S", "old", false, true, "011", 1},
        {"dir", "STS", "old", false, true, "011", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.steps);
        // emplace destroys the dialog of the round before, so box text and button states do not
        // carry over from one case to the next.
        m_dialog.emplace(nullptr);
        m_dialog->show();
        ASSERT_TRUE(WaitUntilExposed(&*m_dialog));
        // Has to come before the files are replaced, or a trace left open by the previous case
        // would still be in use while trace.csv is set up again.
        CmdTransFile::GetInstance().CloseFile();
        CmdTransFile::GetInstance().SetEnabled(false);
        // remove_all accepts a path that does not exist, as in the first round, and removes a
        // folder as well as a file.
        std::filesystem::remove_all(Path("trace.csv"));
        std::filesystem::remove_all(Path("second.csv"));
        std::filesystem::remove_all(Path("dir"));
        // The seed tells an untouched file ("old") from one that Start emptied ("").
        WriteBytes(Path("trace.csv"), "old");
        std::filesystem::create_directory(Path("dir"));
        // For the empty name nothing is typed at all, so Start meets the box as the new dialog
        // shows it.
        if (c.name[0] != '\0') TypeFileName(Path(c.name));

        // Made anew for each case, so Seen() counts only this case's boxes, and the answers are
        // queued before the clicks that bring the boxes up.
        CMsgBoxAnswerer answerer;
        for (size_t i = 0; i < c.boxes; ++i) answerer.Answer(IDOK);
        Play(c.steps);

        // A missing file reads as nullopt, which differs from "", so an empty expectation still
        // demands that the file exists. Where open is true the file is read while CmdTransFile
        // still holds it, so a row has to reach the disk without waiting for the close.
        EXPECT_EQ(ReadBytes(Path("trace.csv")), c.file);
        EXPECT_FALSE(std::filesystem::exists(Path("second.csv")));
        EXPECT_EQ(CmdTransFile::GetInstance().IsOpen(), c.open);
        EXPECT_EQ(CmdTransFile::GetInstance().IsEnabled(), c.enabled);
        EXPECT_EQ(EnabledButtons(), c.buttons);
        ASSERT_EQ(answerer.Seen().size(), c.boxes);
        for (const SeenMsgBox& box : answerer.Seen()) {
            EXPECT_EQ(box.caption, "エラー");
            EXPECT_EQ(box.text, "ファイルを作成できませんでした");
            EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
            EXPECT_EQ(box.owner, nullptr);
        }
    }
}

TEST_F(CmdTraceDialogTest, ChooserOffersTodaysNameAndFillsTheNameBox) {
    platform::LocalTime day;
    day.year = 2024;
    day.month = 3;
    day.day = 1;
    // Fixes the day, so the offered name is predictable; month and day are padded to two digits,
    // giving 20240301.
    CFakeClockScope clock(0, day);
    CFakeFileChooser chooser;
    // Gives the cancelled chooser something to leave alone.
    TypeFileName("kept.csv");

    chooser.Cancel();
    UserClick(Button(MakeCmdTransDlg::kChooseFileId));
    EXPECT_EQ(chooser.SaveCalls(), 1);
    // A bare name, which the chooser offers in the folder last used, never the program's.
    EXPECT_EQ(chooser.LastDefaultPath(), QStringLiteral("20240301_KSVToolsから生成.csv"));
    EXPECT_EQ(chooser.LastFilter(), "csv file (*.csv)");
    EXPECT_EQ(chooser.LastExtension(), "csv");
    EXPECT_EQ(chooser.LastOwner(), &*m_dialog);
    EXPECT_TRUE(chooser.LastConfirmOverwrite());
    EXPECT_EQ(m_dialog->FileNameBox()->text(), "kept.csv");

    chooser.Choose(QString::fromStdString(Path("chosen.csv")));
    UserClick(Button(MakeCmdTransDlg::kChooseFileId));
    EXPECT_EQ(m_dialog->FileNameBox()->text().toStdString(), Path("chosen.csv"));
    // Choosing only fills in the name; the file is not created until Start.
    EXPECT_FALSE(std::filesystem::exists(Path("chosen.csv")));
}

// A QDialog normally passes Enter on to its default button, so the test tries the main Return key
// and the keypad's Enter from the name box, from two buttons and from the dialog itself.
TEST_F(CmdTraceDialogTest, EnterNeverClosesTheWindowNorPressesAButton) {
    TypeFileName(Path("trace.csv"));
    for (QWidget* focus :
         std::initializer_list<QWidget*>{m_dialog->FileNameBox(), Button(MakeCmdTransDlg::kOkId),
                                         Button(MakeCmdTransDlg::kStartId), &*m_dialog}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        EXPECT_TRUE(m_dialog->isVisible());
    }
    // A usable name was typed above, so a Start pressed by accident would have opened and created
    // trace.csv.
    EXPECT_FALSE(CmdTransFile::GetInstance().IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Path("trace.csv")));

    UserClick(Button(MakeCmdTransDlg::kOkId));
    EXPECT_FALSE(m_dialog->isVisible());
    // OK only hid the dialog, so the same object can be shown again for Cancel.
    m_dialog->show();
    UserClick(Button(MakeCmdTransDlg::kCancelId));
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(CmdTraceDialogTest, TemplateTextsAreTheSameInEveryLanguage) {
    const uint16_t userLanguage = GetThreadUiLanguage();
    for (uint16_t language : {0x0009, 0x0011, 0x0004}) {
        SetThreadUiLanguage(language);
        // Built after the language is switched, so a text that followed the language would come
        // out different here.
        MakeCmdTransDlg dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Dialog");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kStartId)->text(), "●");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kPauseId)->text(), "||");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kStopId)->text(), "■");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kChooseFileId)->text(), "ファイル開く");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kOkId)->text(), "OK");
        EXPECT_EQ(dialog.Button(MakeCmdTransDlg::kCancelId)->text(), "キャンセル");
    }
    // Reached even when a check above fails, since EXPECT does not leave the function.
    SetThreadUiLanguage(userLanguage);
}

}  // namespace
