/*
 * Operates the force value dialog as a user would and checks what it accepts, refuses and keeps.
 * Settings go through a fake hub into a device copy and from there into the dialog; a queued
 * callback then types, clicks or closes while RunModal blocks, and the result and stored value are
 * checked afterwards. Message boxes block as well, so their answers are queued in a
 * CMsgBoxAnswerer before the run. The callback has to end the dialog, or the run does not return.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <ostream>

#include "WidgetsTestSupport.h"
#include "data/DataBlock.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/units/widgets/AForceTransDlg.h"

namespace {

constexpr uint32_t kTerminal = 0x07000000;
constexpr uint32_t kAnalogInput4 = 0x52080800;
constexpr uint32_t kAnalogInOut = 0x51180202;

// Where the analog input unit keeps channel c's element of each setting.
constexpr int FormatByte(int c) {
    return 32 + 3 - c;
}
constexpr int RangeByte(int c) {
    return 40 + 3 - c;
}
constexpr int UpperFlagByte(int c) {
    return 112 + 3 - c;
}
// Each threshold takes two bytes, high byte first, so channel 0 starts at 134 and channel 3 at
// 128. Writing 0x0C at the returned index gives the threshold 0x0C00.
constexpr int UpperThresholdByte(int c) {
    return 128 + 6 - 2 * c;
}

const QString kLimitText = QString::fromUtf8("The setting upper/lower limit is exceeded.");
const QString kTwoDecimalsText = QString::fromUtf8("Vaue invalid.Valid up to 2 dicimal places.");
const QString kEnterDecimalText = QString::fromUtf8("Enter in decimal");

QString Limits(const char* limits) {
    return kLimitText + QString::fromUtf8(limits);
}

// Channels 1 to 3 keep format 0 and range 0. With four channels in use, another format or range
// for channel 0 therefore makes the channels unlike and disables Set all.
SettingsBytes ChannelZero(uint8_t format, uint8_t range) {
    SettingsBytes bytes{};
    bytes[FormatByte(0)] = format;
    bytes[RangeByte(0)] = range;
    return bytes;
}

class ForceDialogTest : public GuiTest {
protected:
    // Declared before hub, owner and dialog, so the scope begins before they are constructed and
    // ends after they are destroyed.
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        owner.CreateWindow();
        owner.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(owner.Window()));
    }
    void TearDown() override {
        owner.DestroyWindow();
        GuiTest::TearDown();
    }

    // The unit's settings as the device copy; the dialog takes them for the target channel.
    void GiveSettings(uint32_t code, const SettingsBytes& bytes, uint8_t target, uint8_t count) {
        // The terminal comes first in the order, which puts the unit under test at index 1, the
        // index used for its settings and for GetUnitData.
        ASSERT_TRUE(hub.Deliver(UnitOrderLine({kTerminal, code})));
        ASSERT_TRUE(hub.Deliver(SettingsLine(1, bytes)));
        DataBlock device(nullptr, 3000, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
        hub.GetUnitData(1, &device);
        ASSERT_NE(device.pData, nullptr);
        // The device block is local to this helper while the dialog runs later, so the channel
        // values must be taken during this call.
        dialog.SetUnitSettings(device.pData, device.wLength, &hub, 1, target, count);
    }

    // Runs the dialog; during the run, duringRun runs inside its loop.
    int RunWith(std::function<void()> duringRun) {
        // The zero timer needs a running event loop, so the callback waits for the modal loop that
        // RunModal starts. RunWith returns after that loop, which lets callers capture their
        // locals by reference.
        QTimer::singleShot(0, [this, duringRun] {
            EXPECT_TRUE(WaitUntilExposed(dialog.Window()));
            duringRun();
        });
        return owner.RunModal(dialog);
    }

    void Enter(int mode, const QString& text) {
        // The mode index is 0 for the analog value, 1 for percent of full scale and 2 for the
        // decimal word.
        ChooseItemByClickAt(dialog.ModeCombo(), mode);
        TypeInto(dialog.ValueEdit(), text);
    }

    // One run in which the user enters the text in mode 0 and presses OK, which ends it.
    void Accept(const QString& text) {
        ASSERT_EQ(RunWith([&] {
                      Enter(0, text);
                      UserClick(dialog.OkButton());
                  }),
                  IDOK);
    }

    // Besides being open with its text unchanged, the dialog must have the focus in the edit, so
    // the user can correct the entry at once.
    bool StaysOpenWithTheEntry(const QString& text) const {
        return dialog.HasWindow() && dialog.Window()->isVisible() && dialog.ValueEdit()->text() == text &&
               dialog.Window()->focusWidget() == dialog.ValueEdit();
    }

    CFakeHub hub;
    CPlainDialog owner;
    AForceTransDlg dialog{&owner};
};

struct EntryCase {
    std::string name;
    uint8_t format;
    uint8_t range;
    int mode;
    QString text;
    int word;         // -1: refused
    QString message;  // the refusal's box text
};

void PrintTo(const EntryCase& entry, std::ostream* os) {
    *os << entry.name;
}

// Format 0 spreads the range over 4096 steps: with 4 to 20 mA, 12 gives (12 - 4) / 16 * 4096 =
// 0x0800. Percent works on 4095, so 50 gives 2047.5, cut to 0x07FF. In format 7, -5.5 on the -10
// to 10 V range gives about -18022, whose sixteen-bit form is 0xB99A.
std::vector<EntryCase> EntryCases() {
    // Twenty nines exceed a 64-bit integer, yet the expected refusal is the range limit and not
    // the malformed number text.
    const QString latin = QStringLiteral("99999999999999999999");
    // Number parsers may accept nan as a floating point value, but here it must be refused like
    // abc. Format 4 takes the decimal word 8 but refuses 9, and range code 5 takes 0 but refuses
    // 1.
    return {
        {"ValueInMilliamperes", 0, 11, 0, "12", 0x0800, ""},
        {"ValueWithThreeDecimals", 0, 11, 0, "3.999", -1, kTwoDecimalsText},
        {"ValueAboveTheRange", 0, 11, 0, "21", -1, Limits("\r\n04 \xEF\xBD\x9E 20")},
        {"ValueFarAboveTheRange", 0, 11, 0, latin, -1, Limits("\r\n04 \xEF\xBD\x9E 20")},
        {"NegativeValueInTwosComplement", 7, 0, 0, "-5.5", 0xB99A, ""},
        {"ValueWithASecondMinus", 7, 0, 0, "-5-", -1, kTwoDecimalsText},
        {"ValueWithoutDecimals", 7, 0, 0, "5.", -1, kTwoDecimalsText},
        {"ValueWithAnExponent", 7, 0, 0, "1e3", -1, kTwoDecimalsText},
        {"ValueInHexadecimal", 7, 0, 0, "0x10", -1, kTwoDecimalsText},
        {"HalfOfFullScale", 0, 11, 1, "50", 0x07FF, ""},
        {"PercentAboveHundred", 0, 11, 1, "101", -1, Limits("\r\n 0.00 \xEF\xBD\x9E 100.00")},
        {"PercentNotANumber", 0, 11, 1, "abc", -1, kEnterDecimalText},
        {"PercentNan", 0, 11, 1, "nan", -1, kEnterDecimalText},
        {"DecimalWordOfTheFormat", 4, 0, 2, "8", 8, ""},
        {"DecimalWordInvalidForTheFormat", 4, 0, 2, "9", -1, kLimitText},
        {"DecimalWordWithALetter", 4, 0, 2, "12a", -1, kEnterDecimalText},
        {"DecimalWordAboveSixteenBits", 4, 0, 2, "70000", -1, kLimitText},
        {"UnknownRangeTakesZero", 0, 5, 0, "0", 0x0000, ""},
        {"UnknownRangeRefusesOne", 0, 5, 0, "1", -1, Limits("\r\n00 \xEF\xBD\x9E 00")},
    };
}

class ForceDialogEntryTest : public ForceDialogTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(ForceDialogEntryTest, OkTakesTheWordOrShowsTheRefusal) {
    const EntryCase& entry = GetParam();
    GiveSettings(kAnalogInput4, ChannelZero(entry.format, entry.range), 0, 4);
    CMsgBoxAnswerer answerer;
    // The refusal box blocks the click on OK, so its answer has to be queued before the run.
    if (entry.word < 0) answerer.Answer(IDOK);
    const int result = RunWith([&] {
        Enter(entry.mode, entry.text);
        UserClick(dialog.OkButton());
        if (entry.word >= 0) return;
        EXPECT_TRUE(StaysOpenWithTheEntry(entry.text));
        dialog.Window()->close();
    });
    if (entry.word >= 0) {
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.GetForceValue(), entry.word);
        EXPECT_TRUE(answerer.Seen().empty());
    } else {
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.GetForceValue(), 0);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, entry.message);
        EXPECT_EQ(answerer.Seen()[0].buttons, std::vector<int>{IDOK});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ForceDialogEntryTest, testing::ValuesIn(EntryCases()),
                         [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST_F(ForceDialogTest, AValueBeyondTheUserUpperLimitAsksFirst) {
    SettingsBytes bytes = ChannelZero(0, 11);
    // Flag 1 switches the upper limit on, and 0x0C00 is 16 mA in the 4 to 20 mA range; 17 mA
    // becomes 0x0D00 and lies above it.
    bytes[UpperFlagByte(0)] = 1;
    bytes[UpperThresholdByte(0)] = 0x0C;
    GiveSettings(kAnalogInput4, bytes, 0, 4);
    CMsgBoxAnswerer answerer;
    // No keeps the dialog open with nothing stored; the second OK asks again and Yes lets the
    // value through.
    answerer.Answer(IDNO).Answer(IDYES);
    const int result = RunWith([&] {
        Enter(0, "17");
        UserClick(dialog.OkButton());
        EXPECT_TRUE(StaysOpenWithTheEntry("17"));
        EXPECT_EQ(dialog.GetForceValue(), 0);
        UserClick(dialog.OkButton());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetForceValue(), 0x0D00);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(
        answerer.Seen()[0].text,
        QString::fromUtf8(
            "The setting value exceeds the \"User set value upper/lower limit\". Proceed the setting?"));
    EXPECT_EQ(answerer.Seen()[0].buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(answerer.Seen()[0].defaultButton, IDNO);
}

TEST_F(ForceDialogTest, AValueWithinTheUserLimitAsksNothing) {
    SettingsBytes bytes = ChannelZero(0, 11);
    bytes[UpperFlagByte(0)] = 1;
    bytes[UpperThresholdByte(0)] = 0x0C;
    GiveSettings(kAnalogInput4, bytes, 0, 4);
    CMsgBoxAnswerer answerer;
    EXPECT_EQ(RunWith([&] {
                  // 16 mA is exactly the threshold 0x0C00, and a value equal to the limit does not
                  // count as beyond it.
                  Enter(0, "16");
                  UserClick(dialog.OkButton());
              }),
              IDOK);
    EXPECT_EQ(dialog.GetForceValue(), 0x0C00);
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(ForceDialogTest, TheUnitLabelFollowsTheRangeAndTheMode) {
    struct LabelCase {
        uint8_t range;
        int mode;
        const char* label;
    };
    for (const LabelCase& label : {LabelCase{11, 0, "mA"}, LabelCase{0, 0, "V"}, LabelCase{5, 0, ""},
                                   LabelCase{11, 1, "%"}, LabelCase{11, 2, ""}}) {
        GiveSettings(kAnalogInput4, ChannelZero(0, label.range), 0, 4);
        RunWith([&] {
            ChooseItemByClickAt(dialog.ModeCombo(), label.mode);
            EXPECT_EQ(dialog.UnitLabel()->text(), QString::fromUtf8(label.label)) << int(label.range);
            dialog.Window()->close();
        });
    }
}

TEST_F(ForceDialogTest, CaptionControlsAndTexts) {
    GiveSettings(kAnalogInput4, ChannelZero(0, 11), 0, 4);
    RunWith([&] {
        EXPECT_EQ(dialog.Window()->windowTitle(), QStringLiteral("Config"));
        EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(dialog.SetAllCheck()->text(), QStringLiteral("Set all"));
        EXPECT_EQ(dialog.ModeCombo()->count(), 3);
        EXPECT_EQ(dialog.ModeCombo()->itemText(0), QStringLiteral("Analog value"));
        EXPECT_EQ(dialog.ModeCombo()->itemText(1), QStringLiteral("%FS"));
        EXPECT_EQ(dialog.ModeCombo()->itemText(2), QStringLiteral("DEC"));
        EXPECT_EQ(dialog.ModeCombo()->currentIndex(), 0);
        for (QWidget* control :
             {static_cast<QWidget*>(dialog.ModeCombo()), static_cast<QWidget*>(dialog.ValueEdit()),
              static_cast<QWidget*>(dialog.SetAllCheck()), static_cast<QWidget*>(dialog.OkButton())})
            EXPECT_TRUE(dialog.IsOwnControl(control));
        EXPECT_FALSE(dialog.IsOwnControl(dialog.UnitLabel()));
        dialog.Window()->close();
    });
}

TEST_F(ForceDialogTest, EnterInTheEditPressesOk) {
    GiveSettings(kAnalogInput4, ChannelZero(0, 11), 0, 4);
    EXPECT_EQ(RunWith([&] {
                  Enter(0, "20");
                  CommitWithEnter(dialog.ValueEdit());
              }),
              IDOK);
    EXPECT_EQ(dialog.GetForceValue(), 0x0FFF);
}

TEST_F(ForceDialogTest, TheCloseBoxCancelsAndKeepsTheLastValue) {
    GiveSettings(kAnalogInput4, ChannelZero(0, 11), 0, 4);
    Accept("12");
    EXPECT_EQ(RunWith([&] {
                  Enter(0, "20");
                  dialog.Window()->close();
              }),
              IDCANCEL);
    EXPECT_EQ(dialog.GetForceValue(), 0x0800);
}

TEST_F(ForceDialogTest, SetAllFollowsTheCheckBoxAtOk) {
    // With range 0, channel 0 matches the zeroed others, so Set all can be clicked.
    GiveSettings(kAnalogInput4, ChannelZero(0, 0), 0, 4);
    for (const bool checked : {true, false}) {
        RunWith([&] {
            EXPECT_TRUE(dialog.SetAllCheck()->isEnabled());
            // Clicking toggles the box, so it is clicked just when its state differs from the
            // wanted one, whatever the previous run left.
            if (dialog.SetAllCheck()->isChecked() != checked) UserClick(dialog.SetAllCheck());
            Enter(0, "1");
            UserClick(dialog.OkButton());
        });
        EXPECT_EQ(dialog.IsSetAll(), checked);
    }
}

TEST_F(ForceDialogTest, ALostConnectionEndsTheDialogWithCancel) {
    GiveSettings(kAnalogInput4, ChannelZero(0, 11), 0, 4);
    Accept("12");
    EXPECT_EQ(RunWith([&] {
                  Enter(0, "20");
                  dialog.NotifyState(0, 1);
                  dialog.NotifyState(1, 0x0011);
                  EXPECT_TRUE(dialog.HasWindow() && dialog.Window()->isVisible());
                  dialog.NotifyState(0, 0);
              }),
              IDCANCEL);
    EXPECT_EQ(dialog.GetForceValue(), 0x0800);
}

TEST_F(ForceDialogTest, AConnectionLostDuringTheUserLimitQuestionStillCancels) {
    SettingsBytes bytes = ChannelZero(0, 11);
    bytes[UpperFlagByte(0)] = 1;
    bytes[UpperThresholdByte(0)] = 0x0C;
    GiveSettings(kAnalogInput4, bytes, 0, 4);
    CMsgBoxAnswerer answerer;
    // The connection goes while the question is still open, and Yes is clicked after that. The
    // cancel has to win and the value stay 0.
    answerer.Then([this](QMessageBox& box) {
        dialog.NotifyState(0, 0);
        CMsgBoxAnswerer::Click(box, IDYES);
    });
    EXPECT_EQ(RunWith([&] {
                  Enter(0, "17");
                  UserClick(dialog.OkButton());
              }),
              IDCANCEL);
    EXPECT_EQ(dialog.GetForceValue(), 0);
    // Nothing pending proves that the question was shown, since the queued step runs inside it.
    EXPECT_EQ(answerer.Pending(), 0u);
}

TEST_F(ForceDialogTest, ChannelSettingsFromTheDeviceCopy) {
    SettingsBytes bytes{};
    const uint8_t ranges[] = {0x0B, 0x00, 0x0C, 0x0B};  // channels 3, 2, 1, 0
    // Bytes 40 to 43 hold the ranges from channel 3 down to 0, so channel 2 reads 0x00 and shows V
    // while channel 0 reads 0x0B and shows mA. 25 lies outside both ranges, and each refusal names
    // the limits of its own channel.
    std::copy(std::begin(ranges), std::end(ranges), bytes.begin() + 40);
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK).Answer(IDOK);
    for (const uint8_t channel : {2, 0}) {
        GiveSettings(kAnalogInput4, bytes, channel, 4);
        RunWith([&] {
            EXPECT_FALSE(dialog.SetAllCheck()->isEnabled());
            EXPECT_EQ(dialog.UnitLabel()->text(), channel == 2 ? QStringLiteral("V") : QStringLiteral("mA"));
            Enter(0, "25");
            UserClick(dialog.OkButton());
            dialog.Window()->close();
        });
    }
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].text, Limits("\r\n-10 \xEF\xBD\x9E 10"));
    EXPECT_EQ(answerer.Seen()[1].text, Limits("\r\n04 \xEF\xBD\x9E 20"));
}

TEST_F(ForceDialogTest, SetAllIsEnabledForAlikeChannelsOrOneChannel) {
    SettingsBytes alike{};
    for (int c = 0; c < 4; ++c) {
        alike[FormatByte(c)] = 1;
        alike[RangeByte(c)] = 11;
    }
    SettingsBytes differing = alike;
    // Channels from count upward are left out of the comparison: with a count of 3 the odd channel
    // 3 does not matter and Set all stays enabled.
    differing[FormatByte(3)] = 0;
    struct AlikeCase {
        const SettingsBytes* bytes;
        uint8_t count;
        bool enabled;
    };
    for (const AlikeCase& alikeCase : {AlikeCase{&alike, 4, true}, AlikeCase{&differing, 4, false},
                                       AlikeCase{&differing, 1, true}, AlikeCase{&differing, 3, true}}) {
        GiveSettings(kAnalogInput4, *alikeCase.bytes, 0, alikeCase.count);
        RunWith([&] {
            EXPECT_EQ(dialog.SetAllCheck()->isEnabled(), alikeCase.enabled) << int(alikeCase.count);
            dialog.Window()->close();
        });
    }
}

TEST_F(ForceDialogTest, TheInputOutputUnitsOneFormatServesBothChannels) {
    SettingsBytes bytes{};
    // Here bytes 32 and 33 form one format word, high byte first, where the four-channel input
    // unit has the formats of channels 3 and 2.
    bytes[32] = 0x00;
    bytes[33] = 0x01;  // data format 1, one 16-bit word
    GiveSettings(kAnalogInOut, bytes, 1, 2);
    for (const int channel : {0, 1}) {
        EXPECT_EQ(dialog.ChannelSettings(channel).dataFormat, 1) << channel;
        EXPECT_EQ(dialog.ChannelSettings(channel).rangeCode, 2) << channel;  // DC 0-10 V
    }
    EXPECT_EQ(RunWith([&] {
                  EXPECT_TRUE(dialog.SetAllCheck()->isEnabled());
                  // 5 V is half of 0 to 10 V, and half of 65536 steps is 0x8000.
                  Enter(0, "5");
                  UserClick(dialog.OkButton());
              }),
              IDOK);
    EXPECT_EQ(dialog.GetForceValue(), 0x8000);
}

TEST_F(ForceDialogTest, NothingOutsideTheFourChannelsIsReadOrWritten) {
    SettingsBytes bytes = ChannelZero(0, 11);
    // Target 6 and count 8 both exceed the four channels. The hub must be asked for e3 but not for
    // e4, and the range of channel 0 is still read.
    GiveSettings(kAnalogInput4, bytes, 6, 8);
    EXPECT_TRUE(hub.CallsStartingWith("RetrieveMemMap(1,e4").empty());
    EXPECT_FALSE(hub.CallsStartingWith("RetrieveMemMap(1,e3").empty());
    EXPECT_EQ(dialog.ChannelSettings(0).rangeCode, 11);
    // A target past the four channels has no range: only 0 is accepted.
    EXPECT_EQ(RunWith([&] {
                  EXPECT_EQ(dialog.UnitLabel()->text(), QString());
                  Enter(0, "0");
                  UserClick(dialog.OkButton());
              }),
              IDOK);
    EXPECT_EQ(dialog.GetForceValue(), 0);
}

TEST_F(ForceDialogTest, NothingPastTheImageIsRead) {
    const SettingsBytes bytes = ChannelZero(3, 11);
    ASSERT_TRUE(hub.Deliver(UnitOrderLine({kTerminal, kAnalogInput4})));
    // An image that ends before the range codes: they stay 0; the formats before it are read.
    const std::vector<uint8_t> shortImage(bytes.begin(), bytes.begin() + 40);
    // Forty bytes cover the formats at 32 to 35 but stop just before the ranges at 40. The image
    // is passed directly, since GiveSettings would hand over the hub's own copy.
    dialog.SetUnitSettings(shortImage.data(), static_cast<uint16_t>(shortImage.size()), &hub, 1, 0, 4);
    EXPECT_EQ(dialog.ChannelSettings(0).dataFormat, 3);
    EXPECT_EQ(dialog.ChannelSettings(0).rangeCode, 0);
    // No image changes nothing.
    dialog.SetUnitSettings(nullptr, 256, &hub, 1, 0, 4);
    // A length of 0 counts as no image even with a valid pointer, as does a null pointer with a
    // length of 256.
    dialog.SetUnitSettings(shortImage.data(), 0, &hub, 1, 0, 4);
    EXPECT_EQ(dialog.ChannelSettings(0).dataFormat, 3);
}

}  // namespace
