/*
 * Checks which state a page picks for a unit's LED when the hub holds a given station. Each table
 * row carries reply lines, the LED to ask for and the expected state; the parameterised test
 * delivers the lines to a fresh hub, creates the page's window, reports the connection and
 * compares the answer. Small builders turn unit codes, settings and process bytes into reply
 * lines. Two further tests cover a hub without a diagnosis byte and a digital unit whose code
 * reports no input byte.
 */
#include <ostream>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "data/DataBlock.h"
#include "ui/kit/GuiTest.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"

namespace {

constexpr uint32_t kTerminal = 0x07000000;
constexpr uint32_t kDigitalInput8 = 0x2B080100;
constexpr uint32_t kDigitalInOut8 = 0x2B180101;
constexpr uint32_t kDigitalOutput16 = 0x2C100002;
constexpr uint32_t kAnalogInput4 = 0x52080800;
constexpr uint32_t kIolinkMaster = 0xD3000602;
constexpr uint32_t kIolinkMasterNoOutputs = 0xD3000600;

// A hub that has never received the station's diagnosis byte.
class CNoDiagnosisHub : public CFakeHub {
public:
    void GetStationData(DataBlock* block) override {
        // Only the diagnosis kind is emptied, pointer and length together; other kinds go to the
        // base hub, so the rest of the station still reads normally.
        if (block->nKind == kStationDiagnosis) {
            block->pData = nullptr;
            block->wLength = 0;
            return;
        }
        CFakeHub::GetStationData(block);
    }
};

struct RuleCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    std::string name;
    std::vector<std::string> lines;
    uint32_t code;
    uint8_t unit;
    int ledId;
    // For the 8-point input/output unit the outputs follow the inputs: index 0 is input point 0
    // and index 4 is output point 0.
    int index;
    int connection;  // 0 none, 1 USB, 2 network
    LedState expected;
};

void PrintTo(const RuleCase& rule, std::ostream* os) {
    *os << rule.name;
}

std::string TerminalWithDigitalInput() {
    return UnitOrderLine({kTerminal, kDigitalInput8});
}

std::string DioStation() {
    return UnitOrderLine({kTerminal, kDigitalInOut8});
}

// Settings with the analog input's channel 2 bytes of settings 27 and 69.
std::string AnalogChannelTwo(uint8_t enable, uint8_t led) {
    SettingsBytes bytes{};
    // Offsets fall as the channel number rises: channel 2 gives 160 + 3 - 2 = 161 here and 177 for
    // the LED byte, while the other bytes stay 0.
    bytes[160 + 3 - 2] = enable;
    bytes[176 + 3 - 2] = led;
    return SettingsLine(1, bytes);
}

// Settings with port 3 of the IO-Link master in the mode.
std::string PortThreeMode(uint8_t mode) {
    SettingsBytes bytes{};
    // Ports lie 31 bytes apart, so port 3, counted from 0, has its mode at 32 + 93 + 1 = 126.
    bytes[32 + 31 * 3 + 1] = mode;
    return SettingsLine(1, bytes);
}

std::string IolinkStation() {
    return UnitOrderLine({kTerminal, kIolinkMaster});
}

uint8_t ReverseBits(uint8_t byte) {
    uint8_t reversed = 0;
    // Bit n moves to bit 7 - n: 0x10 becomes 0x08 and 0xEF becomes 0xF7. Applying it twice
    // restores the byte.
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit)) reversed = static_cast<uint8_t>(reversed | (0x80 >> bit));
    return reversed;
}

// The process data that gives the master these output (2) and input (6) bytes: its status and
// control bytes arrive bit-reversed.
std::string IolinkProcess(std::vector<uint8_t> outputs, std::vector<uint8_t> inputs) {
    // Both vectors are by-value copies, so the reversal leaves the caller's bytes alone. Input
    // bytes {0, 0, 0, 0x10, 0, 0} go out as DATA2=000000080000, and the hub's mirroring brings
    // 0x10 back.
    for (uint8_t& byte : outputs) byte = ReverseBits(byte);
    for (uint8_t& byte : inputs) byte = ReverseBits(byte);
    return "CMD=6000,DATA=" + HexBytes(outputs) + ",DATA2=" + HexBytes(inputs);
}

std::vector<RuleCase> RuleCases() {
    // DATA2 marks the forced points and DATA gives their values: 00 in DATA2 forces nothing, while
    // DATA=00 with DATA2=01 holds a point off even if its process bit is on.
    const std::string noInputForce = "CMD=5021,UNIT=01,DATA=00,DATA2=00";
    const std::string noOutputForce = "CMD=5022,UNIT=01,DATA=00,DATA2=00";
    // The digital units' process bits arrive mirrored: 01 on the line is mask 0x80 of byte 0.
    const std::string dioOutputZeroOn = "CMD=6000,DATA=01,DATA2=00";
    const std::string analog = UnitOrderLine({kTerminal, kAnalogInput4});
    const std::string sixteen = UnitOrderLine({kTerminal, kDigitalOutput16});
    // The hub hands the 16-point unit's force halves out byte-reversed: point 9 is bit 1 of their
    // first byte.
    const std::string pointNineForcedOn = "CMD=5022,UNIT=01,DATA=0002,DATA2=0002";
    // Port 3 answers to mask 0x80 >> 3 = 0x10. In the rows 0x10 sets just that bit and 0xEF sets
    // the others, so reading a neighbouring port's bit would fail. LED 9 takes input byte 3 in
    // mode 1, input byte 0 in modes 2 and 3, and output byte 0 in modes 4 and 5; LED 10 takes
    // input byte 1 in mode 1.
    const std::vector<uint8_t> noOutputs{0x00, 0x00};
    const std::vector<uint8_t> allOutputs{0xFF, 0xFF};
    // With the outputs and inputs full of ones, a dark LED in modes 0, 6 and 7 comes from the mode
    // and not from missing signals.
    const std::vector<uint8_t> allInputs(6, 0xFF);
    // clang-format off
    return {
        {"TerminalModuleLedAmberOnNetworkFailure", {UnitOrderLine({kTerminal}), "CMD=1000,DATA=20"},
         kTerminal, 0, 7, 0, 0, kLedAmberLit},
        {"TerminalAccessLedSlowOverUsb", {TerminalWithDigitalInput(), noInputForce},
         kTerminal, 0, 8, 0, 1, kLedGreenSlowFlash},
        {"TerminalAccessLedFastOverNetwork", {TerminalWithDigitalInput(), noInputForce},
         kTerminal, 0, 8, 0, 2, kLedGreenFastFlash},
        {"TerminalAccessLedAmberWithAForcedPoint", {TerminalWithDigitalInput(), "CMD=5021,UNIT=01,DATA=80,DATA2=80"},
         kTerminal, 0, 8, 0, 1, kLedAmberLit},
        {"DioIndexFourIsOutputPointZero", {DioStation(), dioOutputZeroOn, noInputForce, noOutputForce},
         kDigitalInOut8, 1, 9, 4, 0, kLedGreenLit},
        {"DioInputPointZeroIsNotOutputPointZero", {DioStation(), dioOutputZeroOn, noInputForce, noOutputForce},
         kDigitalInOut8, 1, 9, 0, 0, kLedOff},
        {"OutputForcedOffWhileOnIsDark",
         {DioStation(), dioOutputZeroOn, noInputForce, "CMD=5022,UNIT=01,DATA=00,DATA2=01"},
         kDigitalInOut8, 1, 9, 4, 0, kLedOff},
        {"InputForcedOnWhileOffIsGreen",
         {DioStation(), "CMD=6000,DATA=00,DATA2=00", "CMD=5021,UNIT=01,DATA=01,DATA2=01", noOutputForce},
         kDigitalInOut8, 1, 9, 0, 0, kLedGreenLit},
        {"SixteenPointOutputForcedOnAtPointNine", {sixteen, "CMD=6000,DATA=0000,DATA2=", pointNineForcedOn},
         kDigitalOutput16, 1, 9, 9, 0, kLedGreenLit},
        {"SixteenPointOutputPointOneStaysFree", {sixteen, "CMD=6000,DATA=0000,DATA2=", pointNineForcedOn},
         kDigitalOutput16, 1, 9, 1, 0, kLedOff},
        {"InputPointWordRulesOverItsData",
         {TerminalWithDigitalInput(), "CMD=6000,DATA=,DATA2=FF", noInputForce,
          "CMD=1020,UNIT=01,CH=00,DATA=0000;0000;2000;0000;0000;0000;0000;0000;2000"},
         kDigitalInput8, 1, 9, 2, 0, kLedRedFastFlash},
        {"AnalogChannelDisabled", {analog, AnalogChannelTwo(0, 1)}, kAnalogInput4, 1, 9, 2, 0, kLedOff},
        {"AnalogChannelEnabledLedSettingOff", {analog, AnalogChannelTwo(1, 0)},
         kAnalogInput4, 1, 9, 2, 0, kLedGreenSlowFlash},
        {"AnalogChannelEnabledLedSettingOn", {analog, AnalogChannelTwo(1, 1)}, kAnalogInput4, 1, 9, 2, 0, kLedGreenLit},
        {"PortModeOneInputByteThreeSet", {IolinkStation(), PortThreeMode(1), IolinkProcess(noOutputs, {0, 0, 0, 0x10, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedGreenSlowFlash},
        {"PortModeOneInputByteThreeClear", {IolinkStation(), PortThreeMode(1), IolinkProcess(noOutputs, {0, 0, 0, 0xEF, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedGreenLit},
        {"PortModeTwoInputByteZero", {IolinkStation(), PortThreeMode(2), IolinkProcess(noOutputs, {0x10, 0, 0, 0, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedAmberLit},
        {"PortModeThreeInputByteZeroClear", {IolinkStation(), PortThreeMode(3), IolinkProcess(noOutputs, {0xEF, 0, 0, 0, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedOff},
        {"PortModeFourOutputByteZero", {IolinkStation(), PortThreeMode(4), IolinkProcess({0x10, 0}, {0, 0, 0, 0, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedAmberLit},
        {"PortModeFiveOutputByteZero", {IolinkStation(), PortThreeMode(5), IolinkProcess({0x10, 0}, {0, 0, 0, 0, 0, 0})},
         kIolinkMaster, 1, 9, 3, 0, kLedAmberLit},
        {"PortModeZero", {IolinkStation(), PortThreeMode(0), IolinkProcess(allOutputs, allInputs)},
         kIolinkMaster, 1, 9, 3, 0, kLedOff},
        {"PortModeSix", {IolinkStation(), PortThreeMode(6), IolinkProcess(allOutputs, allInputs)},
         kIolinkMaster, 1, 9, 3, 0, kLedOff},
        {"PortModeSeven", {IolinkStation(), PortThreeMode(7), IolinkProcess(allOutputs, allInputs)},
         kIolinkMaster, 1, 9, 3, 0, kLedOff},
        {"PortSignalInputByteOneSet", {IolinkStation(), PortThreeMode(1), IolinkProcess(noOutputs, {0, 0x10, 0, 0, 0, 0})},
         kIolinkMaster, 1, 10, 3, 0, kLedAmberLit},
        {"PortSignalInputByteOneClear", {IolinkStation(), PortThreeMode(1), IolinkProcess(noOutputs, {0, 0xEF, 0, 0, 0, 0})},
         kIolinkMaster, 1, 10, 3, 0, kLedOff},
        {"PortOfAMasterWithoutOutputs",
         {UnitOrderLine({kTerminal, kIolinkMasterNoOutputs}), PortThreeMode(1), "CMD=6000,DATA=,DATA2=FFFFFFFFFFFF"},
         kIolinkMasterNoOutputs, 1, 9, 3, 0, kLedOff},
    };
    // clang-format on
}

class PageRulesTest : public GuiTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(PageRulesTest, LedStateFromTheHub) {
    const RuleCase& rule = GetParam();
    CFakeHub hub;
    for (const std::string& line : rule.lines) ASSERT_TRUE(hub.Deliver(line)) << line;
    CTestBitmapPage page(&hub);
    page.CreateWindow();
    // The connection matters to the terminal's access LED: with no forced point, 1 gives a slow
    // flash and 2 a fast one.
    page.NotifyState(0, rule.connection);
    EXPECT_EQ(page.GetSpotLedState(rule.index, rule.ledId, rule.code, rule.unit), rule.expected);
    page.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Table, PageRulesTest, testing::ValuesIn(RuleCases()),
                         [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

class TerminalLedsTest : public GuiTest {};

TEST_F(TerminalLedsTest, EveryLedIsOffUntilTheStationDiagnosisArrives) {
    CNoDiagnosisHub hub;
    ASSERT_TRUE(hub.Deliver(UnitOrderLine({kTerminal})));
    CTestBitmapPage page(&hub);
    // No window is created here and the page is asked directly; with no diagnosis byte to read,
    // LEDs 3 to 8 must come out dark.
    for (int ledId = 3; ledId <= 8; ++ledId)
        EXPECT_EQ(page.GetSpotLedState(0, ledId, kTerminal, 0), kLedOff) << "LED " << ledId;
}

TEST_F(TerminalLedsTest, AForcedPointReadPastAShortBlockIsOff) {
    // The unit word reports no input byte, yet the layout has points: nothing is read past the
    // blocks the hub answers.
    CFakeHub hub;
    // The code differs from kDigitalInput8 only in the 0x100 bit, which is clear here. No process
    // line is delivered either.
    ASSERT_TRUE(hub.Deliver(UnitOrderLine({kTerminal, 0x2B080000})));
    CTestBitmapPage page(&hub);
    for (int index = 0; index < 8; ++index) EXPECT_FALSE(page.IsDigitalPointOn(index, 0x2B080000, 1));
}

}  // namespace
