/*
 * Runs each request through both WriteTarget::Of, which sees only the code and parameters, and
 * CMakeCmdMng, which builds and queues the real lines, and compares their answers. The sizes sit
 * on both sides of the split limits, 255 bytes for 0x3110 and 64 bytes for 0x5121.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/WriteTarget.h"

namespace {

// Whether a request is a write of several lines is told from its parameters alone, on either road;
// it agrees with the lines its command writes over USB.
TEST(WriteTargetTest, AWriteTakesSeveralLinesExactlyWhenItsCommandWritesSeveral) {
    const auto settings = [](const char* all, size_t bytes) {
        // DATA is hex text, two characters a byte, and All gives the byte count in hex: 256 bytes
        // are 512 characters and "0100".
        return CmdParamMap{
            {"Unit", "01"}, {"Pos", "0001"}, {"All", all}, {"DATA", std::string(2 * bytes, 'A')}};
    };
    const auto forced = [](size_t bytes) {
        return CmdParamMap{{"Unit", "01"},
                           {"RES", ""},
                           {"DATA", std::string(2 * bytes, '0')},
                           {"DATA2", std::string(2 * bytes, 'F')}};
    };
    const struct {
        const char* name;
        uint16_t code;
        CmdParamMap params;
        size_t lines;
    } cases[] = {
        {"settings of 255 bytes", 0x3110, settings("00FF", 255), 1},
        {"settings of 256 bytes", 0x3110, settings("0100", 256), 2},
        {"forced inputs of 64 bytes", 0x5121, forced(64), 1},
        {"forced inputs of 65 bytes", 0x5121, forced(65), 2},
        {"forced outputs of 256 bytes", 0x5122, forced(256), 4},
        {"a read of the forced outputs", 0x5022, {{"Unit", "01"}}, 1},
        {"the clock", 0x0100, {{"DATA", "223E0C223800"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new maker for each case, so the queue holds the lines of this request alone.
        CMakeCmdMng maker;
        SendCmdInfo record;
        ASSERT_TRUE(maker.MakeAndReserveCmd(c.code, c.params, record, SendQueuePosition::Back));
        EXPECT_EQ(maker.GetReservedCount(), c.lines);
        EXPECT_EQ(WriteTarget::Of(c.code, c.params).bSeveralLines, c.lines > 1);
    }
}

}  // namespace
