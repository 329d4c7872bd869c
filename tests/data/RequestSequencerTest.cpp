/*
 * Checks which requests the hub queues for a request group, and in what order, over both USB and
 * the web connection. A test shapes what the hub knows by delivering unit orders and replies,
 * calls RequestSequence and reads the queue in link. The queue grows until ClearQueue, and the hub
 * remembers how far its round of unit diagnosis has come, so the order of calls matters. The link
 * mode decides the manifold codes and the number of log pages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HubFixtures.h"
#include "comm/serial/trace/LogManager.h"
#include "data/RequestGroup.h"

namespace {

using Codes = std::vector<uint16_t>;

// EtherCAT terminal (no channels), then six units with channels.
const std::vector<uint32_t> kSevenUnits = {0x07000000, 0x2B080100, 0x2B080100, 0x2C100002,
                                           0x51080400, 0x51080400, 0x2B080100};

class RequestGroups : public testing::TestWithParam<ComMode> {
protected:
    void SetUp() override { link.SetMode(GetParam()); }

    // Needs the seven-unit order delivered beforehand, as each reply holds seven values, one per
    // unit.
    void Settle() {
        // Two equal check-value replies settle every unit's check values.
        const Members values = {{"CMD", "3000"},
                                {"DATA", "00010002;00010002;00010002;00010002;00010002;00010002;00010002"}};
        ASSERT_TRUE(Deliver(link.hub, values));
        ASSERT_TRUE(Deliver(link.hub, values));
    }
    bool Usb() const { return GetParam() == ComMode::Usb; }
    std::vector<std::string> LogPositions() const {
        std::vector<std::string> positions;
        for (const QueuedRequest& request : link.Queue()) {
            if (request.code == 0x4000) positions.push_back(request.params.at("Pos"));
        }
        return positions;
    }

    HubWithQueue link;
};

TEST_P(RequestGroups, OnConnectQueuesSwitchUnitOrderAndReadOnlyData) {
    link.hub.RequestSequence(kGroupOnConnect);
    EXPECT_EQ(link.Codes(), (Codes{0x0004, 0x2000, 0x7010}));
    // Each request goes to the back, so the three stay in the order they were asked for.
    for (const QueuedRequest& request : link.Queue()) EXPECT_EQ(request.position, SendQueuePosition::Back);
}

TEST_P(RequestGroups, CyclicOnASettledStationAsksForStateAndLogOnly) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, kSevenUnits));
    Settle();
    link.hub.RequestSequence(kGroupCyclic);
    if (Usb()) {
        EXPECT_EQ(link.Codes(), (Codes{0x1000, 0x6000, 0x4000}));
        EXPECT_EQ(LogPositions(), (std::vector<std::string>{"00"}));
    } else {
        // Over the web the log is read in eight pages of 0x20 = 32, from 00 to E0, which together
        // span 256 positions. USB asks for one page at 00.
        EXPECT_EQ(link.Codes(), (Codes{0x1000, 0x6000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000,
                                       0x4000}));
        EXPECT_EQ(LogPositions(), (std::vector<std::string>{"00", "20", "40", "60", "80", "A0", "C0", "E0"}));
        EXPECT_EQ(link.Queue()[2].params.at("Req"), "20");
    }
}

TEST_P(RequestGroups, CyclicAsksForTheSettingsOfUnitsWhoseCheckValuesMoved) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, kSevenUnits));
    Settle();
    // Only the third value differs, and units count from 0, so unit 02 is the one to ask for. One
    // differing reply is enough.
    ASSERT_TRUE(Deliver(link.hub, {{"CMD", "3000"},
                                   {"DATA", "00010002;00010002;00010003;00010002;00010002;00010002;00010002"}}));
    link.hub.RequestSequence(kGroupCyclic);
    const Codes codes = link.Codes();
    ASSERT_EQ(codes.back(), 0x3010);
    EXPECT_EQ(link.Queue().back().params.at("Unit"), "02");
    // The count rules out requests for the six unchanged units, which a look at the last entry
    // alone would miss.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x3010), 1);
}

TEST_P(RequestGroups, UnitDiagnosisPassesGoRoundFiveUnitsAtATime) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, kSevenUnits));
    Settle();
    // This reply brings unit diagnosis into the cyclic pass; the settled test delivers none and
    // sees no 0x1010.
    ASSERT_TRUE(Deliver(link.hub, {{"CMD", "1000"}, {"DATA", "0100"}}));
    const auto diagUnits = [this] {
        std::vector<std::string> units;
        for (const QueuedRequest& request : link.Queue()) {
            if (request.code == 0x1010) units.push_back(request.params.at("Unit"));
        }
        return units;
    };
    const auto channelDiags = [this] {
        return std::count_if(link.Queue().begin(), link.Queue().end(),
                             [](const QueuedRequest& request) { return request.code == 0x1020; });
    };
    link.hub.RequestSequence(kGroupCyclic);
    EXPECT_EQ(diagUnits(), (std::vector<std::string>{"00", "01", "02", "03", "04"}));
    // The terminal unit has no channels.
    EXPECT_EQ(channelDiags(), 4);
    // The lambdas read the whole queue, so the first pass has to be removed. Clearing does not
    // reset the hub's place in the round: the next pass goes on at unit 05.
    link.ClearQueue();
    link.hub.RequestSequence(kGroupCyclic);
    // Two of the seven units are left, and the pass ends with them instead of wrapping round to
    // fill up to five.
    EXPECT_EQ(diagUnits(), (std::vector<std::string>{"05", "06"}));
    EXPECT_EQ(channelDiags(), 2);
    link.ClearQueue();
    link.hub.RequestSequence(kGroupCyclic);
    EXPECT_EQ(diagUnits(), (std::vector<std::string>{"00", "01", "02", "03", "04"}));
}

TEST_P(RequestGroups, ChannelDiagnosisOnlyForUnitsWithARealChannelCount) {
    // Terminal (0 channels), 8-point input, power unit (1), 16-point output, end units (255: no
    // channel count).
    ASSERT_TRUE(
        DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0xE0000000, 0x2C100002, 0xE7000000, 0xE7010000}));
    ASSERT_TRUE(Deliver(link.hub, {{"CMD", "1000"}, {"DATA", "0100"}}));
    std::vector<std::string> asked;
    // Six units at five a pass make a round of two passes: 00 to 04, then 05 alone. Four passes
    // are two rounds, and as 05 is an end unit, the second pass of each adds no channel request.
    for (int pass = 0; pass < 4; ++pass) {
        link.ClearQueue();
        link.hub.RequestSequence(kGroupCyclic);
        for (const QueuedRequest& request : link.Queue()) {
            if (request.code == 0x1020) asked.push_back(request.params.at("Unit"));
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"01", "02", "03", "01", "02", "03"}));
}

TEST_P(RequestGroups, ChecksumsAskForTheForcedSidesOfEachUnit) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0x2C100002}));
    // After this reply unit 02 is the only one that gets a request of its own: one 0x5022, with no
    // 0x5021 beside it.
    ASSERT_TRUE(Deliver(link.hub, {{"CMD", "5022"}, {"UNIT", "02"}, {"DATA", "0102"}, {"DATA2", "0304"}}));
    link.hub.RequestSequence(kGroupChecksums);
    if (Usb()) {
        EXPECT_EQ(link.Codes(), (Codes{0x3000, 0x2000, 0x5001, 0x5002, 0x5022}));
    } else {
        EXPECT_EQ(link.Codes(), (Codes{0x3000, 0x2000, 0x5201, 0x5202, 0x5022}));
    }
    EXPECT_EQ(link.Queue().back().params.at("Unit"), "02");
}

TEST_P(RequestGroups, UnitsKnownAsksForSettingsAndVersionOfEachUnitThenDiagnosisAndForcing) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100}));
    link.hub.RequestSequence(kGroupUnitsKnown);
    const uint16_t manifoldIn = Usb() ? 0x5001 : 0x5201;
    const uint16_t manifoldOut = Usb() ? 0x5002 : 0x5202;
    // Each unit gets 0x3010 and then 0x0010. Diagnosis follows for both units, but with a single
    // 0x1020, because the terminal has no channels.
    EXPECT_EQ(link.Codes(),
              (Codes{0x3010, 0x0010, 0x3010, 0x0010, 0x1010, 0x1010, 0x1020, manifoldIn, manifoldOut}));
}

TEST_P(RequestGroups, AnUnknownUnitAsksForStationAndFirstUnitDiagnosisAndTheLog) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x7F7F0000}));
    link.ClearQueue();
    link.hub.RequestSequence(kGroupNoUnits);
    const Codes codes = link.Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(Codes(codes.begin(), codes.begin() + 3), (Codes{0x1000, 0x1010, 0x4000}));
    EXPECT_EQ(link.Queue()[1].params.at("Unit"), "00");
    // Two diagnosis requests plus the log pages: 2 + 1 = 3 over USB, 2 + 8 = 10 over the web.
    EXPECT_EQ(codes.size(), Usb() ? 3u : 10u);
}

// A station without units has no first unit whose diagnosis could be read.
TEST_P(RequestGroups, NoUnitsAsksForStationDiagnosisAndTheLogOnly) {
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {}));
    link.ClearQueue();
    link.hub.RequestSequence(kGroupNoUnits);
    const Codes codes = link.Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(Codes(codes.begin(), codes.begin() + 2), (Codes{0x1000, 0x4000}));
    EXPECT_EQ(codes.size(), Usb() ? 2u : 9u);
}

TEST_P(RequestGroups, KeepAliveAndUnknownGroups) {
    link.hub.RequestSequence(kGroupKeepAlive);
    EXPECT_EQ(link.Codes(), (Codes{0x0000}));
    link.ClearQueue();
    // Neither 7 nor -1 matches a group that sends anything, so the queue stays empty.
    link.hub.RequestSequence(7);
    link.hub.RequestSequence(-1);
    EXPECT_TRUE(link.Codes().empty());
}

TEST_P(RequestGroups, CommandErrorGoesToTheFrontWithTheLastErrorKind) {
    // The error lives in a process-wide singleton, not in the fixture, so it is reset at the end
    // to keep it from later tests.
    LogManager::GetInstance().m_comErr.Set(0x3010, 1, ComErrInfo::kChecksum, 1);
    link.hub.RequestSequence(kGroupCommandError);
    ASSERT_EQ(link.Queue().size(), 1u);
    EXPECT_EQ(link.Queue()[0], (QueuedRequest{0x0200, {{"DATA", "07"}}, SendQueuePosition::Front}));
    LogManager::GetInstance().m_comErr.Reset();
}

TEST_P(RequestGroups, PerUnitStepsSendNothingWhileTheUnitCountIsUnknown) {
    // No unit order was delivered, so the per-unit steps have nothing to go over. The two manifold
    // requests name no unit and are still queued.
    link.hub.RequestSequence(kGroupUnitsKnown);
    const uint16_t manifoldIn = Usb() ? 0x5001 : 0x5201;
    const uint16_t manifoldOut = Usb() ? 0x5002 : 0x5202;
    EXPECT_EQ(link.Codes(), (Codes{manifoldIn, manifoldOut}));
}

// Each test runs once per mode; the Http runs carry the suffix WebApi, which matters when
// filtering tests by name.
INSTANTIATE_TEST_SUITE_P(UsbAndWeb, RequestGroups, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             return info.param == ComMode::Usb ? std::string("Usb") : std::string("WebApi");
                         });

}  // namespace
