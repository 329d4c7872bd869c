#include <gtest/gtest.h>

#include <string>

#include "comm/webapi/CmdInfo_GetCHDiag.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_GetManifoldDiag.h"
#include "comm/webapi/CmdInfo_GetUnitDiag.h"

namespace {

// The URL patterns keep the meaning of the regular expressions they are written as: "." is one
// character but a line break, ".*" any run of them, everything else itself, the whole path.
TEST(CommandInfoUrlPatternTest, PatternsMatchAsTheirRegularExpressions) {
    const CmdInfo_GetManifoldDiag manifold(0x1000);  // "diag"
    const CmdInfo_GetUnitDiag unit(0x1010);          // "diag/.."
    const CmdInfo_GetCHDiag channels(0x1020);        // "diag/.*/ch"
    const CmdInfo_GetLogData log(0x4000);            // "log/.*/.*"
    const struct {
        const CommandInfo& info;
        std::string path;
        bool matches;
    } cases[] = {
        {manifold, "/api/v1/diag", true},
        {manifold, "/api/v1/diag/", false},
        {manifold, "/api/v1/dia", false},
        {manifold, "api/v1/diag", false},
        {manifold, "/api/v2/diag", false},
        {unit, "/api/v1/diag/03", true},
        {unit, "/api/v1/diag/3", false},
        {unit, "/api/v1/diag/003", false},
        {unit, "/api/v1/diag/0\n", false},
        {unit, "/api/v1/diag//x", true},
        {channels, "/api/v1/diag/03/ch", true},
        {channels, "/api/v1/diag//ch", true},
        {channels, "/api/v1/diag/a/b/ch", true},
        {channels, "/api/v1/diag/03/ch/", false},
        {channels, "/api/v1/diag/0\r3/ch", false},
        {log, "/api/v1/log/0000/20", true},
        {log, "/api/v1/log//", true},
        {log, "/api/v1/log/0000", false},
        {log, "/api/v1/log/0000/2\n", false},
        {log, "/api/v1/log/0000/20/more", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.info.IsMatchUrl(c.path), c.matches) << c.path;
}

}  // namespace
