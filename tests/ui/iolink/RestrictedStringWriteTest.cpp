/*
 * Types a name into the menu page's value editor, applies it and follows it down to the queued
 * requests and back, for device files that restrict the string to 32 octets. Each case loads its
 * device on a port of its own, fills the cell from a first read, then edits, applies and answers
 * the write and the read behind it. The padding and hex helpers build both the replies and the
 * expected request, so the two sides agree on the length.
 */
#include <QLineEdit>
#include <cstdio>
#include <string>
#include <vector>

#include "MenuPageFixture.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

const QString kApplicationName = QStringLiteral("Application Name");

// The text in the device's length, zero padded.
std::vector<uint8_t> Padded(const std::string& text, size_t length) {
    // Text longer than the length would be cut here without notice; both texts used below are
    // shorter than 32.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.resize(length, 0);
    return bytes;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    // Two hex digits and the terminating zero.
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        hex += digits;
    }
    return hex;
}

class RestrictedStringWriteTest : public MenuPageFixture {
protected:
    QLineEdit* Edit() { return page->ValueEdit(); }
    bool Amber(const QString& name) { return !List().IsCellUnchanged(RowNamed(name), kSet); }
    // A failed ASSERT leaves only this helper, so the test itself would go on to its next check.
    void TypeAndEnter(const QString& name, const QString& text) {
        ClickCell(RowNamed(name), kSet);
        ASSERT_TRUE(Edit()->isVisible());
        TypeInto(Edit(), text);
        CommitWithEnter(Edit());
        ASSERT_TRUE(WaitUntil([this] { return !Edit()->isVisible(); })) << "the editor stays open";
    }
};

struct RestrictedCase {
    const char* construct;
    std::string fixture;
    std::string menuId;
};

// A standard string that the device file's StdVariableRef restricts to 32 octets: typed and
// applied, it goes out in 32 octets and reads back, with no message.
TEST_F(RestrictedStringWriteTest, AStringCutByFixedLengthRestrictionIsWrittenInTheDevicesLength) {
    const std::vector<RestrictedCase> cases{
        {"StdVariableRef V_ApplicationSpecificName fixedLengthRestriction=\"32\"",
         SharedIodd("devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml"), "ME_Ide_Full"},
        {"StdVariableRef V_ApplicationSpecificName fixedLengthRestriction=\"32\" defaultValue=\"\"",
         SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml"), "M_MR_SR_Ident"},
    };
    const std::string typed = "Siemens walk name 2026";
    // Moves on by one per case, so the second device does not meet the first one's values.
    uint8_t port = 0;
    for (const RestrictedCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        ASSERT_TRUE(station.LoadDevice(port, test.fixture));
        OpenMenu(port++, test.menuId);
        ASSERT_GE(RowNamed(kApplicationName), 0);
        page->ReadAll();
        Reply("V_ApplicationSpecificName", Padded("Panel 2", 32));
        page->UpdateView();
        ASSERT_EQ(Cell(kApplicationName, kCurrent), QStringLiteral("Panel 2"));
        SetSequential(false);
        ClearRequests();

        CMsgBoxAnswerer boxes;
        TypeAndEnter(kApplicationName, QString::fromStdString(typed));
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_TRUE(Amber(kApplicationName));
        ASSERT_TRUE(page->GetDlgItem(CIoddDeviceList::kApplyAllButton)->isEnabled());

        page->ApplyAll();
        const unsigned index = IndexOf("V_ApplicationSpecificName");
        // The header is 16 hex characters as long as the index fits in one byte: on port 1 an
        // index of 24 gives 4953810018002000, where 81 is 0x80 with the port and 20 is the length
        // 32.
        char write[32];
        std::snprintf(write, sizeof write, "4953%02X00%02X00%02X00", 0x80u | pagePort, index, 32u);
        char read[32];
        std::snprintf(read, sizeof read, "4953%02X00%02X000000", static_cast<unsigned>(pagePort), index);
        const std::vector<std::string> queue = Queue();
        ASSERT_EQ(queue.size(), 2u);
        // 64 characters are the 32 octets: 22 of text and 10 zeros. Whatever follows them in the
        // request is not compared.
        EXPECT_EQ(queue[0].substr(0, 16 + 64), write + Hex(Padded(typed, 32)));
        EXPECT_EQ(queue[1], read);
        // The replies come in the order of the queue, the write's first.
        ReplyWritten("V_ApplicationSpecificName");
        Reply("V_ApplicationSpecificName", Padded(typed, 32));
        page->UpdateView();
        EXPECT_EQ(Cell(kApplicationName, kCurrent), QString::fromStdString(typed));
        EXPECT_FALSE(Amber(kApplicationName));
        EXPECT_EQ(Cell(kApplicationName, kStatus), QStringLiteral("OK"));
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

}  // namespace
