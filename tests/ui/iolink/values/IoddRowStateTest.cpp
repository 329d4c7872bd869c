/*
 * Drives the request state of a row by hand and checks what the row would show and tell the user.
 * A request is announced with Sent, the hub's statuses are fed in through Update, and Unanswered,
 * Failed or WriteMaybeMade bring news that does not come from those statuses. LastOutcome can be
 * read repeatedly, while the TakeUntold calls hand out their news once, so the order of calls
 * within a test matters. A new Sent starts over and drops the last outcome together with a refusal
 * not yet told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/units/IsduParam.h"
#include "ui/iolink/values/IoddRowState.h"

namespace {

using Outcome = IoddRowState::Outcome;
using Request = IoddRowState::Request;

// The hub's view of a parameter: its status, the last write's outcome and whether the device
// ever sent the value; the codes belong to whichever failed.
struct Hub {
    // The device status gets the codes whatever its state, the write status only when it is
    // failed. Hub(kOk, kFailed, true, 0x80, 0x30) therefore carries the codes in both, although
    // its device status reads as succeeded.
    Hub(int32_t state, int32_t writeState, bool fromDevice, uint8_t errorCode = 0,
        uint8_t additionalCode = 0) {
        device.nState = state;
        device.bFromDevice = fromDevice;
        device.byErrorCode = errorCode;
        device.byAdditionalCode = additionalCode;
        write.nState = writeState;
        if (writeState == IsduParam::kStateFailed) {
            write.byErrorCode = errorCode;
            write.byAdditionalCode = additionalCode;
        }
    }
    IolinkDeviceQuery device;
    IolinkDeviceQuery write;
};

constexpr int32_t kFailed = IsduParam::kStateFailed;
constexpr int32_t kOk = IsduParam::kStateSucceeded;
constexpr int32_t kPending = IsduParam::kStatePending;
constexpr int32_t kNever = IsduParam::kStateNeverRead;

// One refresh of the row: the statuses fed in, the outcome expected right after them, and whether
// a device refusal is then waiting to be told.
struct Step {
    Hub hub;
    Outcome outcome;
    bool refusalTold;
};

struct StateCase {
    const char* what;
    Request request;
    std::vector<Step> steps;
    // The error code is the high byte and the additional code the low one: 0x80 and 0x30 give
    // 0x8030. Like holdsRecord, it is checked once, after the last step.
    uint16_t deviceError;
    // False when a read has failed, even if the hub still marks the value as sent by the device; a
    // refused write leaves it true.
    bool holdsRecord;
};

// The steps of a case go to one state object, so a later step also checks what the earlier ones
// left behind. In the first case the last step has no codes any more, yet DeviceError must still
// give 0x8030 from the refusal.
TEST(IoddRowStateTest, TheOutcomeOfTheLastRequestStandsUntilTheNext) {
    const std::vector<StateCase> cases{
        {"a write refused by the device, then read back: the refusal stands and is told once",
         Request::kWrite,
         {{Hub(kPending, kPending, true), Outcome::kSending, false},
          {Hub(kFailed, kFailed, true, 0x80, 0x30), Outcome::kFailed, true},
          {Hub(kOk, kFailed, true, 0x80, 0x30), Outcome::kFailed, false},
          {Hub(kOk, kFailed, true), Outcome::kFailed, false}},
         0x8030,
         true},
        {"a refused write and its read-back seen in one refresh",
         Request::kWrite,
         {{Hub(kOk, kFailed, true, 0x80, 0x23), Outcome::kFailed, true}},
         0x8023,
         true},
        {"a write taken and read back",
         Request::kWrite,
         {{Hub(kOk, kPending, true), Outcome::kSending, false}, {Hub(kOk, kOk, true), Outcome::kDone, false}},
         0,
         true},
        {"a read the device refuses: failed, nothing to tell",
         Request::kRead,
         {{Hub(kFailed, kPending, false, 0x80, 0x11), Outcome::kFailed, false}},
         0x8011,
         false},
        {"a read of a value read before that fails: the held value is no longer the device's",
         Request::kRead,
         {{Hub(kFailed, kPending, true, 0x80, 0x11), Outcome::kFailed, false}},
         0x8011,
         false},
        {"a value never asked for by the page shows the hub's status",
         Request::kNone,
         {{Hub(kNever, kNever, false), Outcome::kNone, false},
          {Hub(kOk, kNever, true), Outcome::kDone, false}},
         0,
         true},
        {"a value the hub holds pending for a request the page did not make: not confirmed until its answer",
         Request::kNone,
         {{Hub(kPending, kPending, false), Outcome::kUnconfirmed, false},
          {Hub(kOk, kPending, true), Outcome::kDone, false}},
         0,
         true},
    };
    for (const StateCase& test : cases) {
        SCOPED_TRACE(test.what);
        IoddRowState state;
        // Without Sent the state is that of a value the page never asked for, and its outcome
        // follows the hub's statuses alone.
        if (test.request != Request::kNone) state.Sent(test.request);
        for (size_t i = 0; i < test.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            state.Update(test.steps[i].hub.device, test.steps[i].hub.write);
            EXPECT_EQ(state.LastOutcome(), test.steps[i].outcome);
            // Taking the refusal clears it, so it is asked for at each step, also where none is
            // expected. That is how the first case proves that three failed steps in a row tell
            // the user once.
            EXPECT_EQ(state.TakeUntoldRefusal(), test.steps[i].refusalTold);
        }
        EXPECT_EQ(state.DeviceError(), test.deviceError);
        EXPECT_EQ(state.HoldsDeviceRecord(), test.holdsRecord);
    }
}

void Update(IoddRowState& state, const Hub& hub) { state.Update(hub.device, hub.write); }

TEST(IoddRowStateTest, ANewRequestOrAFailureOfThePageEndsTheLastOutcome) {
    IoddRowState state;
    state.Sent(Request::kWrite);
    Update(state, Hub(kFailed, kFailed, true, 0x80, 0x30));
    // The refusal above has not been taken yet. The new request must drop it, or it would be told
    // while the read is under way.
    state.Sent(Request::kRead);
    EXPECT_FALSE(state.TakeUntoldRefusal());
    EXPECT_EQ(state.LastOutcome(), Outcome::kSending);
    // The write status is still pending, but a read ends with the device status and does not wait
    // for it.
    Update(state, Hub(kOk, kPending, true));
    EXPECT_EQ(state.LastOutcome(), Outcome::kDone);
    state.Sent(Request::kRead);
    state.Failed();
    // A succeeded status that comes after Failed must not turn the row back to done. The failure
    // is the page's own, so there is no device error, and the held value no longer counts as the
    // device's.
    Update(state, Hub(kOk, kPending, true));
    EXPECT_EQ(state.LastOutcome(), Outcome::kFailed);
    EXPECT_EQ(state.DeviceError(), 0);
    EXPECT_FALSE(state.HoldsDeviceRecord());
}

// Only the page's own request in flight shows as sending: once it has ended, the hub's pending mark
// of a later request by another asker (which may never be answered) leaves the row not confirmed.
TEST(IoddRowStateTest, TheHubsPendingMarkIsSendingOnlyForThePagesOwnRequestInFlight) {
    for (const Request request : {Request::kRead, Request::kWrite}) {
        SCOPED_TRACE(request == Request::kRead ? "read" : "write");
        IoddRowState state;
        state.Sent(request);
        Update(state, Hub(kPending, kPending, false));
        EXPECT_EQ(state.LastOutcome(), Outcome::kSending);
        // Both statuses succeed here, so the same update ends a read as well as a write.
        Update(state, Hub(kOk, kOk, true));
        ASSERT_EQ(state.LastOutcome(), Outcome::kDone);
        Update(state, Hub(kPending, kPending, true));
        EXPECT_EQ(state.LastOutcome(), Outcome::kUnconfirmed);
        Update(state, Hub(kOk, kOk, true));
        EXPECT_EQ(state.LastOutcome(), Outcome::kDone);
    }
}

// A failure with no device error is the station's refusal of the mail: told once, and only for a
// request of the page still in flight. A request the page gave up on is told as unanswered, also
// when the hub's status then reads as a failure without a device error.
TEST(IoddRowStateTest, AFailureWithoutADeviceErrorIsTheStationsRefusal) {
    struct RefusalCase {
        const char* what;
        Request request;
        // Unanswered is called before the hub's statuses are seen, so the page has already given
        // up when they arrive.
        bool timedOutFirst;
        Hub hub;
        // At most one of the three expectations is true in a case. With all three false the row
        // still fails, but there is nothing to tell.
        bool stationRefusal;
        bool deviceRefusal;
        bool noAnswer = false;
    };
    // A read is judged by the device status and a write by the write status: the write refused by
    // the station fails although its device status is still pending. A read the device refused
    // carries codes, so it is not the station's refusal, and it is not told as a device refusal
    // either; that is kept for writes.
    const RefusalCase cases[] = {
        {"a read whose mail the station refused", Request::kRead, false, Hub(kFailed, kPending, false), true, false},
        {"a write whose mail the station refused", Request::kWrite, false, Hub(kPending, kFailed, true), true, false},
        {"a read the device refused", Request::kRead, false, Hub(kFailed, kPending, true, 0x80, 0x11), false, false},
        {"a write the device refused", Request::kWrite, false, Hub(kFailed, kFailed, true, 0x80, 0x30), false, true},
        {"a read the page failed on its time-out", Request::kRead, true, Hub(kFailed, kPending, false), false, false,
         true},
        {"a write the page failed on its time-out", Request::kWrite, true, Hub(kPending, kFailed, true), false, false,
         true},
        {"a read the page failed on its time-out, its status still pending", Request::kRead, true,
         Hub(kPending, kPending, false), false, false, true},
        {"a value the page never asked for", Request::kNone, false, Hub(kFailed, kPending, false), false, false},
    };
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(test.what);
        IoddRowState state;
        if (test.request != Request::kNone) state.Sent(test.request);
        if (test.timedOutFirst) state.Unanswered();
        Update(state, test.hub);
        EXPECT_EQ(state.LastOutcome(), Outcome::kFailed);
        EXPECT_EQ(state.TakeUntoldStationRefusal(), test.stationRefusal);
        EXPECT_EQ(state.TakeUntoldRefusal(), test.deviceRefusal);
        EXPECT_EQ(state.TakeUntoldNoAnswer(), test.noAnswer);
        // The hub keeps its failed status between refreshes, so the same statuses come in again.
        // Seeing them a second time must not raise news that has already been taken.
        Update(state, test.hub);
        EXPECT_FALSE(state.TakeUntoldStationRefusal()) << "told twice";
        EXPECT_FALSE(state.TakeUntoldNoAnswer()) << "told twice";
    }
}

// A write whose reply leaves open whether it was made is not confirmed, told once by why and never
// as a refusal, whatever the hub's status says before or after: the station's error leaves it
// failed with no device error, an unreadable reply pending. The read-back does not end it; the
// next request does.
TEST(IoddRowStateTest, AWriteThatMayHaveBeenMadeStandsNotConfirmedUntilTheNextRequest) {
    using MaybeMade = IoddRowState::MaybeMade;
    struct MaybeMadeCase {
        const char* what;
        MaybeMade why;
        Hub answered;
        // True when the row sees the hub's statuses before it learns that the write may have been
        // made.
        bool hubSeenFirst;
    };
    const MaybeMadeCase cases[] = {
        {"the station's error, its failed status seen after", MaybeMade::kStationError,
         Hub(kFailed, kFailed, true), false},
        {"the station's error, its failed status seen first", MaybeMade::kStationError,
         Hub(kFailed, kFailed, true), true},
        {"an unreadable reply", MaybeMade::kUnreadable, Hub(kPending, kPending, true), false},
    };
    for (const MaybeMadeCase& test : cases) {
        SCOPED_TRACE(test.what);
        IoddRowState state;
        state.Sent(Request::kWrite);
        // A failed write without codes would by itself be told as the station's refusal.
        // WriteMaybeMade follows it here and must withdraw that news before anyone takes it.
        if (test.hubSeenFirst) Update(state, test.answered);
        state.WriteMaybeMade(test.why);
        // Only the device status moves on to succeeded; the write status stays as the reply left
        // it, failed or pending.
        const Hub readBack(kOk, test.answered.write.nState, true);
        for (const Hub& hub : {test.answered, readBack}) {
            Update(state, hub);
            EXPECT_EQ(state.LastOutcome(), Outcome::kUnconfirmed);
            EXPECT_FALSE(state.TakeUntoldStationRefusal());
            EXPECT_FALSE(state.TakeUntoldRefusal());
        }
        // Taken after both updates, so the reason has to outlast the read-back. The second take
        // finds kNone.
        EXPECT_EQ(state.TakeUntoldMaybeMadeWrite(), test.why);
        EXPECT_EQ(state.TakeUntoldMaybeMadeWrite(), MaybeMade::kNone) << "told twice";
        state.Sent(Request::kRead);
        // The statuses that left the write unconfirmed now end the read as done, since a read goes
        // by the device status.
        Update(state, readBack);
        EXPECT_EQ(state.LastOutcome(), Outcome::kDone);
    }
}

}  // namespace
