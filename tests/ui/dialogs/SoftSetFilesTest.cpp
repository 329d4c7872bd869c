/*
 * Checks what the connection dialog leaves on disk and how the next start uses it. The dialog
 * tests drive a CSoftSet through user actions inside Run or RunFromHost, then compare three traces
 * of one choice: the calls recorded by the fake owner, the thread's UI language and the bytes in
 * the per-user folder. language.cnf holds the index in the language list, while the owner is
 * notified of a language identifier, so the two numbers differ. The last two tests call the file
 * functions directly, without a dialog.
 */
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "ui/dialogs/SoftSetFixture.h"
#include "ui/dialogs/UserFiles.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

// The helpers that take a dialog or an owner are static because some tests build their own next to
// the fixture's m_dialog and m_owner.
class SoftSetFilesTest : public SoftSetFixture {
protected:
    // Chooses the entry in the language list and closes its drop-down.
    static void ChooseLanguage(CSoftSet& dialog, int index) {
        ChooseItemByClickAt(dialog.LanguageList(), index);
    }
    void ConnectOverNetwork(const QString& address) {
        // The network kind is selected before the address is typed, and the progress answer is set
        // up before the click that needs it.
        ChooseItemByClickAt(m_dialog.KindList(), CSoftSet::kKindNetwork);
        TypeInto(m_dialog.AddressBox()->lineEdit(), address);
        AnswerProgress(m_dialog, IDOK);
        UserClick(m_dialog.ConnectButton());
    }
    // The values of the owner's language notifications, in order.
    static std::vector<std::string> LanguageCalls(const CFakeOwner& owner) {
        std::vector<std::string> calls;
        // rfind with position 0 can match only at the start, so this is a prefix test:
        // "NotifyState(1,17)" is kept, and a call with another first argument is dropped.
        for (const std::string& call : owner.Calls())
            if (call.rfind("NotifyState(1,", 0) == 0) calls.push_back(call);
        return calls;
    }
};

TEST_F(SoftSetFilesTest, AFirstRunKeepsTheLanguageAndTheAddressForTheNextStart) {
    ASSERT_FALSE(std::filesystem::exists(m_userFolder.UserFolder()));
    AddStationPort();
    // No Close() is needed: the successful connection ends the run itself, which is why the result
    // is IDOK. Closing the window, as the second start below does, gives IDCANCEL.
    EXPECT_EQ(Run([&] {
                  ChooseLanguage(m_dialog, 1);
                  EXPECT_EQ(ReadBytes(UserFile("language.cnf")), "1\r\n");
                  EXPECT_EQ(m_dialog.ConnectButton()->text(), "接続");
                  ConnectOverNetwork(QStringLiteral("10.0.0.5"));
              }),
              IDOK);
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "OK\r\r\n10.0.0.5");

    // The next start: a new dialog in a process whose UI language is the system's.
    SetThreadUiLanguage(0x0409);
    // The second dialog shares only the host, the hub and the user folder with the first, so the
    // Japanese texts and the address it shows must come from the files. The thread language was
    // reset above so that it cannot carry the choice over.
    CSoftSet next(&m_host);
    CFakeOwner nextOwner(next, m_hub);
    next.SetHub(&m_hub);
    next.SetOwner(&nextOwner);
    EXPECT_EQ(RunFromHost(next,
                          [&] {
                              EXPECT_EQ(next.LanguageList()->currentText(), "日本語");
                              EXPECT_EQ(next.ConnectButton()->text(), "接続");
                              EXPECT_EQ(next.KindList()->currentText(), "IPアドレス");
                              EXPECT_EQ(next.AddressBox()->currentText(), "10.0.0.5");
                              EXPECT_TRUE(next.ConnectButton()->isEnabled());
                              next.Window()->close();
                          }),
              IDCANCEL);
    // Comparing the whole vector also proves that the start notifies once. 17 is 0x0011, the
    // identifier for list index 1.
    EXPECT_EQ(LanguageCalls(nextOwner), std::vector<std::string>{"NotifyState(1,17)"});
}

TEST_F(SoftSetFilesTest, ClosingTheListWithoutAChangeAppliesTheLanguageAgain) {
    AddStationPort();
    const struct {
        const char* name;
        std::function<void(QComboBox*)> close;
    } closings[] = {
        {"Escape", DismissByEscape},
        {"a click outside", DismissByClickOutside},
        {"a click on the chosen item",
         [](QComboBox* list) { ChooseItemByClickAt(list, list->currentIndex()); }},
    };
    Run([&] {
        for (const auto& closing : closings) {
            // Removing the file and clearing the calls in each pass ties both results to this
            // closing. Otherwise the "0" left by the previous pass would satisfy the check even if
            // nothing were written.
            std::filesystem::remove(UserFile("language.cnf"));
            m_owner.ClearCalls();
            closing.close(m_dialog.LanguageList());
            // All calls are compared here, not just the language ones, so closing the list must
            // cause nothing else at the owner.
            EXPECT_EQ(m_owner.Calls(), std::vector<std::string>{"NotifyState(1,9)"}) << closing.name;
            EXPECT_EQ(ReadBytes(UserFile("language.cnf")), "0\r\n") << closing.name;
        }
        Close();
    });
}

TEST_F(SoftSetFilesTest, ChineseStoresItsIdentifierAndTextsComeFromTheChineseTable) {
    AddStationPort();
    Run([&] {
        ChooseLanguage(m_dialog, 2);
        // The identifier has a part above the low 16 bits: 0x20004 is 2 * 65536 + 4 = 131076, the
        // number the owner receives. The thread language keeps just the low part, 0x0004.
        EXPECT_EQ(GetLanguageHolder().m_languageId, 0x20004);
        EXPECT_EQ(GetThreadUiLanguage(), 0x0004);
        EXPECT_EQ(m_dialog.ConnectButton()->text(), "连接");
        // Only the last call matters, since the start has already notified its own language.
        EXPECT_EQ(LanguageCalls(m_owner).back(), "NotifyState(1,131076)");
        EXPECT_EQ(ReadBytes(UserFile("language.cnf")), "2\r\n");
        Close();
    });
}

TEST_F(SoftSetFilesTest, TheLanguageFileOrTheLocaleChoosesTheStartLanguage) {
    AddStationPort();
    // An index past the list, such as 3, gives way to the locale, and the file is rewritten as 1.
    // But -1 is kept: nothing is selected, the owner gets 0 and the file stays -1. " 2x" is read
    // as 2 and written back clean. Without a file, zh_CN starts in English, not Chinese.
    const struct {
        const char* file;  // null: no file
        const char* lang;
        int selection;
        const char* notified;
        uint16_t uiLanguage;
        const char* fileAfter;
    } cases[] = {
        {nullptr, "ja_JP.UTF-8", 1, "NotifyState(1,17)", 0x0011, "1\r\n"},
        {nullptr, "zh_CN.UTF-8", 0, "NotifyState(1,9)", 0x0009, "0\r\n"},
        {"3\r\n", "ja_JP.UTF-8", 1, "NotifyState(1,17)", 0x0011, "1\r\n"},
        {"-1\r\n", "ja_JP.UTF-8", -1, "NotifyState(1,0)", 0x0411, "-1\r\n"},
        {" 2x\r\n", "en_US.UTF-8", 2, "NotifyState(1,131076)", 0x0004, "2\r\n"},
        {"abc\r\n", "en_US.UTF-8", 0, "NotifyState(1,9)", 0x0009, "0\r\n"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.file ? c.file : "(none)") + " " + c.lang;
        // The previous row's dialog left its own language.cnf, which would decide the start of a
        // row that expects no file.
        std::filesystem::remove(UserFile("language.cnf"));
        if (c.file) WriteUserFile("language.cnf", c.file);
        // The locale must be in place before the dialog is built and run, and it lasts until the
        // end of this pass.
        CLocaleScope locale(c.lang);
        CSoftSet dialog(&m_host);
        CFakeOwner owner(dialog, m_hub);
        dialog.SetHub(&m_hub);
        dialog.SetOwner(&owner);
        dialog.SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
        RunFromHost(dialog, [&] {
            EXPECT_EQ(dialog.LanguageList()->currentIndex(), c.selection) << label;
            EXPECT_EQ(GetThreadUiLanguage(), c.uiLanguage) << label;
            dialog.Window()->close();
        });
        EXPECT_EQ(LanguageCalls(owner), std::vector<std::string>{c.notified}) << label;
        EXPECT_EQ(ReadBytes(UserFile("language.cnf")), c.fileAfter) << label;
    }
}

TEST_F(SoftSetFilesTest, WhenThePerUserFolderCannotBeMadeNothingIsWrittenAnywhere) {
    // A regular file occupies the name of a folder on the path, so creating the user folder fails.
    WriteBytes(m_userFolder.DataHome() + "/VRK", "a file where the maker folder belongs");
    QTemporaryDir currentDir;
    const QString previousDir = QDir::currentPath();
    // An empty working directory exposes a fallback to a relative path: a stray file would land
    // there and fail the isEmpty check below.
    ASSERT_TRUE(QDir::setCurrent(currentDir.path()));
    AddStationPort();
    testing::internal::CaptureStderr();
    Run([&] {
        ChooseLanguage(m_dialog, 1);
        // The connection still has to end the run although log.vrk cannot be written, as nothing
        // here closes the window.
        AnswerProgress(m_dialog, IDOK);
        UserClick(m_dialog.ConnectButton());
    });
    const std::string trace = testing::internal::GetCapturedStderr();
    // The old directory is restored before currentDir goes out of scope and deletes the folder.
    QDir::setCurrent(previousDir);

    EXPECT_TRUE(std::filesystem::is_regular_file(m_userFolder.DataHome() + "/VRK"));
    // Hidden entries count as well, while "." and ".." are left out because they would make any
    // folder look non-empty.
    EXPECT_TRUE(QDir(currentDir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_NE(trace.find("language.cnf not written: cannot create"), std::string::npos) << trace;
    EXPECT_NE(trace.find("log.vrk not written: cannot create"), std::string::npos) << trace;
}

TEST(UserFilesTest, TheLanguageNumberIsReadAsTheLeadingInteger) {
    // Leading blanks and a sign are accepted and reading stops at the first other character. Text
    // without digits gives 0, and a number too large for int32_t is held at 2147483647.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"1", 1}, {"-1", -1}, {"  2x", 2}, {"\t+3", 3}, {"abc", 0}, {"", 0}, {"-", 0}, {"99999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(UserFilesTest, TheLastConnectionFileKeepsItsBytesAndReadsBack) {
    CTempUserFolder folder;
    // With no file yet, reading gives an empty string rather than an error.
    EXPECT_EQ(ReadLastConnection(), "");
    ASSERT_TRUE(WriteLastConnection(QStringLiteral("/dev/ttyACM0"), true));
    EXPECT_EQ(ReadBytes(folder.UserFolder() + "log.vrk"), "OK\r\r\n/dev/ttyACM0");
    EXPECT_EQ(ReadLastConnection(), "/dev/ttyACM0");
    ASSERT_TRUE(WriteLastConnection(QStringLiteral("10.0.0.5"), false));
    EXPECT_EQ(ReadBytes(folder.UserFolder() + "log.vrk"), "NG\r\r\n10.0.0.5");
    // The address is in the file, but the NG mark makes the read return nothing, so a failed
    // connection is not offered again.
    EXPECT_EQ(ReadLastConnection(), "");
    ASSERT_TRUE(WriteLastConnection(QString(2000, QLatin1Char('7')), true));
    // The mark and its line end take 5 bytes (O, K, CR, CR, LF). Of the 2000 characters 1023 are
    // kept, so the file has 1028 bytes.
    EXPECT_EQ(ReadBytes(folder.UserFolder() + "log.vrk")->size(), 5u + 1023u);
    EXPECT_EQ(ReadLastConnection().size(), 1023);
}

}  // namespace
