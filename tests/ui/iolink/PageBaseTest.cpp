/*
 * Checks the logic that IO-Link pages share, without opening a window: cutting a port's process
 * data out of the hub's bytes, choosing a process data entry by its Condition, turning values into
 * text and queueing ISDU requests. A test first brings the station into a state, by LoadDevice,
 * then Register, then ReplyRead, and then asks the page, which works on the same hub and
 * documents. That order matters, because a variable the hub does not know, one it knows but has
 * not read and one it has read give different answers. The hub also logs the calls made on it, and
 * the tests of requests compare that log.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IolinkStation.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/IolinkMailReply.h"

namespace {

// Lets the tests call the page's methods directly: no window is created for it here, and it claims
// no control as its own.
class CTestIolinkPage : public CIolinkDlgTmpTab {
public:
    CTestIolinkPage() : CIolinkDlgTmpTab(0, nullptr) {}
    bool IsOwnControl(QWidget*) override { return false; }
};

class PageBaseTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    // No port is set here, so a test that skips SetPort works on port 0, where the page starts.
    // The 8 is the number of document slots, one for each port.
    void SetUp() override {
        GuiTest::SetUp();
        page.SetDataIF(&station.hub);
        page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        page.SetIoddDocuments(station.Documents(), 8);
    }

    // The log holds each call as text with its arguments, so comparing the strings checks the
    // arguments as well as the number and order of the mails.
    std::vector<std::string> Sent() const { return station.hub.CallsStartingWith("ComSendData"); }

    // The page is given pointers into the station, so it stands after it: members are destroyed in
    // reverse order, and the page goes first.
    IolinkStation station;
    CTestIolinkPage page;
};

// An empty ports list leaves the station as it stands. The loop restores nothing between cases, so
// those that need the kit's own ports must come before the first one that delivers others.
struct CutCase {
    const char* name;
    std::vector<IolinkStation::Port> ports;
    uint8_t port;
    bool answer;
    std::vector<uint8_t> input;
    std::vector<uint8_t> output;
};

TEST_F(PageBaseTest, CutsThePortsProcessDataBehindTheLowerPortsOrNothingWhenItDoesNotFit) {
    // A port's slice starts behind the sizes of the lower IO-Link ports. For port 2 of the kit,
    // port 0 takes 4 input bytes and port 1 none, so the slice starts at offset 4 of 10 20 30 40
    // 0A 0B 0C and gives 0A 0B. In the last case port 1 would need input bytes 4 to 11, but the
    // hub holds seven.
    const std::vector<CutCase> cases = {
        // The kit's station: ports 0 and 2 in IO-Link mode with sizes 4/2 and 2/0, port 1 in another.
        {"port 2 of the kit", {}, 2, true, {0x0A, 0x0B}, {}},
        {"port 0 of the kit", {}, 0, true, {0x10, 0x20, 0x30, 0x40}, {0x55, 0x66}},
        {"port 1 not IO-Link", {}, 1, false, {}, {}},
        {"a size above IO-Link's 32 bytes", {{1, 40, 0, 0, 0}}, 0, false, {}, {}},
        {"a slice past the hub's data", {{1, 4, 2, 0, 0}, {1, 8, 2, 0, 0}}, 1, false, {}, {}},
    };
    for (const CutCase& test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.ports.empty()) {
            ASSERT_TRUE(station.DeliverPorts(test.ports));
        }
        page.SetPort(test.port);
        // The fill byte 0xEE shows any write beyond the slice, and the 99s show a length left
        // unset. A refused cut must still set both lengths to 0, which is what the empty expected
        // lists check.
        std::vector<uint8_t> input(64, 0xEE);
        std::vector<uint8_t> output(64, 0xEE);
        uint16_t inputLength = 99;
        uint16_t outputLength = 99;
        EXPECT_EQ(page.GetPortProcessData(input.data(), inputLength, output.data(), outputLength),
                  test.answer);
        EXPECT_EQ(std::vector<uint8_t>(input.begin(), input.begin() + inputLength), test.input);
        EXPECT_EQ(std::vector<uint8_t>(output.begin(), output.begin() + outputLength), test.output);
        // Nothing is written past what was cut.
        EXPECT_EQ(input[inputLength], 0xEE);
        EXPECT_EQ(output[outputLength], 0xEE);
    }
}

TEST_F(PageBaseTest, APortTalksIolinkWhileItsBitInInputByteThreeIsClear) {
    // Port p belongs to bit 7 - p of the byte given here. 0x20 is bit 5 and so marks port 2, and
    // 0x08 below is bit 3 and marks port 4; the other ports stay valid.
    ASSERT_TRUE(station.DeliverInput(0x20, {1, 2, 3, 4, 5, 6, 7}));
    for (uint8_t port = 0; port < 8; ++port) EXPECT_EQ(page.IsIolinkPort(port), port != 2) << int(port);
    // The kit's own data: port 4's communication is invalid.
    ASSERT_TRUE(station.DeliverInput(0x08, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(page.IsIolinkPort(4));
    EXPECT_TRUE(page.IsIolinkPort(0));
}

TEST_F(PageBaseTest, IsduStateOfAPortFollowsItsStatusWordAndMode) {
    // Nothing is delivered first: the three answers come from the state the station starts in,
    // where port 3 is still waiting for a setting.
    EXPECT_EQ(page.GetPortIsduState(0), CIolinkDlgTmpTab::kPortIsduReady);
    EXPECT_EQ(page.GetPortIsduState(1), CIolinkDlgTmpTab::kPortNotIolink);
    EXPECT_EQ(page.GetPortIsduState(3), CIolinkDlgTmpTab::kPortSettingPending);
    EXPECT_TRUE(page.IsPortSettingPending(3));
    EXPECT_FALSE(page.IsPortSettingPending(0));
    // A unit without status words has nothing pending.
    CTestIolinkPage other;
    other.SetDataIF(&station.hub);
    // Port 3 is asked again through the same hub, so the different answer comes from the unit
    // alone.
    other.SetUnit(0x07000000, 0);
    EXPECT_FALSE(other.IsPortSettingPending(3));
}

TEST_F(PageBaseTest, TheProcessDataEntryOfExample22FollowsTheSelectorTheHubHolds) {
    ASSERT_TRUE(station.LoadDevice(2, Example22()));
    ASSERT_TRUE(station.Register(2, "V_X_PDSelect"));
    page.SetPort(2);
    // Going back from 2 to 1 shows that the choice is made afresh from the hub's value at each
    // call and does not stick to an entry found earlier.
    for (uint8_t selector : {0, 1, 2, 1}) {
        ASSERT_TRUE(station.ReplyRead(2, 66, {selector}));
        std::string id;
        ASSERT_TRUE(page.FindProcessDataId(id));
        EXPECT_EQ(id, "P_ProcessData" + std::to_string(selector));
    }
    // Only reads of a variable never read go out.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PageBaseTest, AConditionOnAVariableNeverReadQueuesOneReadAtTheFrontAndTestsZeros) {
    ASSERT_TRUE(station.LoadDevice(2, Example22()));
    ASSERT_TRUE(station.Register(2, "V_X_PDSelect"));
    page.SetPort(2);
    std::string id;
    // Registered but without a reply, the selector is tested as zeros. That meets the Condition
    // with value 0, so entry 0 is found at once, while the queued read fetches the real value for
    // a later call.
    ASSERT_TRUE(page.FindProcessDataId(id));
    EXPECT_EQ(id, "P_ProcessData0");
    // The request names unit 1, port 2, the variable and an empty subindex; the closing 1 asks for
    // the front of the queue.
    EXPECT_EQ(station.hub.CallsStartingWith("SendIsduRequest"),
              std::vector<std::string>{"SendIsduRequest(1,2,V_X_PDSelect,,1)"});
    EXPECT_EQ(Sent(), std::vector<std::string>{"ComSendData(E210,8,1,1,0,0)"});
}

// Example 22 with its first two ProcessData entries renamed, and one Condition left out.
std::string RenamedExample22(QTemporaryDir& folder, const std::string& entry0, bool keepCondition0,
                             const std::string& entry1, bool keepCondition1) {
    std::ifstream source(Example22());
    std::stringstream text;
    text << source.rdbuf();
    std::string xml = text.str();
    // Replaces the first occurrence and leaves the text as it is when there is none. The quotes in
    // the search text make it match a whole id, not the beginning of a longer one.
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        const size_t at = xml.find(from);
        if (at != std::string::npos) xml.replace(at, from.size(), to);
    };
    replace("\"P_ProcessData0\"", "\"" + entry0 + "\"");
    replace("\"P_ProcessData1\"", "\"" + entry1 + "\"");
    if (!keepCondition0) replace("<Condition variableId=\"V_X_PDSelect\" value=\"0\"/>", "");
    if (!keepCondition1) replace("<Condition variableId=\"V_X_PDSelect\" value=\"1\"/>", "");
    // Both names and both flags go into the file name, so the two cases can share a folder without
    // overwriting each other: example22-P21P10.xml and example22-P20P11.xml.
    const std::string path = folder.path().toStdString() + "/example22-" + entry0 +
                             std::to_string(keepCondition0) + entry1 + std::to_string(keepCondition1) +
                             ".xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned and loaded.
    std::ofstream(path) << xml;
    return path;
}

TEST_F(PageBaseTest, TheFirstEntryInIdOrderWithoutConditionOrWithOneThatHoldsIsChosen) {
    QTemporaryDir folder;
    struct ChoiceCase {
        const char* name;
        std::string path;
        const char* chosen;
    };
    // Entry 0 of the file is called P2 and entry 1 P1, so file order and id order disagree. In the
    // first case both entries qualify, and a choice by file order would give P2 instead of P1. In
    // the second, P1 asks for the value 1 while the selector is 0.
    const std::vector<ChoiceCase> cases = {
        // P2's Condition holds (the selector is 0), P1 has none: P1 comes first.
        {"P2 holds, P1 without", RenamedExample22(folder, "P2", true, "P1", false), "P1"},
        // P1's Condition does not hold, P2 has none.
        {"P1 fails, P2 without", RenamedExample22(folder, "P2", false, "P1", true), "P2"},
    };
    for (const ChoiceCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(station.LoadDevice(2, test.path));
        ASSERT_TRUE(station.Register(2, "V_X_PDSelect"));
        // A real reply with 0 is delivered, so the result does not rest on the zeros assumed for
        // an unread variable.
        ASSERT_TRUE(station.ReplyRead(2, 66, {0}));
        page.SetPort(2);
        std::string id;
        ASSERT_TRUE(page.FindProcessDataId(id));
        EXPECT_EQ(id, test.chosen);
    }
}

TEST_F(PageBaseTest, AConditionOnAVariableTheHubDoesNotKnowNeverHolds) {
    ASSERT_TRUE(station.LoadDevice(2, Example22()));
    // Register is left out on purpose. Unlike a registered variable without a value, an unknown
    // one is not taken as zeros, so no entry is found, and no read is queued for it either.
    page.SetPort(2);
    std::string id;
    EXPECT_FALSE(page.FindProcessDataId(id));
    EXPECT_TRUE(Sent().empty());
}

struct FormatCase {
    const char* value;
    const char* format;
    const char* out;
    bool answer;
};

TEST_F(PageBaseTest, FormatsByDisplayFormat) {
    // A number after Hex is a width, padded with zeros if it starts with 0 and with blanks
    // otherwise. Dec cuts the fraction off, so 3.9 gives 3, while Dec. rounds to no decimals,
    // where 2.5 goes to the even 2. The value 300 needs nine bits and is shown in sixteen. In the
    // cases that answer false, out still receives the value as it came.
    const std::vector<FormatCase> cases = {
        {"5", "Bin", "0b00000101", true},
        // Of a value of unknown length, every bit in whole octets.
        {"300", "Bin", "0b0000000100101100", true},
        {"255", "Hex", "0xFF", true},
        {"255", "Hex08", "0x000000FF", true},
        {"255", "Hex8", "0x      FF", true},
        {"4294967551", "Hex", "0x1000000FF", true},
        {"18446744073709551615", "Hex", "0xFFFFFFFFFFFFFFFF", true},
        {"0x0F", "Hex", "0xF", true},
        {"-5", "Hex", "-5", false},
        {"3.14159", "Dec.2", "3.14", true},
        {"2.5", "Dec.", "2", true},
        {"3.9", "Dec", "3", true},
        {"-3.9", "Dec", "-3", true},
        {"12x", "Dec", "12x", false},
        {"7", "Oct", "7", true},
        {"", "Hex", "", false},
        {"5", "", "5", false},
        // Tails that are not a short width or precision would reach printf as format directives.
        {"255", "Hex%n", "255", false},
        {"255", "Hex%s", "255", false},
        {"1.5", "Dec.*", "1.5", false},
        {"1.5", "Dec.123", "1.5", false},
        {"255", "Hex123", "255", false},
        {"1e300", "Dec", "1e300", false},
    };
    for (const FormatCase& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " " + test.format);
        // The start text differs from each expected one, so a call that leaves out untouched
        // fails, also where the answer is false.
        QString out = "unset";
        EXPECT_EQ(CIolinkDlgTmpTab::FormatByDisplayFormat(test.value, test.format, out), test.answer);
        EXPECT_EQ(out.toStdString(), test.out);
    }
}

// A "Bin" row shows every bit of the datatype's length, a signed value as two's complement of it.
TEST_F(PageBaseTest, FormatsIntegersInBinAndHexByTheirLength) {
    struct TypedFormatCase {
        IoddTypeCode code;
        int bitLength;
        const char* value;
        const char* format;
        std::string out;
    };
    // A negative value is shown as 2 to the power of the length plus the value: -2 in 16 bits is
    // 65534, sixteen digits ending in 0, and -500000 in 24 bits is 16277216, or F85EE0. Bin pads
    // to the length, but plain Hex does not: 1234 in 16 bits stays 4D2.
    const TypedFormatCase cases[] = {
        {IoddType::kUIntegerT, 16, "4660", "Bin", "0b0001001000110100"},
        {IoddType::kUIntegerT, 12, "5", "Bin", "0b000000000101"},
        {IoddType::kIntegerT, 16, "-2", "Bin", "0b1111111111111110"},
        {IoddType::kIntegerT, 8, "-128", "Hex", "0x80"},
        {IoddType::kIntegerT, 24, "-500000", "Hex", "0xF85EE0"},
        {IoddType::kIntegerT, 32, "-1", "Hex08", "0xFFFFFFFF"},
        {IoddType::kIntegerT, 64, "-9223372036854775808", "Hex", "0x8000000000000000"},
        {IoddType::kUIntegerT, 64, "18446744073709551615", "Bin", "0b" + std::string(64, '1')},
        {IoddType::kIntegerT, 16, "1234", "Hex", "0x4D2"},
    };
    for (const TypedFormatCase& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " " + test.format + " " + std::to_string(test.bitLength));
        QString out;
        EXPECT_TRUE(CIolinkDlgTmpTab::FormatByDisplayFormat(test.value, test.format, out,
                                                            ShownType{test.code, test.bitLength}));
        EXPECT_EQ(out.toStdString(), test.out);
    }
}

TEST_F(PageBaseTest, FormatsWithGradientAndOffset) {
    struct ScaleCase {
        const char* value;
        const char* offset;
        const char* gradient;
        const char* out;
        bool answer;
    };
    // The result is value * gradient + offset with six decimals: -4 * 2 + 1.5 gives -6.500000. An
    // empty gradient counts as 1 and an empty offset as 0. With both empty, or with text that is
    // not a number, the answer is false and out holds the value unchanged.
    const std::vector<ScaleCase> cases = {
        {"10", "", "0.5", "5.000000", true}, {"10", "2", "", "12.000000", true},
        {"10", "", "", "10", false},         {"abc", "", "0.5", "abc", false},
        {"10", "x", "0.5", "10", false},     {"-4", "1.5", "2", "-6.500000", true},
    };
    for (const ScaleCase& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " " + test.offset + " " + test.gradient);
        QString out;
        EXPECT_EQ(CIolinkDlgTmpTab::FormatScaledValue(test.value, test.offset, test.gradient, out),
                  test.answer);
        EXPECT_EQ(out.toStdString(), test.out);
    }
}

TEST_F(PageBaseTest, FormatsByTheVariablesType) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    struct TypeCase {
        const char* value;
        const char* variable;
        const char* out;
        bool answer;
    };
    // Integers are read as far as their digits go, so the blank and the tail of " 42xyz" are
    // dropped. Text without digits or too large for a number is passed on unchanged and still
    // answers true. False is for a variable the document lacks, and then out is not written.
    const std::vector<TypeCase> cases = {
        {"1", "V_X_ParamBool", "true", true},
        {"0", "V_X_ParamBool", "false", true},
        {"-12", "V_X_ParamI32", "-12", true},
        {"abc", "V_X_ParamI32", "abc", true},
        {" 42xyz", "V_X_ParamU16", "42", true},
        {"99999999999999999999999", "V_X_ParamU16", "99999999999999999999999", true},
        {"1.5", "V_X_ParamF", "1.500000", true},
        {"0x55", "V_X_ParamOctetstr", "0x55", true},
        {"1", "V_NoSuchVariable", "kept", false},
    };
    for (const TypeCase& test : cases) {
        SCOPED_TRACE(std::string(test.value) + " " + test.variable);
        QString out = "kept";
        EXPECT_EQ(page.FormatValueByType(test.value, test.variable, out), test.answer);
        EXPECT_EQ(out.toStdString(), test.out);
    }
    // A port whose document is not loaded answers false.
    page.SetPort(1);
    QString out = "kept";
    EXPECT_FALSE(page.FormatValueByType("1", "V_X_ParamBool", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(PageBaseTest, IsduStatusTextsFollowTheHubsStatus) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    // Each step moves the same variable one state on, so the order counts: unknown to the hub (a
    // full-width question mark), registered without a value, sending, answered with an error,
    // answered with data.
    EXPECT_EQ(page.GetIsduStatusText(0, "V_VendorName", ""), QString(QChar(0xFF1F)));
    ASSERT_TRUE(station.Register(0, "V_VendorName"));
    EXPECT_EQ(page.GetIsduStatusText(0, "V_VendorName", ""), "-");
    ASSERT_TRUE(page.MarkIsduSending(0, "V_VendorName", ""));
    EXPECT_EQ(page.GetIsduStatusText(0, "V_VendorName", ""), "Sending");
    ASSERT_TRUE(DeliverIsduReply(station.hub, 1, IsduReplyMail(0, 3, 0x80, 0x11, {}), 16, 0));
    EXPECT_EQ(page.GetIsduStatusText(0, "V_VendorName", ""), "Error");
    ASSERT_TRUE(station.ReplyRead(0, 16, {'I', 'O'}));
    EXPECT_EQ(page.GetIsduStatusText(0, "V_VendorName", ""), "OK");
}

TEST_F(PageBaseTest, ValueAndNameTextsComeFromTheHubThroughTheDocument) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    ASSERT_TRUE(station.Register(0, "V_VendorName"));
    const std::string vendor = "IO-Link Community";
    ASSERT_TRUE(station.ReplyRead(0, 16, std::vector<uint8_t>(vendor.begin(), vendor.end())));
    // Starts as true so that the false expected below proves the call wrote it.
    bool isProcessData = true;
    EXPECT_EQ(page.GetValueText(0, "V_VendorName", "", CIolinkDlgTmpTab::kDeviceValue, isProcessData),
              QString::fromStdString(vendor));
    EXPECT_FALSE(isProcessData);
    // A port whose document is not loaded shows nothing.
    EXPECT_EQ(page.GetValueText(1, "V_VendorName", "", CIolinkDlgTmpTab::kDeviceValue, isProcessData), "");
    // A SingleValue shows its name.
    ASSERT_TRUE(station.Register(0, "V_X_ParamU8asEnum"));
    ASSERT_TRUE(station.ReplyRead(0, 66, {255}));
    EXPECT_FALSE(
        page.GetVariableValueText(0, "V_X_ParamU8asEnum", "", CIolinkDlgTmpTab::kDeviceValue).isEmpty());
    QString name;
    EXPECT_TRUE(page.GetItemNameText("V_VendorName", "", name));
    EXPECT_FALSE(name.isEmpty());
}

TEST_F(PageBaseTest, ARecordItemWithoutSubindexAccessIsCutOutOfItsWholeRecord) {
    // Example 10's V_X_ParamRecordBool: one byte, four booleans at bit offsets 0 to 3, counted from
    // the least significant bit; the device only gives the whole record.
    ASSERT_TRUE(
        station.LoadDevice(0, SharedIodd("community-examples/IO-Link-10-AllComplexDatatypesDevice-20211215-"
                                         "IODD1.1.xml")));
    ASSERT_TRUE(station.Register(0, "V_X_ParamRecordBool"));
    // 0x04 has just bit 2 set. Item n sits at bit offset n - 1, so item 3 is the one enabled.
    ASSERT_TRUE(station.ReplyRead(0, 65, {0x04}));
    const char* expected[] = {"Disabled", "Disabled", "Enabled", "Disabled"};
    for (int item = 1; item <= 4; ++item) {
        EXPECT_EQ(page.GetVariableValueText(0, "V_X_ParamRecordBool", std::to_string(item),
                                            CIolinkDlgTmpTab::kDeviceValue),
                  expected[item - 1])
            << item;
    }
}

TEST_F(PageBaseTest, TheProductIdIsUtf8CutAtItsFirstZeroWithBadBytesReplaced) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    ASSERT_TRUE(station.Register(0, "V_ProductID"));
    // C3 A9 is one valid two-byte letter and is kept, FF cannot occur in UTF-8 and becomes U+FFFD,
    // and the zero ends the text, so the z behind it is dropped.
    ASSERT_TRUE(station.ReplyRead(0, 19, {'a', 0xC3, 0xA9, 0xFF, 'b', 0, 'z'}));
    EXPECT_EQ(page.GetProductIdText(0), QString::fromUtf8("a\xC3\xA9") + QChar(0xFFFD) + "b");
    EXPECT_EQ(page.GetProductIdText(1), "");
}

TEST_F(PageBaseTest, AnUneditedValueStaysUnchangedAfterAReadReplyAndAnEditChangesIt) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    ASSERT_TRUE(station.Register(0, "V_X_ParamU16"));
    ASSERT_TRUE(station.ReplyRead(0, 67, {0x01, 0xF4}));
    // The reply sets the value to edit along with the device's value, so the two agree until
    // something writes the first one alone.
    EXPECT_TRUE(page.IsSetValueUnchanged(0, "V_X_ParamU16", ""));
    // 0x0200 is 512, against the 500 (0x01F4) the device reported.
    uint8_t edited[2] = {0x02, 0x00};
    DatatypeSizeInfo size;
    size.wIndex = 67;
    size.byByteLength = 2;
    size.pValue = edited;
    ASSERT_TRUE(station.hub.Model().SetIolinkdevice(1, 0, "V_X_ParamU16", &size, 2));
    EXPECT_FALSE(page.IsSetValueUnchanged(0, "V_X_ParamU16", ""));
    // A variable unknown to the hub has no edit to lose and so counts as unchanged.
    EXPECT_TRUE(page.IsSetValueUnchanged(0, "V_NeverRegistered", ""));
}

TEST_F(PageBaseTest, IsduRequestsQueueTheMailOnlyForAVariableTheHubKnows) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    ASSERT_TRUE(station.Register(0, "V_VendorName"));
    // The last argument shows in the mail's final number: true gives 0, false gives 1. A read
    // takes 8 bytes, the same 6 and 2 that frame the write's data below.
    page.RequestVariableIsdu(0, "V_VendorName", "", true);
    page.RequestVariableIsdu(0, "V_VendorName", "", false);
    page.RequestVariableIsduWrite(0, "V_VendorName", "");
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "ComSendData(E210,8,1,1,0,0)");
    EXPECT_EQ(sent[1], "ComSendData(E210,8,1,1,0,1)");
    // The write carries the set value: 6 bytes of request, 64 of the vendor name, 2 letters.
    EXPECT_EQ(sent[2], "ComSendData(E210,72,1,1,0,0)");
    // A variable the hub does not know stores no mail, so nothing may carry the last one again.
    station.hub.ClearCalls();
    // The document is loaded, but this variable was not registered with the hub, and that alone
    // must stop both the read and the write.
    page.RequestVariableIsdu(0, "V_ProductName", "", true);
    page.RequestVariableIsduWrite(0, "V_ProductName", "");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
