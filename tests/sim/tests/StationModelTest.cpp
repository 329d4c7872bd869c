/*
 * Checks how a station described in JSON becomes a StationModel, and what that model then lets a
 * caller change. A load that fails gives a result that tests false and leaves its reason in the
 * error string, so the tests print that string on an unwanted failure and search it on a wanted
 * one. The last test writes to a loaded model and reads it back, with offsets on both sides of
 * each limit.
 */
#include <gtest/gtest.h>

#include "sim/StationModel.h"

namespace ksvsim {
namespace {

TEST(StationModelTest, LoadsTheSampleStation) {
    std::string error;
    const auto model = StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    ASSERT_TRUE(model) << error;
    // The size is asserted, not just expected, because indexing an empty list on the next line
    // would be undefined.
    ASSERT_EQ(model->Units().size(), 5u);
    EXPECT_EQ(model->Units()[0].word, 0x07000000u);
    EXPECT_EQ(model->SwitchWord(), 0x00000102u);
    EXPECT_EQ(model->DateTime(), "223E0C223800");
    EXPECT_EQ(model->ErrorLog().size(), 2u);
    // The error-log entry takes the word of the unit it names.
    EXPECT_EQ(model->ErrorLog()[0].unitWord, 0x2B080100u);
    // The entry is 16 bytes, and the unit's word 2B080100 fills bytes 8 to 11 of it.
    EXPECT_EQ(ToHex(model->ErrorLog()[0].Encode()), "223E0C22384E10012B08010001000000");
}

// Data shorter than a unit's size is filled up: the single input byte AA becomes 272 bytes, with
// AA kept at index 0.
TEST(StationModelTest, PadsDataToTheUnitsSizes) {
    std::string error;
    const auto model = StationModel::LoadText(
        R"({"units": [{"word": "D3031020", "settings": "01", "input": "AA"}, {"word": "2C000000"}]})", error);
    ASSERT_TRUE(model) << error;
    const StationUnit& master = model->Units()[0];
    EXPECT_EQ(master.InputSize(), 256 + 0x10);  // the IO-Link master's extension bits add 256
    EXPECT_EQ(master.OutputSize(), 256 + 0x20);
    EXPECT_EQ(master.input.size(), 272u);
    EXPECT_EQ(master.input[0], 0xAA);
    EXPECT_EQ(master.settings.size(), StationModel::kSettingsSize);
    EXPECT_EQ(master.settings[0], 0x01);
    EXPECT_EQ(master.channelDiagnosis.size(), 8u);
    EXPECT_EQ(model->Units()[1].channelDiagnosis.size(), 16u);
    EXPECT_EQ(model->ReadOnlyData().size(), StationModel::kReadOnlySize);
}

struct BadDescription {
    const char* json;
    // A piece of text that the error must contain; the rest of the message may change freely.
    const char* named;
};

// GoogleTest finds this through the argument's namespace and prints the JSON of a failing case
// instead of the struct's bytes.
void PrintTo(const BadDescription& bad, std::ostream* out) { *out << bad.json; }

class StationModelRefusalTest : public testing::TestWithParam<BadDescription> {};

TEST_P(StationModelRefusalTest, NamesTheWrongMember) {
    std::string error;
    EXPECT_FALSE(StationModel::LoadText(GetParam().json, error));
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
}

// Each description breaks one rule, often by the smallest step, such as hour 24 or a word of nine
// hex digits. The expected text carries the index as well, so a message that names the wrong
// element fails too.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, StationModelRefusalTest,
    testing::Values(
        BadDescription{"{", "not valid JSON"}, BadDescription{"[]", "JSON object"},
        BadDescription{R"({"units": [{}]})", "units[0]"},
        BadDescription{R"({"units": [{"word": "2B080100", "input": "0102"}]})", "units[0].input"},
        BadDescription{R"({"units": [{"word": "2B080100", "version": "0G"}]})", "units[0].version"},
        BadDescription{R"({"units": [{"word": "123456789"}]})", "units[0].word"},
        BadDescription{R"({"dateTime": "1234"})", "dateTime"},
        BadDescription{R"({"partChars": 10})", "partChars"},
        BadDescription{R"({"errorLog": [{"hour": 24}]})", "errorLog[0].hour"},
        BadDescription{R"({"units": [{"word": "51080400", "channelDiagnosis": ["12345"]}]})",
                       "channelDiagnosis[0]"},
        BadDescription{R"({"units": [{"word": "51080400", "channelDiagnosis": ["0000", "0004", "0000"]}]})",
                       "units[0].channelDiagnosis: needs one word per channel: 2, not 3"},
        BadDescription{R"({"units": [{"word": "07000000", "channelDiagnosis": ["0000"]}]})",
                       "units[0].channelDiagnosis: needs one word per channel: 0, not 1"}));

TEST(StationModelTest, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(StationModel::LoadFile("/nonexistent/station.json", error));
    EXPECT_NE(error.find("/nonexistent/station.json"), std::string::npos);
}

TEST(StationModelTest, WritesStayInsideTheirRanges) {
    std::string error;
    auto model = StationModel::LoadText(R"({"units": [{"word": "2B180101"}]})", error);
    ASSERT_TRUE(model) << error;
    // 254 plus two bytes ends exactly at 256 and is taken; from 255 the same two bytes would end
    // at 257.
    EXPECT_TRUE(model->WriteSettings(0, 254, {1, 2}));
    EXPECT_FALSE(model->WriteSettings(0, 255, {1, 2}));
    // The model has one unit, so index 1 is refused.
    EXPECT_FALSE(model->WriteSettings(1, 0, {1}));
    EXPECT_TRUE(model->SetForce(0, true, {0xFF}, {0x01}));
    EXPECT_FALSE(model->SetForce(0, false, {0xFF, 0}, {0x01, 0}));
    // The refused call for the outputs must leave them unforced, while the inputs stay forced.
    EXPECT_TRUE(model->Units()[0].inputForce.IsForced());
    EXPECT_FALSE(model->Units()[0].outputForce.IsForced());
    Bytes bytes;
    EXPECT_TRUE(model->WriteRegisters(0xFFFE, {7, 8}));
    EXPECT_FALSE(model->WriteRegisters(0xFFFF, {7, 8}));
    EXPECT_TRUE(model->ReadRegisters(0xFFFD, 3, bytes));
    // The byte at 0xFFFD was not written and reads 0. The refused write must not have stored its
    // first byte, or the last value would be 7 instead of 8.
    EXPECT_EQ(bytes, (Bytes{0, 7, 8}));
}

}  // namespace
}  // namespace ksvsim
