/*
 * Drives a CDataMgr the way a transport and the windows do and checks how it keeps the parameters
 * of the IO-Link master at unit 2. A parameter is registered under a port, a name, an index and a
 * subindex; SendIsduRequest then stores a request mail, which the tests read back as bytes, and an
 * E210 reply is matched by INDEX and SUBINDEX and changes value and state. State is read through
 * GetIolinkdevice, whose query is an input as well: a pending nState marks the parameter, so a
 * plain look at the state sets it to 0 first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HubFixtures.h"
#include "data/units/IOLinkMasterUnit.h"

namespace {

class IolinkHub : public testing::Test {
protected:
    // A word's place in the list is its unit number, so the master is unit 2, the number used
    // throughout the tests. Unit 1 exists but is no master, and there is no unit 3. If the order
    // is not accepted, the fatal assertion keeps the test body from running.
    void SetUp() override {
        // EtherCAT terminal, 8-point digital input, IO-Link master.
        ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080100, 0xD3001004}));
    }

    // Registers on unit 2 and returns the hub's verdict for the caller to assert. The bit length
    // is derived from the bytes: 16 bytes give 128 bits.
    bool Register(uint8_t port, const std::string& name, uint16_t index, uint8_t subindex, uint8_t bytes) {
        DatatypeSizeInfo info;
        info.wIndex = index;
        info.bySubIndex = subindex;
        info.byByteLength = bytes;
        info.wBitLength = static_cast<uint16_t>(bytes * 8);
        return hub.SetIolinkdevice(2, port, name, &info, IOLinkMasterUnit::kRegisterParameter);
    }

    // The request mail the hub holds for unit 2, or an empty vector if there is none.
    std::vector<uint8_t> RequestMail() { return UnitBytes(hub, 2, kUnitMail, DataBlock::kSelectorDevice); }

    // New for each test. The tests that run a table of devices or replies hide it with a hub of
    // their own per case.
    CDataMgr hub;
};

TEST_F(IolinkHub, ReadRequestOfARegisteredParameter) {
    ASSERT_TRUE(Register(3, "V_ProductName", 0x0010, 0, 16));
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 3, "V_ProductName", "0", true, &length));
    EXPECT_EQ(length, 8);
    // Bytes 0 and 1 are "IS", byte 2 is the port, bytes 3 and 4 the index with the high byte
    // first, byte 5 the subindex. Byte 6, the value length, is 0 in a read although 16 bytes were
    // registered.
    EXPECT_EQ(HexOf(RequestMail()), "4953030010000000");
}

TEST_F(IolinkHub, WriteRequestCarriesTheValueToWrite) {
    ASSERT_TRUE(Register(3, "P_Setpoint", 0x0010, 0, 2));
    uint8_t value[2] = {0x12, 0x34};
    DatatypeSizeInfo info;
    info.pValue = value;
    info.byByteLength = 2;
    // Must come before the request: SendIsduRequest takes no value, it sends the one set here. The
    // edit gives no index, as the parameter is found by its name.
    ASSERT_TRUE(hub.SetIolinkdevice(2, 3, "P_Setpoint", &info, IOLinkMasterUnit::kEditValue));
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 3, "P_Setpoint", "0", false, &length));
    // The 8 header bytes and the 2 value bytes make 10; zeros fill the mail up to 16.
    EXPECT_EQ(length, 16);
    // The port byte is 0x83, port 3 with the write flag 0x80, and byte 6 now holds the value
    // length 2. The second literal is the value with its padding.
    EXPECT_EQ(HexOf(RequestMail()), "4953830010000200" "1234000000000000");
}

TEST_F(IolinkHub, SubindexTextIsReadAsFarAsItsDigits) {
    ASSERT_TRUE(Register(1, "V_Status", 0x0024, 0, 1));
    // Both subindexes have to be registered, as a request for an unknown one is refused and would
    // leave no new mail to look at.
    ASSERT_TRUE(Register(1, "V_Status", 0x0024, 3, 1));
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 1, "V_Status", "3x", true, &length));
    // Byte 5 is the subindex: "3x" is read as 3, and the empty text below as 0.
    EXPECT_EQ(RequestMail()[5], 3);
    ASSERT_TRUE(hub.SendIsduRequest(2, 1, "V_Status", "", true, &length));
    EXPECT_EQ(RequestMail()[5], 0);
}

// Each item is its own parameter: its request names its subindex and carries its own set value;
// a subindex never registered is refused, so no request goes out under another item's index.
TEST_F(IolinkHub, RecordItemsAreRequestedUnderTheirOwnSubindex) {
    ASSERT_TRUE(Register(4, "V_Record", 0x0050, 2, 2));
    ASSERT_TRUE(Register(4, "V_Record", 0x0050, 3, 1));
    uint8_t value[1] = {0x7E};
    DatatypeSizeInfo info;
    info.pValue = value;
    info.byByteLength = 1;
    // Selects the item to edit. Subindexes 2 and 3 share name and index, so nothing else tells
    // them apart.
    info.bySubIndex = 3;
    ASSERT_TRUE(hub.SetIolinkdevice(2, 4, "V_Record", &info, IOLinkMasterUnit::kEditValue));
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 4, "V_Record", "2", true, &length));
    // Subindex 2 in byte 5 and no value: the 0x7E set for subindex 3 does not show here.
    EXPECT_EQ(HexOf(RequestMail()), "4953040050020000");
    ASSERT_TRUE(hub.SendIsduRequest(2, 4, "V_Record", "3", false, &length));
    // 0x84 is port 4 with the write flag, followed by index 0x0050, subindex 3, length 1 and the
    // value 0x7E, padded to 16 bytes.
    EXPECT_EQ(HexOf(RequestMail()), "49538400500301007E00000000000000");
    // Empty text means subindex 0, which is not registered here although the name is. The refusal
    // also sets length back from 16 to 0.
    EXPECT_FALSE(hub.SendIsduRequest(2, 4, "V_Record", "", true, &length));
    EXPECT_EQ(length, 0);
}

TEST_F(IolinkHub, RequestForAnUnregisteredParameterIsRefusedAndStoresNoMail) {
    // Starts at 99 so that the 0 below proves the refused call wrote it.
    uint16_t length = 99;
    EXPECT_FALSE(hub.SendIsduRequest(2, 3, "V_Unknown", "0", true, &length));
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(RequestMail().empty());
    // Unit 5 is not in the unit order, so here the unit is missing and not just the parameter.
    EXPECT_FALSE(hub.SendIsduRequest(5, 3, "V_Unknown", "0", true, &length));
    EXPECT_EQ(length, 0);
}

TEST_F(IolinkHub, RegisteringTwiceKeepsOneParameter) {
    ASSERT_TRUE(Register(2, "V_VendorName", 0x0010, 0, 8));
    // A repeated registration is accepted, not refused, so a caller need not check whether the
    // parameter is there.
    ASSERT_TRUE(Register(2, "V_VendorName", 0x0010, 0, 8));
    DatatypeSizeInfo info;
    IolinkDeviceQuery query;
    ASSERT_TRUE(hub.GetIolinkdevice(2, 2, "V_VendorName", &info, &query, IOLinkMasterUnit::kParameterInfo));
    EXPECT_EQ(info.wIndex, 0x0010);
    EXPECT_EQ(info.byByteLength, 8);
}

TEST_F(IolinkHub, OperationsOnOtherUnitsAreRefused) {
    DatatypeSizeInfo info;
    // A marker value: finding it again after the refused query shows that the hub left the
    // caller's struct alone.
    info.wIndex = 0x55;
    IolinkDeviceQuery query;
    EXPECT_FALSE(hub.GetIolinkdevice(1, 0, "V_VendorName", &info, &query, IOLinkMasterUnit::kParameterInfo));
    EXPECT_EQ(info.wIndex, 0x55);
    EXPECT_EQ(query.nState, IolinkDeviceQuery::kStateNew);
    // Starts after the query, so the captured text comes from the two setters alone.
    // GetCapturedStderr must follow, since gtest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hub.SetIolinkdevice(3, 0, "V_VendorName", &info, IOLinkMasterUnit::kRegisterParameter));
    EXPECT_FALSE(hub.SetIoinkDeviceIsduStatus(3, 0, "V_VendorName", 0, 1, 0, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    // The message is compared byte for byte, including its two spaces, so changing the log text
    // breaks this test.
    EXPECT_NE(log.find("ユニットがない  CDataMgr::SetIolinkdevice"), std::string::npos);
    EXPECT_NE(log.find("ユニットがない  CDataMgr::SetIoinkDeviceIsduStatus"), std::string::npos);
}

TEST_F(IolinkHub, AnswerMailUpdatesTheParameterValueAndState) {
    ASSERT_TRUE(Register(3, "V_Status", 0x0024, 0, 1));
    DatatypeSizeInfo before;
    IolinkDeviceQuery neverRead;
    ASSERT_TRUE(hub.GetIolinkdevice(2, 3, "V_Status", &before, &neverRead, IOLinkMasterUnit::kValueAndStatus));
    // The registered zeros are no value of the device.
    EXPECT_FALSE(neverRead.bFromDevice);
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 3, "V_Status", "0", true, &length));
    // "IS", port 3 read, status succeeded, no error codes, one value byte 0x42.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", "49530302000001004200"},
                              {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
    DatatypeSizeInfo info;
    IolinkDeviceQuery query;
    // Cleared so that this look at the result does not mark the parameter pending. LEN in the
    // reply counts bytes in hexadecimal: 20 digits are 10 bytes, 0A, and the value is byte 8.
    query.nState = 0;
    ASSERT_TRUE(hub.GetIolinkdevice(2, 3, "V_Status", &info, &query, IOLinkMasterUnit::kValueAndStatus));
    EXPECT_EQ(query.nState, IsduParam::kStateSucceeded);
    EXPECT_TRUE(query.bFromDevice);
    // Fatal, so that pValue[0] is read only when there is a value byte.
    ASSERT_EQ(query.byLength, 1);
    EXPECT_EQ(query.pValue[0], 0x42);
}

// The station's refusal of a mail is that mail's answer, counted for its unit as a refusal too.
TEST_F(IolinkHub, AMailsRefusalIsCountedAsAnAnswerAndARefusalOfItsUnit) {
    // No request was sent before, so the counts come from the replies alone. Three of the four are
    // NG, one of them without a MAIL member, which gives 4 answers and 3 refusals.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "NG"}, {"MAIL", "4F43"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "NG"}, {"MAIL", "4953"}, {"INDEX", "0010"},
                              {"SUBINDEX", "00"}, {"PORT", "82"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "NG"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"RES", "OK"}}));
    const UnitReplyCounts counts = hub.GetReplyCounts(2);
    EXPECT_EQ(counts.mailAnswers, 4u);
    EXPECT_EQ(counts.mailRefusals, 3u);
    // Counts are kept per unit: unit 1 has none of these.
    EXPECT_EQ(hub.GetReplyCounts(1).mailRefusals, 0u);
}

// The device refuses a write (0x8030) and answers the read-back: the status is the read's, the
// write's refusal stays beside it until the parameter is marked pending for a new request.
TEST_F(IolinkHub, ARefusedWriteStaysBesideTheReadBackThatFollows) {
    ASSERT_TRUE(Register(3, "V_Status", 0x0024, 0, 1));
    // Here nState carries data both ways: mark goes in with it, and the parameter's state comes
    // back in it. A mark of 0 only reads.
    const auto query = [this](int32_t mark, int32_t kind) {
        DatatypeSizeInfo info;
        IolinkDeviceQuery answer;
        answer.nState = mark;
        EXPECT_TRUE(hub.GetIolinkdevice(2, 3, "V_Status", &info, &answer, kind));
        return answer;
    };
    // Called for its effect: it marks the parameter pending, as for a new request.
    query(IsduParam::kStatePending, IOLinkMasterUnit::kValueAndStatus);
    // "IS", port 3 writing, status failed, error 80 30, no value.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "08"}, {"DATA", "4953830380300000"},
                              {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
    // Port byte 0x03 has no write flag, so this is the answer to a read. It must come after the
    // failed write to show that it does not wipe out the refusal.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", "49530302000001004200"},
                              {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
    // The same parameter now gives two outcomes: kValueAndStatus the successful read, kWriteStatus
    // the failed write with codes 0x80 and 0x30.
    EXPECT_EQ(query(0, IOLinkMasterUnit::kValueAndStatus).nState, IsduParam::kStateSucceeded);
    const IolinkDeviceQuery write = query(0, IOLinkMasterUnit::kWriteStatus);
    EXPECT_EQ(write.nState, IsduParam::kStateFailed);
    EXPECT_EQ(write.byErrorCode, 0x80);
    EXPECT_EQ(write.byAdditionalCode, 0x30);
    // Marking the parameter pending again drops the old refusal: the write status turns pending as
    // well.
    query(IsduParam::kStatePending, IOLinkMasterUnit::kValueAndStatus);
    EXPECT_EQ(query(0, IOLinkMasterUnit::kWriteStatus).nState, IsduParam::kStatePending);
}

// The text goes into the failure trace; make carries out one change on unit 2, port 3.
struct ChangeCase {
    const char* change;
    std::function<void(CDataMgr&)> make;
};

// Everything a window shows of a port's parameters moves the port's change count; reading them
// and the changes of another port leave it.
TEST_F(IolinkHub, EveryChangeOfAPortsParametersMovesItsChangeCountAndNothingElseDoes) {
    // The replies differ in DATA alone; they all name index 0x0024, subindex 0. The assertion is
    // fatal to this lambda only, and the loop goes on to compare the counts.
    const auto reply = [](CDataMgr& hub, const std::string& data) {
        ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", data},
                                  {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
    };
    // The cases run in order on the fixture's one hub, each starting from what the one before
    // left, so the loop compares counts before and after instead of with fixed numbers.
    const std::vector<ChangeCase> cases{
        {"a registration", [this](CDataMgr&) { Register(3, "V_Other", 0x0025, 0, 1); }},
        {"a read reply", [reply](CDataMgr& hub) { reply(hub, "49530302000001004200"); }},
        {"a reply with the value held already", [reply](CDataMgr& hub) { reply(hub, "49530302000001000000"); }},
        {"a refused read", [reply](CDataMgr& hub) { reply(hub, "49530303802300000000"); }},
        {"a refused write", [reply](CDataMgr& hub) { reply(hub, "49538303803000000000"); }},
        {"the station's refusal of the request",
         [](CDataMgr& hub) {
             // There is no DATA here, so PORT, INDEX and SUBINDEX are what leads to the parameter.
             ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"RES", "NG"}, {"UNIT", "02"}, {"PORT", "03"},
                                       {"INDEX", "0024"}, {"SUBINDEX", "00"}}));
         }},
        {"a status set by a window",
         [](CDataMgr& hub) { hub.SetIoinkDeviceIsduStatus(2, 3, "V_Status", 0, IsduParam::kStatePending, 0, 0); }},
        {"a query that marks the parameter pending",
         [](CDataMgr& hub) {
             DatatypeSizeInfo info;
             IolinkDeviceQuery query;
             // This makes the query a change: with 0 here the same call would leave the count as
             // it is.
             query.nState = IsduParam::kStatePending;
             hub.GetIolinkdevice(2, 3, "V_Status", &info, &query, IOLinkMasterUnit::kValueAndStatus);
         }},
        {"a set value",
         [](CDataMgr& hub) {
             uint8_t value = 7;
             DatatypeSizeInfo info;
             info.wIndex = 0x0024;
             info.byByteLength = 1;
             info.pValue = &value;
             hub.SetIolinkdevice(2, 3, "V_Status", &info, IOLinkMasterUnit::kEditValue);
         }},
    };
    ASSERT_TRUE(Register(3, "V_Status", 0x0024, 0, 1));
    // The same name and index as on port 3, so the second count shows that changes are kept apart
    // by port.
    ASSERT_TRUE(Register(4, "V_Status", 0x0024, 0, 1));
    for (const ChangeCase& test : cases) {
        SCOPED_TRACE(test.change);
        const uint64_t before = hub.GetIsduChangeCount(2, 3);
        const uint64_t otherPort = hub.GetIsduChangeCount(2, 4);
        test.make(hub);
        // Only inequality is asked for: one change may move the count by more than one step.
        EXPECT_NE(hub.GetIsduChangeCount(2, 3), before);
        EXPECT_EQ(hub.GetIsduChangeCount(2, 4), otherPort);
        const uint64_t after = hub.GetIsduChangeCount(2, 3);
        DatatypeSizeInfo info;
        IolinkDeviceQuery query;
        // Set once for three calls: the later two pass in whatever state the call before wrote,
        // which may be pending, and still must not move the count.
        query.nState = 0;
        hub.GetIolinkdevice(2, 3, "V_Status", &info, &query, IOLinkMasterUnit::kValueAndStatus);
        hub.GetIolinkdevice(2, 3, "V_Status", &info, &query, IOLinkMasterUnit::kWriteStatus);
        hub.GetIolinkdevice(2, 3, "V_Status", &info, &query, IOLinkMasterUnit::kParameterInfo);
        EXPECT_EQ(hub.GetIsduChangeCount(2, 3), after) << "reading the port";
    }
    EXPECT_EQ(hub.GetIsduChangeCount(1, 3), 0u) << "no IO-Link master";
}

// One scenario and what it should leave behind. A new entry needs no code of its own in the loop,
// as long as its subindex follows the name rule there.
struct ReplyCase {
    const char* construct;
    // Registers, sends and answers as the windows and the device do, on port 3 of unit 2.
    std::function<void(CDataMgr&)> make;
    // Per variable: whether the device's value 0x42 (or the write's outcome) reached it.
    std::vector<std::pair<std::string, bool>> reached;
};

// A reply reaches the variable its request was made for and every other one registered at its
// index and subindex, whatever their names; none of a former file's variables.
TEST_F(IolinkHub, EveryAnswerReachesTheVariablesOfItsRequest) {
    // The hub is a parameter because the loop builds a new one for each case. The registration is
    // one byte long, to fit the value in the reply.
    const auto registered = [](CDataMgr& hub, const std::string& name, uint16_t index, uint8_t subindex) {
        DatatypeSizeInfo info;
        info.wIndex = index;
        info.bySubIndex = subindex;
        info.byByteLength = 1;
        ASSERT_TRUE(hub.SetIolinkdevice(2, 3, name, &info, IOLinkMasterUnit::kRegisterParameter));
    };
    // Stands for the window's request. Cases without it check an answer that no request of the hub
    // preceded.
    const auto asked = [](CDataMgr& hub, const std::string& name, const std::string& subindex, bool read) {
        uint16_t length = 0;
        ASSERT_TRUE(hub.SendIsduRequest(2, 3, name, subindex, read, &length));
    };
    // The reply names no variable, only index and subindex. The read form carries 0x42; the write
    // form has port byte 0x83, status 02 and no value, so a write can be recognised by its state
    // alone.
    const auto answered = [](CDataMgr& hub, const std::string& index, const std::string& subindex, bool read) {
        ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"},
                                  {"DATA", read ? "49530302000001004200" : "49538302000000000000"},
                                  {"INDEX", index}, {"SUBINDEX", subindex}}));
    };
    const std::vector<ReplyCase> cases{
        {"a 1.0.1 file's StdDirectParameterRef item read at index 1 subindex 8, beside the standard page 2",
         [&](CDataMgr& hub) {
             registered(hub, "V_DirectParameters_2", 0x0001, 8);
             // Shares index 1 and subindex 8 with the name above. Only this one is requested, yet
             // both must get the answer.
             registered(hub, "V_DirectParameters_Sensor", 0x0001, 8);
             asked(hub, "V_DirectParameters_Sensor", "8", true);
             answered(hub, "0001", "08", true);
         },
         {{"V_DirectParameters_Sensor", true}, {"V_DirectParameters_2", true}}},
        {"the same item written and accepted",
         [&](CDataMgr& hub) {
             registered(hub, "V_DirectParameters_2", 0x0001, 8);
             registered(hub, "V_DirectParameters_Sensor", 0x0001, 8);
             asked(hub, "V_DirectParameters_Sensor", "8", false);
             answered(hub, "0001", "08", false);
         },
         {{"V_DirectParameters_Sensor", true}, {"V_DirectParameters_2", true}}},
        {"a read of index 0x42 after another file on the port, whose variable there sorts first",
         [&](CDataMgr& hub) {
             ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, "former.xml"));
             registered(hub, "A_Former", 0x0042, 0);
             // Must come between the two registrations: changing the file drops A_Former, which
             // would otherwise be found at index 0x0042 too.
             ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, "new.xml"));
             registered(hub, "V_New", 0x0042, 0);
             asked(hub, "V_New", "0", true);
             answered(hub, "0042", "00", true);
         },
         {{"V_New", true}, {"A_Former", false}}},
        {"a read sent before the swap, answered after it by the device on the port now",
         [&](CDataMgr& hub) {
             ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, "former.xml"));
             registered(hub, "V_Same", 0x0042, 0);
             asked(hub, "V_Same", "0", true);
             // The request is already out when the file changes. Its answer must go to the V_Same
             // registered below, not be lost with the earlier one.
             ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, "new.xml"));
             registered(hub, "V_Same", 0x0042, 0);
             answered(hub, "0042", "00", true);
         },
         {{"V_Same", true}}},
        {"a read the ISDU page made itself",
         [&](CDataMgr& hub) {
             // Nothing is requested in this case: the reply alone must reach both names at its
             // index.
             registered(hub, "V_B", 0x0042, 0);
             registered(hub, "V_A", 0x0042, 0);
             answered(hub, "0042", "00", true);
         },
         {{"V_A", true}, {"V_B", true}}},
    };
    for (const ReplyCase& test : cases) {
        SCOPED_TRACE(test.construct);
        // A new hub for each case, so registrations and answers do not carry over. SetUp filled
        // only the fixture's hub, hence the unit order again.
        CDataMgr hub;
        ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080100, 0xD3001004}));
        test.make(hub);
        for (const auto& [name, reached] : test.reached) {
            SCOPED_TRACE(name);
            DatatypeSizeInfo info;
            // The subindex is derived from the name: 8 for the V_DirectParameters names, 0 for
            // others such as V_New. A case with another subindex must extend this, or its variable
            // will not be found.
            info.bySubIndex = name.rfind("V_DirectParameters", 0) == 0 ? 8 : 0;
            IolinkDeviceQuery read;
            read.nState = 0;
            IolinkDeviceQuery write;
            // A variable of a former file is no longer known at all.
            const bool known =
                hub.GetIolinkdevice(2, 3, name, &info, &read, IOLinkMasterUnit::kValueAndStatus) &&
                hub.GetIolinkdevice(2, 3, name, &info, &write, IOLinkMasterUnit::kWriteStatus);
            // The test for bFromDevice comes first, so pValue counts only when the device supplied
            // it.
            const bool readReached = read.bFromDevice && read.pValue[0] == 0x42 && read.nState == IsduParam::kStateSucceeded;
            // Either outcome will do, as a case is a read or a write. For A_Former known is false,
            // so the result is false as expected, whatever the two queries hold.
            EXPECT_EQ(known && (readReached || write.nState == IsduParam::kStateSucceeded), reached);
        }
    }
}

// The device text is compared with "310:1:example21.xml", which is on the port first.
struct DeviceCase {
    const char* construct;
    const char* device;
    // Whether the value read, its mark, the set value and the state stay.
    bool kept;
};

// The port's parameters belong to the device on it: another device (other ids) or another file
// starts them anew; the same device found again keeps them.
TEST_F(IolinkHub, AnotherDeviceOnThePortStartsItsParametersAnew) {
    // Each of the last three cases changes one part of the text, so each part is shown to be
    // enough to start anew.
    const std::vector<DeviceCase> cases{
        {"the same device and file found again", "310:1:example21.xml", true},
        {"another device id", "310:2:example21.xml", false},
        {"another vendor id", "311:1:example21.xml", false},
        {"another file for the same ids", "310:1:example21-v2.xml", false},
    };
    for (const DeviceCase& test : cases) {
        SCOPED_TRACE(test.construct);
        CDataMgr hub;
        ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080100, 0xD3001004}));
        // Comes before the registration, so that the parameter belongs to this device from the
        // start.
        ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, "310:1:example21.xml"));
        const auto registerTag = [&hub] {
            DatatypeSizeInfo info;
            info.wIndex = 0x0018;
            info.byByteLength = 1;
            ASSERT_TRUE(hub.SetIolinkdevice(2, 3, "V_FunctionTag", &info, IOLinkMasterUnit::kRegisterParameter));
        };
        registerTag();
        uint16_t length = 0;
        ASSERT_TRUE(hub.SendIsduRequest(2, 3, "V_FunctionTag", "0", true, &length));
        ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", "49530302000001004200"},
                                  {"INDEX", "0018"}, {"SUBINDEX", "00"}}));
        // Differs from the 0x42 read from the device, so the checks can tell which of the two
        // stored values they get.
        uint8_t typed = 0x55;
        DatatypeSizeInfo edit;
        edit.pValue = &typed;
        edit.byByteLength = 1;
        ASSERT_TRUE(hub.SetIolinkdevice(2, 3, "V_FunctionTag", &edit, IOLinkMasterUnit::kEditValue));

        ASSERT_TRUE(hub.SetIolinkPortDevice(2, 3, test.device));
        // A port started anew has no parameters, and the query below would fail without this. For
        // the same device it also shows that registering again overwrites neither the read value
        // nor the edit.
        registerTag();
        DatatypeSizeInfo info;
        IolinkDeviceQuery device;
        device.nState = 0;
        ASSERT_TRUE(hub.GetIolinkdevice(2, 3, "V_FunctionTag", &info, &device, IOLinkMasterUnit::kValueAndStatus));
        EXPECT_EQ(device.bFromDevice, test.kept);
        // A newly registered parameter holds zero, so 0 here means that the 0x42 is gone.
        EXPECT_EQ(device.pValue[0], test.kept ? 0x42 : 0);
        EXPECT_EQ(device.nState, test.kept ? IsduParam::kStateSucceeded : IsduParam::kStateNeverRead);
        IolinkDeviceQuery set;
        ASSERT_TRUE(hub.GetIolinkdevice(2, 3, "V_FunctionTag", &info, &set, IOLinkMasterUnit::kParameterInfo));
        // kParameterInfo returns the set value, where kValueAndStatus returned the device's. Both
        // must be kept or dropped together.
        EXPECT_EQ(set.pValue[0], test.kept ? 0x55 : 0);
    }
}

// A value never read is asked once while its answer is on its way: the read marks it pending.
TEST_F(IolinkHub, AReadMarksItsParameterPendingUntilItsAnswer) {
    ASSERT_TRUE(Register(3, "V_Mode", 0x0040, 0, 1));
    // Looks without touching: nState is 0 on the way in, so a pending state seen below can only
    // come from the request.
    const auto state = [this] {
        DatatypeSizeInfo info;
        IolinkDeviceQuery query;
        query.nState = 0;
        EXPECT_TRUE(hub.GetIolinkdevice(2, 3, "V_Mode", &info, &query, IOLinkMasterUnit::kValueAndStatus));
        return query.nState;
    };
    EXPECT_EQ(state(), IsduParam::kStateNeverRead);
    uint16_t length = 0;
    ASSERT_TRUE(hub.SendIsduRequest(2, 3, "V_Mode", "0", true, &length));
    // The request itself made this change; no window had to set the status.
    EXPECT_EQ(state(), IsduParam::kStatePending);
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "0A"}, {"DATA", "49530302000001004200"},
                              {"INDEX", "0040"}, {"SUBINDEX", "00"}}));
    // The reply for index 0x0040 ends the wait, and its status byte 02 becomes the state.
    EXPECT_EQ(state(), IsduParam::kStateSucceeded);
}

}  // namespace
