/*
 * Checks that editing one value on the Parameter page writes that value and leaves the rest of the
 * device's data alone, or else writes nothing and tells the user why. Each case opens a device
 * window, may run "Read all" with given answers and refusals, edits one row as a user would, and
 * compares the requests sent and the message boxes shown. What was read beforehand decides the
 * outcome for a record that is written whole, since its other items are sent along.
 */
#include <QAbstractItemView>
#include <QLineEdit>
#include <string>
#include <utility>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

// The tab's position and the page's role are separate numbers: ClickTab takes the first, the page
// helpers take the second.
constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;

// A case expects either writes or a message. A refused change has no value to enter, since the
// message comes instead of an editor.
struct UserChangeCase {
    const char* construct;
    std::string fixture;
    // Read all answered with these values before the edit; none: no Read all.
    DeviceValues read;
    // The variables (and subindexes, "" for the whole) whose read the device answers with an ISDU
    // error.
    std::vector<std::pair<std::string, std::string>> readFails;
    QString row;
    // The value chosen in the drop-down, or typed into the text field.
    QString value;
    // The requests as hex text, in sending order. In 49538000410001000D the index is 0041, the
    // subindex 00 and the data 0D: the 09 read before is binary 1001, and enabling Feature 3 makes
    // it 1101.
    std::vector<std::string> writes;
    QString message;
};

class OnlyUserChangeWrittenTest : public AnsweredDeviceWindow {
protected:
    CIoddDeviceList& Page() { return window->MenuPage(kParameterRole); }
    // Looks up the index in the loaded document, so cases can name variables. An empty subindex
    // becomes 0, the whole variable.
    void FailReads(const std::vector<std::pair<std::string, std::string>>& reads) {
        for (const auto& [variable, subindex] : reads) {
            IsduItemInfo info;
            station->documents[0]->GetVariableSize(variable, subindex, info);
            ASSERT_TRUE(DeliverIsduReply(station->hub, IolinkStation::kUnit,
                                         IsduReplyMail(0, 3, 0x80, 0x11, {}), info.index,
                                         static_cast<uint8_t>(subindex.empty() ? 0 : std::stoi(subindex))));
        }
    }
};

// The user changes one value: only that value changes in the device, or the change is refused with
// a message and nothing is written.
TEST_F(OnlyUserChangeWrittenTest, AWriteChangesOnlyWhatTheUserChanged) {
    const QString readFirst = QStringLiteral(
        "Feature 3 is an item of a record the device reads and writes only whole. Click \"Read all\" first, "
        "so "
        "that its other items keep the values the device holds.");
    // The record cases need a successful read first. The array element has a subindex of its own,
    // so it can be written alone: index 0071 is 113, subindex 02, data 1234, even after its read
    // was refused.
    const std::vector<UserChangeCase> cases{
        {"an item of a boolean record the device sends only whole, before the record was read "
         "(V_X_ParamRecordBool, index 0x41)",
         Example10(),
         {},
         {},
         "Feature 3",
         {},
         {},
         readFirst},
        {"the same item after the record's read failed",
         Example10(),
         {},
         {{"V_X_ParamRecordBool", ""}},
         "Feature 3",
         {},
         {},
         readFirst},
        {"the same item after the record was read as 09 (Features 1 and 4 enabled): they stay enabled",
         Example10(),
         {{{"V_X_ParamRecordBool", ""}, {0x09}}},
         {},
         "Feature 3",
         "Enabled",
         {"49538000410001000D00000000000000"},
         {}},
        {"an element of an rw array of 16-bit values with subindex access, before any read "
         "(V_EventCodeSupp[2], index 113)",
         Balluff(),
         {},
         {},
         "Event Code Suppression[2]",
         "0x1234",
         {"49538000710202001234000000000000"},
         {}},
        {"the same element after Read all, its read refused by the device (its row \"Error\")",
         Balluff(),
         {},
         {{"V_EventCodeSupp", "2"}},
         "Event Code Suppression[2]",
         "0x1234",
         {"49538000710202001234000000000000"},
         {}},
    };
    for (const UserChangeCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        Open(test.fixture);
        ClickTab(kParameterTab);
        // Read all also runs when a case lists nothing but failures, because a refusal needs a
        // pending read to answer.
        if (!test.read.empty() || !test.readFails.empty()) {
            ReadAll(kParameterRole, test.read);
            FailReads(test.readFails);
            // Brings the answers and errors into the rows before the user clicks.
            Refresh(Page());
        }
        CMsgBoxAnswerer boxes;
        // Must be in place before the click, which raises the box.
        if (!test.message.isEmpty()) boxes.Answer(1);
        ClickSetValue(kParameterRole, test.row);
        if (!test.value.isEmpty()) EnterValue(kParameterRole, test.value);
        // An empty list demands that nothing was written at all.
        EXPECT_EQ(WritesSent(), test.writes);
        std::vector<QString> seen;
        for (const SeenMsgBox& box : boxes.Seen()) seen.push_back(box.text);
        EXPECT_EQ(seen, test.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{test.message});
        // No editor may stay open, whether the value was taken or the change refused.
        EXPECT_FALSE(Page().ValueCombo()->isVisible());
        EXPECT_FALSE(Page().ValueEdit()->isVisible());
    }
}

}  // namespace
