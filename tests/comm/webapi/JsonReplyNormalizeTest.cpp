/*
 * Pins down how Normalize quotes the bare tokens of a station reply so that a JSON parser accepts
 * them. Raw and expected texts are compared character by character, the array pass is also tried
 * by itself, and the last test runs Normalize and Parse in sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/JsonReplyChecker.h"

namespace {

struct NormalizeCase {
    const char* raw;
    const char* normalized;
};

// Names a failing case by its raw text instead of the bytes of the struct.
void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.raw;
}

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

// Valid numbers, true and null directly behind a colon become strings as well. An empty array
// comes out with one empty string in it, and an unfinished one still gets its opening quote.
const NormalizeCase kCases[] = {
    // The station's own reply: bare numbers and a bare array.
    {R"({"cmd":{"unit":"00","len":0100,"pos":0000,"data":[07010000,2C080200,D3002622,6D800004]}})",
     R"({"cmd":{"unit":"00","len":"0100","pos":"0000","data":["07010000","2C080200","D3002622","6D800004"]}})"},
    {R"({"cmd":{"data":[]}})", R"({"cmd":{"data":[""]}})"},
    {R"({"cmd":{"data":[0A]}})", R"({"cmd":{"data":["0A"]}})"},
    {R"({"status":{"code":400,"title":"400 Bad Request"}})",
     R"({"status":{"code":"400","title":"400 Bad Request"}})"},
    {R"({"a":true,"b":null,"c":1.5})", R"({"a":"true","b":"null","c":"1.5"})"},
    // Already valid text with string values only passes unchanged.
    {R"({"cmd":{"unit":"01","data":["0A0B","0C0D"]}})", R"({"cmd":{"unit":"01","data":["0A0B","0C0D"]}})"},
    // A blank after the colon stays inside the value.
    {R"({"cmd":{"unit": 01}})", R"({"cmd":{"unit":" 01"}})"},
    {"", ""},
    {"[", "[\""},
};

}  // namespace

TEST_P(NormalizeTest, BareTokensAreQuoted) {
    EXPECT_EQ(JsonReplyChecker::Normalize(GetParam().raw), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(Examples, NormalizeTest, ::testing::ValuesIn(kCases));

// The character behind the bracket decides for the whole array: a quote there leaves each element
// as it is.
TEST(NormalizeTest, ArrayPassQuotesOnlyArraysThatDoNotOpenWithAQuote) {
    EXPECT_EQ(JsonReplyChecker::QuoteArrayTokens("[07010000,2C080200]"), R"(["07010000","2C080200"])");
    EXPECT_EQ(JsonReplyChecker::QuoteArrayTokens("[]"), R"([""])");
    EXPECT_EQ(JsonReplyChecker::QuoteArrayTokens(R"(["a","b"])"), R"(["a","b"])");
    // Commas after the array are left alone.
    EXPECT_EQ(JsonReplyChecker::QuoteArrayTokens("{\"d\":[1,2],\"e\":3}"), "{\"d\":[\"1\",\"2\"],\"e\":3}");
}

TEST(NormalizeTest, NormalizedStationReplyParses) {
    nlohmann::json value;
    // JSON forbids leading zeros, so 0100 would be refused without the quoting, and as a number it
    // would lose its first digit.
    ASSERT_TRUE(JsonReplyChecker::Parse(
        JsonReplyChecker::Normalize(
            R"({"cmd":{"unit":"00","len":0100,"pos":0000,"data":[07010000,2C080200,D3002622,6D800004]}})"),
        value));
    EXPECT_EQ(value["cmd"]["len"], "0100");
    EXPECT_EQ(value["cmd"]["data"][3], "6D800004");
}
