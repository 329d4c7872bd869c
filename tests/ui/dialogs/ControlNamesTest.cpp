/*
 * Asks Qt's accessibility interface what a screen reader would get for the controls of several
 * dialogs, in English, Japanese and Chinese. The login, date and progress tests switch the
 * thread's language first and build a new dialog for each language. The connection tests keep one
 * dialog open and switch the language through its own list, so names have to change while it is
 * showing. The checks run in a lambda while the dialog is up, and that lambda also ends the
 * dialog.
 */
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimeEdit>

#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/dialogs/HostedDialogTest.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/dialogs/SoftSetFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

// What a screen reader speaks for a control: its accessible name.
QString SpokenName(QWidget* control) {
    // Qt's accessibility cache owns the interface, so it is not deleted here. A control without
    // one gives an empty name, which fails against the expected texts.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    return node == nullptr ? QString() : node->text(QAccessible::Name);
}

// Switches the thread's UI language for one block and puts the former one back in the destructor,
// so it is restored even when an ASSERT leaves the test early.
class UiLanguageScope {
public:
    // The initializer list runs before the body, so m_before holds the language from before the
    // switch.
    explicit UiLanguageScope(uint16_t language) : m_before(GetThreadUiLanguage()) { SetThreadUiLanguage(language); }
    ~UiLanguageScope() { SetThreadUiLanguage(m_before); }
    // A copy would restore the language a second time, at the wrong moment.
    UiLanguageScope(const UiLanguageScope&) = delete;
    UiLanguageScope& operator=(const UiLanguageScope&) = delete;

private:
    uint16_t m_before;
};

// The id is what gets set; the name only labels failure messages.
struct Language {
    const char* name;
    uint16_t id;
};
// The case tables pick their language by position: 0 English, 1 Japanese, 2 Chinese.
constexpr Language kLanguages[] = {{"English", 0x0009}, {"Japanese", 0x0011}, {"Chinese", 0x0004}};

class ControlNamesTest : public HostedDialogTest {};

TEST_F(ControlNamesTest, LoginBoxesAreNamedByTheLabelsBeforeThem) {
    const struct {
        Language language;
        const char* userName;
        const char* password;
    } cases[] = {
        {kLanguages[0], "User name", "Password"},
        {kLanguages[1], "ユーザ名", "パスワード"},
        {kLanguages[2], "用户名", "密码"},
    };
    for (const auto& c : cases) {
        // Declared before the dialog, so the dialog is built in this language and is destroyed
        // before the old one returns.
        UiLanguageScope language(c.language.id);
        PassAndIdDlg dialog(&m_host);
        RunFromHost(dialog, [&] {
            EXPECT_EQ(SpokenName(dialog.UserNameBox()), QString::fromUtf8(c.userName)) << c.language.name;
            EXPECT_EQ(SpokenName(dialog.MaskedPasswordBox()), QString::fromUtf8(c.password)) << c.language.name;
            // The plain box takes the label's name over once it is the one shown.
            // On its tick box: a short label leaves the right of the control empty, and not clickable.
            UserClickAt(dialog.ShowPasswordBox(), QPoint(6, dialog.ShowPasswordBox()->height() / 2));
            // Makes sure the click landed on the tick box, since the next check depends on the
            // plain box being the one shown.
            EXPECT_TRUE(dialog.ShowPasswordBox()->isChecked()) << c.language.name;
            EXPECT_EQ(SpokenName(dialog.PlainPasswordBox()), QString::fromUtf8(c.password)) << c.language.name;
            // Ends the run so that the loop can go on to the next language; the result is not
            // looked at here.
            dialog.EndDialog(2);
        });
    }
}

// Each picker must answer with a name of its own in the language in force when the dialog was
// built.
TEST_F(ControlNamesTest, DateAndTimeBoxesAreNamed) {
    const struct {
        Language language;
        const char* date;
        const char* time;
    } cases[] = {
        {kLanguages[0], "Date", "Time"},
        {kLanguages[1], "日付", "時刻"},
        {kLanguages[2], "日期", "时间"},
    };
    for (const auto& c : cases) {
        UiLanguageScope language(c.language.id);
        CSetDateTimeDlg dialog(&m_host);
        RunFromHost(dialog, [&] {
            EXPECT_EQ(SpokenName(dialog.DatePicker()), QString::fromUtf8(c.date)) << c.language.name;
            EXPECT_EQ(SpokenName(dialog.TimePicker()), QString::fromUtf8(c.time)) << c.language.name;
            dialog.EndDialog(2);
        });
    }
}

// Needs no table of texts, because the expected name is whatever the message label shows in that
// language.
TEST_F(ControlNamesTest, TheProgressBarIsNamedByTheMessageAboveIt) {
    for (const Language& each : kLanguages) {
        UiLanguageScope language(each.id);
        CProgDlg dialog(&m_host);
        RunFromHost(dialog, [&] {
            auto* message = qobject_cast<QLabel*>(dialog.GetDlgItem(CProgDlg::kMessageId));
            auto* bar = qobject_cast<QProgressBar*>(dialog.GetDlgItem(CProgDlg::kProgressId));
            ASSERT_NE(bar, nullptr);
            // Without this check an empty message and an unnamed bar would count as equal below.
            EXPECT_FALSE(message->text().isEmpty()) << each.name;
            EXPECT_EQ(SpokenName(bar), message->text()) << each.name;
            dialog.EndDialog(2);
        });
    }
}

// What a screen reader on Linux says for a drop-down: the label bound to it (Qt answers its name
// with its current text), then its value.
QString LabelAndValue(QWidget* control) {
    // Joins the two parts as "label, value", for example "Connection, COM Port". The marker texts
    // make a failure show whether the control has no accessibility node or merely no label bound
    // to it.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    if (node == nullptr) return QStringLiteral("<no node>");
    // Each relation is a pair of interface and relation kind, so first().first is the interface of
    // the first label found.
    const auto labels = node->relations(QAccessible::Label);
    const QString label = labels.isEmpty() ? QStringLiteral("<no label>") : labels.first().first->text(QAccessible::Name);
    return label + QStringLiteral(", ") + node->text(QAccessible::Value);
}

class ConnectionDialogNamesTest : public SoftSetFixture {};

TEST_F(ConnectionDialogNamesTest, TheDropDownsAreHeardWithWhatTheyChooseAndTheirValueInTheChosenLanguage) {
    // languageIndex is the row in the language list. The order 1, 2, 0 makes the second and third
    // choice a real change of language.
    const struct {
        int languageIndex;
        const char* kind;
        // Only the label and the separator; the value is appended from the list's current text, as
        // it depends on the port and not on the language.
        const char* port;
        const char* language;
    } cases[] = {
        {1, "接続方法, COMポート", "COMポート, ", "言語, 日本語"},
        {2, "连接方式, COM端口", "COM端口, ", "语言, 中文"},
        {0, "Connection, COM Port", "COM Port, ", "Language, English"},
    };
    // Done before Run, because the lambda is called with the dialog already open.
    AddStationPort();
    EXPECT_EQ(Run([&] {
                  for (const auto& c : cases) {
                      // The same open dialog is switched in place, so labels and values that were
                      // set only at start-up would fail from some row on.
                      ChooseItemByClickAt(m_dialog.LanguageList(), c.languageIndex);
                      EXPECT_EQ(LabelAndValue(m_dialog.KindList()), QString::fromUtf8(c.kind)) << c.languageIndex;
                      EXPECT_EQ(LabelAndValue(m_dialog.PortList()),
                                QString::fromUtf8(c.port) + m_dialog.PortList()->currentText())
                          << c.languageIndex;
                      EXPECT_EQ(LabelAndValue(m_dialog.LanguageList()), QString::fromUtf8(c.language))
                          << c.languageIndex;
                  }
                  Close();
              }),
              IDCANCEL);
}

// The address box stands under no label of its own; its name, and its open list's, follows the
// language the user picks in the dialog.
TEST_F(ConnectionDialogNamesTest, TheAddressBoxIsNamedInTheChosenLanguage) {
    const struct {
        int languageIndex;
        const char* address;
    } cases[] = {
        {1, "IPアドレス"},
        {2, "IP地址"},
        {0, "IP address"},
    };
    AddStationPort();
    EXPECT_EQ(Run([&] {
                  for (const auto& c : cases) {
                      ChooseItemByClickAt(m_dialog.LanguageList(), c.languageIndex);
                      // The combo box, its edit field and its drop-down view are separate
                      // accessible objects in Qt, and focus can be on the inner ones, so each has
                      // to carry the name.
                      EXPECT_EQ(SpokenName(m_dialog.AddressBox()), QString::fromUtf8(c.address)) << c.languageIndex;
                      EXPECT_EQ(SpokenName(m_dialog.AddressBox()->lineEdit()), QString::fromUtf8(c.address))
                          << c.languageIndex;
                      EXPECT_EQ(SpokenName(m_dialog.AddressBox()->view()), QString::fromUtf8(c.address))
                          << c.languageIndex;
                  }
                  Close();
              }),
              IDCANCEL);
}

}  // namespace
