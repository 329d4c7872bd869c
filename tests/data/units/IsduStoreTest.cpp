/*
 * Exercises the store a port keeps for its device's parameters. A parameter is registered under a
 * name with index, subindex and length, and is then reached by name and subindex. Replies, edits
 * and status changes go in, and two values come back out: the one read from the device and the
 * copy being edited. The edit copy follows the device until an edit makes them differ. A second
 * path runs from the index and subindex of a reply to the names that wait for it. A name has to be
 * registered before a value, edit or status can be stored under it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/units/IolinkPort.h"

namespace {

// The value pointer is only borrowed, so the caller's array must live through the call that gets
// the descriptor. Lookups leave index and length at 0, because name and subindex alone pick the
// entry.
DatatypeSizeInfo Info(uint16_t index, uint8_t subindex, uint8_t length, uint8_t* value = nullptr) {
    DatatypeSizeInfo info;
    info.wIndex = index;
    info.bySubIndex = subindex;
    info.byByteLength = length;
    info.pValue = value;
    return info;
}

// Takes exactly the current length, not the registered one, so a comparison also fails when only
// the length is wrong.
std::vector<uint8_t> Value(const IolinkDeviceQuery& query) {
    return std::vector<uint8_t>(query.pValue, query.pValue + query.byLength);
}

// nState works in both directions: it carries the request in and the parameter's state out. The
// check is an EXPECT because the fatal ASSERT macros can't be used in a function that returns a
// value.
IolinkDeviceQuery Device(IolinkPort& port, const std::string& name, uint8_t subindex, int32_t request = 0) {
    DatatypeSizeInfo info = Info(0, subindex, 0);
    IolinkDeviceQuery query;
    query.nState = request;
    EXPECT_TRUE(port.GetValueAndStatus(name, &info, &query));
    return query;
}

// GetParameterInfo answers with the edit copy, where GetValueAndStatus above answers with the
// device's value.
IolinkDeviceQuery Edit(IolinkPort& port, const std::string& name, uint8_t subindex) {
    DatatypeSizeInfo info = Info(0, subindex, 0);
    IolinkDeviceQuery query;
    EXPECT_TRUE(port.GetParameterInfo(name, &info, &query));
    return query;
}

// Registered again alike (a window opened again), the value read stays; registered with another
// length (another device file on the port), the entry takes that length and starts anew.
TEST(IsduStoreTest, RegisteringAgainKeepsOneEntry_AnotherLengthStartsItAnew) {
    IolinkPort port;
    DatatypeSizeInfo first = Info(0x0012, 0, 64);
    DatatypeSizeInfo second = Info(0x0012, 0, 10);
    const uint8_t value[] = {'A', 'B'};
    // The capture has to span both registrations, because the message looked for must carry the
    // parameter's name.
    testing::internal::CaptureStderr();
    port.AddParameter("V_ProductID", &first);
    ASSERT_TRUE(port.SetReceivedValue("V_ProductID", 0, value, 2));
    port.AddParameter("V_ProductID", &first);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("V_ProductID"), std::string::npos);
    // Index and length are 0 here although the entry has 0x0012 and 64, and the lookup still
    // succeeds. The length answered is 2, the bytes received, and not the 64 registered.
    DatatypeSizeInfo info = Info(0, 0, 0);
    IolinkDeviceQuery query;
    ASSERT_TRUE(port.GetValueAndStatus("V_ProductID", &info, &query));
    EXPECT_TRUE(query.bFromDevice);
    EXPECT_EQ(query.byLength, 2);

    // Same name, index and subindex, but 10 bytes instead of 64. With no value read yet, the
    // current length is the full 10 and not the earlier 2.
    port.AddParameter("V_ProductID", &second);
    // Set back to zeros so that the 10 and 0x0012 checked below can only have been filled in by
    // the port.
    info = Info(0, 0, 0);
    ASSERT_TRUE(port.GetParameterInfo("V_ProductID", &info, &query));
    EXPECT_EQ(info.byByteLength, 10);
    EXPECT_EQ(info.wIndex, 0x0012);
    EXPECT_EQ(query.byLength, 10);
    ASSERT_TRUE(port.GetValueAndStatus("V_ProductID", &info, &query));
    EXPECT_FALSE(query.bFromDevice);
}

using Names = std::vector<std::string>;

// B and C share index 0x0040 and subindex 1, so one reply serves both, and they come back in the
// order of registration. A has subindex 2 and is answered alone. An address nobody registered
// gives an empty list.
TEST(IsduStoreTest, ReplyVariablesByIndexAndSubindex) {
    IolinkPort port;
    DatatypeSizeInfo b = Info(0x0040, 1, 1);
    DatatypeSizeInfo a = Info(0x0040, 2, 1);
    DatatypeSizeInfo c = Info(0x0040, 1, 1);
    testing::internal::CaptureStderr();
    port.AddParameter("B", &b);
    port.AddParameter("A", &a);
    port.AddParameter("C", &c);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 1, false), (Names{"B", "C"}));
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 2, false), (Names{"A"}));
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 3, false), Names{});
    EXPECT_EQ(port.TakeReplyVariables(0x0041, 1, false), Names{});
    // The variable asked comes first; a reply of the other kind is not its request's.
    port.RequestSent("C", 0x0040, 1, true);
    // The request for C was sent with true, so a reply with false leaves the order alone. It
    // doesn't use the request up either: the next call, with true, still finds C in front.
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 1, false), (Names{"B", "C"}));
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 1, true), (Names{"C", "B"}));
    // Another device: the request sent for the former one's variable is forgotten with it.
    port.RequestSent("B", 0x0040, 1, false);
    // True because the port had not been started with this name. The variables registered before
    // are dropped too, so B is missing from the lists below.
    EXPECT_TRUE(port.StartDevice("other.xml"));
    testing::internal::CaptureStderr();
    // C and D are both given the descriptor of C, so they share one address again.
    port.AddParameter("C", &c);
    port.AddParameter("D", &c);
    testing::internal::GetCapturedStderr();
    port.RequestSent("D", 0x0040, 1, false);
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 1, false), (Names{"D", "C"}));
    // The call before used up the request for D, so this one falls back to the order of
    // registration.
    EXPECT_EQ(port.TakeReplyVariables(0x0040, 1, false), (Names{"C", "D"}));
    // The port already runs with this name, so the answer is false.
    EXPECT_FALSE(port.StartDevice("other.xml"));
}

// Gives each test a port of its own with one parameter, two bytes long at subindex 0, for which
// nothing has been read yet.
class RegisteredParameterTest : public testing::Test {
protected:
    void SetUp() override {
        DatatypeSizeInfo info = Info(0x0050, 0, 2);
        testing::internal::CaptureStderr();
        port.AddParameter("V_Param", &info);
        testing::internal::GetCapturedStderr();
    }
    IolinkPort port;
};

// The first reply finds no edit and fills both copies with 12 34. After the edit to AA BB the
// copies differ, so the next reply, 56 78, reaches the device's value only and the user's input
// survives.
TEST_F(RegisteredParameterTest, ReadReplyUpdatesTheEditCopyOnlyWhenItHeldNoPendingChange) {
    const uint8_t read[] = {0x12, 0x34};
    ASSERT_TRUE(port.SetReceivedValue("V_Param", 0, read, 2));
    EXPECT_EQ(Value(Device(port, "V_Param", 0)), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(Value(Edit(port, "V_Param", 0)), (std::vector<uint8_t>{0x12, 0x34}));

    uint8_t edited[] = {0xAA, 0xBB};
    DatatypeSizeInfo info = Info(0, 0, 2, edited);
    ASSERT_TRUE(port.SetEditValue("V_Param", &info));
    const uint8_t reread[] = {0x56, 0x78};
    ASSERT_TRUE(port.SetReceivedValue("V_Param", 0, reread, 2));
    EXPECT_EQ(Value(Device(port, "V_Param", 0)), (std::vector<uint8_t>{0x56, 0x78}));
    EXPECT_EQ(Value(Edit(port, "V_Param", 0)), (std::vector<uint8_t>{0xAA, 0xBB}));
}

// A query that carries the pending state marks the parameter as pending and clears both error
// codes, here 0x80 and 0x11 from the failure. A query with request 0 only reads, which is why the
// first state is still never read and the last is succeeded.
TEST_F(RegisteredParameterTest, QueryWithRequestTwoMarksThePendingState) {
    const IolinkDeviceQuery fresh = Device(port, "V_Param", 0);
    EXPECT_EQ(fresh.nState, IsduParam::kStateNeverRead);
    ASSERT_TRUE(port.SetStatus("V_Param", 0, IsduParam::kStateFailed, 0x80, 0x11));
    const IolinkDeviceQuery pending = Device(port, "V_Param", 0, IsduParam::kStatePending);
    EXPECT_EQ(pending.nState, IsduParam::kStatePending);
    EXPECT_EQ(pending.byErrorCode, 0);
    EXPECT_EQ(pending.byAdditionalCode, 0);
    ASSERT_TRUE(port.SetStatus("V_Param", 0, IsduParam::kStateSucceeded, 0, 0));
    EXPECT_EQ(Device(port, "V_Param", 0).nState, IsduParam::kStateSucceeded);
}

// Too long a value is no error: the call answers true and keeps the first bytes that fit, 1 and 2
// out of four. Edits are cut in the same way, three nines to two.
TEST_F(RegisteredParameterTest, ValuesLongerThanTheCapacityAreCut) {
    const uint8_t longer[] = {1, 2, 3, 4};
    ASSERT_TRUE(port.SetReceivedValue("V_Param", 0, longer, 4));
    EXPECT_EQ(Value(Device(port, "V_Param", 0)), (std::vector<uint8_t>{1, 2}));
    uint8_t edit[] = {9, 9, 9};
    DatatypeSizeInfo info = Info(0, 0, 3, edit);
    ASSERT_TRUE(port.SetEditValue("V_Param", &info));
    EXPECT_EQ(Value(Edit(port, "V_Param", 0)), (std::vector<uint8_t>{9, 9}));
    // A shorter value shortens the current length.
    const uint8_t shorter[] = {7};
    ASSERT_TRUE(port.SetReceivedValue("V_Param", 0, shorter, 1));
    EXPECT_EQ(Device(port, "V_Param", 0).byLength, 1);
}

// A text stored for writing is written whole, whatever length the device answers with meanwhile;
// one the device's value has caught up with follows the device again.
TEST(IsduStoreTest, TheSetValueKeepsItsOwnLength) {
    IolinkPort port;
    DatatypeSizeInfo text = Info(0x0018, 0, 32);
    testing::internal::CaptureStderr();
    port.AddParameter("V_ApplicationSpecificTag", &text);
    testing::internal::GetCapturedStderr();
    const uint8_t stars[] = {'*', '*', '*'};
    // No edit exists yet, so this sets the edit copy to the three stars as well.
    ASSERT_TRUE(port.SetReceivedValue("V_ApplicationSpecificTag", 0, stars, 3));
    uint8_t typed[] = {'T', 'A', 'G', '-', 'A'};
    DatatypeSizeInfo edit = Info(0, 0, 5, typed);
    ASSERT_TRUE(port.SetEditValue("V_ApplicationSpecificTag", &edit));
    // The edit of five bytes is still waiting, so this reply of three must change neither its
    // bytes nor its length.
    ASSERT_TRUE(port.SetReceivedValue("V_ApplicationSpecificTag", 0, stars, 3));
    EXPECT_EQ(Value(Edit(port, "V_ApplicationSpecificTag", 0)),
              (std::vector<uint8_t>{'T', 'A', 'G', '-', 'A'}));
    EXPECT_EQ(Value(Device(port, "V_ApplicationSpecificTag", 0)), (std::vector<uint8_t>{'*', '*', '*'}));
    // The device now answers with the edited text, so the copies agree and nothing is pending.
    // That is why the stars of the next reply reach the edit copy again.
    ASSERT_TRUE(port.SetReceivedValue("V_ApplicationSpecificTag", 0, typed, 5));
    ASSERT_TRUE(port.SetReceivedValue("V_ApplicationSpecificTag", 0, stars, 3));
    EXPECT_EQ(Value(Edit(port, "V_ApplicationSpecificTag", 0)), (std::vector<uint8_t>{'*', '*', '*'}));
}

// V_Param is registered with subindex 0 only, so the right name with subindex 1 fails just as an
// unknown name does.
TEST_F(RegisteredParameterTest, UnknownNamesAndSubindexesAnswerFalseAndChangeNothing) {
    DatatypeSizeInfo info = Info(0, 1, 0);
    IolinkDeviceQuery query;
    EXPECT_FALSE(port.GetValueAndStatus("V_Param", &info, &query));
    EXPECT_FALSE(port.GetParameterInfo("V_Other", &info, &query));
    EXPECT_FALSE(port.SetEditValue("V_Param", &info));
    EXPECT_FALSE(port.SetStatus("V_Param", 1, 1, 0, 0));
    EXPECT_FALSE(port.SetReceivedValue("V_Other", 0, nullptr, 0));
    // The refused lookups left the query as it was constructed, so a caller must look at the
    // result before using it.
    EXPECT_EQ(query.nState, IolinkDeviceQuery::kStateNew);
    EXPECT_EQ(Device(port, "V_Param", 0).nState, IsduParam::kStateNeverRead);
}

// Both ways in have to be emptied, the one by name and the one by index and subindex.
TEST_F(RegisteredParameterTest, ClearEmptiesThePort) {
    port.Clear();
    DatatypeSizeInfo info = Info(0, 0, 0);
    IolinkDeviceQuery query;
    EXPECT_FALSE(port.GetValueAndStatus("V_Param", &info, &query));
    EXPECT_EQ(port.TakeReplyVariables(0x0050, 0, false), std::vector<std::string>{});
}

// A port made anew, as for a master read again, never repeats a count another port had: a
// window cannot take it for the port it showed.
TEST(IsduStoreTest, APortMadeAnewNeverRepeatsAnotherPortsChangeCount) {
    // Held by pointer so that the port can be destroyed before the next one is made. The count
    // must differ even if the new port gets the same address.
    auto first = std::make_unique<IolinkPort>();
    DatatypeSizeInfo info;
    info.byByteLength = 1;
    first->AddParameter("V_Status", &info);
    // Two counts to avoid: that of a port nothing was done to, and that of a port after one
    // registration.
    const uint64_t counts[] = {IolinkPort().ChangeCount(), first->ChangeCount()};
    first.reset();
    const IolinkPort second;
    EXPECT_NE(second.ChangeCount(), counts[0]);
    EXPECT_NE(second.ChangeCount(), counts[1]);
}

// Init works once and refuses a second call, even for another index, until Clear has run.
TEST(IsduParamTest, InitAllocatesOnceAndClearForgetsEverything) {
    IsduParam param;
    EXPECT_TRUE(param.Init(0x10, 2, 3));
    EXPECT_FALSE(param.Init(0x11, 2, 3));
    param.SetStatus(IsduParam::kStateSucceeded, 1, 2);
    param.Clear();
    int32_t state = 0;
    // Null is accepted for the parts the caller doesn't want.
    param.GetStatus(&state, nullptr, nullptr);
    EXPECT_EQ(state, IsduParam::kStateNeverRead);
    // Both start at 1 so that the zeros checked below must have been written by GetInfo.
    uint16_t index = 1;
    uint8_t length = 1;
    param.GetInfo(&index, nullptr, &length);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(param.Init(0x12, 0, 1));
    EXPECT_TRUE(param.Matches(0x12, 0));
    // Index and subindex must both agree for a match.
    EXPECT_FALSE(param.Matches(0x12, 1));
}

}  // namespace
