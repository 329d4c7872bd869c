/*
 * Checks a name/value record with two fixed, zero-terminated text fields: their sizes, the longest
 * texts SetMemVal takes, what a refused call leaves in place, and that old bytes are wiped. Tests
 * look at the raw bytes as well as at the text, because a string comparison stops at the first
 * zero. GuardedSet adds a check for writes outside the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "comm/serial/MemValSet.h"

namespace {

bool AllZero(const char* bytes, size_t size) {
    return std::all_of(bytes, bytes + size, [](char c) { return c == 0; });
}

// A set between two guard blocks: any write past the set's fields changes a guard.
struct GuardedSet {
    // Non-zero and unlike the letters the tests write, so a stray terminator, zero fill or text
    // byte shows.
    static constexpr unsigned char kGuard = 0xA5;
    unsigned char before[64];
    MemValSet set;
    unsigned char after[64];

    GuardedSet() {
        std::memset(before, kGuard, sizeof(before));
        std::memset(after, kGuard, sizeof(after));
    }
    bool GuardsIntact() const {
        auto intact = [](const unsigned char* b, size_t n) {
            return std::all_of(b, b + n, [](unsigned char c) { return c == kGuard; });
        };
        return intact(before, sizeof(before)) && intact(after, sizeof(after));
    }
};

TEST(MemValSetTest, FieldsKeepTheirSizesAndStartAllZero) {
    MemValSet set;
    // One byte more than the longest text, 15 and 2048 characters, for the terminator.
    EXPECT_EQ(sizeof(set.szMember), 16u);
    EXPECT_EQ(sizeof(set.szValue), 2049u);
    EXPECT_TRUE(AllZero(set.szMember, sizeof(set.szMember)));
    EXPECT_TRUE(AllZero(set.szValue, sizeof(set.szValue)));
}

TEST(MemValSetTest, TakesNameOf15AndValueOf2048Characters) {
    MemValSet set;
    const std::string name(15, 'N');
    const std::string value(2048, 'v');
    ASSERT_TRUE(set.SetMemVal(name, value));
    EXPECT_EQ(std::string(set.szMember), name);
    EXPECT_EQ(std::string(set.szValue), value);
    EXPECT_EQ(set.szMember[15], '\0');
    EXPECT_EQ(set.szValue[2048], '\0');
}

TEST(MemValSetTest, RefusesOverlongTextsAndKeepsTheRecord) {
    // The DATA case has a name that fits, yet CMD must survive: both lengths have to be checked
    // before either field is written.
    const struct {
        std::string name;
        std::string value;
    } cases[] = {
        {std::string(16, 'N'), "1"},
        {"DATA", std::string(2049, 'v')},
        {std::string(16, 'N'), std::string(2049, 'v')},
        {std::string(100000, 'N'), std::string(100000, 'v')},
    };
    for (const auto& c : cases) {
        MemValSet set;
        ASSERT_TRUE(set.SetMemVal("CMD", "2000"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(set.SetMemVal(c.name, c.value)) << c.name.size() << "/" << c.value.size();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("MemValSet::SetMemVal"), std::string::npos);
        EXPECT_STREQ(set.szMember, "CMD");
        EXPECT_STREQ(set.szValue, "2000");
    }
}

TEST(MemValSetTest, ShorterTextLeavesNoOldBytesBehind) {
    MemValSet set;
    ASSERT_TRUE(set.SetMemVal("MEMBERNAME", std::string(2048, 'x')));
    ASSERT_TRUE(set.SetMemVal("RES", ""));
    EXPECT_STREQ(set.szMember, "RES");
    // RES fills bytes 0 to 2, so the 13 bytes from offset 3 must be zero, not just the terminator.
    EXPECT_TRUE(AllZero(set.szMember + 3, sizeof(set.szMember) - 3));
    EXPECT_TRUE(AllZero(set.szValue, sizeof(set.szValue)));
}

TEST(MemValSetTest, ClearZeroesBothFieldsWhole) {
    MemValSet set;
    // Fills the last byte too, so that no zero is left before Clear runs.
    std::memset(set.szMember, 'm', sizeof(set.szMember));
    std::memset(set.szValue, 'v', sizeof(set.szValue));
    set.Clear();
    EXPECT_TRUE(AllZero(set.szMember, sizeof(set.szMember)));
    EXPECT_TRUE(AllZero(set.szValue, sizeof(set.szValue)));
}

TEST(MemValSetTest, NoOperationWritesPastItsFields) {
    GuardedSet guarded;
    const std::string names[] = {"", "A", std::string(15, 'N'), std::string(16, 'N'), std::string(5000, 'N')};
    const std::string values[] = {"", "1", std::string(2048, 'v'), std::string(2049, 'v'), std::string(70000, 'v')};
    testing::internal::CaptureStderr();
    for (const auto& name : names) {
        for (const auto& value : values) {
            // The result is ignored: accepted and refused pairs alike must leave the guards alone,
            // 25 in all.
            guarded.set.SetMemVal(name, value);
            ASSERT_TRUE(guarded.GuardsIntact()) << name.size() << "/" << value.size();
        }
    }
    guarded.set.Clear();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(guarded.GuardsIntact());
}

TEST(MemValSetTest, EmptyViewsClearTheFields) {
    MemValSet set;
    ASSERT_TRUE(set.SetMemVal("CMD", "2000"));
    // A default view has a null data pointer and length 0; it must be taken as empty text, not
    // refused.
    ASSERT_TRUE(set.SetMemVal(std::string_view(), std::string_view()));
    EXPECT_STREQ(set.szMember, "");
    EXPECT_STREQ(set.szValue, "");
}

}  // namespace
