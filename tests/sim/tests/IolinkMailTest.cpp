/*
 * Sends E210 mails to a simulated IO-Link master and checks the bytes it answers and the settings
 * and input bytes it keeps. Mails and replies are hexadecimal text in the DATA member, and
 * MailReply wraps a mail into a request and unwraps the reply. Each test loads its own station,
 * but within a test the mails share it, so a write is seen by the reads after it. Two tests also
 * check what loading a description puts into the settings or refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/CommandAnswerer.h"
#include "sim/IolinkMail.h"

namespace ksvsim {
namespace {

// The mails below go to UNIT 01, so iolink.json must hold its master at place 1. The directory is
// a macro that the build has to define.
StationModel Master() {
    std::string error;
    auto model = StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/iolink.json", error);
    EXPECT_TRUE(model) << error;
    return model.value_or(StationModel{});
}

// The reply of E210 to the mail (RES ON), as the hexadecimal DATA text; empty without one.
std::string MailReply(CommandAnswerer& answerer, const std::string& mailHex, const char* res = "ON") {
    // LEN stays 0008 even for the 16-byte write mails, whose data begins at byte 8; the answers
    // expected from them need the whole DATA.
    const MemberList request = {{"CMD", "E210"},   {"CNT", "01"}, {"UNIT", "01"}, {"LEN", "0008"},
                                {"DATA", mailHex}, {"RES", res},  {"DATA2", "06"}};
    const auto lines = answerer.Answer(request);
    // This text is no hexadecimal, so it can't equal an expected reply by chance.
    if (lines.size() != 1) return "no single line";
    return FindValue(lines[0], "DATA").value_or("");
}

struct IsduCase {
    const char* name;
    const char* mail;
    const char* reply;
};

TEST(IolinkMailTest, IsduRequestsAreAnsweredFromThePortsEntries) {
    StationModel model = Master();
    CommandAnswerer answerer(model);
    // The order matters, since the cases share one model: the refused writes must leave index 0x44
    // alone, and the read back must follow the write. In a reply, byte 3 is 02 for success or 03
    // for an error, and the next two bytes are the error code, 0000 on success. After a success
    // comes the length: 11 hex for the 17 characters of the vendor name.
    const IsduCase cases[] = {
        {"read of the vendor name", "4953020010000000", "4953020200001100494F2D4C696E6B20436F6D6D756E697479"},
        {"an unknown index", "495302012C000000", "4953020380110000"},
        {"an unknown subindex", "4953020010010000", "4953020380120000"},
        {"a write to a read-only entry", "4953820010000100410000000000000000", "4953820380230000"},
        {"a longer write", "49538200440005000102030405000000", "4953820380330000"},
        {"a shorter write", "4953820044000300010203000000000000", "4953820380340000"},
        {"the write", "49538200440004000102030400000000", "4953820200000000"},
        {"the written bytes read back", "4953020044000000", "495302020000040001020304"},
        {"a port not in IO-Link mode", "4953030010000000", "4953030380110000"},
    };
    for (const IsduCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(MailReply(answerer, test.mail), test.reply);
    }
}

TEST(IolinkMailTest, TheErrorLogOfAPortHoldsItsEventsAndIsduErrorsInOrder) {
    StationModel model = Master();
    CommandAnswerer answerer(model);
    // After the port comes the number of records, 09, then four bytes for each. Those starting
    // with 01 are events, those with 02 ISDU errors, ending in codes such as 8011; the second byte
    // counts up separately for each kind.
    EXPECT_EQ(MailReply(answerer, "5045020000000000"),
              "50450209"
              "01511800"
              "020D8011"
              "01520001"
              "01538C10"
              "01540002"
              "01550003"
              "01560004"
              "020E8023"
              "01570005");
    // Port 3 is not in IO-Link mode and is answered with 0x80 added to the port byte; port 4 has a
    // log, but an empty one.
    EXPECT_EQ(MailReply(answerer, "5045030000000000"), "50458300");
    EXPECT_EQ(MailReply(answerer, "5045040000000000"), "50450400");
}

TEST(IolinkMailTest, AScanWritesThePortsIdsIntoTheSettingsAndAnswersOnlyRes) {
    StationModel model = Master();
    CommandAnswerer answerer(model);
    const Bytes before = model.Units()[1].settings;
    // Modes and sizes are the master's configuration from the start; the ids come with the scan.
    EXPECT_EQ(before[31 * 2 + 33], 1);
    EXPECT_EQ(before[31 * 2 + 13], 4);
    // The scan turns this byte into FF, the first half of vendor id 65535; 0 shows that the ids
    // are not there yet.
    EXPECT_EQ(before[31 * 2 + 9], 0);
    const MemberList request = {
        {"CMD", "E210"}, {"CNT", "01"},  {"UNIT", "01"}, {"LEN", "0000"}, {"DATA", "535701FF00000000"},
        {"RES", "OFF"},  {"DATA2", "01"}};
    const auto lines = answerer.Answer(request);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(FindValue(lines[0], "RES").value_or(""), "OK");
    // Ports lie 31 bytes apart, so port 2's values begin at 62. The ids have their high byte
    // first, three bytes for the device and two for the vendor: 791 is 00 03 17, 310 is 01 36.
    const Bytes& settings = model.Units()[1].settings;
    // Port 2: device id 9 at 6, vendor id 65535 at 9; port 1: 791 and 310.
    EXPECT_EQ(Bytes(settings.begin() + 62 + 6, settings.begin() + 62 + 11), (Bytes{0, 0, 9, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(settings.begin() + 31 + 6, settings.begin() + 31 + 11),
              (Bytes{0, 0x03, 0x17, 0x01, 0x36}));
}

TEST(IolinkMailTest, AConfiguredPortsIdsAreInTheSettingsFromTheStart) {
    std::string error;
    const auto model = StationModel::LoadText(
        R"({"units": [{"word": "D3000602", "ports": [
              {"mode": 1, "vendorId": 310, "deviceId": 791, "configured": true},
              {"mode": 1, "vendorId": 65535, "deviceId": 9, "configured": false}]}]})",
        error);
    ASSERT_TRUE(model) << error;
    const Bytes& settings = model->Units()[0].settings;
    // Only the port marked as configured has its ids without a scan; the other keeps zeros.
    EXPECT_EQ(Bytes(settings.begin() + 6, settings.begin() + 11), (Bytes{0, 0x03, 0x17, 0x01, 0x36}));
    EXPECT_EQ(Bytes(settings.begin() + 31 + 6, settings.begin() + 31 + 11), (Bytes{0, 0, 0, 0, 0}));
    EXPECT_FALSE(
        StationModel::LoadText(R"({"units": [{"word": "D3000602", "ports": [{"configured": 1}]}]})", error));
    // The number 1 is not taken for true, and the error gives the full path of the field.
    EXPECT_EQ(error, "units[0].ports[0].configured: must be true or false");
}

TEST(IolinkMailTest, TheMastersStatusByteFlagsThePortsThatDoNotTalkIolink) {
    // The expected 0xE9 is 1110 1001 in binary: bits 0, 3, 5, 6 and 7.
    StationModel model = Master();
    // Ports 0, 3 and 5 to 7 are not in IO-Link mode; on the wire port n is bit 1 << n.
    EXPECT_EQ(model.Units()[1].input[3], 0xE9);
    std::string error;
    const auto description = StationModel::LoadText(
        R"({"units": [{"word": "D3000602", "ports": [{"mode": 1, "invalid": true}, {"mode": 9}]}]})", error);
    EXPECT_FALSE(description);
    EXPECT_EQ(error, "units[0].ports[1].mode: must be a whole number from 0 to 7");
}

}  // namespace
}  // namespace ksvsim
