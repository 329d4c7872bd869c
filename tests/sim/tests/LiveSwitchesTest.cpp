#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "PtyClient.h"
#include "sim/LineCodec.h"
#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace ksvsim {
namespace {

const char kSettingsWrite[] = R"({"cmd":{"data":"AB","len":"0001","pos":"0000"}})";

StationModel Sample() {
    std::string error;
    auto model = StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    EXPECT_TRUE(model) << error;
    return model ? *model : StationModel();
}

// Both sides of one station, switched live through the commands the simulator program reads.
class LiveSwitchesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_serial.Start(error)) << error;
        ASSERT_TRUE(m_web.Start(error)) << error;
        m_client = std::make_unique<PtyClient>(m_serial.SlavePath());
        ASSERT_TRUE(m_client->IsOpen());
    }
    std::string AskSerial(const MemberList& members) {
        EXPECT_TRUE(m_client->Write(LineCodec::Build(members)));
        return m_client->ReadLines(1);
    }
    int PostSettings() {
        httplib::Client client("127.0.0.1", m_web.Port());
        const auto result = client.Post("/api/v1/config/01", kSettingsWrite, "application/json");
        return result ? result->status : -1;
    }
    std::string GetSwitchesBody() {
        httplib::Client client("127.0.0.1", m_web.Port());
        const auto result = client.Get("/api/v1/dipsw");
        return result ? result->body : "no reply";
    }

    SerialStation m_serial{Sample()};
    WebStation m_web{Sample()};
    LiveSwitches m_switches{&m_serial, &m_web};
    std::unique_ptr<PtyClient> m_client;
};

TEST_F(LiveSwitchesTest, AnswersEachCommandAndRefusesWhatItDoesNotKnow) {
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"silent on", "ok"},
        {"silent off", "ok"},
        {"  hold   on ", "ok"},
        {"clear", "ok"},
        {"fault resng:5122:1", "ok"},
        {"fault sleepy", "error: unknown fault \"sleepy\""},
        {"diag 02 0001", "ok"},
        {"diag 40 0001", "error: no unit 40"},
        {"diag 02 10000", "error: diag needs a unit and a word of four hex digits"},
        {"loud on", "error: unknown switch \"loud\""},
        {"silent maybe", "error: unknown command \"silent maybe\""},
        {"", "error: empty command"},
    };
    for (const auto& c : cases) EXPECT_EQ(m_switches.Apply(c.line), c.answer) << c.line;
    EXPECT_EQ(m_serial.ModelSnapshot().Units()[2].diagnosis, 0x0001);
    EXPECT_EQ(m_web.ModelSnapshot().Diagnosis(), 1);
}

TEST_F(LiveSwitchesTest, RefuseTurnsEveryWriteDownOnBothSidesUntilSwitchedOff) {
    const MemberList write{{"CMD", "3110"}, {"CNT", "01"},  {"UNIT", "01"}, {"POS", "FFFFFFFF"},
                           {"ALL", "0001"}, {"PART", "00"}, {"PALL", "01"}, {"DATA", "AB"}};
    ASSERT_EQ(m_switches.Apply("refuse on"), "ok");
    EXPECT_NE(AskSerial(write).find("RES:NG"), std::string::npos);
    EXPECT_EQ(PostSettings(), 500);
    // Reads are not touched.
    EXPECT_EQ(GetSwitchesBody(), R"({"cmd":{"data":00000102}})");
    ASSERT_EQ(m_switches.Apply("refuse off"), "ok");
    EXPECT_NE(AskSerial(write).find("RES:OK"), std::string::npos);
    EXPECT_EQ(PostSettings(), 200);
}

// A station that refuses writes refuses each line of a write of several lines, as it comes.
TEST_F(LiveSwitchesTest, RefuseAnswersEveryLineOfAMultiLineWrite) {
    ASSERT_EQ(m_switches.Apply("refuse on"), "ok");
    const MemberList first{{"CMD", "5122"}, {"CNT", "07"}, {"UNIT", "01"}, {"RES", "ON"},
                           {"PART", "01"},  {"PALL", "02"}, {"DATA", "00"}, {"DATA2", "00"}};
    const MemberList last{{"CMD", "5122"}, {"CNT", "07"}, {"UNIT", "01"}, {"PART", "00"},
                          {"PALL", "02"},  {"DATA", "00"}, {"DATA2", "00"}};
    EXPECT_EQ(AskSerial(first).rfind("CMD:5122,CNT:07,UNIT:01,RES:NG,SUM:", 0), 0u);
    EXPECT_NE(AskSerial(last).find("RES:NG"), std::string::npos);
}

TEST_F(LiveSwitchesTest, MalformedSpoilsEveryReplyAndSilentHoldsThemUntilSwitchedOff) {
    const std::string good = R"({"cmd":{"data":00000102}})";
    ASSERT_EQ(m_switches.Apply("malformed on"), "ok");
    EXPECT_EQ(GetSwitchesBody(), good.substr(0, good.size() / 2));
    const std::string spoiled = AskSerial({{"CMD", "0004"}, {"CNT", "01"}});
    EXPECT_EQ(spoiled.rfind("CMD:0004,CNT:01,DATA:00000102,SUM:", 0), 0u) << spoiled;
    EXPECT_EQ(spoiled.find(",SUM:AD"), std::string::npos) << "a wrong checksum: " << spoiled;
    ASSERT_EQ(m_switches.Apply("malformed off"), "ok");
    EXPECT_EQ(GetSwitchesBody(), R"({"cmd":{"data":00000102}})");

    ASSERT_EQ(m_switches.Apply("silent on"), "ok");
    const size_t received = m_serial.ReceivedLines().size();
    ASSERT_TRUE(m_client->Write(LineCodec::Build({{"CMD", "0004"}, {"CNT", "02"}})));
    ASSERT_TRUE(m_serial.WaitForReceived(received + 1, std::chrono::seconds(5)));
    std::string heldBody;
    std::thread asking([&] { heldBody = GetSwitchesBody(); });
    ASSERT_TRUE(m_web.WaitForHeld(1, std::chrono::seconds(5)));
    ASSERT_EQ(m_switches.Apply("silent off"), "ok");
    asking.join();
    EXPECT_EQ(heldBody, R"({"cmd":{"data":00000102}})");
    // The serial command asked while silent was never answered: the first reply is the next one's.
    EXPECT_EQ(AskSerial({{"CMD", "0004"}, {"CNT", "03"}}).rfind("CMD:0004,CNT:03,", 0), 0u);
}

}  // namespace
}  // namespace ksvsim
