/*
 * Runs the member check of CCmdCheck over a table with one row per command code. A reply body is
 * split into its member sets, the request is completed with its checksum, and both go to CheckCmd.
 * The verdict is the return value, while the reason for a refusal is left in the error record
 * shared through LogManager. That record outlives each test, so it is reset before every check and
 * read right after. A row gives one reply that must pass, unless the code has none, and one that
 * must fail with a given kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "ReplyLineFixtures.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

namespace {

// Rows are filled by position, so a field added in the middle shifts every row. The text fields
// own nothing: what they point to has to outlive the test run, as string literals and the strings
// below do.
struct CommandCase {
    // Becomes the last part of the test name, so it has to be unique and hold only letters, digits
    // or underscores.
    const char* name;
    uint16_t code;
    const char* sentBody;      // the request as written (its checksum and CR LF are added)
    const char* acceptedBody;  // nullptr: no reply to this code is ever accepted
    // Must not be null, and must still be a well-formed line: the refusal under test has to come
    // from the member check, not from the line check before it.
    const char* refusedBody;
    uint8_t refusedKind;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << c.name; }

class ReplyMembersPerCommand : public testing::TestWithParam<CommandCase> {
protected:
    // The member check of a reply to the case's sent line.
    bool Check(const std::string& body) {
        // A body that yields no sets would be refused for the wrong reason, so it is reported
        // here. The expectation is not fatal; the member check still runs.
        ReplyTable reply(body);
        EXPECT_GT(reply.count, 0) << "line check refused " << body;
        const std::string sent = WithSum(GetParam().sentBody);
        // Keeps what the check prints on stderr out of the test output; the text is dropped.
        testing::internal::CaptureStderr();
        const bool accepted = checker.CheckCmd(reply.sets, reply.count, true, sent.c_str());
        testing::internal::GetCapturedStderr();
        return accepted;
    }

    CCmdCheck checker;
};

TEST_P(ReplyMembersPerCommand, AcceptsTheDeclaredMembersAndRefusesOthersWithTheirKind) {
    const CommandCase& c = GetParam();
    ComErrInfo& error = LogManager::GetInstance().m_comErr;
    if (c.acceptedBody != nullptr) {
        // Clears what an earlier check left behind, so that kNone below is the outcome of this
        // one.
        error.Reset();
        EXPECT_TRUE(Check(c.acceptedBody));
        EXPECT_EQ(error.kind, ComErrInfo::kNone);
    }
    error.Reset();
    EXPECT_FALSE(Check(c.refusedBody));
    EXPECT_EQ(error.kind, c.refusedKind);
    EXPECT_EQ(error.code, c.code);
    // No unit is reported even where the members name one: the UnitDiag row asks for UNIT:02, gets
    // UNIT:03 and still expects kNoUnit.
    EXPECT_EQ(error.unit, ComErrInfo::kNoUnit);
}

// These strings come before the table because its rows keep their c_str() pointers, and kLogItem
// comes first because kLogOk is built from it. The two register texts differ by two digits: 512
// pass for code 7010, 510 do not.
const std::string kLogItem = std::string(32, 'A') + ";";
const std::string kRegisterData512 = std::string(512, 'F');
const std::string kRegisterData510 = std::string(510, 'F');
const std::string kLogOk = "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,RES:OK,DATA:" + kLogItem + ",";
const std::string kReadOnlyOk = "CMD:7010,CNT:01,RES:OK,DATA:" + kRegisterData512 + ",";
const std::string kReadOnlyShort = "CMD:7010,CNT:01,RES:OK,DATA:" + kRegisterData510 + ",";

// DateTime shows a range limit: 17 hexadecimal is 23 and passes, 18 is 24 and fails. UnitOrder
// takes an empty DATA, GetUnitCheckSum does not. Members may come in another order than in the
// request: GetUnitConf answers LEN, POS, UNIT to UNIT, POS, LEN. A second RES fails, as in
// QspiRemoveFile. ReleaseWriteLock and SetNoWriteData accept no reply, yet differ in kind, 4
// against 2.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, ReplyMembersPerCommand,
    testing::Values(
        CommandCase{"KeepAlive", 0x0000, "CMD:0000,CNT:01,", "CMD:0000,CNT:01,", "CMD:0000,CNT:01,RES:OK,", 4},
        CommandCase{"GetSlaveSwitch", 0x0004, "CMD:0004,CNT:01,", "CMD:0004,CNT:01,DATA:0000000F,",
                    "CMD:0004,CNT:01,DATA:0F,", 4},
        CommandCase{"GetVarsion", 0x0010, "CMD:0010,CNT:01,UNIT:00,",
                    "CMD:0010,CNT:01,RES:OK,UNIT:00,DATA:0123456789AB,",
                    "CMD:0010,CNT:01,RES:OK,UNIT:00,DATA:0123456789,", 4},
        CommandCase{"DateTime", 0x0100, "CMD:0100,CNT:01,", "CMD:0100,CNT:01,DATA:FFFF173B3B63,",
                    "CMD:0100,CNT:01,DATA:FFFF183B3B63,", 4},
        CommandCase{"CommandError", 0x0200, "CMD:0200,CNT:01,DATA:01,", "CMD:0200,CNT:01,DATA:01,",
                    "CMD:0200,CNT:01,DATA:1,", 4},
        CommandCase{"ManifoldDiag", 0x1000, "CMD:1000,CNT:01,", "CMD:1000,CNT:01,DATA:0A,", "CMD:1000,CNT:01,RES:OK,", 4},
        CommandCase{"UnitDiag", 0x1010, "CMD:1010,CNT:01,UNIT:02,", "CMD:1010,CNT:01,UNIT:02,DATA:0001,RES:OK,",
                    "CMD:1010,CNT:01,UNIT:03,DATA:0001,RES:OK,", 4},
        CommandCase{"CHDiag", 0x1020, "CMD:1020,CNT:01,UNIT:02,", "CMD:1020,CNT:01,UNIT:02,RES:OK,DATA:0001;0002;,",
                    "CMD:1020,CNT:01,UNIT:02,RES:OK,DATA:0001,", 4},
        CommandCase{"ResetLatch", 0x1100, "CMD:1100,CNT:01,", "CMD:1100,CNT:01,RES:OK,", "CMD:1100,CNT:01,RES:NEXT,", 4},
        CommandCase{"UnitOrder", 0x2000, "CMD:2000,CNT:01,", "CMD:2000,CNT:01,DATA:,", "CMD:2000,CNT:01,DATA:012345678;,", 4},
        CommandCase{"GetUnitCheckSum", 0x3000, "CMD:3000,CNT:01,", "CMD:3000,CNT:01,RES:OK,DATA:01234567;,",
                    "CMD:3000,CNT:01,RES:OK,DATA:,", 4},
        CommandCase{"GetUnitConf", 0x3010, "CMD:3010,CNT:01,UNIT:02,POS:0000,LEN:0010,",
                    "CMD:3010,CNT:01,LEN:0010,POS:0000,UNIT:02,RES:OK,DATA:00FF,",
                    "CMD:3010,CNT:01,LEN:0010,POS:0000,UNIT:02,RES:OK,PART:01,DATA:00FF,", 4},
        CommandCase{"SetUnitConf", 0x3110, "CMD:3110,CNT:01,UNIT:02,", "CMD:3110,CNT:01,UNIT:02,RES:NEXT,",
                    "CMD:3110,CNT:01,UNIT:02,RES:ok,", 4},
        CommandCase{"GetLogData", 0x4000, "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,", kLogOk.c_str(),
                    "CMD:4000,CNT:01,REQ:00,POS:0001,NUM:01,RES:OK,", 4},
        CommandCase{"CleaLogData", 0x4100, "CMD:4100,CNT:01,", "CMD:4100,CNT:01,", "CMD:4100,CNT:1,", 4},
        CommandCase{"GetManifoldForceInput", 0x5001, "CMD:5001,CNT:01,", "CMD:5001,CNT:01,RES:OK,NUM:03,",
                    "CMD:5001,CNT:01,RES:OK,", 4},
        CommandCase{"GetManifoldForceOutput", 0x5002, "CMD:5002,CNT:01,", "CMD:5002,CNT:01,RES:OK,NUM:03,",
                    "CMD:5002,CNT:01,RES:OK,PART:02,NUM:03,", 4},
        CommandCase{"GetUnitForceInput", 0x5021, "CMD:5021,CNT:01,UNIT:02,",
                    "CMD:5021,CNT:01,UNIT:02,RES:OK,DATA:00FF,DATA2:0000,",
                    "CMD:5021,CNT:01,UNIT:02,RES:OK,DATA:00FF,DATA2:00,", 4},
        CommandCase{"GetUnitForceOutput", 0x5022, "CMD:5022,CNT:01,UNIT:02,", "CMD:5022,CNT:01,UNIT:02,RES:OK,",
                    "CMD:5022,CNT:01,UNIT:02,RES:OK,DATA:00FF,", 4},
        CommandCase{"SetUnitForceInput", 0x5121, "CMD:5121,CNT:01,UNIT:02,", "CMD:5121,CNT:01,UNIT:02,RES:OK,",
                    "CMD:5121,CNT:01,UNIT:12,RES:OK,", 4},
        CommandCase{"SetUnitForceoutput", 0x5122, "CMD:5122,CNT:01,UNIT:02,", "CMD:5122,CNT:01,UNIT:02,RES:NG,",
                    "CMD:5122,CNT:01,RES:OK,", 4},
        CommandCase{"GetPrcData", 0x6000, "CMD:6000,CNT:01,", "CMD:6000,CNT:01,DATA2:00FF,",
                    "CMD:6000,CNT:01,DATA:00,DATA2:00FF,PART:01,", 4},
        CommandCase{"GetCurrentUnitData", 0x6010, "CMD:6010,CNT:01,UNIT:02,",
                    "CMD:6010,CNT:01,UNIT:02,RES:OK,DATA:0102,", "CMD:6010,CNT:01,UNIT:02,RES:OK,DATA:XYZ,", 4},
        CommandCase{"GetReadOnlyDatas", 0x7010, "CMD:7010,CNT:01,", kReadOnlyOk.c_str(), kReadOnlyShort.c_str(), 4},
        CommandCase{"SendAnyMail", 0xE210, "CMD:E210,CNT:01,UNIT:02,DATA:4F4E,", "CMD:E210,CNT:01,UNIT:02,RES:OK,",
                    "CMD:E210,CNT:01,UNIT:02,LEN:0002,DATA:00,", 4},
        CommandCase{"ReadCURegister", 0xF010, "CMD:F010,CNT:01,POS:0000,LEN:0004,",
                    "CMD:F010,CNT:01,POS:0000,LEN:0004,DATA:01020304,RES:OK,",
                    "CMD:F010,CNT:01,POS:0000,LEN:0004,DATA:01020304,", 4},
        CommandCase{"WriteCURegister", 0xF110, "CMD:F110,CNT:01,POS:0000,LEN:0004,DATA:01020304,",
                    "CMD:F110,CNT:01,POS:0000,RES:OK,LEN:0004,DATA:01020304,",
                    "CMD:F110,CNT:01,POS:0000,RES:NEXT,LEN:0004,DATA:01020304,", 4},
        CommandCase{"TestLED", 0xF113, "CMD:F113,CNT:01,UNIT:02,DATA:01,", "CMD:F113,CNT:01,UNIT:02,DATA:01,RES:OK,",
                    "CMD:F113,CNT:01,UNIT:02,DATA:001,RES:OK,", 4},
        CommandCase{"QspiWriteFile", 0x9130, "CMD:9130,CNT:01,", "CMD:9130,CNT:01,RES:OK,", "CMD:9130,CNT:01,RES:NEXT,", 4},
        CommandCase{"QspiOpenFile", 0x9330, "CMD:9330,CNT:01,", "CMD:9330,CNT:01,RES:NG,", "CMD:9330,CNT:01,", 4},
        CommandCase{"QspiCloseFile", 0x9430, "CMD:9430,CNT:01,", "CMD:9430,CNT:01,RES:OK,", "CMD:9430,CNT:01,RES:,", 4},
        CommandCase{"QspiRemoveFile", 0x9530, "CMD:9530,CNT:01,", "CMD:9530,CNT:01,RES:OK,",
                    "CMD:9530,CNT:01,RES:OK,RES:OK,", 4},
        CommandCase{"QspiWriteDirect", 0xE1E0, "CMD:E1E0,CNT:01,", "CMD:E1E0,CNT:01,RES:OK,", "CMD:E1E0,CNT:01,RES:NEXT,", 4},
        CommandCase{"ReleaseWriteLock", 0xE100, "CMD:E100,CNT:01,", nullptr, "CMD:E100,CNT:01,", 4},
        CommandCase{"SetNoWriteData", 0xE110, "CMD:E110,CNT:01,", nullptr, "CMD:E110,CNT:01,", 2}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
