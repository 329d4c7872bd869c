/*
 * Checks the bytes, length and tag that UnitMail builds from a kind, flag, value and optional
 * payload. MakeMail comes first; GetMail then copies the mail out, and its length argument goes in
 * as the buffer's capacity and comes back as the mail's padded length. A table covers the mails
 * without payload, and separate tests cover ISDU payloads, refusals and a short buffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/UnitMail.h"

namespace {

struct MailCase {
    const char* name;
    int32_t kind;
    // OC writes 0x01 for flag 1 and 0x00 for flag 2, while SW writes 0x01 for flag 0 and 0x00 for
    // flag 1.
    uint32_t flag;
    // Only the low byte reaches the mail: 0x1FF is stored as 0xFF.
    uint32_t value;
    std::vector<uint8_t> bytes;
};

class MailTable : public testing::TestWithParam<MailCase> {};

TEST_P(MailTable, LettersAndBytesPaddedToEight) {
    const MailCase& c = GetParam();
    UnitMail mail;
    ASSERT_TRUE(mail.MakeMail(c.kind, c.flag, c.value, nullptr, 0));
    std::array<uint8_t, UnitMail::kSize> buffer{};
    uint16_t length = UnitMail::kSize;
    mail.GetMail(buffer.data(), &length);
    EXPECT_EQ(length, 8);
    std::vector<uint8_t> expected = c.bytes;
    expected.resize(8, 0);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 8), expected);
    EXPECT_EQ(mail.GetTag(), UnitMail::kPlainTag);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlainMail, MailTable,
    testing::Values(MailCase{"ON", kMailOnCountQuery, 0, 0, {'O', 'N'}},
                    MailCase{"OC", kMailOnCountClear, 1, 3, {'O', 'C', 0x01, 0x03}},
                    MailCase{"OC_flag_off", kMailOnCountClear, 2, 0x1FF, {'O', 'C', 0x00, 0xFF}},
                    MailCase{"SW", kMailDeviceScan, 0, 255, {'S', 'W', 0x01, 0xFF}},
                    MailCase{"SW_flag", kMailDeviceScan, 1, 4, {'S', 'W', 0x00, 0x04}},
                    MailCase{"DC", kMailDC, 0, 5, {'D', 'C', 0x05}},
                    MailCase{"RC", kMailRC, 0, 6, {'R', 'C', 0x06}},
                    MailCase{"PE", kMailPortErrorLog, 0, 2, {'P', 'E', 0x02}}),
    [](const testing::TestParamInfo<MailCase>& info) { return std::string(info.param.name); });

TEST(UnitMail, IsduMailIsPaddedToTheNextEightAndTagged) {
    const std::vector<uint8_t> payload(10, 0x77);
    UnitMail mail;
    ASSERT_TRUE(mail.MakeMail(kMailIsduRequest, 0, 0, payload.data(), 6));
    std::array<uint8_t, UnitMail::kSize> buffer{};
    uint16_t length = UnitMail::kSize;
    mail.GetMail(buffer.data(), &length);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(mail.GetTag(), UnitMail::kIsduTag);

    // Two leading bytes and ten of payload make 12, rounded up to 16; the payload ends at index 11
    // and the padding starts at 12.
    ASSERT_TRUE(mail.MakeMail(kMailIsduRequest, 0, 0, payload.data(), 10));
    buffer.fill(0);
    length = UnitMail::kSize;
    mail.GetMail(buffer.data(), &length);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(buffer[0], 'I');
    EXPECT_EQ(buffer[11], 0x77);
    EXPECT_EQ(buffer[12], 0x00);
}

TEST(UnitMail, UnknownKindAndOversizedPayloadAreRefused) {
    UnitMail mail;
    EXPECT_FALSE(mail.MakeMail(11, 0, 0, nullptr, 0));
    // With the two leading bytes, 254 bytes of payload make 256; one more is refused.
    const std::vector<uint8_t> payload(255, 1);
    EXPECT_FALSE(mail.MakeMail(kMailIsduRequest, 0, 0, payload.data(), 255));
    EXPECT_TRUE(mail.MakeMail(kMailIsduRequest, 0, 0, payload.data(), 254));
}

TEST(UnitMail, CopyIsBoundedByTheCallersCapacity) {
    UnitMail mail;
    ASSERT_TRUE(mail.MakeMail(kMailOnCountClear, 1, 3, nullptr, 0));
    std::array<uint8_t, 4> small{};
    // The mail's fourth byte is 0x03, so a zero in small[3] shows that the copy stopped after
    // three bytes, though the length returned is still the full 8.
    uint16_t length = 3;
    mail.GetMail(small.data(), &length);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(small[2], 0x01);
    EXPECT_EQ(small[3], 0x00);
    uint16_t untouched = 8;
    mail.GetMail(nullptr, &untouched);
    EXPECT_EQ(untouched, 8);
}

}  // namespace
