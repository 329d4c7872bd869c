#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "HubFixtures.h"
#include "data/RefusedWrite.h"
#include "data/UnansweredWrites.h"

namespace {

// One step on the link: a request queued by a window, or a reply of the station.
struct LinkStep {
    enum class Kind { Asked, Replied } kind;
    uint16_t code;
    uint8_t unit;
    const char* result;  // the reply's RES; none for a request
};

LinkStep Asked(uint16_t code, uint8_t unit) {
    return {LinkStep::Kind::Asked, code, unit, nullptr};
}
LinkStep Replied(uint16_t code, uint8_t unit, const char* result = "OK") {
    return {LinkStep::Kind::Replied, code, unit, result};
}
// A reply that names no unit and carries no result, as the clock's and the error log's do.
LinkStep RepliedBare(uint16_t code) {
    return {LinkStep::Kind::Replied, code, 0, nullptr};
}

std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void Play(HubWithQueue& link, const LinkStep& step) {
    if (step.kind == LinkStep::Kind::Asked) {
        SendCmdCode digits{(step.code >> 12) & 0xF, (step.code >> 8) & 0xF, (step.code >> 4) & 0xF,
                           step.code & 0xF};
        SendCmdParams params;
        params.dwP2 = step.unit;
        ASSERT_TRUE(link.hub.ComSendData(digits, params, SendQueuePosition::Front));
        return;
    }
    if (step.result == nullptr)
        Deliver(link.hub, {{"CMD", Hex(step.code, 4)}});
    else
        Deliver(link.hub, {{"CMD", Hex(step.code, 4)}, {"UNIT", Hex(step.unit, 2)}, {"RES", step.result}});
}

struct UnansweredCase {
    const char* name;
    std::vector<LinkStep> steps;
    std::vector<RefusedWrite> unanswered;
};

const RefusedWrite kForcedIo1{RefusedWrite::What::ForcedIo, 1};
const RefusedWrite kClock{RefusedWrite::What::Clock, 0};
const RefusedWrite kErrorLog{RefusedWrite::What::ErrorLog, 0};

// What a link that ends after the steps leaves unanswered: a write is answered by its own reply,
// taken or refused, and by nothing else; the reads of its unit, however many were asked or
// answered, confirm nothing.
TEST(UnansweredWrites, AWriteIsUnansweredExactlyUntilItsOwnReplyCame) {
    const std::vector<UnansweredCase> cases{
        {"queued, the station silent", {Asked(0x5122, 1), Asked(0x5022, 1)}, {kForcedIo1}},
        {"taken", {Asked(0x5122, 1), Asked(0x5022, 1), Replied(0x5122, 1)}, {}},
        {"refused", {Asked(0x5122, 1), Replied(0x5122, 1, "NG")}, {}},
        {"read back, its own reply missing", {Asked(0x5122, 1), Asked(0x5022, 1), Replied(0x5022, 1)}, {kForcedIo1}},
        {"taken, with periodic reads asked and answered fewer times",
         {Asked(0x5022, 1), Asked(0x5122, 1), Asked(0x5022, 1), Asked(0x5022, 1), Replied(0x5122, 1),
          Replied(0x5022, 1)},
         {}},
        {"two writes, one reply", {Asked(0x5122, 1), Asked(0x5122, 1), Replied(0x5122, 1)}, {kForcedIo1}},
        {"two writes, two replies", {Asked(0x5122, 1), Asked(0x5122, 1), Replied(0x5122, 1), Replied(0x5122, 1)}, {}},
        {"the write of another unit answered", {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 2)}, {kForcedIo1}},
        {"the inputs answered, not the outputs", {Asked(0x5122, 1), Asked(0x5121, 1), Replied(0x5121, 1)}, {kForcedIo1}},
        {"inputs and outputs of a unit named once",
         {Asked(0x5121, 3), Asked(0x5122, 3)},
         {{RefusedWrite::What::ForcedIo, 3}}},
        {"reads alone", {Asked(0x5022, 1), Asked(0x3010, 2)}, {}},
        {"the clock set, the station silent", {Asked(0x0100, 0)}, {kClock}},
        {"the clock set and answered", {Asked(0x0100, 0), RepliedBare(0x0100)}, {}},
        {"the error log cleared and answered", {Asked(0x4100, 0), RepliedBare(0x4100)}, {}},
        {"the error log cleared, the clock answered", {Asked(0x4100, 0), Asked(0x0100, 0), RepliedBare(0x0100)}, {kErrorLog}},
        {"the clock set twice, one answer", {Asked(0x0100, 0), Asked(0x0100, 0), RepliedBare(0x0100)}, {kClock}},
        {"a forced I/O reply naming no unit answers nothing", {Asked(0x5122, 1), RepliedBare(0x5122)}, {kForcedIo1}},
    };
    for (const UnansweredCase& c : cases) {
        SCOPED_TRACE(c.name);
        HubWithQueue link;
        for (const LinkStep& step : c.steps) Play(link, step);
        EXPECT_EQ(link.hub.TakeUnansweredWrites(), c.unanswered);
        EXPECT_TRUE(link.hub.TakeUnansweredWrites().empty()) << "told once";
    }
}

// An IO-Link parameter write (an "IS" mail that writes) is answered only by the reply to its own
// request, never by a reply of its unit's code; the unit's writes are named once.
TEST(UnansweredWrites, AnIolinkParameterWriteIsAnsweredOnlyByItsOwnRequestsReply) {
    UnansweredWrites writes;
    const auto iolinkWrite = [&writes](uint8_t unit, uint32_t request) {
        writes.Asked(0xE210, RefusedWrite{RefusedWrite::What::IolinkParams, unit}, request);
    };
    iolinkWrite(2, 7);
    iolinkWrite(2, 8);
    iolinkWrite(3, 10);
    writes.Asked(0x5122, RefusedWrite::FromWrite(0x5122, 2).value(), 9);
    writes.Answered(0x5122, 2);
    writes.AnsweredRequest(7);
    writes.AnsweredRequest(10);
    EXPECT_EQ(writes.Take(), (std::vector<RefusedWrite>{{RefusedWrite::What::IolinkParams, 2}}));
    iolinkWrite(4, 11);
    iolinkWrite(4, 0);
    writes.Answered(0xE210, 4);
    EXPECT_EQ(writes.TakeRequests({11}),
              (std::vector<RefusedWrite>{{RefusedWrite::What::IolinkParams, 4}}));
    EXPECT_FALSE(writes.AnyWaiting());
}

// A settings write is answered by its own reply, never by the reply to a read of its unit, and
// named as settings.
TEST(UnansweredWrites, ASettingsWriteIsAnsweredByItsOwnReply) {
    UnansweredWrites writes;
    for (uint32_t unit : {4u, 5u}) writes.Asked(0x3110, RefusedWrite::FromWrite(0x3110, unit).value());
    writes.Answered(0x3010, 5);
    writes.Answered(0x3110, 4);
    EXPECT_EQ(writes.Take(), (std::vector<RefusedWrite>{{RefusedWrite::What::Settings, 5}}));
}

// A write confirmed once the link has ended is never sent: it is not queued, and it is no
// unanswered write of the link but one told at once as not sent, once; a read is left as before.
TEST(UnansweredWrites, AWriteAskedWithNoLinkIsNotQueuedAndIsToldAsNotSent) {
    HubWithQueue link(ComMode::Closed);
    SendCmdParams params;
    params.dwP2 = 1;
    EXPECT_FALSE(link.hub.ComSendData({5, 1, 2, 2}, params, SendQueuePosition::Front));
    EXPECT_TRUE(link.Queue().empty());
    EXPECT_TRUE(link.hub.TakeUnansweredWrites().empty());
    RefusedWrite unsent = kForcedIo1;
    unsent.why = RefusedWrite::Why::NoLink;
    EXPECT_EQ(link.hub.TakeUnsentWrites(), (std::vector<RefusedWrite>{unsent}));
    EXPECT_TRUE(link.hub.TakeUnsentWrites().empty()) << "told once";
    EXPECT_TRUE(link.hub.ComSendData({5, 0, 2, 2}, params, SendQueuePosition::Front));
    EXPECT_EQ(link.Codes(), (std::vector<uint16_t>{0x5022}));
    EXPECT_TRUE(link.hub.TakeUnsentWrites().empty());
}

// A write the queue does not take is never sent, so it is told at once as not sent, the writes of
// both forced sides of a unit named once; a read the queue refuses is not named.
TEST(UnansweredWrites, AWriteTheQueueRefusesIsToldAsNotSent) {
    HubWithQueue link;
    ON_CALL(link.m_switch, ReserveSend(testing::_, testing::_, testing::_, testing::_, testing::_))
        .WillByDefault(testing::Return(false));
    SendCmdParams params;
    params.dwP2 = 1;
    EXPECT_FALSE(link.hub.ComSendData({5, 1, 2, 1}, params, SendQueuePosition::Back));
    EXPECT_FALSE(link.hub.ComSendData({5, 1, 2, 2}, params, SendQueuePosition::Back));
    EXPECT_FALSE(link.hub.ComSendData({5, 0, 2, 2}, params, SendQueuePosition::Back));
    EXPECT_TRUE(link.hub.TakeUnansweredWrites().empty());
    RefusedWrite unsent = kForcedIo1;
    unsent.why = RefusedWrite::Why::NotQueued;
    EXPECT_EQ(link.hub.TakeUnsentWrites(), (std::vector<RefusedWrite>{unsent}));
}

struct HeldRefusalsCase {
    const char* name;
    std::vector<LinkStep> steps;
    bool linkUp;
    std::vector<RefusedWrite> taken;
};

// The refusals of writes sent together come in one take: none is taken while a write of the link
// still waits for its answer, all of them once none waits or the link is down.
TEST(UnansweredWrites, RefusalsAreHeldWhileAWriteOfTheLinkWaitsForItsAnswer) {
    const RefusedWrite forcedIo2{RefusedWrite::What::ForcedIo, 2};
    const RefusedWrite forcedIo1Unreadable{RefusedWrite::What::ForcedIo, 1, RefusedWrite::Why::Unreadable};
    const char* const kUnreadable = CComToDataIF::kUnreadableResult;
    const std::vector<HeldRefusalsCase> cases{
        {"one write refused", {Asked(0x5122, 1), Replied(0x5122, 1, "NG")}, true, {kForcedIo1}},
        {"one of two refused, the other waiting",
         {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 2, "NG")},
         true,
         {}},
        {"both refused",
         {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 2, "NG"), Replied(0x5122, 1, "NG")},
         true,
         {forcedIo2, kForcedIo1}},
        {"one refused, the other taken",
         {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 2, "NG"), Replied(0x5122, 1)},
         true,
         {forcedIo2}},
        {"one refused, the link ended with the other waiting",
         {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 2, "NG")},
         false,
         {forcedIo2}},
        {"a read waiting holds nothing", {Asked(0x5122, 1), Asked(0x5022, 1), Replied(0x5122, 1, "NG")}, true, {kForcedIo1}},
        // A reply that came but could not be read answers its write, which is told with the refusals.
        {"a reply unreadable, then another write refused",
         {Asked(0x5122, 1), Replied(0x5122, 1, kUnreadable), Asked(0x5122, 2), Replied(0x5122, 2, "NG")},
         true,
         {forcedIo1Unreadable, forcedIo2}},
        {"a reply unreadable while another write waits",
         {Asked(0x5122, 1), Asked(0x5122, 2), Replied(0x5122, 1, kUnreadable)},
         true,
         {}},
    };
    for (const HeldRefusalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        HubWithQueue link;
        for (const LinkStep& step : c.steps) Play(link, step);
        if (!c.linkUp) link.SetMode(ComMode::Closed);
        EXPECT_EQ(link.hub.TakeRefusedWrites(), c.taken);
    }
}

// The writes of a link that ended went with its queue: a new link starts with none.
TEST(UnansweredWrites, ANewLinkStartsWithNone) {
    HubWithQueue link;
    Play(link, Asked(0x5122, 1));
    EXPECT_CALL(link.m_switch, Connect(testing::_, testing::_)).WillOnce(testing::Return(true));
    EXPECT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    EXPECT_TRUE(link.hub.TakeUnansweredWrites().empty());
}

}  // namespace
