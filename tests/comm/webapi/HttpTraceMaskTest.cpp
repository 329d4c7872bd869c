/*
 * Runs a table of HTTP bodies through HttpTraceMask::MaskBody and compares the whole returned
 * text, so quoting and member order count as much as the stars.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/HttpTraceMask.h"

namespace {

struct MaskCase {
    const char* name;
    std::string body;
    std::string expected;
};

TEST(HttpTraceMask, SettingsBodiesHaveTheirLoginBytesMaskedAndOtherBodiesStayAsTheyAre) {
    // In the read reply the 128 digits are bytes 0 to 63 and stay, and the 64 digits after them,
    // bytes 64 to 95, become stars. A masked reply returns with its values quoted and its members
    // sorted. When the position can't be read, all the data is masked; a torn body that names data
    // is reduced to its length.
    const MaskCase cases[] = {
        // A write from position 0x3F: bytes 63 and 64, the second one the first login byte.
        {"write", R"({"data":"AABB","len":"0002","pos":"003E"})", R"({"data":"AA**","len":"0002","pos":"003E"})"},
        // A whole-memory read reply starts at byte 0; the station writes its values bare.
        {"read reply", R"({"cmd":{"unit":01,"len":00FF,"pos":0000,"data":)" + std::string(128, '1') +
                           std::string(64, '5') + "}}",
         R"({"cmd":{"data":")" + std::string(128, '1') + std::string(64, '*') +
             R"(","len":"00FF","pos":"0000","unit":"01"}})"},
        {"write at an unreadable position", R"({"data":"AABB","len":"0002","pos":"xx"})",
         R"({"data":"****","len":"0002","pos":"xx"})"},
        {"log page", R"({"cmd":{"pos":0023,"req":05,"num":00,"data":[]}})",
         R"({"cmd":{"pos":0023,"req":05,"num":00,"data":[]}})"},
        {"mail", R"({"data":"AABB","res":"ON","unit":"01"})", R"({"data":"AABB","res":"ON","unit":"01"})"},
        {"torn body naming data", R"({"cmd":{"pos":0000,"len":00FF,"data":5E5E)", "<41 bytes>"},
        {"page that is no JSON", "<html>busy</html>", "<html>busy</html>"},
        {"empty", "", ""},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(HttpTraceMask::MaskBody(c.body), c.expected) << c.name;
    }
}

}  // namespace
