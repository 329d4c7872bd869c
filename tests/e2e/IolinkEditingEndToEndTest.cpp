#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DeviceWindowOverStation.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

// The mails that write (their port byte has the write bit), each up to the end of its value.
std::vector<std::string> Writes(const std::vector<std::string>& mails) {
    std::vector<std::string> writes;
    for (const std::string& mail : mails) {
        if (mail.size() < 16 || mail.substr(4, 2) != "80") continue;
        const size_t valueLength = std::stoul(mail.substr(12, 2), nullptr, 16);
        writes.push_back(mail.substr(0, 16 + 2 * valueLength));
    }
    return writes;
}

// The hex text of the ISDU write of a value: index, subindex, length and the value's bytes.
std::string WriteMail(const std::string& indexHex, const std::string& valueHex) {
    char length[3] = {};
    std::snprintf(length, sizeof(length), "%02X", static_cast<unsigned>(valueHex.size() / 2));
    return "495380" + indexHex + "00" + length + "00" + valueHex;
}

std::string HexOf(const std::string& text) {
    std::string hex;
    char digits[3] = {};
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof(digits), "%02X", c);
        hex += digits;
    }
    return hex;
}

class EditingEndToEnd : public DeviceWindowOverStation {
protected:
    QCheckBox* Sequential() {
        return static_cast<QCheckBox*>(menu().GetDlgItem(CIoddDeviceList::kSequentialCheck));
    }
    void ClearSequential() {
        UserClick(Sequential());
        ASSERT_FALSE(Sequential()->isChecked());
    }
    void ApplyAll() {
        QWidget* applyAll = menu().GetDlgItem(CIoddDeviceList::kApplyAllButton);
        ASSERT_TRUE(applyAll->isEnabled());
        UserClick(applyAll);
    }
    void Type(const QString& row, const QString& text) {
        ClickSetValue(row);
        QLineEdit* edit = menu().ValueEdit();
        ASSERT_TRUE(edit->isVisible()) << row.toStdString();
        TypeInto(edit, text);
        CommitWithEnter(edit);
        ASSERT_TRUE(WaitUntil([&] { return !edit->isVisible(); }));
    }
};

// Example 21: the rows of the channel that V_X_ChannelConfig selects, two for each channel. Both
// channels' items carry the names of their shared record; their values tell the channels apart
// (channel 1: 50.00 and 500, channel 2: -25.00 and "Disabled").
class BoundEditorEndToEnd : public EditingEndToEnd {
protected:
    void SetUp() override {
        EditingEndToEnd::SetUp();
        Open(CommunityExample(kExample21), "iolink-conditional.json");
        OpenMenu(kParameterRole);
        ReadAll();
        // The channel's rows, revealed by the read, are read at once.
        Answer();
        NewLines();
    }
    const QStringList kItems{QStringLiteral("Adjustment Value 1"), QStringLiteral("Adjustment Value 2")};
};

// The user chooses the other channel and, before its read-back comes, opens an editor on a row of
// the channel shown: the read-back puts the other channel's rows on the same rows.
TEST_F(BoundEditorEndToEnd, EditorsWhoseRowTheReadBackChangesCloseWithoutWriting) {
    ASSERT_EQ(Column(kName).filter(QStringLiteral("Adjustment Value")), kItems) << Column(kName).join(u'|').toStdString();
    ASSERT_EQ(Cell(kItems[0], kCurrent), QStringLiteral("50.00"));
    const int firstItem = RowNamed(kItems[0]);
    Choose(QStringLiteral("Channel Select"), QStringLiteral("Channel 2"));
    ClickSetValue(kItems[0]);
    QLineEdit* edit = menu().ValueEdit();
    ASSERT_TRUE(edit->isVisible());
    TypeInto(edit, QStringLiteral("12.34"));
    Answer();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(menu().EditRow(), -1);
    EXPECT_EQ(Writes(MailsSent()), (std::vector<std::string>{WriteMail("0042", "02")}));
    Answer();
    EXPECT_EQ(RowNamed(kItems[0]), firstItem);
    EXPECT_EQ(Cell(kItems[0], kCurrent), QStringLiteral("-25.00"));
    EXPECT_TRUE(list().IsCellUnchanged(firstItem, kSet));

    // The value list of channel 2's second item, open while channel 1 comes back.
    Choose(QStringLiteral("Channel Select"), QStringLiteral("Channel 1"));
    ClickSetValue(kItems[1]);
    CCloseUpComboBox* combo = menu().ValueCombo();
    ASSERT_TRUE(combo->isVisible());
    ASSERT_TRUE(combo->view()->isVisible());
    Answer();
    ASSERT_TRUE(WaitUntil([&] { return !combo->view()->isVisible(); }));
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(menu().EditRow(), -1);
    Answer();
    EXPECT_EQ(Writes(MailsSent()), (std::vector<std::string>{WriteMail("0042", "01")}));
    EXPECT_EQ(Column(kName).filter(QStringLiteral("Adjustment Value")), kItems);
    EXPECT_EQ(Cell(kItems[1], kCurrent), QStringLiteral("500"));
    EXPECT_TRUE(list().IsCellUnchanged(RowNamed(kItems[1]), kSet));
}

// Example 09 with "Integer Param" (a text field) and "Enumeration Param" (a value list) write-only:
// commands, such as a teach-in, that the device takes each time they are entered.
class WriteOnlyEndToEnd : public EditingEndToEnd {
protected:
    void SetUp() override {
        EditingEndToEnd::SetUp();
        Open(CommunityExample(kExample09), "iolink-values.json",
             {{R"(<Variable index="66" id="V_X_ParamU8asEnum" accessRights="rw")",
               R"(<Variable index="66" id="V_X_ParamU8asEnum" accessRights="wo")"},
              {R"(<Variable index="68" id="V_X_ParamI32" accessRights="rw")",
               R"(<Variable index="68" id="V_X_ParamI32" accessRights="wo")"}});
        OpenMenu(kParameterRole);
        ASSERT_EQ(Cell(kInteger, kRights), QStringLiteral("wo"));
        ASSERT_EQ(Cell(kEnumeration, kRights), QStringLiteral("wo"));
    }
    // Both rows entered with the same value as the time before, each editor opening on no value;
    // then what sends them, and the station's answers.
    void EnterOnce(const std::function<void()>& send) {
        ClickSetValue(kInteger);
        ASSERT_TRUE(menu().ValueEdit()->isVisible());
        EXPECT_EQ(menu().ValueEdit()->text(), QString());
        TypeInto(menu().ValueEdit(), QStringLiteral("12.3456"));
        CommitWithEnter(menu().ValueEdit());
        ASSERT_TRUE(WaitUntil([&] { return !menu().ValueEdit()->isVisible(); }));
        ClickSetValue(kEnumeration);
        ASSERT_TRUE(menu().ValueCombo()->isVisible());
        EXPECT_EQ(menu().ValueCombo()->currentIndex(), -1);
        ChooseItemByClick(menu().ValueCombo(), QStringLiteral("Slow"));
        send();
        Answer();
    }
    const QString kInteger = QStringLiteral("Integer Param");
    const QString kEnumeration = QStringLiteral("Enumeration Param");
    const std::string kIntegerMail = WriteMail("0044", "0001E240");
    const std::string kEnumerationMail = WriteMail("0042", "01");
};

TEST_F(WriteOnlyEndToEnd, EveryEntryIsSentAtOnceWithSequentialWriting) {
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        EnterOnce([] {});
        // Nothing is read back from a write-only variable.
        EXPECT_EQ(Writes(MailsSent()), (std::vector<std::string>{kEnumerationMail, kIntegerMail}));
    }
}

TEST_F(WriteOnlyEndToEnd, EveryEntryIsSentByApplyAllWithoutSequentialWriting) {
    ClearSequential();
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        EnterOnce([this] {
            ASSERT_TRUE(RunUntilQuiet());
            EXPECT_TRUE(MailsSent().empty());
            ApplyAll();
        });
        EXPECT_EQ(Writes(MailsSent()), (std::vector<std::string>{kEnumerationMail, kIntegerMail}));
        // Sent once: nothing is left for the next "Apply allms".
        EXPECT_FALSE(menu().GetDlgItem(CIoddDeviceList::kApplyAllButton)->isEnabled());
    }
}

// Example 10: "Feature 1" to "Feature 4" are the bits 0 to 3 of a record that the device reads
// and writes only whole; the station holds 0x0A.
class WholeRecordEndToEnd : public EditingEndToEnd {
protected:
    void SetUp() override {
        EditingEndToEnd::SetUp();
        Open(CommunityExample(kExample10), "iolink-records.json");
        OpenMenu(kParameterRole);
        ReadAll();
    }
};

TEST_F(WholeRecordEndToEnd, ItemsSetOneAfterTheOtherGoOutTogetherByApplyAll) {
    ClearSequential();
    Choose(QStringLiteral("Feature 1"), QStringLiteral("Enabled"));
    Choose(QStringLiteral("Feature 3"), QStringLiteral("Enabled"));
    Answer();
    EXPECT_TRUE(MailsSent().empty());
    EXPECT_EQ(Cell(QStringLiteral("Feature 1"), kSet), QStringLiteral("Enabled"));
    ApplyAll();
    Answer();
    EXPECT_EQ(Writes(MailsSent()), (std::vector<std::string>{WriteMail("0041", "0F")}));
    EXPECT_EQ(Cell(QStringLiteral("Feature 1"), kCurrent), QStringLiteral("Enabled"));
    EXPECT_EQ(Cell(QStringLiteral("Feature 3"), kCurrent), QStringLiteral("Enabled"));
}

// The second item is set while the first one's write is under way and its read-back still to come.
TEST_F(WholeRecordEndToEnd, AnItemSetBeforeTheReadBackKeepsTheItemSetBefore) {
    Choose(QStringLiteral("Feature 1"), QStringLiteral("Enabled"));
    // The worker takes the write at the front of the queue; its reply and the read-back wait.
    ASSERT_TRUE(m_hub.SendNext());
    Choose(QStringLiteral("Feature 3"), QStringLiteral("Enabled"));
    Answer();
    EXPECT_EQ(Writes(MailsSent()),
              (std::vector<std::string>{WriteMail("0041", "0B"), WriteMail("0041", "0F")}));
    EXPECT_EQ(Cell(QStringLiteral("Feature 1"), kCurrent), QStringLiteral("Enabled"));
    EXPECT_EQ(Cell(QStringLiteral("Feature 3"), kCurrent), QStringLiteral("Enabled"));
    EXPECT_TRUE(list().IsCellUnchanged(RowNamed(QStringLiteral("Feature 3")), kSet));
}

// Example 09's "Function Tag" (StringT of fixedLength 32) and "Location Tag" made a StringT
// without fixedLength.
class TextsEndToEnd : public EditingEndToEnd {
protected:
    void SetUp() override {
        EditingEndToEnd::SetUp();
        Open(CommunityExample(kExample09), "iolink-values.json",
             {{R"(<Datatype xsi:type="StringT" fixedLength="32" encoding="UTF-8"/>
          <Name textId="TN_V_CP_LocationTag"/>)",
               R"(<Datatype xsi:type="StringT" encoding="UTF-8"/>
          <Name textId="TN_V_CP_LocationTag"/>)"}});
        OpenMenu(kIdentificationRole);
        ReadAll();
    }
    // The offscreen platform gives the window no activation back when a message box closes, as
    // a desktop does: the user's next click would.
    void Activate() {
        device().Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(device().Window()));
    }
    const QString kFunctionTag = QStringLiteral("Function Tag");
    const QString kLocationTag = QStringLiteral("Location Tag");
};

TEST_F(TextsEndToEnd, ATypedTextIsWrittenWholeAtOnceOrRefusedWithOneBox) {
    struct Case {
        const QString& row;
        std::string typed;
        // The write; empty when the text is refused.
        std::string mail;
        const char* limit;
    };
    const std::string tag = HexOf("TAG-A");
    const Case cases[] = {
        {kFunctionTag, "TAG-A", WriteMail("0019", tag + std::string(2 * 27, '0')), ""},
        {kFunctionTag, std::string(32, 'F'), WriteMail("0019", HexOf(std::string(32, 'F'))), ""},
        {kFunctionTag, std::string(33, 'F'), "", "1 to 32 bytes"},
        {kLocationTag, "TAG-A", WriteMail("001A", tag), ""},
        {kLocationTag, std::string(232, 'L'), WriteMail("001A", HexOf(std::string(232, 'L'))), ""},
        {kLocationTag, std::string(233, 'L'), "", "1 to 232 bytes"},
    };
    ASSERT_TRUE(Sequential()->isChecked());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row.toStdString() + " <- " + test.typed);
        Activate();
        CMsgBoxAnswerer boxes;
        if (test.mail.empty()) boxes.Answer(1);
        Type(test.row, QString::fromStdString(test.typed));
        // Written at once: the station has it before any other click.
        ASSERT_TRUE(RunUntilQuiet());
        // The station's answer to the write is taken before the next case.
        boxes.Answer(1);
        menu().UpdateView();
        // What the refresh had to tell comes once it has returned.
        QCoreApplication::processEvents();
        boxes.ForgetPending();
        const std::vector<std::string> writes = Writes(MailsSent());
        if (test.mail.empty()) {
            EXPECT_TRUE(writes.empty()) << testing::PrintToString(writes);
            ASSERT_EQ(boxes.Seen().size(), 1u);
            EXPECT_TRUE(boxes.Seen()[0].text.contains(QString::fromUtf8(test.limit)))
                << boxes.Seen()[0].text.toStdString();
        } else {
            EXPECT_EQ(writes, std::vector<std::string>{test.mail});
            // The station may refuse the text it got: that refusal is the only box.
            for (const SeenMsgBox& box : boxes.Seen())
                EXPECT_TRUE(box.text.startsWith(QStringLiteral("The device refused"))) << box.text.toStdString();
        }
    }
}

// A text stored for "Apply allms" keeps its length when a read in between brings the device's
// shorter value.
TEST_F(TextsEndToEnd, AStoredTextIsWrittenWholeAfterARead) {
    ClearSequential();
    Type(kLocationTag, QStringLiteral("TAG-LONGER"));
    ReadAll();
    EXPECT_EQ(Cell(kLocationTag, kSet), QStringLiteral("TAG-LONGER"));
    // The station may refuse the text it got: that refusal is told.
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    ApplyAll();
    Answer();
    EXPECT_EQ(Writes(MailsSent()), std::vector<std::string>{WriteMail("001A", HexOf("TAG-LONGER"))});
    for (const SeenMsgBox& box : boxes.Seen())
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The device refused"))) << box.text.toStdString();
    boxes.ForgetPending();
}

}  // namespace
