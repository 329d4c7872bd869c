/*
 * Flattens JSON replies into the table of name and value records and compares the result with
 * literal lists. Each accepted text goes through FlattenOk, which fills the fixture's table and
 * hands back its used part. The expected lists fix the order: an object gives a record with the
 * value "object", then its members sorted by name, with a nested object's members directly behind
 * it. The last two tests cover refusal, where the caller's count has to keep its old value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebApiFixtures.h"
#include "comm/webapi/JsonReplyChecker.h"

using namespace webapi_test;
using ::testing::HasSubstr;

namespace {

// Flatten writes its trace to stderr, so the stream is captured for the whole test. Googletest
// allows one capture of a stream at a time and each must be ended once: by Trace() if the test
// reads the text, otherwise by TearDown.
class FlattenTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::internal::CaptureStderr(); }
    void TearDown() override {
        if (!m_traceTaken) ::testing::internal::GetCapturedStderr();
    }
    std::string Trace() {
        m_traceTaken = true;
        return ::testing::internal::GetCapturedStderr();
    }
    // The check does not stop the test on a refusal. As count then stays at -1, RecordsOf returns
    // an empty list and the caller's comparison fails too, instead of reading leftovers of an
    // earlier call.
    std::vector<Record> FlattenOk(const std::string& text) {
        int count = -1;
        EXPECT_TRUE(JsonReplyChecker::Flatten(text, m_table, count)) << text;
        return RecordsOf(m_table, count);
    }
    MemValSet m_table[CCmdCheck::kMaxSets];
    bool m_traceTaken = false;
};

}  // namespace

TEST_F(FlattenTest, StationReplyGivesMembersInNameOrder) {
    EXPECT_EQ(
        FlattenOk(
            R"({"cmd":{"unit":"00","len":0100,"pos":0000,"data":[07010000,2C080200,D3002622,6D800004]}})"),
        (std::vector<Record>{{"cmd", "object"},
                             {"data", "07010000;2C080200;D3002622;6D800004"},
                             {"len", "0100"},
                             {"pos", "0000"},
                             {"unit", "00"}}));
}

TEST_F(FlattenTest, StatusReplyGivesStatusCodeAndTitle) {
    EXPECT_EQ(FlattenOk(R"({"status":{"title":"400 Bad Request","code":400}})"),
              (std::vector<Record>{{"status", "object"}, {"code", "400"}, {"title", "400 Bad Request"}}));
}

TEST_F(FlattenTest, NestedObjectFollowsItsNameBeforeTheNextMember) {
    // cmd is sorted to a, b, z, and the members of b are finished before z is reached, which gives
    // a, b, x, y, z.
    EXPECT_EQ(FlattenOk(R"({"cmd":{"z":"9","b":{"y":"2","x":"1"},"a":"0"}})"),
              (std::vector<Record>{
                  {"cmd", "object"}, {"a", "0"}, {"b", "object"}, {"x", "1"}, {"y", "2"}, {"z", "9"}}));
    EXPECT_THAT(Trace(), HasSubstr("x  ,3\r\n"));
}

TEST_F(FlattenTest, ArraysJoinWithoutTrailingSeparator) {
    // An empty array gives an empty value, just as an empty string does, so the table does not
    // tell the two apart.
    EXPECT_EQ(FlattenOk(R"({"cmd":{"one":[0A],"none":[],"two":["a","b"]}})"),
              (std::vector<Record>{{"cmd", "object"}, {"none", ""}, {"one", "0A"}, {"two", "a;b"}}));
}

TEST_F(FlattenTest, RequestBodyOfAMailFlattensInKeyOrder) {
    EXPECT_EQ(FlattenOk(R"({"cmd":{"data":"4953","data2":"","len":"0002","res":"ON","unit":"01"}})"),
              (std::vector<Record>{{"cmd", "object"},
                                   {"data", "4953"},
                                   {"data2", ""},
                                   {"len", "0002"},
                                   {"res", "ON"},
                                   {"unit", "01"}}));
}

TEST_F(FlattenTest, ScalarsThatStayUnquotedKeepTheirJsonText) {
    // The array opens with a quote, so Normalize leaves its later elements bare and Flatten meets
    // a real number, boolean and null.
    EXPECT_EQ(FlattenOk(R"({"cmd":{"d":["a",1,true,null]}})"),
              (std::vector<Record>{{"cmd", "object"}, {"d", "a;1;true;null"}}));
}

TEST_F(FlattenTest, LargestRepliesFit) {
    std::string page = R"({"cmd":{"pos":0000,"req":20,"num":20,"data":[)";
    std::string joined;
    // 32 records of 32 characters with 31 separators make one value of 1055 characters.
    for (int i = 0; i < 32; ++i) {
        const std::string record(32, "0123456789ABCDEF"[i % 16]);
        page += (i ? "," : "") + record;
        joined += (i ? ";" : "") + record;
    }
    page += "]}}";
    const std::vector<Record> log = FlattenOk(page);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1], (Record{"data", joined}));

    const std::string vrom(1024, 'F');
    EXPECT_EQ(FlattenOk(R"({"cmd":{"data":")" + vrom + "\"}}"),
              (std::vector<Record>{{"cmd", "object"}, {"data", vrom}}));
}

TEST_F(FlattenTest, WhatDoesNotFitTheTableIsRefusedAndCountStays) {
    std::string members;
    // The object cmd takes a record itself, so kMaxSets - 1 members fill the table to its last
    // place. Numbering from 100 keeps the names equally long.
    for (int i = 0; i < CCmdCheck::kMaxSets - 1; ++i)
        members.append(i ? "," : "").append("\"m").append(std::to_string(100 + i)).append("\":\"1\"");
    const std::string exactlyFull = "{\"cmd\":{" + members + "}}";
    EXPECT_EQ(FlattenOk(exactlyFull).size(), static_cast<size_t>(CCmdCheck::kMaxSets));

    const std::vector<std::string> refused = {
        "{\"cmd\":{" + members + ",\"m999\":\"1\"}}",                                       // 33 records
        R"({"cmd":{"name_of_sixteen_ch":"1"}})",                                            // name too long
        R"({"cmd":{"data":")" + std::string(MemValSet::kMaxValueLength + 1, 'A') + "\"}}",  // value too long
        R"({"cmd":{"data":[[1,2]]}})",                                                      // nested array
        R"({"cmd":{"data":[{"a":"b"}]}})",  // object in an array
        R"(["a","b"])",                     // root not an object
        R"("text")",
    };
    for (const std::string& text : refused) {
        // -7 is no possible record count, so finding it afterwards shows that count was not
        // written.
        int count = -7;
        EXPECT_FALSE(JsonReplyChecker::Flatten(text, m_table, count)) << text.substr(0, 60);
        EXPECT_EQ(count, -7);
    }
}

// The text is well-formed JSON, so it gets past the parser; the trace shows that the table's limit
// refuses it.
TEST_F(FlattenTest, DeepNestingIsRefusedWithoutRecursingFurther) {
    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "{\"a\":";
    deep += "\"x\"";
    for (int i = 0; i < 2000; ++i) deep += "}";
    int count = -7;
    EXPECT_FALSE(JsonReplyChecker::Flatten(deep, m_table, count));
    EXPECT_EQ(count, -7);
    EXPECT_THAT(Trace(), HasSubstr("JSONの応答が表に入らない"));
}
