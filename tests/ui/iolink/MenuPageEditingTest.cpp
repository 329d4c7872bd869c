#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include "MenuPageFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kIdentificationRole = 0;
constexpr int kParameterRole = 1;

std::string Example16() {
    return SharedIodd("community-examples/IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml");
}

class MenuPageEditingTest : public MenuPageFixture {
protected:
    void SetUp() override {
        MenuPageFixture::SetUp();
        Open(0, Example16(), kParameterRole);
    }
    // The row of a variable or item, whatever name the file gives it.
    int RowOf(const std::string& variableId, const std::string& subindex) {
        QString name;
        page->GetItemNameText(variableId, subindex, name);
        return RowNamed(name);
    }
    void ReplyItem(const std::string& variableId, uint8_t subindex, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(0, 2, 0, 0, bytes),
                                     IndexOf(variableId), subindex));
        page->UpdateView();
    }
    // The value bytes of the write mails in the queue, as hexadecimal text.
    std::vector<std::string> WrittenValues() {
        std::vector<std::string> values;
        for (const std::string& mail : Queue())
            if (mail[4] == '8') values.push_back(mail.substr(16));
        return values;
    }
    CCloseUpComboBox* Combo() { return page->ValueCombo(); }
    QLineEdit* Edit() { return page->ValueEdit(); }
    void OpenChoice(int row) {
        ClickCell(row, kSet);
        ASSERT_TRUE(Combo()->isVisible());
        ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "the list does not open";
    }
};

// Example 16's "Adjust value 2" of channel 1 names 0 "Disabled" and takes 1 to 1000: holding 500,
// the choice opens on "Other value..."; digits typed into the open list go on in the text field,
// and Enter writes what was typed, never "Disabled".
TEST_F(MenuPageEditingTest, DigitsTypedIntoTheOpenChoiceAreWrittenAsTyped) {
    const int row = RowOf("V_X_ParamChannel1", "2");
    ASSERT_GE(row, 0);
    ReplyItem("V_X_ParamChannel1", 2, {0x01, 0xF4});
    ASSERT_EQ(List().GetCellText(row, kSet), QStringLiteral("500"));
    ClearRequests();
    OpenChoice(row);
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Other value..."));
    QTest::keyClick(Combo()->view(), Qt::Key_6);
    ASSERT_TRUE(WaitUntil([this] { return Edit()->isVisible(); })) << "the text field does not open";
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(Edit()->text(), QStringLiteral("6"));
    QTest::keyClicks(Edit(), QStringLiteral("00"));
    CommitWithEnter(Edit());
    const std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 4), "0258");
}

// Picking "Other value..." opens the text field on the value held; Enter on the list as it opened
// writes nothing.
TEST_F(MenuPageEditingTest, OtherValueOpensTheTextFieldAndEnterAloneWritesNothing) {
    const int row = RowOf("V_X_ParamChannel1", "2");
    ReplyItem("V_X_ParamChannel1", 2, {0x01, 0xF4});
    ClearRequests();
    OpenChoice(row);
    QTest::keyClick(Combo()->view(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return Edit()->isVisible(); })) << "Enter on \"Other value...\" opens no field";
    EXPECT_EQ(Edit()->text(), QStringLiteral("500"));
    TypeInto(Edit(), QStringLiteral("500"));
    CommitWithEnter(Edit());
    EXPECT_TRUE(WrittenValues().empty());

    ReplyItem("V_X_ParamChannel1", 2, {0x00, 0x00});
    ASSERT_EQ(List().GetCellText(row, kSet), QStringLiteral("Disabled"));
    OpenChoice(row);
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Disabled"));
    ChooseItemByClick(Combo(), QStringLiteral("Other value..."));
    ASSERT_TRUE(WaitUntil([this] { return Edit()->isVisible(); }));
    TypeInto(Edit(), QStringLiteral("7"));
    CommitWithEnter(Edit());
    const std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 4), "0007");
}

// Example 16's function tag answered short ("ab"): a longer text is a change that "Apply allms"
// writes, and a refresh with the device's answer keeps the edit.
TEST_F(MenuPageEditingTest, ATextLongerThanTheDevicesAnswerIsAChange) {
    OpenMenu(0, MenuOfRole(0, kIdentificationRole));
    const int row = RowNamed(QStringLiteral("Function Tag"));
    ASSERT_GE(row, 0);
    Reply("V_CP_FunctionTag", {'a', 'b'});
    page->UpdateView();
    SetSequential(false);
    ClearRequests();
    ClickCell(row, kSet);
    ASSERT_TRUE(Edit()->isVisible());
    TypeInto(Edit(), QStringLiteral("abcd"));
    CommitWithEnter(Edit());
    auto* applyAll = qobject_cast<QAbstractButton*>(page->GetDlgItem(CIoddDeviceList::kApplyAllButton));
    EXPECT_TRUE(applyAll->isEnabled());
    Reply("V_CP_FunctionTag", {'a', 'b'});
    page->UpdateView();
    EXPECT_EQ(List().GetCellText(row, kSet), QStringLiteral("abcd"));
    UserClick(applyAll);
    const std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 8), "61626364");
}

}  // namespace
