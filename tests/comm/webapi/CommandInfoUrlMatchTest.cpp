#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebApiFixtures.h"

using namespace webapi_test;

namespace {

struct MatchCase {
    const char* path;
    std::vector<uint16_t> codes;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.path;
}

class UrlMatchTest : public ::testing::TestWithParam<MatchCase> {};

const MatchCase kMatches[] = {
    {"/api/v1/keepalive", {0x0000}},
    {"/api/v1/dipsw", {0x0004}},
    {"/api/v1/version/03", {0x0010}},
    {"/api/v1/datetime", {0x0100}},
    {"/api/v1/diag", {0x1000}},
    {"/api/v1/diag/01", {0x1010}},
    {"/api/v1/diag/01/ch", {0x1020}},
    {"/api/v1/diag/001", {}},  // "diag/.." takes exactly two characters
    {"/api/v1/latchreset", {0x1100}},
    {"/api/v1/order", {0x2000}},
    {"/api/v1/order/", {}},
    {"/api/v1/memsum", {0x3000}},
    {"/api/v1/config/02", {0x3010, 0x3110}},
    {"/api/v1/log/0010/05", {0x4000}},
    {"/api/v1/log/clear", {0x4100}},
    {"/api/v1/force/monitor/in/01", {0x5021}},
    {"/api/v1/force/monitor/out/01", {0x5022}},
    {"/api/v1/force/control/in/01", {0x5121}},
    {"/api/v1/force/control/out/01", {0x5122}},
    {"/api/v1/force/enabled/in", {0x5201}},
    {"/api/v1/force/enabled/out", {0x5202}},
    {"/api/v1/procdata", {0x6000}},
    {"/api/v1/procdata/03", {0x6010}},
    {"/api/v1/vrom", {0x7010}},
    {"/api/v1/direct", {0xE210}},
    {"/api/v2/order", {}},
    {"order", {}},
    {"/api/v1/orderx", {}},
    {"x/api/v1/order", {}},
    {"", {}},
};

}  // namespace

TEST_P(UrlMatchTest, WholePathMustMatch) {
    const CommandTable table = MakeCommandTable();
    EXPECT_EQ(MatchingCodes(table, GetParam().path), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Paths, UrlMatchTest, ::testing::ValuesIn(kMatches));

// Both settings commands accept the same path; the method of the request decides which one a
// reply belongs to: the read is a GET and the write a POST.
TEST(UrlMatchTest, SettingsReadAndWriteAreToldApartByMethod) {
    const CommandTable table = MakeCommandTable();
    ASSERT_TRUE(table.at(0x3010)->MakeParam({{"Unit", "02"}}));
    ASSERT_TRUE(table.at(0x3110)->MakeParam({{"Unit", "02"}, {"Pos", "1"}, {"All", "2"}, {"DATA", "ABCD"}}));
    const WebRequest read = RequestOf(*table.at(0x3010));
    const WebRequest write = RequestOf(*table.at(0x3110));
    ASSERT_EQ(read.path, write.path);

    auto ownerOf = [&table](const std::string& path, const std::string& method) -> int {
        for (const uint16_t code : MatchingCodes(table, "/api/v1/" + path)) {
            if (RequestOf(*table.at(code)).method == method) return code;
        }
        return -1;
    };
    EXPECT_EQ(ownerOf(read.path, "GET"), 0x3010);
    EXPECT_EQ(ownerOf(write.path, "POST"), 0x3110);
}

TEST(UrlMatchTest, OverlongPathMatchesNothingAndDoesNotCrash) {
    const CommandTable table = MakeCommandTable();
    const std::string longest = "/api/v1/config/" + std::string(CommandInfo::kMaxPathLength - 15, '0');
    ASSERT_EQ(longest.size(), CommandInfo::kMaxPathLength);
    EXPECT_EQ(MatchingCodes(table, longest), (std::vector<uint16_t>{0x3010, 0x3110}));
    EXPECT_TRUE(MatchingCodes(table, longest + "0").empty());
}
