/*
 * Checks what the user is told, and what the row then shows, when a parameter value cannot be
 * written. The value either reaches the device and is refused there, or the send queue turns the
 * request down, both with sequential writing and with a stored value that is applied later. Each
 * case reads the page, sets one value, provokes the failure and refreshes the page several times.
 * It then expects exactly one message box, the status "Error" and the right content in the set
 * column.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;
constexpr int kStatus = 4;

// How the request fails.
enum class Failure { kDeviceRefusesWrite, kQueueRefuses };

struct RefusalCase {
    const char* construct;
    std::string fixture;
    DeviceValues read;
    QString row;
    QString value;
    // With "Sequential writing" clear the value waits for "Apply allms".
    bool sequential;
    // Together with sequential this decides when the queue starts to refuse and whether a device
    // answer is delivered.
    Failure failure;
    // The device's error: error code and additional code.
    std::vector<uint8_t> deviceError;
    QString message;
    // The set value the row shows: the user's, or the device's again for a write never sent.
    QString kept;
};

class RefusalToldTest : public AnsweredDeviceWindow {
protected:
    CIoddDeviceList& Page() { return window->MenuPage(kParameterRole); }
    IoddDeviceCnfListClass& List() { return *Page().List(); }
    // Gives the first row whose name matches, or -1, which the caller must rule out before using
    // it as a row.
    int Row(const QString& name) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetCellText(row, kName) == name) return row;
        return -1;
    }
    // The device answers the write sent last with its error.
    void RefuseLastWrite(const std::vector<uint8_t>& error) {
        // The ASSERTs here return from this helper only; the test that called it carries on with
        // its own checks.
        const std::vector<std::string> writes = WritesSent();
        ASSERT_FALSE(writes.empty()) << "no write was sent";
        const std::string& mail = writes.back();
        // The mail is text with hexadecimal fields: four digits from position 6 are the index and
        // two from position 10 the subindex. Digits "0042" and "02" would give 66 and 2. The reply
        // has to carry the same pair as the write it answers.
        const auto index = static_cast<uint16_t>(std::stoul(mail.substr(6, 4), nullptr, 16));
        const auto subindex = static_cast<uint8_t>(std::stoul(mail.substr(10, 2), nullptr, 16));
        ASSERT_TRUE(DeliverIsduReply(station->hub, IolinkStation::kUnit,
                                     IsduReplyMail(0x80, 3, error[0], error[1], {}), index, subindex));
    }
};

// A request the device refuses or that cannot be made ends its row in "Error" and is told once. The
// value the user set stays as the value to write after the device's refusal; a write that never
// left shows the device's value again. The read-back that follows changes neither.
TEST_F(RefusalToldTest, ARefusalStaysTold) {
    // With 0x09 the row "Feature 3" reads Disabled, so setting Enabled is a real change, and
    // Disabled is what a write that never left must fall back to.
    const DeviceValues record09{{{"V_X_ParamRecordBool", ""}, {0x09}}};
    const std::vector<RefusalCase> cases{
        {"an item of a record sent whole, its write refused by the device with 0x8030 and read back as it "
         "was (V_X_ParamRecordBool)",
         Example10(),
         record09,
         "Feature 3",
         "Enabled",
         true,
         Failure::kDeviceRefusesWrite,
         {0x80, 0x30},
         "The device refused the value of Record Param (Bool): error 0x8030, value out of range. The set "
         "value stays unwritten.",
         "Enabled"},
        {"the same write refused with an error code the standard does not name (0x8099)",
         Example10(),
         record09,
         "Feature 3",
         "Enabled",
         true,
         Failure::kDeviceRefusesWrite,
         {0x80, 0x99},
         "The device refused the value of Record Param (Bool): error 0x8099, unknown error. The set value "
         "stays unwritten.",
         "Enabled"},
        {"a write with \"Sequential writing\" ticked that the send queue refuses",
         Example10(),
         record09,
         "Feature 3",
         "Enabled",
         true,
         Failure::kQueueRefuses,
         {},
         "The value of Record Param (Bool) was not sent to the device: the program could not queue it.",
         "Disabled"},
        {"a stored value that \"Apply allms\" cannot send",
         Example10(),
         record09,
         "Feature 3",
         "Enabled",
         false,
         Failure::kQueueRefuses,
         {},
         "These values were not sent to the device: Record Param (Bool)",
         "Disabled"},
    };
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        Open(test.fixture);
        ClickTab(kParameterTab);
        ReadAll(kParameterRole, test.read);
        // A click toggles the box, so this relies on "Sequential writing" being ticked when the
        // window opens.
        if (!test.sequential)
            QTest::mouseClick(Page().GetDlgItem(CIoddDeviceList::kSequentialCheck), Qt::LeftButton);
        CMsgBoxAnswerer boxes;
        boxes.Answer(1);
        // In sequential mode the write goes out as soon as the value is entered, so the queue must
        // refuse before that. A stored value needs the refusal only when the apply button is
        // pressed, further down.
        if (test.failure == Failure::kQueueRefuses && test.sequential) station->hub.RefuseIsduRequests(true);
        ClickSetValue(kParameterRole, test.row);
        EnterValue(kParameterRole, test.value);
        if (!test.sequential) {
            station->hub.RefuseIsduRequests(true);
            QTest::mouseClick(static_cast<QPushButton*>(Page().GetDlgItem(CIoddDeviceList::kApplyAllButton)),
                              Qt::LeftButton);
        }
        // Lifted again so that the refusal hits only the write under test and not the requests
        // that follow it.
        station->hub.RefuseIsduRequests(false);
        if (test.failure == Failure::kDeviceRefusesWrite) {
            RefuseLastWrite(test.deviceError);
            // The read-back returns the old 0x09, so the device still reports Disabled while the
            // set column has to keep Enabled.
            AnswerReads(test.read);
        }
        // Several refreshes give a repeated message or a status that falls back from "Error" the
        // chance to appear.
        for (int refresh = 0; refresh < 3; ++refresh) Refresh(Page());
        std::vector<std::string> seen;
        for (const SeenMsgBox& box : boxes.Seen()) seen.push_back(box.text.toStdString());
        // Comparing the whole list fails on a second box as well as on a missing or different one.
        EXPECT_EQ(seen, std::vector<std::string>{test.message.toStdString()});
        const int row = Row(test.row);
        ASSERT_GE(row, 0);
        EXPECT_EQ(List().GetCellText(row, kStatus), QStringLiteral("Error"));
        EXPECT_EQ(List().GetCellText(row, kSet).toStdString(), test.kept.toStdString());
        // After a queue refusal the set cell is back at the device's value and counts as
        // unchanged; after a device refusal it must still count as changed.
        EXPECT_EQ(List().IsCellUnchanged(row, kSet), test.failure == Failure::kQueueRefuses)
            << "the set value waits to be written only after the device's refusal";
    }
}

}  // namespace
