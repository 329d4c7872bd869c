#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "HubFixtures.h"
#include "data/RequestOutcomes.h"

namespace {

using State = RequestOutcome::State;

TEST(RequestOutcomes, TheFirstOutcomeOfARequestStaysAndTheLinksEndEndsOnlyTheWaitingOnes) {
    RequestOutcomes outcomes;
    const uint32_t answered = outcomes.Ask();
    const uint32_t waiting = outcomes.Ask();
    EXPECT_NE(answered, 0u);
    EXPECT_NE(answered, waiting);
    outcomes.Answer(answered, State::Answered, {1, 2});
    outcomes.Answer(answered, State::Refused);
    outcomes.EndWaiting();
    EXPECT_EQ(outcomes.Get(answered).state, State::Answered);
    EXPECT_EQ(outcomes.Get(answered).reply, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(outcomes.Get(waiting).state, State::LinkEnded);
    EXPECT_EQ(outcomes.Get(0).state, State::Unknown);
    outcomes.Answer(12345, State::Answered);
    EXPECT_EQ(outcomes.Get(12345).state, State::Unknown);
}

// Memory stays bounded on a link that runs for days: only the last ended outcomes are kept, and no
// request that still waits is ever dropped.
TEST(RequestOutcomes, OnlyTheLastEndedOutcomesAreKeptAndEveryWaitingOne) {
    RequestOutcomes outcomes;
    const uint32_t waiting = outcomes.Ask();
    const uint32_t first = outcomes.Ask();
    outcomes.Answer(first, State::Answered);
    uint32_t last = 0;
    for (size_t i = 0; i < RequestOutcomes::kKeptEnded; ++i) {
        last = outcomes.Ask();
        outcomes.Answer(last, State::Refused);
    }
    EXPECT_EQ(outcomes.Get(first).state, State::Unknown);
    EXPECT_EQ(outcomes.Get(last).state, State::Refused);
    EXPECT_EQ(outcomes.Get(waiting).state, State::Waiting);
}

// A read joined to a copy that already serves too many requests never gets an answer of its own:
// only the youngest waiting requests are kept, however long the link lasts.
TEST(RequestOutcomes, OnlyTheYoungestWaitingRequestsAreKept) {
    RequestOutcomes outcomes;
    const uint32_t oldest = outcomes.Ask();
    uint32_t youngest = 0;
    for (size_t i = 0; i < RequestOutcomes::kKeptWaiting; ++i) youngest = outcomes.Ask();
    EXPECT_EQ(outcomes.Get(oldest).state, State::Unknown);
    EXPECT_EQ(outcomes.Get(oldest + 1).state, State::Waiting);
    EXPECT_EQ(outcomes.Get(youngest).state, State::Waiting);
}

class HubRequests : public testing::Test {
protected:
    void SetUp() override {
        // EtherCAT terminal, 8-point digital input, IO-Link master.
        ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0xD3001004}));
    }
    // A mail of the master queued; the hub's id of it.
    uint32_t SendMail() {
        SendCmdParams params;
        params.wP1 = 8;
        params.dwP2 = 2;
        params.wP3 = 1;
        return link.hub.ComSendMail(params, SendQueuePosition::Front);
    }
    // A forced-output write of the digital unit queued; the hub's id of it.
    uint32_t SendForcedOutputs() {
        SendCmdParams params;
        params.dwP2 = 1;
        EXPECT_TRUE(link.hub.ComSendData({5, 1, 2, 2}, params, SendQueuePosition::Front));
        return link.RequestIds().back();
    }

    HubWithQueue link;
};

// Each mail gets the answer to itself: the page's read keeps its bytes whatever the station
// answers or refuses later for another request, of the same index or not.
TEST_F(HubRequests, EachMailIsAnsweredByItsOwnReplyAlone) {
    const uint32_t page = SendMail();
    const uint32_t other = SendMail();
    ASSERT_NE(page, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_EQ(link.RequestIds(), (std::vector<uint32_t>{page, other}));
    EXPECT_EQ(link.hub.GetRequestOutcome(page).state, State::Waiting);
    // "IS", port 3 read, succeeded, no error codes, one byte 0x42; then the same index refused.
    ASSERT_TRUE(DeliverFor(link.hub, ServedRequests(page),
                           {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", "49530302000001004200"},
                            {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
    ASSERT_TRUE(DeliverFor(link.hub, ServedRequests(other),
                           {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "NG"}, {"MAIL", "4953"}, {"INDEX", "0024"},
                            {"SUBINDEX", "00"}, {"PORT", "03"}}));
    const RequestOutcome answered = link.hub.GetRequestOutcome(page);
    EXPECT_EQ(answered.state, State::Answered);
    ASSERT_GE(answered.reply.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(answered.reply.begin(), answered.reply.begin() + 9),
              (std::vector<uint8_t>{'I', 'S', 3, 2, 0, 0, 1, 0, 0x42}));
    EXPECT_EQ(link.hub.GetRequestOutcome(other).state, State::Refused);
}

// A clear is a mail that writes: one the link ended without an answer to is named as such, one
// made with no link is never queued and is named as not sent; a 5xx refusal is the station's error.
TEST_F(HubRequests, AClearIsAWriteNamedWhenUnansweredOrNeverSent) {
    const auto sendClear = [this](int32_t unit, UnitMailKind kind) {
        UnitMailParams mail;
        const uint16_t length = link.hub.SetUnitMail(unit, kind, mail);
        EXPECT_NE(length, 0u);
        SendCmdParams params;
        params.wP1 = length;
        params.dwP2 = static_cast<uint32_t>(unit);
        return link.hub.ComSendMail(params, SendQueuePosition::Front);
    };
    const uint32_t counts = sendClear(1, kMailOnCountClear);
    const uint32_t storage = sendClear(2, kMailDC);
    const uint32_t failed = sendClear(2, kMailDC);
    ASSERT_TRUE(DeliverFor(link.hub, ServedRequests(failed),
                           {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "NG"}, {"HTTP", "500"}, {"MAIL", "4443"}}));
    EXPECT_TRUE(link.hub.GetRequestOutcome(failed).stationError);
    EXPECT_TRUE(link.hub.TakeRefusedWrites().empty()) << "the page that sent a clear tells its refusal";
    EXPECT_EQ(link.hub.GetRequestOutcome(counts).state, State::Waiting);
    link.SetMode(ComMode::Closed);
    link.hub.Disconnect();
    EXPECT_EQ(link.hub.GetRequestOutcome(storage).state, State::LinkEnded);
    EXPECT_EQ(link.hub.TakeUnansweredWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::OnCountClear, 1},
                                         {RefusedWrite::What::PortStorageClear, 2}}));

    EXPECT_EQ(sendClear(1, kMailOnCountClear), 0u);
    EXPECT_EQ(link.hub.TakeUnsentWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::OnCountClear, 1, RefusedWrite::Why::NoLink}}));
}

// A write answered twice (its late answer and the answer to its resend) is one write answered:
// the other write of the same unit and command still waits, and is named at the link's end.
TEST_F(HubRequests, AWriteAnsweredTwiceLeavesTheOtherWriteOfItsUnitWaiting) {
    const uint32_t first = SendForcedOutputs();
    const uint32_t second = SendForcedOutputs();
    ASSERT_NE(first, second);
    for (int answer = 0; answer < 2; ++answer)
        DeliverFor(link.hub, ServedRequests(first), {{"CMD", "5122"}, {"UNIT", "01"}, {"RES", "OK"}});
    EXPECT_EQ(link.hub.GetRequestOutcome(first).state, State::Answered);
    EXPECT_EQ(link.hub.GetRequestOutcome(second).state, State::Waiting);
    EXPECT_EQ(link.hub.TakeUnansweredWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::Refused}}));
}

// The link's end tells the writes it never sent as not sent, not as maybe made, and ends every
// request still waiting.
TEST_F(HubRequests, AtTheLinksEndTheWritesNeverSentAreToldAsNotSent) {
    const uint32_t sent = SendForcedOutputs();
    const uint32_t queued = SendForcedOutputs();
    const uint32_t mail = SendMail();
    EXPECT_CALL(link.m_switch, TakeUnsentAtClose()).WillOnce(testing::Return(std::vector<uint32_t>{queued, mail}));
    link.hub.Disconnect();
    EXPECT_EQ(link.hub.TakeUnsentWrites(),
              (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::LinkEnded}}));
    EXPECT_EQ(link.hub.TakeUnansweredWrites(), (std::vector<RefusedWrite>{{RefusedWrite::What::ForcedIo, 1}}));
    EXPECT_EQ(link.hub.GetRequestOutcome(sent).state, State::LinkEnded);
    for (uint32_t request : {queued, mail}) EXPECT_EQ(link.hub.GetRequestOutcome(request).state, State::NotSent);
}

}  // namespace

// A reply that came but could not be read leaves the request neither answered nor refused: the
// station may have done it.
TEST_F(HubRequests, AMailWhoseReplyCouldNotBeReadIsFiledAsUnreadable) {
    const uint32_t mail = SendMail();
    DeliverFor(link.hub, ServedRequests(mail), {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "UNREADABLE"}});
    const RequestOutcome outcome = link.hub.GetRequestOutcome(mail);
    EXPECT_EQ(outcome.state, State::Unreadable);
    EXPECT_TRUE(outcome.reply.empty());
}
