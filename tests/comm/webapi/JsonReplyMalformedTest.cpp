/*
 * Feeds broken, oversized and wrongly shaped replies to JsonReplyChecker and expects Parse,
 * CheckEntry and Flatten to answer false without an exception getting out. The parameterised tests
 * run each text of kBadReplies through the three functions; the single tests cover the length
 * limit and replies that parse but lack the entry asked for. Parse is handed normalized text,
 * CheckEntry and Flatten the raw reply. Besides the return values, the tests look at untouched
 * outputs and at the trace on stderr.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/CommandInfo.h"
#include "comm/webapi/JsonReplyChecker.h"

using ::testing::HasSubstr;

namespace {

// The pointer is a path from the root of the reply, such as /cmd/unit. The entries of kind 7 in
// these tests leave param at 0, those of kinds 1 and 8 set it.
SetTypeInfo Entry(const char* pointer, int32_t kind, int32_t param = 0) {
    SetTypeInfo entry;
    entry.SetMember(pointer);
    entry.nKind = kind;
    entry.nParam = param;
    return entry;
}

struct BadReply {
    const char* what;
    std::string text;
};

// Googletest finds this through the namespace of BadReply and uses it to print a parameter. The
// short name keeps texts of up to 10000 characters out of the test output.
void PrintTo(const BadReply& c, std::ostream* os) {
    *os << c.what;
}

class MalformedReplyTest : public ::testing::TestWithParam<BadReply> {};

// In the UTF-8 case, C3 announces a two-byte character, but 28 is no continuation byte.
const BadReply kBadReplies[] = {
    {"html error page", "<html><body>500 Internal Server Error</body></html>"},
    {"cut off", R"({"cmd":{"unit":"01","data":[0A0B,0C)"},
    {"empty", ""},
    {"only blanks", "   "},
    {"unquoted names", R"({cmd:{unit:"01"}})"},
    {"nested arrays", R"({"cmd":{"data":[[0A,0B]]}})"},
    {"invalid utf-8", "{\"cmd\":{\"unit\":\"\xC3\x28\"}}"},
    {"zero byte", std::string("{\"cmd\":{\"unit\":\"0\0\"}}", 22)},
    {"comment", R"({"cmd":{"unit":"01"}/* c */})"},
    {"trailing garbage", R"({"cmd":{"unit":"01"}}x)"},
    {"deep arrays", std::string(5000, '[') + std::string(5000, ']')},
};

}  // namespace

TEST_P(MalformedReplyTest, FailsEveryEntryWithItsTrace) {
    const std::string& text = GetParam().text;
    // Starting from a string makes the null check below prove that a failed Parse resets its
    // output.
    nlohmann::json value = "untouched";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(JsonReplyChecker::Parse(JsonReplyChecker::Normalize(text), value));
    EXPECT_TRUE(value.is_null());
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(text, Entry("/cmd", 7)));
    for (const SetTypeInfo& entry : CommandInfo::MakeStatusCheckList())
        EXPECT_FALSE(JsonReplyChecker::CheckEntry(text, entry));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    // An unreadable reply leaves two kinds of trace: that the text cannot be split as JSON, and,
    // for an entry looked up in it, that the required set at that path is missing.
    EXPECT_THAT(trace, HasSubstr("JSONに分割できない\r\n"));
    EXPECT_THAT(trace, HasSubstr("必要なセットが存在しない /cmd\r\n"));
    EXPECT_THAT(trace, HasSubstr("必要なセットが存在しない /status/title\r\n"));
}

TEST_P(MalformedReplyTest, FlattenFailsAndWritesNothing) {
    MemValSet table[CCmdCheck::kMaxSets];
    int count = -7;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(JsonReplyChecker::Flatten(GetParam().text, table, count));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, -7);
    EXPECT_STREQ(table[0].szMember, "");
}

INSTANTIATE_TEST_SUITE_P(Replies, MalformedReplyTest, ::testing::ValuesIn(kBadReplies));

// Plain tests can share the name because the parameterised ones are registered as
// Replies/MalformedReplyTest.
TEST(MalformedReplyTest, ParseErrorTraceCarriesTheLibraryErrorNumber) {
    nlohmann::json value;
    ::testing::internal::CaptureStderr();
    // 101 is the library's id for an unexpected token, here the end of the text after the colon.
    EXPECT_FALSE(JsonReplyChecker::Parse("{\"a\":", value));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(" 101\r\n"));
}

TEST(MalformedReplyTest, ReplyFarLargerThanAnyRealOneIsRefusedBeforeParsing) {
    // The text around the data is 19 characters long, so huge is 19 over the limit, while fits,
    // with 20 characters of data less, ends one below it.
    const std::string data(JsonReplyChecker::kMaxReplyLength, 'A');
    const std::string huge = R"({"cmd":{"data":")" + data + "\"}}";
    const std::string fits =
        R"({"cmd":{"data":")" + data.substr(0, JsonReplyChecker::kMaxReplyLength - 20) + "\"}}";
    nlohmann::json value;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(JsonReplyChecker::Parse(JsonReplyChecker::Normalize(fits), value));
    EXPECT_FALSE(JsonReplyChecker::Parse(JsonReplyChecker::Normalize(huge), value));
    EXPECT_FALSE(JsonReplyChecker::CheckEntry(huge, Entry("/cmd", 7)));
    MemValSet table[CCmdCheck::kMaxSets];
    int count = -7;
    EXPECT_FALSE(JsonReplyChecker::Flatten(huge, table, count));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(trace, HasSubstr("応答が大きすぎる " + std::to_string(huge.size()) + "\r\n"));
    EXPECT_EQ(count, -7);
}

// Bare commas inside an array triple in length when quoted; the limit holds for what is parsed.
TEST(MalformedReplyTest, ReplyThatGrowsPastTheLimitWhenNormalizedIsRefused) {
    const std::string commas =
        "{\"cmd\":{\"data\":[" + std::string(JsonReplyChecker::kMaxReplyLength / 2, ',') + "]}}";
    // The raw text is about half the limit long, so a refusal can only come from the length after
    // quoting.
    ASSERT_LT(commas.size(), JsonReplyChecker::kMaxReplyLength);
    nlohmann::json value;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(JsonReplyChecker::Parse(JsonReplyChecker::Normalize(commas), value));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("応答が大きすぎる"));
}

// These replies can be parsed, but the path runs into a string or an array, ends at a value of the
// wrong type, or does not exist. In the JSON library such an access can throw, so the lookup has
// to test types before it descends.
TEST(MalformedReplyTest, WrongShapeFailsItsEntriesWithoutEndingTheProgram) {
    const struct {
        const char* reply;
        SetTypeInfo entry;
    } cases[] = {
        {R"({"cmd":"x"})", Entry("/cmd/unit", 1, 2)},
        {R"({"cmd":[01,02]})", Entry("/cmd/unit", 1, 2)},
        {R"(["cmd"])", Entry("/cmd", 7)},
        {R"("cmd")", Entry("/cmd", 7)},
        {R"({"cmd":{"unit":{"a":"b"}}})", Entry("/cmd/unit", 1, 2)},
        {R"({"cmd":{"data":"0A0B"}})", Entry("/cmd/data", 8, 4)},
        {R"({"status":{"code":200}})", Entry("/cmd", 7)},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) EXPECT_FALSE(JsonReplyChecker::CheckEntry(c.reply, c.entry)) << c.reply;
    ::testing::internal::GetCapturedStderr();
}
