/*
 * Checks that a language chosen in the connection dialog takes effect immediately, both on disk
 * and on screen. One scripted run chooses Japanese before connecting, opens the dialog again from
 * the connected main window and then chooses Chinese. After each choice it compares the bytes of
 * the language file with the texts of the dialog or the main window. Two local flags keep the
 * later steps from coming due too early.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <fstream>
#include <sstream>
#include <string>

#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"

namespace {

using Main = CUIModShowDlg;

class ConnectionLanguage : public ShellStationTest {
protected:
    // Calls GuiTest's SetUp by name and starts the station itself, so the station's contents come
    // from sample.json.
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
    }
    // Reads the file anew at each call and in binary mode, so the line end is compared as stored.
    // A file that does not exist gives an empty string, which fails the comparison instead of
    // stopping the test.
    std::string LanguageFile() const {
        std::ifstream file(m_run->UserFolder() + "language.cnf", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    QString MainTab() const { return m_run->Main().TabCtrl()->TabBar()->tabText(0); }
    QString ErrorGroupTitle() const {
        return qobject_cast<QGroupBox*>(m_run->Main().GetDlgItem(Main::kErrorGroupId))->title();
    }
};

// The language clicked in the connection dialog is the one the program takes, at once: in the
// file, in the dialog, and in the main window the connection opens; and a second choice replaces
// the first.
TEST_F(ConnectionLanguage, TheClickedLanguageIsTakenAtOnceAndTheNextClickReplacesIt) {
    CShellRun& run = *m_run;
    bool reopened = false;
    bool closedAgain = false;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); },
            [&] {
                CSoftSet& dialog = run.Main().SoftSet();
                ChooseItemByClick(dialog.LanguageList(), QStringLiteral("日本語"));
                // The file holds the index of the language and a line end: 1 for Japanese, 2 for
                // Chinese further down. It is checked before connecting, so the write cannot have
                // waited for the connection.
                EXPECT_EQ(LanguageFile(), "1\r\n");
                EXPECT_EQ(dialog.ConnectButton()->text(), QStringLiteral("接続"));
                run.ConnectOverUsb();
            })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                EXPECT_EQ(MainTab(), QStringLiteral(" ユニット構成 "));
                EXPECT_EQ(run.Main().Control(Main::kCommLabelId)->text(), QStringLiteral("通信中"));
                EXPECT_EQ(ErrorGroupTitle(), QStringLiteral("エラー"));
                EXPECT_EQ(LanguageFile(), "1\r\n");
                // Raised before the click because the dialog's step waits for it and may run
                // before the click returns. The second flag is raised only after the click has
                // returned, and the last step waits for that.
                reopened = true;
                UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
                closedAgain = true;
            })
        .When(
            "connection dialog again", [&] { return reopened && run.AtConnectionDialog(); },
            [&] {
                CSoftSet& dialog = run.Main().SoftSet();
                ChooseItemByClick(dialog.LanguageList(), QStringLiteral("中文"));
                EXPECT_EQ(LanguageFile(), "2\r\n");
                EXPECT_EQ(dialog.DisconnectButton()->text(), QStringLiteral("断开"));
                // The main window has changed its texts while the dialog is still open.
                EXPECT_EQ(MainTab(), QStringLiteral(" 单元构成 "));
                dialog.Window()->close();
            })
        .When(
            "back at the main window", [&] { return closedAgain; },
            [&] {
                EXPECT_EQ(MainTab(), QStringLiteral(" 单元构成 "));
                EXPECT_EQ(LanguageFile(), "2\r\n");
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
}

}  // namespace
