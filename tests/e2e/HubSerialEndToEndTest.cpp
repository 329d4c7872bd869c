/*
 * Runs the hub against a simulated station over a pseudo-terminal, from opening the link to the
 * bytes each unit ends up holding. A test connects, queues a group of requests and calls
 * RunUntilQuiet, which drives sending, answering and sweeping; only then are the hub's readings
 * compared with the station model. The connect group has to be answered first, because it builds
 * the unit list that the later checks index. The fixture's second copy of the model supplies the
 * expected input after the first has been moved into the station.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HubReadings.h"
#include "RunUntilQuiet.h"
#include "comm/serial/ComManager.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "sim/Hex.h"
#include "sim/SerialStation.h"

namespace {

// A station of other units than the sample: terminal, 4-channel analog input, 16-point output.
const char* const kOtherStation = R"({
  "switches": "00000000",
  "diagnosis": "00",
  "dateTime": "223E0C223800",
  "readOnly": "00",
  "units": [
    {"word": "07010000", "version": "010000000000"},
    {"word": "52080800", "version": "010000000000", "input": "0102030405060708"},
    {"word": "2C100002", "version": "010000000000", "output": "8001"}
  ],
  "errorLog": []
})";

// Reads an offset as the hub's raw bytes. 0xFFFFFFFF stands for "no offset": it comes back when
// the hub hands out no data or a block that is not four bytes long, so a missing value cannot pass
// for the valid offset 0.
uint32_t UnitOffset(CDataMgr& hub, int32_t index, int32_t kind) {
    DataBlock block(nullptr, 0, kind, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    hub.GetUnitData(index, &block);
    uint32_t offset = 0xFFFFFFFF;
    if (block.pData != nullptr && block.wLength == sizeof(offset)) std::memcpy(&offset, block.pData, sizeof(offset));
    return offset;
}

// The hub wired as at start-up: the real switch, the real USB transport on the simulated
// station's pty, and a web-API transport that is never used.
class HubSerialEndToEnd : public testing::Test {
protected:
    // The log manager is a singleton, so its error state is reset here rather than carried over
    // from an earlier test. Hub and switch each need a pointer to the other before anything
    // connects.
    void SetUp() override {
        platform::Clock::SetFakeTick(1000);
        LogManager::GetInstance().m_comErr.Reset();
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
        ASSERT_TRUE(model) << error;
        // Copied before the next statement moves the model into the station; the tests take their
        // expected bytes from this copy.
        m_model = std::make_unique<ksvsim::StationModel>(*model);
        ASSERT_TRUE(StartStation(std::move(*model)));
    }
    // The hub lets go of the link while the station's end still exists. The clock is not part of
    // the fixture, so the fake tick has to be undone by hand.
    void TearDown() override {
        m_hub.Disconnect();
        if (m_station) m_station->Stop();
        platform::Clock::UseSystemClock();
    }

    // Replaces a running station. Callers must ask m_station for SlavePath() again afterwards,
    // since the path belongs to the new object. The error text is dropped; a failed start shows
    // only as false.
    bool StartStation(ksvsim::StationModel model) {
        if (m_station) m_station->Stop();
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(model));
        std::string error;
        return m_station->Start(error);
    }

    // The worker's send and receive steps and the UI's 100 ms steps, until every queued request
    // has been answered and swept.
    bool RunUntilQuiet() { return ::RunUntilQuiet(m_hub, m_usb); }

    // The transports and the switch are declared before the hub, which holds pointers to them:
    // members are destroyed in reverse order, so the hub goes first.
    testing::NiceMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    std::unique_ptr<ksvsim::StationModel> m_model;
    std::unique_ptr<ksvsim::SerialStation> m_station;
};

TEST_F(HubSerialEndToEnd, ConnectReadsTheStationBuildsItsUnitsAndTakesItsProcessData) {
    ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    // Connecting alone reads no units: the count stays -1 until the connect group is answered.
    EXPECT_EQ(m_hub.GetUnitCount(), -1);
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());

    // Terminal (EtherCAT), 8-point input, 8-point input/output, 2-channel analog input,
    // IO-Link master with 16 input and 16 output bytes.
    ASSERT_EQ(m_hub.GetUnitCount(), 5);
    EXPECT_FALSE(m_hub.HasUnknownUnit());
    // Each offset is the sum of the sizes before it. Inputs: the terminal takes 0 bytes, the two
    // 8-point units 1 each, the analog unit 4, giving 0, 0, 1, 2, 6. Of the first four units only
    // the third has output, 1 byte, so the last two start at 1.
    const uint32_t inputOffsets[] = {0, 0, 1, 2, 6};
    const uint32_t outputOffsets[] = {0, 0, 0, 1, 1};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(UnitOffset(m_hub, i, kUnitInputOffset), inputOffsets[i]) << i;
        EXPECT_EQ(UnitOffset(m_hub, i, kUnitOutputOffset), outputOffsets[i]) << i;
    }
    MemMapItem pdoMapping(70, 0, 0, 0);
    EXPECT_TRUE(m_hub.RetrieveMemMap(0, &pdoMapping));  // only the EtherCAT terminal has it
    MemMapItem portItem(54, 0, 0, 0);
    EXPECT_TRUE(m_hub.RetrieveMemMap(4, 1, &portItem));  // an IO-Link master port item
    // Counted from the start of the whole input image, not of the unit: 6 is the master's own
    // input offset from the table above.
    EXPECT_EQ(portItem.wByteOffset, 6 + 31);

    m_hub.RequestSequence(kGroupUnitsKnown);
    ASSERT_TRUE(RunUntilQuiet());
    m_hub.RequestSequence(kGroupCyclic);
    ASSERT_TRUE(RunUntilQuiet());

    for (int32_t i = 0; i < 5; ++i) {
        const ksvsim::StationUnit& unit = m_model->Units()[static_cast<size_t>(i)];
        const std::vector<uint8_t> sent(unit.input.begin(), unit.input.end());
        EXPECT_EQ(UnitBytes(m_hub, i, kUnitInputData), KeptInput(unit.word, sent)) << i;
    }
    EXPECT_TRUE(m_station->RefusedLines().empty());
}

TEST_F(HubSerialEndToEnd, ReconnectingToAnotherStationRebuildsTheUnitList) {
    ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());
    ASSERT_EQ(m_hub.GetUnitCount(), 5);
    m_hub.Disconnect();
    EXPECT_EQ(m_hub.GetUnitCount(), 5);  // a disconnect keeps the model

    std::string error;
    auto other = ksvsim::StationModel::LoadText(kOtherStation, error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(StartStation(std::move(*other)));
    ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());
    ASSERT_EQ(m_hub.GetUnitCount(), 3);
    // Inputs and outputs are counted separately: the output unit starts at 0 although the analog
    // unit before it holds 8 input bytes.
    EXPECT_EQ(UnitOffset(m_hub, 1, kUnitInputOffset), 0u);
    EXPECT_EQ(UnitOffset(m_hub, 2, kUnitOutputOffset), 0u);
    m_hub.RequestSequence(kGroupCyclic);
    ASSERT_TRUE(RunUntilQuiet());
    // The top three bits of word 52080800 give family 2, which KeptInput leaves unreversed, so the
    // bytes are expected as sent.
    EXPECT_EQ(UnitBytes(m_hub, 1, kUnitInputData), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(HubSerialEndToEnd, ProcessDataThatComeInPartsReachEveryUnit) {
    ksvsim::StationModel split = *m_model;
    // Only the delivery changes, so the unsplit m_model still gives the expected bytes.
    split.SetPartChars(16);
    ASSERT_TRUE(StartStation(std::move(split)));
    ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());
    ASSERT_EQ(m_hub.GetUnitCount(), 5);
    m_hub.RequestSequence(kGroupCyclic);
    ASSERT_TRUE(RunUntilQuiet());
    for (int32_t i = 0; i < 5; ++i) {
        const ksvsim::StationUnit& unit = m_model->Units()[static_cast<size_t>(i)];
        const std::vector<uint8_t> sent(unit.input.begin(), unit.input.end());
        EXPECT_EQ(UnitBytes(m_hub, i, kUnitInputData), KeptInput(unit.word, sent)) << i;
    }
}

TEST_F(HubSerialEndToEnd, SettingsWriteCarriesTheLoginBytesOnTheWireButNotInTheTrace) {
    ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());
    // The EtherCAT terminal's settings bytes 64 to 95 are where network terminals keep their
    // web-access login; a write that covers them is traced with those bytes masked.
    std::vector<uint8_t> login(32, 'q');
    // The bytes must be stored first: the send below names only their length, 32, and offset, 64.
    ASSERT_TRUE(m_hub.SetUnitData(0, DataBlock(login.data(), 32, kUnitSettings, 0, 64, DataBlock::kSelectorEdit)));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_hub.ComSendData({3, 1, 1, 0}, SendCmdParams{32, 0, 64, 3}, SendQueuePosition::Back));
    ASSERT_TRUE(RunUntilQuiet());
    const std::string trace = testing::internal::GetCapturedStderr();
    // 'q' is 0x71, so this is eight of the 32 login bytes; a run of eight left unmasked is enough
    // to fail the check.
    const std::string loginHex = "7171717171717171";
    EXPECT_EQ(trace.find(loginHex), std::string::npos);
    // Shows that the write was traced at all; with an empty trace the check above would pass for
    // nothing.
    EXPECT_NE(trace.find("SEND CMD : CMD:3110"), std::string::npos);
    bool onTheWire = false;
    for (const std::string& line : m_station->ReceivedLines()) {
        // rfind with position 0 matches only at the start of the line, so the login must be in the
        // write command itself.
        if (line.rfind("CMD:3110", 0) == 0 && line.find(loginHex) != std::string::npos) onTheWire = true;
    }
    EXPECT_TRUE(onTheWire);

    // The station now holds the login and sends it back in the settings read.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_hub.ComSendData({3, 0, 1, 0}, SendCmdParams{0, 0, 0, 0}, SendQueuePosition::Back));
    ASSERT_TRUE(RunUntilQuiet());
    const std::string readTrace = testing::internal::GetCapturedStderr();
    EXPECT_NE(readTrace.find("CMD:3010,CNT:"), std::string::npos);
    EXPECT_EQ(readTrace.find(loginHex), std::string::npos);
}

}  // namespace
