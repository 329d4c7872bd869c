/*
 * Checks single members of a station reply: each test hands JsonReplyChecker::CheckEntry the reply
 * text and one entry made of a JSON pointer, a kind and a parameter. A table of values drives the
 * pass or fail rule of each kind; the other tests cover the trace text, objects, pointers that
 * lead nowhere, whole check lists and length limits. The checker reports on stderr, so the calls
 * run between CaptureStderr and GetCapturedStderr. A capture has to be ended before the next one
 * begins, because GoogleTest allows only one at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/CommandInfo.h"
#include "comm/webapi/JsonReplyChecker.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The parameter may be left out for kinds whose result doesn't depend on it, such as 2 and 7. For
// kind 0 the default is a real condition: the value must equal zero.
SetTypeInfo Entry(const char* pointer, int32_t kind, int32_t param = 0) {
    SetTypeInfo entry;
    entry.SetMember(pointer);
    entry.nKind = kind;
    entry.nParam = param;
    return entry;
}

// A reply whose "cmd" holds "v" = the given JSON value text, as the station writes it.
std::string ReplyWith(const std::string& value) {
    // The value goes in without added quotes, so a row decides itself whether the checker sees
    // 0010, "0010" or an array. Bare 0010 is not valid JSON, yet it has to be accepted.
    return R"({"cmd":{"v":)" + value + "}}";
}

struct KindCase {
    int32_t kind;
    int32_t param;
    const char* value;  // JSON value text as the station writes it
    bool passes;
};

// GoogleTest finds this through the namespace of KindCase and uses it to describe a row. Without
// it the row would be shown as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " param " << c.param << " value " << c.value;
}

class ValueKindTest : public ::testing::TestWithParam<KindCase> {};

// Worked values: for kind 0, "10" is hexadecimal 16 and passes, while "0016" is 22 and fails. For
// kind 3 the last four bytes 17 3B 3B 63 are 23, 59, 59 and 99 and still pass; 18 (24) in the
// third byte, 3C (60) in the fifth or 64 (100) in the sixth fails. For kind 4 one digit anywhere
// is enough, so "1AB" passes and "ABC" does not. In arrays a wrong element fails the value whether
// it comes first or last.
const KindCase kKinds[] = {
    // 0: a whole hexadecimal number equal to the parameter.
    {0, 16, "0010", true},
    {0, 16, "10", true},
    {0, 16, "0016", false},
    {0, 0, "\"\"", true},
    {0, 0, "0x0", true},
    {0, 1, "1G", false},
    // 1: exactly param hexadecimal digits.
    {1, 2, "7F", true},
    {1, 2, "\"ab\"", true},
    {1, 2, "1G", false},
    {1, 2, "001", false},
    {1, 2, "A", false},
    // 2: hexadecimal digits of any length, none included.
    {2, 0, "0123456789abcdefABCDEF", true},
    {2, 0, "\"\"", true},
    {2, 0, "0x12", false},
    // 3: date-time text.
    {3, 12, "123401020304", true},
    {3, 12, "FFFF173B3B63", true},
    {3, 12, "123418020304", false},
    {3, 12, "123401023C04", false},
    {3, 12, "123401020364", false},
    {3, 12, "1234010203", false},
    // 4: exactly param characters holding a digit.
    {4, 3, "400", true},
    {4, 3, "\"1AB\"", true},
    {4, 3, "\"ABC\"", false},
    {4, 3, "4000", false},
    // 7: OK or NG on a string.
    {7, 0, "\"OK\"", true},
    {7, 0, "\"NG\"", true},
    {7, 0, "\"ok\"", false},
    {7, 0, "\"NEXT\"", false},
    // 12: one of the status titles, exactly.
    {12, 0, "\"400 Bad Request\"", true},
    {12, 0, "\"505 HTTP Version Not Supported\"", true},
    {12, 0, "\"Bad Request\"", false},
    {12, 0, "\"400 bad request\"", false},
    // Kinds the web checker does not define never pass on a string.
    {5, 0, "12", false},
    {6, 0, "\"OK\"", false},
    {8, 2, "\"0A;\"", false},
    {9, 0, "\"\"", false},
    {-1, 0, "00", false},
    {13, 0, "00", false},
    // 8: a non-empty array of param-digit hexadecimal strings.
    {8, 4, "[0A0B,0C0D]", true},
    {8, 4, "[0A0B,0C]", false},
    {8, 4, "[0C,0A0B]", false},
    {8, 4, "[]", false},
    {8, 0, "[]", true},  // [] arrives as one empty string, which is 0 digits long
    {8, 2, "[\"0A\",1]", false},
    // 9: the same test, an empty array allowed.
    {9, 4, "[0A0B]", true},
    {9, 4, "[XYZW]", false},
    {9, 10, "[]", true},
    {9, 10, "[\"\",\"\"]", false},
    // 10: any array; 11: a non-empty array.
    {10, 0, "[]", true},
    {10, 0, "[x,y]", true},
    {11, 0, "[]", true},  // [] arrives as one empty string
    {11, 0, "[\"a\",{\"b\":\"c\"}]", true},
    // Arrays fail every string kind, strings every array kind.
    {1, 2, "[0A]", false},
    {11, 0, "\"0A\"", false},
    // An object passes only at "/cmd" and "/status".
    {7, 0, "{\"a\":\"b\"}", false},
};

}  // namespace

TEST_P(ValueKindTest, ValuePassesOrFailsItsKind) {
    const KindCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    const bool passed = JsonReplyChecker::CheckEntry(ReplyWith(c.value), Entry("/cmd/v", c.kind, c.param));
    // The capture ends before the comparison so that a failing row can print the checker's own
    // trace.
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(passed, c.passes) << trace;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueKindTest, ::testing::ValuesIn(kKinds));

// Only the trace counts here, so the returned verdict is dropped. HasSubstr lets other lines stand
// around the expected one, as an array may be traced in several steps.
TEST(JsonReplyCheckTest, StringTestsTraceTheirVerdict) {
    const struct {
        int32_t kind;
        int32_t param;
        const char* value;
        const char* trace;
    } cases[] = {
        {0, 16, "10", "/cmd/v 16進数固有値 結果： OK\r\n"},
        {1, 2, "1G", "/cmd/v 16進 結果： NG\r\n"},
        {2, 0, "AB", "/cmd/v 16進自由桁 結果： OK\r\n"},
        {3, 12, "123401020304", "/cmd/v 日時 結果： OK\r\n"},
        {4, 3, "400", "/cmd/v 10進 結果： OK\r\n"},
        {7, 0, "\"OK\"", "/cmd/v 応答 結果： OK\r\n"},
        {12, 0, "\"Bad Request\"", "/cmd/v タイトル 結果： NG\r\n"},
        {5, 0, "12", "定義がない"},
        {8, 2, "[0A]", "配列のチェック終わり 結果： OK\r\n"},
        {8, 2, "[0A,1]", "配列のチェック終わり 結果： NG\r\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        JsonReplyChecker::CheckEntry(ReplyWith(c.value), Entry("/cmd/v", c.kind, c.param));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(c.trace)) << c.value;
    }
}

// Kind 7 asks for OK or NG, yet an object at either of these two pointers passes, so the pointer
// decides and not the kind. The last call fails because the reply has no "/status" at all.
TEST(JsonReplyCheckTest, ObjectPassesOnlyAtCmdAndStatus) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(R"({"cmd":{"unit":"01"}})", Entry("/cmd", 7)));
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(R"({"status":{"code":200}})", Entry("/status", 7)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":{"data":{"a":"b"}}})", Entry("/cmd/data", 7)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":{"unit":"01"}})", Entry("/status", 7)));
    ::testing::internal::GetCapturedStderr();
}

TEST(JsonReplyCheckTest, StatusReplyPassesTheStatusListOnlyWithAKnownTitle) {
    const std::string good = R"({"status":{"code":400,"title":"400 Bad Request"}})";
    const std::string bad = R"({"status":{"code":400,"title":"Bad Request"}})";
    const std::vector<SetTypeInfo> statusList = CommandInfo::MakeStatusCheckList();
    // This stands before the capture because a failed ASSERT leaves the test at once and would
    // leave stderr captured for the tests after it. It also guards the indexes 0 to 2 used below.
    ASSERT_EQ(statusList.size(), 3u);
    ::testing::internal::CaptureStderr();
    for (const SetTypeInfo& entry : statusList)
        EXPECT_TRUE(JsonReplyChecker::CheckEntry(good, entry)) << entry.szMember;
    // The entries are judged one by one, so a wrong title fails only the third, and the position
    // in the list matters here.
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(bad, statusList[0]));
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(bad, statusList[1]));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(bad, statusList[2]));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("/status/title タイトル 結果： NG\r\n"));
}

TEST(JsonReplyCheckTest, MissingMemberIsTracedByItsPointer) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":{"data":"0A"}})", Entry("/cmd/unit", 1, 2)));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(trace, HasSubstr("必要なセットが存在しない /cmd/unit\r\n"));
}

// Four pointers that can't be followed: through a string, by a name into an array, to index 1 of
// an array with one element, and one without a leading slash. They must return false rather than
// let an error escape. All four share one capture, so the checks below show that each number was
// traced, not which call traced it.
TEST(JsonReplyCheckTest, PointerThroughAStringFailsWithTheErrorNumber) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":"x"})", Entry("/cmd/unit", 1, 2)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":{"data":[0A]}})", Entry("/cmd/data/unit", 1, 2)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":{"data":[0A]}})", Entry("/cmd/data/1", 1, 2)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(R"({"cmd":"x"})", Entry("no pointer", 1, 2)));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(trace, HasSubstr("必要なセットが存在しない /cmd/unit\r\n"));
    EXPECT_THAT(trace, HasSubstr(" 404\r\n"));
    EXPECT_THAT(trace, HasSubstr(" 109\r\n"));
    EXPECT_THAT(trace, HasSubstr(" 401\r\n"));
    EXPECT_THAT(trace, HasSubstr(" 107\r\n"));
}

// A reply is accepted when every entry of its list passes. Each entry looks at one member only: in
// the second reply a len of 0100 passes beside data of just 8 digits, since nothing compares the
// two.
TEST(JsonReplyCheckTest, EachCommandsCheckListAcceptsItsOwnReply) {
    const struct {
        const char* reply;
        std::vector<SetTypeInfo> list;
    } cases[] = {
        {R"({"cmd":{"unit":"01","data":[0A0B,0C0D]}})",
         {Entry("/cmd", 7), Entry("/cmd/unit", 1, 2), Entry("/cmd/data", 8, 4)}},
        {R"({"cmd":{"unit":"01","len":0100,"pos":0000,"data":07010000}})",
         {Entry("/cmd", 7), Entry("/cmd/unit", 1, 2), Entry("/cmd/len", 1, 4), Entry("/cmd/pos", 1, 4),
          Entry("/cmd/data", 2)}},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        for (const SetTypeInfo& entry : c.list)
            EXPECT_TRUE(JsonReplyChecker::CheckEntry(c.reply, entry)) << entry.szMember;
    }
    ::testing::internal::GetCapturedStderr();
}

// Both limits are inclusive: a text of exactly the maximum length passes and one character more
// fails. Kind 2 takes any number of digits, so only the limit can reject the longer string.
TEST(JsonReplyCheckTest, OverlongStringAndElementFail) {
    const std::string longest(JsonReplyChecker::kMaxStringLength, 'A');
    const std::string element(JsonReplyChecker::kMaxElementLength, 'B');
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(ReplyWith(longest), Entry("/cmd/v", 2)));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(ReplyWith(longest + "A"), Entry("/cmd/v", 2)));
    EXPECT_TRUE(JsonReplyChecker::CheckEntry(ReplyWith("[" + element + "]"),
                                             Entry("/cmd/v", 8, static_cast<int32_t>(element.size()))));
    // The parameter grows with the element, so the digit count still matches and the failure comes
    // from the length limit alone.
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(ReplyWith("[" + element + "B]"),
                                              Entry("/cmd/v", 8, static_cast<int32_t>(element.size() + 1))));
    ::testing::internal::GetCapturedStderr();
}
