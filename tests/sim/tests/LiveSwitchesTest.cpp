#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    std::string GetSwitchesBody() { return Get("/api/v1/dipsw").second; }
    // The status and body of a GET, {-1, "no reply"} when none came.
    std::pair<int, std::string> Get(const std::string& path) {
        httplib::Client client("127.0.0.1", m_web.Port());
        const auto result = client.Get(path);
        return result ? std::pair(result->status, result->body) : std::pair(-1, std::string("no reply"));
    }
    // The first reply line that comes back to a CMD line with this code and counter.
    std::string AskSerialCode(const char* code, const char* counter) { return AskSerial({{"CMD", code}, {"CNT", counter}}); }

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
        {"delay 250", "ok"},
        {"delay 0", "ok"},
        {"delay -3", "error: delay needs a number of milliseconds from 0 to 600000"},
        {"delay soon", "error: delay needs a number of milliseconds from 0 to 600000"},
        {"delay 600001", "error: delay needs a number of milliseconds from 0 to 600000"},
        {"fail 6000 http500", "ok"},
        {"fail 6000 malformed", "ok"},
        {"fail 6000 silent", "ok"},
        {"fail 6000 off", "ok"},
        {"fail 600 silent", "error: fail needs a command code of four hex digits"},
        {"fail 6000 http400", "ok"},
        {"fail 6000 loud", "error: fail takes http500, http400, malformed, silent or off, not \"loud\""},
        {"units drop 05", "error: no unit 05"},
        {"units add 3", "ok"},
        {"units drop 05", "ok"},
        {"units move 01", "error: units takes drop, add or swap, not \"move\""},
        {"units swap 01 03", "ok"},
        {"units swap 01 07", "error: no unit 07"},
        {"units swap 01", "error: units swap needs two unit places in hex"},
        {"units swap 01 y", "error: units swap needs two unit places in hex"},
        {"units drop x", "error: units drop needs a unit place in hex"},
        {"ports swap 03 0 1", "error: no port 0 on unit 03"},
        {"ports swap 09 0 1", "error: no unit 09"},
        {"ports swap 03 0", "error: ports swap needs a unit place and two ports"},
        {"refuse isdu 24", "ok"},
        {"refuse isdu 24 65535", "ok"},
        {"refuse isdu off", "ok"},
        {"refuse isdu", "error: refuse isdu needs off or ISDU indexes from 0 to 65535"},
        {"refuse isdu 0x18", "error: refuse isdu needs off or ISDU indexes from 0 to 65535"},
        {"refuse isdu 24 65536", "error: refuse isdu needs off or ISDU indexes from 0 to 65535"},
        {"refuse isdu 24 off", "error: refuse isdu needs off or ISDU indexes from 0 to 65535"},
        {"fail 6000", "error: unknown command \"fail 6000\""},
        {"loud on", "error: unknown switch \"loud\""},
        {"silent maybe", "error: unknown command \"silent maybe\""},
        {"", "error: empty command"},
    };
    for (const auto& c : cases) EXPECT_EQ(m_switches.Apply(c.line), c.answer) << c.line;
    EXPECT_EQ(m_serial.ModelSnapshot().Units()[2].diagnosis, 0x0001);
    EXPECT_EQ(m_web.ModelSnapshot().Diagnosis(), 1);
}

TEST_F(LiveSwitchesTest, TheStationFlagFollowsTheUnitsDownToZeroOnBothSides) {
    const auto flags = [&] {
        return std::make_pair(int{m_serial.ModelSnapshot().Diagnosis()},
                              int{m_web.ModelSnapshot().Diagnosis()});
    };
    // The sample's analog unit reports on a channel: that alone keeps the flag raised.
    ASSERT_EQ(m_switches.Apply("diag 01 0000"), "ok");
    EXPECT_EQ(flags(), std::make_pair(1, 1));
    const auto clearChannels = [](StationModel& model) {
        for (StationUnit& unit : model.Units()) unit.channelDiagnosis.assign(unit.channelDiagnosis.size(), 0);
    };
    m_serial.UpdateModel(clearChannels);
    m_web.UpdateModel(clearChannels);
    ASSERT_EQ(m_switches.Apply("diag 01 8000"), "ok");
    ASSERT_EQ(m_switches.Apply("diag 02 0001"), "ok");
    EXPECT_EQ(flags(), std::make_pair(1, 1));
    ASSERT_EQ(m_switches.Apply("diag 01 0000"), "ok");
    EXPECT_EQ(flags(), std::make_pair(1, 1)) << "unit 2 still reports";
    ASSERT_EQ(m_switches.Apply("diag 02 0000"), "ok");
    EXPECT_EQ(flags(), std::make_pair(0, 0));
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

// The station's own writes (its clock, the log clear, the latch reset) are in its record on both
// sides, each with the request's CNT and whether "refuse on" refused it; over the serial line only
// the latch reset's reply carries a result to refuse with, and a read of the clock is no write.
TEST_F(LiveSwitchesTest, TheStationRecordsItsOwnWritesAndWhetherItRefusedThem) {
    EXPECT_NE(AskSerialCode("0100", "02").find("DATA:"), std::string::npos);
    EXPECT_NE(AskSerial({{"CMD", "0100"}, {"CNT", "03"}, {"DATA", "223E0C223800"}}).find("DATA:223E0C223800"),
              std::string::npos);
    EXPECT_NE(AskSerialCode("4100", "04").find("CMD:4100"), std::string::npos);
    EXPECT_EQ(Get("/api/v1/latchreset").first, 200);
    ASSERT_EQ(m_switches.Apply("refuse on"), "ok");
    EXPECT_NE(AskSerialCode("1100", "05").find("RES:NG"), std::string::npos);
    EXPECT_EQ(Get("/api/v1/log/clear").first, 500);
    ASSERT_EQ(m_switches.Apply("refuse off"), "ok");
    const std::vector<ReceivedStationWrite> serial = m_serial.StationWrites();
    ASSERT_EQ(serial.size(), 3u);
    const std::pair<std::string, bool> serialWanted[] = {
        {"clock", false}, {"log clear", false}, {"latch reset", true}};
    const char* serialCnts[] = {"03", "04", "05"};
    for (size_t index = 0; index < serial.size(); ++index) {
        EXPECT_EQ(std::pair(serial[index].kind, serial[index].refused), serialWanted[index]);
        EXPECT_EQ(serial[index].cnt, serialCnts[index]);
    }
    const std::vector<ReceivedStationWrite> web = m_web.StationWrites();
    ASSERT_EQ(web.size(), 2u);
    EXPECT_EQ(std::pair(web[0].kind, web[0].refused), std::pair(std::string("latch reset"), false));
    EXPECT_EQ(std::pair(web[1].kind, web[1].refused), std::pair(std::string("log clear"), true));
    EXPECT_LT(web[0].at, web[1].at);
}

// Each write the station applies is in its record, with the request's CNT on the serial side; one
// it refused is not.
TEST_F(LiveSwitchesTest, TheStationRecordsTheWritesItAppliedOnBothSides) {
    const MemberList write{{"CMD", "3110"}, {"CNT", "2A"},  {"UNIT", "01"}, {"POS", "FFFFFFFF"},
                           {"ALL", "0001"}, {"PART", "00"}, {"PALL", "01"}, {"DATA", "AB"}};
    ASSERT_EQ(m_switches.Apply("refuse on"), "ok");
    EXPECT_NE(AskSerial(write).find("RES:NG"), std::string::npos);
    EXPECT_EQ(PostSettings(), 500);
    EXPECT_TRUE(m_serial.ModelSnapshot().AppliedWrites().empty());
    EXPECT_TRUE(m_web.ModelSnapshot().AppliedWrites().empty());
    ASSERT_EQ(m_switches.Apply("refuse off"), "ok");
    EXPECT_NE(AskSerial(write).find("RES:OK"), std::string::npos);
    EXPECT_EQ(PostSettings(), 200);
    const auto serialWrites = m_serial.ModelSnapshot().AppliedWrites();
    const auto webWrites = m_web.ModelSnapshot().AppliedWrites();
    ASSERT_EQ(serialWrites.size(), 1u);
    ASSERT_EQ(webWrites.size(), 1u);
    const std::string target = m_serial.ModelSnapshot().WriteTarget(1, "settings");
    EXPECT_EQ(serialWrites[0].target, target);
    EXPECT_EQ(serialWrites[0].bytes, "AB");
    EXPECT_EQ(serialWrites[0].cnt, "2A");
    EXPECT_EQ(webWrites[0].target, target);
}

// A login switched on asks every web request for it until switched off; clearing the faults
// keeps it.
TEST_F(LiveSwitchesTest, LoginAsksTheWebSideForItUntilSwitchedOff) {
    EXPECT_EQ(m_switches.Apply("login user"), "error: login needs off, or a user and a password");
    ASSERT_EQ(m_switches.Apply("login admin secret"), "ok");
    EXPECT_EQ(Get("/api/v1/dipsw").first, 401);
    httplib::Client client("127.0.0.1", m_web.Port());
    client.set_basic_auth("admin", "secret");
    const auto logged = client.Get("/api/v1/dipsw");
    EXPECT_TRUE(logged && logged->status == 200);
    ASSERT_EQ(m_switches.Apply("clear"), "ok");
    EXPECT_EQ(Get("/api/v1/dipsw").first, 401);
    ASSERT_EQ(m_switches.Apply("login off"), "ok");
    EXPECT_EQ(Get("/api/v1/dipsw").first, 200);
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

// One command code spoiled, every other one answered as usual, on both sides.
TEST_F(LiveSwitchesTest, FailSpoilsOneCommandCodeUntilSwitchedOff) {
    const std::string switches = R"({"cmd":{"data":00000102}})";
    ASSERT_EQ(m_switches.Apply("fail 6000 http500"), "ok");
    EXPECT_EQ(Get("/api/v1/procdata").first, 500);
    EXPECT_EQ(Get("/api/v1/dipsw"), std::pair(200, switches));
    EXPECT_NE(AskSerialCode("6000", "01").find(",SUM:"), std::string::npos) << "the serial side is not touched";

    ASSERT_EQ(m_switches.Apply("fail 6000 http400"), "ok");
    EXPECT_EQ(Get("/api/v1/procdata").first, 400);

    ASSERT_EQ(m_switches.Apply("fail 6000 malformed"), "ok");
    const auto [status, body] = Get("/api/v1/procdata");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body.find_last_of('}'), std::string::npos) << "cut JSON: " << body;
    const std::string spoiled = AskSerialCode("6000", "02");
    ASSERT_EQ(spoiled.rfind("CMD:6000,CNT:02,", 0), 0u) << spoiled;
    std::string error;
    EXPECT_FALSE(LineCodec::Parse(spoiled.substr(0, spoiled.find('\r')), error)) << spoiled;
    EXPECT_EQ(error.find("checksum") != std::string::npos, true) << error;
    EXPECT_EQ(AskSerialCode("0004", "03"), LineCodec::Build({{"CMD", "0004"}, {"CNT", "03"}, {"DATA", "00000102"}}));

    ASSERT_EQ(m_switches.Apply("fail 6000 silent"), "ok");
    const size_t received = m_serial.ReceivedLines().size();
    ASSERT_TRUE(m_client->Write(LineCodec::Build({{"CMD", "6000"}, {"CNT", "04"}})));
    ASSERT_TRUE(m_serial.WaitForReceived(received + 1, std::chrono::seconds(5)));
    EXPECT_EQ(AskSerialCode("0004", "05").rfind("CMD:0004,CNT:05,", 0), 0u) << "the 6000 was never answered";
    std::pair<int, std::string> held;
    std::thread asking([&] { held = Get("/api/v1/procdata"); });
    ASSERT_TRUE(m_web.WaitForHeld(1, std::chrono::seconds(5)));
    EXPECT_EQ(Get("/api/v1/dipsw"), std::pair(200, switches));

    ASSERT_EQ(m_switches.Apply("fail 6000 off"), "ok");
    asking.join();
    EXPECT_EQ(held.first, 200);
    EXPECT_EQ(Get("/api/v1/procdata").first, 200);
    EXPECT_EQ(AskSerialCode("6000", "06").rfind("CMD:6000,CNT:06,", 0), 0u);
}

// The station's units change under a connected program: both sides answer for the units they
// have now, the unit order, the check values and the process images alike.
TEST_F(LiveSwitchesTest, UnitsDroppedAddedOrSwappedChangeWhatBothSidesAnswer) {
    const std::string order = Get("/api/v1/order").second;
    ASSERT_EQ(m_switches.Apply("units drop 01"), "ok");
    EXPECT_EQ(m_serial.ModelSnapshot().Units().size(), 4u);
    EXPECT_EQ(m_web.ModelSnapshot().Units().size(), 4u);
    EXPECT_EQ(m_web.ModelSnapshot().Units()[1].word, Sample().Units()[2].word) << "the later units move up";
    EXPECT_NE(Get("/api/v1/order").second, order);
    ASSERT_EQ(m_switches.Apply("units add 01"), "ok");
    EXPECT_EQ(m_serial.ModelSnapshot().Units().back().word, Sample().Units()[2].word);
    EXPECT_EQ(m_web.ModelSnapshot().Units().size(), 5u);
    ASSERT_EQ(m_switches.Apply("units swap 00 04"), "ok");
    EXPECT_EQ(m_serial.ModelSnapshot().Units().front().word, Sample().Units()[2].word);
    EXPECT_EQ(m_web.ModelSnapshot().Units().back().word, Sample().Units()[0].word);
    ASSERT_EQ(m_switches.Apply("units overfill"), "ok");
    EXPECT_EQ(m_serial.ModelSnapshot().Units().size(), 19u);
    EXPECT_EQ(m_web.ModelSnapshot().Units().size(), 19u);
    EXPECT_EQ(m_web.ModelSnapshot().Units().back().word, Sample().Units()[0].word) << "copies of the last unit";
    EXPECT_EQ(m_switches.Apply("units add 00"), "error: the station has its most units already");
}

// The cables of two devices on the master swapped: both sides' ports change places, and the
// master's settings keep the former ids until a scan.
TEST_F(LiveSwitchesTest, PortsSwappedExchangeTheirDevicesOnBothSides) {
    constexpr size_t kMaster = 4;
    const auto twoDevices = [](StationModel& model) {
        std::vector<IolinkPort>& ports = model.Units()[kMaster].ports;
        ports.resize(2);
        for (uint16_t port = 0; port < 2; ++port) {
            ports[port].mode = IolinkPort::kIolinkMode;
            ports[port].deviceId = 21u + port;
        }
    };
    m_serial.UpdateModel(twoDevices);
    m_web.UpdateModel(twoDevices);
    const Bytes settings = m_web.ModelSnapshot().Units()[kMaster].settings;

    ASSERT_EQ(m_switches.Apply("ports swap 04 0 1"), "ok");
    for (const StationModel& model : {m_serial.ModelSnapshot(), m_web.ModelSnapshot()}) {
        EXPECT_EQ(model.Units()[kMaster].ports[0].deviceId, 22u);
        EXPECT_EQ(model.Units()[kMaster].ports[1].deviceId, 21u);
        EXPECT_EQ(model.Units()[kMaster].settings, settings);
    }
    EXPECT_EQ(m_switches.Apply("ports swap 04 0 2"), "error: no port 2 on unit 04");
}

// Every reply held back by the delay; "delay 0" ends it for the replies that follow.
TEST_F(LiveSwitchesTest, DelayHoldsEveryReplyUntilEndedWithZero) {
    ASSERT_EQ(m_switches.Apply("delay 600000"), "ok");
    const size_t received = m_serial.ReceivedLines().size();
    ASSERT_TRUE(m_client->Write(LineCodec::Build({{"CMD", "0004"}, {"CNT", "01"}})));
    ASSERT_TRUE(m_serial.WaitForReceived(received + 1, std::chrono::seconds(5)));
    std::string heldBody;
    std::thread asking([&] { heldBody = GetSwitchesBody(); });
    ASSERT_TRUE(m_web.WaitForHeld(1, std::chrono::seconds(5)));

    ASSERT_EQ(m_switches.Apply("delay 0"), "ok");
    EXPECT_EQ(GetSwitchesBody(), R"({"cmd":{"data":00000102}})");
    EXPECT_EQ(AskSerialCode("0004", "02").rfind("CMD:0004,CNT:02,", 0), 0u) << "the held reply is still held";

    ASSERT_EQ(m_switches.Apply("clear"), "ok");
    asking.join();
    EXPECT_EQ(heldBody, R"({"cmd":{"data":00000102}})");
    EXPECT_EQ(m_client->ReadLines(1).rfind("CMD:0004,CNT:01,", 0), 0u);
}

}  // namespace
}  // namespace ksvsim

namespace ksvsim {
namespace {

// A deaf station reads nothing: the program's side of the pty fills up and takes no more bytes;
// heard again, the station reads what was waiting.
TEST_F(LiveSwitchesTest, DeafStopsTheSerialSideReadingUntilSwitchedOff) {
    const int fd = ::open(m_serial.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const size_t received = m_serial.ReceivedLines().size();
    ASSERT_EQ(m_switches.Apply("deaf on"), "ok");
    const std::string line = LineCodec::Build({{"CMD", "0004"}, {"CNT", "01"}});
    // Far more than a pty holds: a station that reads would take all of it.
    constexpr size_t kMoreThanABuffer = 4 << 20;
    size_t written = 0;
    bool full = false;
    while (!full && written < kMoreThanABuffer) {
        const ssize_t count = ::write(fd, line.data(), line.size());
        full = count < 0 && errno == EAGAIN;
        if (count > 0) written += static_cast<size_t>(count);
    }
    EXPECT_TRUE(full) << written << " bytes taken";
    EXPECT_EQ(m_switches.Apply("deaf off"), "ok");
    EXPECT_TRUE(m_serial.WaitForReceived(received + 1, std::chrono::seconds(5)));
    ::close(fd);
    EXPECT_EQ(m_switches.Apply("deaf maybe"), "error: deaf needs on or off");
}

}  // namespace
}  // namespace ksvsim

namespace ksvsim {
namespace {

// The sample's unit 04 as an IO-Link master with one device: a tag at index 24 that a
// parameter page reads and writes, and a vendor name at index 16 that a device scan reads.
class IsduRefusalTest : public LiveSwitchesTest {
protected:
    static constexpr const char* kMaster = "04";

    void SetUp() override {
        LiveSwitchesTest::SetUp();
        const auto oneDevice = [](StationModel& model) {
            std::vector<IolinkPort>& ports = model.Units()[4].ports;
            ports.resize(1);
            ports[0].mode = IolinkPort::kIolinkMode;
            ports[0].isdu = {{24, 0, {0xAB}, false}, {16, 0, {0xCD}, true}};
        };
        m_serial.UpdateModel(oneDevice);
        m_web.UpdateModel(oneDevice);
    }
    // The mail's DATA in the reply to an E210 line, or the whole line when it carries none.
    std::string MailOverSerial(const std::string& mail) {
        const std::string counter = ToHex(++m_counter, 2);
        const std::string line = AskSerial({{"CMD", "E210"}, {"CNT", counter}, {"UNIT", kMaster}, {"LEN", "0008"},
                                            {"DATA", mail}, {"RES", "ON"}, {"DATA2", "06"}});
        return line.rfind("CMD:E210,CNT:" + counter + ",UNIT:04,RES:NG,SUM:", 0) == 0 ? "refused" : line;
    }
    // The status and body of the mail's POST to the web API.
    std::pair<int, std::string> MailOverWeb(const std::string& mail) {
        httplib::Client client("127.0.0.1", m_web.Port());
        const std::string body = std::string(R"({"cmd":{"unit":")") + kMaster + R"(","len":"0008","data":")" +
                                 mail + R"(","res":"ON","data2":"06"}})";
        const auto result = client.Post("/api/v1/direct", body, "application/json");
        return result ? std::pair(result->status, result->body) : std::pair(-1, std::string("no reply"));
    }

    std::uint32_t m_counter = 0;
};

TEST_F(IsduRefusalTest, OnlyTheNamedIndexesAreRefusedOnBothSidesUntilEnded) {
    const std::string readTag = "4953000018000000";
    const std::string readName = "4953000010000000";
    const std::string writeTag = "4953800018000100EF";
    const struct {
        const char* command;  // applied before the mail, when any
        const std::string& mail;
        bool refused;
        const char* answer;  // the answered mail's reply
    } cases[] = {
        {"refuse isdu 24 70", readTag, true, ""},
        {nullptr, readName, false, "4953000200000100CD"},
        {nullptr, writeTag, true, ""},
        {"refuse isdu 70", readTag, false, "4953000200000100AB"},
        {"refuse isdu 24", readTag, true, ""},
        {"refuse isdu off", readTag, false, "4953000200000100AB"},
        {"refuse isdu 24", readTag, true, ""},
        {"clear", readTag, false, "4953000200000100AB"},
        {"refuse isdu 24", readTag, true, ""},
        {"refuse off", readTag, false, "4953000200000100AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command ? c.command : "") + " then " + c.mail);
        if (c.command != nullptr) {
            ASSERT_EQ(m_switches.Apply(c.command), "ok");
        }
        const std::string serial = MailOverSerial(c.mail);
        const auto [status, body] = MailOverWeb(c.mail);
        if (c.refused) {
            EXPECT_EQ(serial, "refused");
            EXPECT_EQ(status, 400) << body;
            continue;
        }
        EXPECT_NE(serial.find(std::string(",DATA:") + c.answer + ","), std::string::npos) << serial;
        EXPECT_EQ(status, 200) << body;
        EXPECT_NE(body.find(c.answer), std::string::npos) << body;
    }
}

// The same master asked for clears: each "OC" (ON counts) and "DC" (port data storage) mail is in the
// station's record on both sides, with the unit's place and word, the ones a fault refused marked
// so; a mail that clears nothing is not.
using ClearRecordTest = IsduRefusalTest;

TEST_F(ClearRecordTest, TheStationRecordsEachClearItReceivedAndWhetherItRefusedIt) {
    const std::string onCounts = "4F43000000000000";
    const std::string storage = "4443030000000000";
    EXPECT_NE(MailOverSerial(onCounts), "refused");
    EXPECT_EQ(MailOverWeb(onCounts).first, 200);
    ASSERT_EQ(m_switches.Apply("fault resng:E210:1"), "ok");
    EXPECT_EQ(MailOverSerial(storage), "refused");
    ASSERT_EQ(m_switches.Apply("fail E210 http500"), "ok");
    EXPECT_EQ(MailOverWeb(storage).first, 500);
    ASSERT_EQ(m_switches.Apply("fail E210 off"), "ok");
    EXPECT_NE(MailOverSerial("4953000018000000"), "refused");
    EXPECT_EQ(MailOverWeb("4953000018000000").first, 200);
    const std::uint32_t word = m_serial.ModelSnapshot().Units()[4].word;
    for (const std::vector<ReceivedClear>& clears : {m_serial.Clears(), m_web.Clears()}) {
        ASSERT_EQ(clears.size(), 2u);
        EXPECT_EQ(clears[0].kind, "OC");
        EXPECT_FALSE(clears[0].refused);
        EXPECT_EQ(clears[1].kind, "DC");
        EXPECT_TRUE(clears[1].refused);
        for (const ReceivedClear& clear : clears) {
            EXPECT_EQ(clear.unit, 4);
            EXPECT_EQ(clear.unitWord, word);
        }
        EXPECT_LT(clears[0].at, clears[1].at);
    }
    // A serial resend repeats its mail's CNT, so each mail's is kept.
    EXPECT_EQ(m_serial.Clears()[0].cnt, "01");
    EXPECT_EQ(m_serial.Clears()[1].cnt, "02");
}

// The same master asked for a device scan: each "SW" mail is in the station's record on both sides
// as one of its own writes, the one a fault refused marked so.
TEST_F(ClearRecordTest, TheStationRecordsEachDeviceScanAndWhetherItRefusedIt) {
    const std::string scan = "53570000FF000000";
    EXPECT_NE(MailOverSerial(scan), "refused");
    EXPECT_EQ(MailOverWeb(scan).first, 200);
    ASSERT_EQ(m_switches.Apply("fault resng:E210:1"), "ok");
    EXPECT_EQ(MailOverSerial(scan), "refused");
    ASSERT_EQ(m_switches.Apply("fail E210 http400"), "ok");
    EXPECT_EQ(MailOverWeb(scan).first, 400);
    for (const std::vector<ReceivedStationWrite>& writes :
         {m_serial.StationWrites(), m_web.StationWrites()}) {
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(std::pair(writes[0].kind, writes[0].refused), std::pair(std::string("device scan"), false));
        EXPECT_EQ(std::pair(writes[1].kind, writes[1].refused), std::pair(std::string("device scan"), true));
    }
}

// The same master asked for ISDU writes: each is in the station's record on both sides, with the
// unit's place and word, port, index, subindex and bytes; whether the device took the bytes, and
// whether a fault refused the mail (which sets them back); a read is no write.
using IsduWriteRecordTest = IsduRefusalTest;

TEST_F(IsduWriteRecordTest, TheStationRecordsEachIsduWriteItReceivedWhetherTakenOrRefused) {
    const std::string writeTag = "4953800018000100EF";
    const std::string writeName = "4953800010000100EF";  // read-only: the device refuses it
    EXPECT_NE(MailOverSerial(writeTag), "refused");
    EXPECT_EQ(MailOverWeb(writeTag).first, 200);
    EXPECT_NE(MailOverSerial(writeName), "refused");
    EXPECT_EQ(MailOverWeb(writeName).first, 200);
    EXPECT_NE(MailOverSerial("4953000018000000"), "refused");
    EXPECT_EQ(MailOverWeb("4953000018000000").first, 200);
    ASSERT_EQ(m_switches.Apply("fault resng:E210:1"), "ok");
    EXPECT_EQ(MailOverSerial("4953800018000100A5"), "refused");
    ASSERT_EQ(m_switches.Apply("fail E210 http500"), "ok");
    EXPECT_EQ(MailOverWeb("4953800018000100A5").first, 500);
    const std::uint32_t word = m_serial.ModelSnapshot().Units()[4].word;
    for (const std::vector<ReceivedIsduWrite>& writes : {m_serial.IsduWrites(), m_web.IsduWrites()}) {
        ASSERT_EQ(writes.size(), 3u);
        const struct {
            int index;
            const char* bytes;
            bool taken;
            bool refused;
        } expected[] = {{24, "EF", true, false}, {16, "EF", false, false}, {24, "A5", true, true}};
        for (size_t at = 0; at < writes.size(); ++at) {
            SCOPED_TRACE(at);
            EXPECT_EQ(writes[at].unit, 4);
            EXPECT_EQ(writes[at].unitWord, word);
            EXPECT_EQ(writes[at].port, 0);
            EXPECT_EQ(writes[at].index, expected[at].index);
            EXPECT_EQ(writes[at].subindex, 0);
            EXPECT_EQ(writes[at].bytes, expected[at].bytes);
            EXPECT_EQ(writes[at].taken, expected[at].taken);
            EXPECT_EQ(writes[at].refused, expected[at].refused);
            if (at > 0) {
                EXPECT_LE(writes[at - 1].at, writes[at].at);
            }
        }
    }
    // The refusal set the device's bytes back to the write it took.
    for (const StationModel& model : {m_serial.ModelSnapshot(), m_web.ModelSnapshot()})
        EXPECT_EQ(model.Units()[4].ports[0].isdu[0].bytes, Bytes{0xEF});
}

}  // namespace
}  // namespace ksvsim
