/*
 * Feeds a CDataMgr scripted replies and checks how the station's single diagnosis byte governs
 * what the hub holds about its units. The fixture first delivers a unit order of three units,
 * because the later replies address units by their place in it. The helpers then deliver the
 * station byte (CMD 1000), a unit's word (1010) or its channel words (1020), and the tests look at
 * the error list and at whether the diagnoses count as read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixtures.h"
#include "data/CDataMgr.h"

namespace {

// A terminal unit, a 4-channel analog input unit and an 8-point digital input unit.
constexpr uint32_t kAnalogInput = 0x52080800;
constexpr uint32_t kDigitalInput = 0x2B080100;

class StationDiagnosisHub : public testing::Test {
protected:
    // Places in this list are the unit numbers used below: 0 terminal, 1 analog, 2 digital.
    void SetUp() override { ASSERT_TRUE(DeliverUnitOrder(m_hub, {0x07000000, kAnalogInput, kDigitalInput})); }
    void StationByte(const std::string& data) {
        ASSERT_TRUE(Deliver(m_hub, {{"CMD", "1000"}, {"DATA", data}}));
    }
    void UnitWord(const std::string& unit, const std::string& data) {
        ASSERT_TRUE(Deliver(m_hub, {{"CMD", "1010"}, {"UNIT", unit}, {"DATA", data}}));
    }
    void ChannelWords(const std::string& unit, const std::string& data) {
        ASSERT_TRUE(Deliver(m_hub, {{"CMD", "1020"}, {"UNIT", unit}, {"DATA", data}}));
    }
    // Every unit's diagnosis read while the station byte is set.
    void ReadEveryUnit() {
        UnitWord("00", "0000");
        UnitWord("01", "0000");
        // One word per channel, so 0002 in second place is reported as channel 1 of unit 1.
        ChannelWords("01", "0000;0002;0000;0000");
        // A unit's own word has no channel; its entry carries 255 there instead.
        UnitWord("02", "8000");
        ChannelWords("02", "0000;0000;0000;0000;0000;0000;0000;0000");
    }

    CDataMgr m_hub;
};

TEST_F(StationDiagnosisHub, StationByteBackToZeroClearsEveryUnitsDiagnosisAndTheErrorList) {
    StationByte("0100");
    ReadEveryUnit();
    ASSERT_EQ(m_hub.GetErrorList(), (std::vector<UnitErrorEntry>{{0x0002, 1, kAnalogInput, 1},
                                                                  {0x8000, 255, kDigitalInput, 2}}));

    StationByte("0000");

    EXPECT_TRUE(m_hub.GetErrorList().empty());
    EXPECT_EQ(HexOf(UnitBytes(m_hub, 2, kUnitDiagnosis)), "0000");
    // Raised again: the next unit replies count as before.
    StationByte("0100");
    UnitWord("02", "0800");
    EXPECT_EQ(m_hub.GetErrorList(), (std::vector<UnitErrorEntry>{{0x0800, 255, kDigitalInput, 2}}));
}

TEST_F(StationDiagnosisHub, StationByteStillSetKeepsTheUnitsDiagnosis) {
    StationByte("0100");
    ReadEveryUnit();
    StationByte("0100");
    EXPECT_EQ(m_hub.GetErrorList().size(), 2u);
}

TEST_F(StationDiagnosisHub, DiagnosesCountAsReadOnlyOnceTheStationByteAndEveryUnitHaveBeenRead) {
    EXPECT_FALSE(m_hub.HasReadDiagnoses()) << "nothing read since the connect";
    UnitWord("00", "0000");
    // The terminal unit needs no channel words: the last check passes without any for unit 00.
    UnitWord("01", "0000");
    UnitWord("02", "0000");
    EXPECT_FALSE(m_hub.HasReadDiagnoses()) << "the station byte is still unknown";
    StationByte("0100");
    EXPECT_FALSE(m_hub.HasReadDiagnoses()) << "the units' channels are still unknown";
    ChannelWords("01", "0000;0000;0000;0000");
    EXPECT_FALSE(m_hub.HasReadDiagnoses()) << "the digital unit's points are still unknown";
    ChannelWords("02", "0000;0000;0000;0000;0000;0000;0000;0000");
    EXPECT_TRUE(m_hub.HasReadDiagnoses());
}

TEST_F(StationDiagnosisHub, StationByteZeroAnswersForEveryUnitAtOnce) {
    // Zero rules out a diagnosis in every unit, so no unit reply is needed.
    StationByte("0000");
    EXPECT_TRUE(m_hub.HasReadDiagnoses());
}

TEST_F(StationDiagnosisHub, ConnectStartsTheReadingAgain) {
    StationByte("0000");
    ASSERT_TRUE(m_hub.HasReadDiagnoses());
    // No transport is wired: the connect fails and the model stays, so clear it as a connect does.
    m_hub.ClearUnits();
    // The same three units return, so a false answer comes from the forgotten readings and not
    // from an empty station.
    ASSERT_TRUE(DeliverUnitOrder(m_hub, {0x07000000, kAnalogInput, kDigitalInput}));
    EXPECT_FALSE(m_hub.HasReadDiagnoses());
}

}  // namespace
