/*
 * Opens a modal login dialog over and over and drives it with simulated typing, clicks and key
 * presses, checking what it shows, how it ends and what it remembers. The lambda given to Run acts
 * on the open dialog. Run returns only once the dialog has ended, so the checks after it read what
 * the dialog object kept. One m_dialog serves a whole test, so what one run leaves behind is where
 * the next one starts, and several tests rely on that. A lambda therefore has to end the dialog
 * itself, by OK, Cancel, Enter or the close box.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs/HostedDialogTest.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

class LoginDialogTest : public HostedDialogTest {
protected:
    int Run(std::function<void()> duringRun) { return RunFromHost(m_dialog, std::move(duringRun)); }
    // The cast gives null when the control is not a label, and callers use the result unchecked,
    // so the id must belong to a QLabel. Button has the same rule for push buttons.
    QLabel* Label(int id) const { return qobject_cast<QLabel*>(m_dialog.GetDlgItem(id)); }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(m_dialog.GetDlgItem(id)); }

    // Declared before m_dialog, so it is constructed first and destroyed last: the dialog lives
    // wholly inside this locale scope.
    CLocaleScope m_locale{"en_US.UTF-8"};
    PassAndIdDlg m_dialog{&m_host};
};

TEST_F(LoginDialogTest, OkReturnsTheTypedNameAndThePasswordOfTheShownBox) {
    // The blanks matter: "my secret " must keep its trailing blank, " " is a name of its own, and
    // an empty name with an empty password still ends with OK.
    const struct {
        const char* name;
        const char* password;
        bool display;
    } cases[] = {
        {"admin", "s3cret", false},
        {"operator", "pl@in-Text", true},
        {"site admin", "my secret ", false},
        {" ", " two  blanks", true},
        {"", "", false},
        {"", "", true},
    };
    // The same dialog is opened for each case, so a tick on the display box must not outlive its
    // run: "site admin" follows the ticked "operator" case and needs the masked box in view again.
    for (const auto& c : cases) {
        EXPECT_EQ(Run([&] {
                      TypeInto(m_dialog.UserNameBox(), QString::fromUtf8(c.name));
                      // One click toggles the box, which gives the plain box only because each
                      // opening starts unticked.
                      if (c.display) UserClick(m_dialog.ShowPasswordBox());
                      QLineEdit* box = c.display ? m_dialog.PlainPasswordBox() : m_dialog.MaskedPasswordBox();
                      EXPECT_TRUE(box->isVisible());
                      TypeInto(box, QString::fromUtf8(c.password));
                      UserClick(Button(PassAndIdDlg::kOkId));
                  }),
                  IDOK);
        EXPECT_EQ(m_dialog.UserName(), QString::fromUtf8(c.name));
        EXPECT_EQ(m_dialog.Password(), QString::fromUtf8(c.password));
    }
}

// Space is a blank in the boxes, but presses none of the buttons that has the focus.
TEST_F(LoginDialogTest, SpaceTypesABlankInTheBoxesAndPressesNoButton) {
    EXPECT_EQ(Run([&] {
                  TypeInto(m_dialog.UserNameBox(), QStringLiteral("site admin"));
                  TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("my secret"));
                  // Qt buttons and check boxes take Space as a click by default, so Cancel, OK and
                  // the display box are each tried in turn.
                  for (QWidget* button : {static_cast<QWidget*>(Button(PassAndIdDlg::kCancelId)),
                                          static_cast<QWidget*>(Button(PassAndIdDlg::kOkId)),
                                          static_cast<QWidget*>(m_dialog.ShowPasswordBox())}) {
                      // Focus is moved by keyboard, because a mouse click would press the very
                      // button under test.
                      TabTo(button);
                      QTest::keyClick(button, Qt::Key_Space);
                      // Lets queued events run first, so that a close set off by the key would
                      // show in the next check.
                      QApplication::processEvents();
                      EXPECT_TRUE(m_dialog.Window()->isVisible()) << button->metaObject()->className();
                  }
                  EXPECT_FALSE(m_dialog.ShowPasswordBox()->isChecked());
                  UserClick(Button(PassAndIdDlg::kOkId));
              }),
              IDOK);
    EXPECT_EQ(m_dialog.UserName(), "site admin");
    EXPECT_EQ(m_dialog.Password(), "my secret");
}

// Text typed in one box must turn up in the other when the display box is ticked, and edits made
// there must come back when it is unticked: "abc" goes over, "d" is added, "abcd" returns.
TEST_F(LoginDialogTest, DisplayCarriesThePasswordBetweenTheTwoBoxes) {
    Run([&] {
        EXPECT_EQ(m_dialog.MaskedPasswordBox()->echoMode(), QLineEdit::Password);
        TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("abc"));
        UserClick(m_dialog.ShowPasswordBox());
        EXPECT_TRUE(m_dialog.PlainPasswordBox()->isVisible());
        EXPECT_FALSE(m_dialog.MaskedPasswordBox()->isVisible());
        EXPECT_EQ(m_dialog.PlainPasswordBox()->text(), "abc");
        UserClick(m_dialog.PlainPasswordBox());
        // The click gives the plain box the focus but may put the caret inside "abc"; End makes
        // sure that "d" lands behind it.
        QTest::keyClick(m_dialog.PlainPasswordBox(), Qt::Key_End);
        QTest::keyClicks(m_dialog.PlainPasswordBox(), QStringLiteral("d"));
        // Unticking before OK tests the way back to the masked box, which a direct OK would leave
        // out.
        UserClick(m_dialog.ShowPasswordBox());
        EXPECT_FALSE(m_dialog.PlainPasswordBox()->isVisible());
        EXPECT_TRUE(m_dialog.MaskedPasswordBox()->isVisible());
        EXPECT_EQ(m_dialog.MaskedPasswordBox()->text(), "abcd");
        UserClick(Button(PassAndIdDlg::kOkId));
    });
    EXPECT_EQ(m_dialog.Password(), "abcd");
}

// Each opening offers the user name of the last OK, the password to be typed; Cancel and the
// close box keep the last OK's texts.
TEST_F(LoginDialogTest, EachOpeningOffersTheLastOksUserNameAndCancelKeepsIt) {
    // This run gives the dialog a last OK to remember: "admin" with "one".
    Run([&] {
        EXPECT_EQ(m_dialog.UserNameBox()->text(), "");
        TypeInto(m_dialog.UserNameBox(), QStringLiteral("admin"));
        TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("one"));
        UserClick(Button(PassAndIdDlg::kOkId));
    });
    const std::function<void()> enders[] = {
        [&] { UserClick(Button(PassAndIdDlg::kCancelId)); },
        [&] { m_dialog.Window()->close(); },
    };
    // Both ways out run on the same dialog, so the second pass also proves that the first one's
    // "other" and "two" were dropped.
    for (const auto& end : enders) {
        EXPECT_EQ(Run([&] {
                      EXPECT_EQ(m_dialog.UserNameBox()->text(), "admin");
                      EXPECT_EQ(m_dialog.MaskedPasswordBox()->text(), "");
                      // With the name already filled in, the focus starts on the one box still to
                      // be typed.
                      EXPECT_EQ(m_dialog.Window()->focusWidget(), m_dialog.MaskedPasswordBox());
                      EXPECT_FALSE(m_dialog.ShowPasswordBox()->isChecked());
                      EXPECT_FALSE(m_dialog.PlainPasswordBox()->isVisible());
                      TypeInto(m_dialog.UserNameBox(), QStringLiteral("other"));
                      TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("two"));
                      // Must come last, since it ends the run that the checks above depend on.
                      end();
                  }),
                  IDCANCEL);
        EXPECT_EQ(m_dialog.UserName(), "admin");
        // The box was offered empty, yet the stored password is still the one of the last OK:
        // emptying the box does not touch it.
        EXPECT_EQ(m_dialog.Password(), "one");
    }
}

// Enter in either box is OK, with what the boxes hold; the user name offered needs only the password.
TEST_F(LoginDialogTest, EnterInABoxSubmitsTheDialog) {
    EXPECT_EQ(Run([&] {
                  TypeInto(m_dialog.UserNameBox(), QStringLiteral("admin"));
                  TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("s3cret"));
                  CommitWithEnter(m_dialog.MaskedPasswordBox());
              }),
              IDOK);
    EXPECT_EQ(m_dialog.UserName(), "admin");
    EXPECT_EQ(m_dialog.Password(), "s3cret");
    EXPECT_EQ(Run([&] {
                  // Types at whatever has the focus instead of naming a box, so it works only if
                  // the dialog opened with the focus on the password box.
                  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("again"));
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              }),
              IDOK);
    EXPECT_EQ(m_dialog.UserName(), "admin");
    EXPECT_EQ(m_dialog.Password(), "again");
    EXPECT_EQ(Run([&] {
                  UserClick(m_dialog.ShowPasswordBox());
                  TypeInto(m_dialog.UserNameBox(), QStringLiteral("operator"));
                  TypeInto(m_dialog.PlainPasswordBox(), QStringLiteral("plain"));
                  // Enter comes from the name box while the password stands in the plain box, so
                  // the submit has to read the box in view and not the one that got the key.
                  CommitWithEnter(m_dialog.UserNameBox());
              }),
              IDOK);
    EXPECT_EQ(m_dialog.UserName(), "operator");
    EXPECT_EQ(m_dialog.Password(), "plain");
}

// Opened again after the station refused the last OK's login: the dialog says so in the user's
// language and offers that user name, with the password to be typed; an ordinary opening does not
// say so.
TEST_F(LoginDialogTest, AfterARefusalItSaysSoAndOffersTheLastUserName) {
    Run([&] {
        EXPECT_FALSE(m_dialog.RefusedLabel()->isVisible());
        TypeInto(m_dialog.UserNameBox(), QStringLiteral("site admin"));
        TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("wrong"));
        UserClick(Button(PassAndIdDlg::kOkId));
    });
    // Set once and left on, the flag must show the refusal at each of the three openings below,
    // although each of them ends with OK.
    m_dialog.SetLoginRefused(true);
    const struct {
        uint16_t language;
        const char* refusal;
    } cases[] = {
        {0x0009, "The user name or password was not accepted."},
        {0x0011, "ユーザー名またはパスワードが受け付けられませんでした。"},
        {0x0004, "用户名或密码未被接受。"},
    };
    for (const auto& c : cases) {
        // Set before the opening, since the texts are checked as soon as the dialog is open.
        SetThreadUiLanguage(c.language);
        EXPECT_EQ(Run([&] {
                      EXPECT_TRUE(m_dialog.RefusedLabel()->isVisible());
                      EXPECT_EQ(m_dialog.RefusedLabel()->text(), QString::fromUtf8(c.refusal));
                      EXPECT_EQ(m_dialog.UserNameBox()->text(), "site admin");
                      EXPECT_EQ(m_dialog.MaskedPasswordBox()->text(), "");
                      EXPECT_EQ(m_dialog.Window()->focusWidget(), m_dialog.MaskedPasswordBox());
                      TypeInto(m_dialog.MaskedPasswordBox(), QStringLiteral("right"));
                      UserClick(Button(PassAndIdDlg::kOkId));
                  }),
                  IDOK);
        EXPECT_EQ(m_dialog.UserName(), "site admin");
        EXPECT_EQ(m_dialog.Password(), "right");
    }
    // The loop ends in the last case's language; this puts the first one back, so that the last
    // opening differs from the refused ones by the flag and not by a foreign language.
    SetThreadUiLanguage(0x0009);
    m_dialog.SetLoginRefused(false);
    Run([&] {
        EXPECT_FALSE(m_dialog.RefusedLabel()->isVisible());
        EXPECT_EQ(m_dialog.UserNameBox()->text(), "site admin");
        m_dialog.Window()->close();
    });
}

// The title stays "Login" in each language, while the prompt, the display box and the Cancel
// button change their texts. The same dialog object is reopened, so its texts must be set anew at
// each opening and not once at construction.
TEST_F(LoginDialogTest, TextsFollowTheLanguageCancelIncluded) {
    const struct {
        uint16_t language;
        const char* prompt;
        const char* display;
        const char* cancel;
    } cases[] = {
        {0x0009, "For log in, enter the user name and password.", "Display", "Cancel"},
        {0x0011, "ログインするにはユーザ名とパスワードを入力してください。", "表示", "キャンセル"},
        {0x0004, "登录请输入用户名和密码。", "显示", "取消"},
    };
    for (const auto& c : cases) {
        SetThreadUiLanguage(c.language);
        Run([&] {
            EXPECT_EQ(m_dialog.Window()->windowTitle(), "Login");
            EXPECT_EQ(Label(PassAndIdDlg::kPromptId)->text(), QString::fromUtf8(c.prompt));
            EXPECT_EQ(m_dialog.ShowPasswordBox()->text(), QString::fromUtf8(c.display));
            EXPECT_EQ(Button(PassAndIdDlg::kCancelId)->text(), QString::fromUtf8(c.cancel));
            m_dialog.Window()->close();
        });
    }
}

}  // namespace
