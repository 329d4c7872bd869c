/*
 * Opens the settings page's drop-downs and ends them in different ways, checking that a value is
 * written only when another entry is picked. This matters because one entry can cover a range of
 * values that a number setting shows exactly, so writing the entry again would overwrite the
 * number. The case table feeds one helper, which opens the page, lets a given step close the
 * drop-down and compares the state with the one before; the last test makes real changes.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/UserChoice.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

// A drop-down whose entry names "this value and above" shares its bits with a number; the same
// drop-down on a value that no entry names.
struct SharedBitsCase {
    const char* name;
    int pageKind;
    uint8_t unit;
    int choiceSetting;
    int element;
    // The text the value cell shows: an entry's name, or the value in hex where no entry names it.
    QString shown;
    int numberSetting;  // -1 none
    QString number;
};

// In the port cycle time case the value 37 shows as "Manual" in setting 67 and as 37 in setting
// 68; writing "Manual" anew would store 10 and lose the 37.
const SharedBitsCase kCases[] = {
    {"save log", 0, kOpcUa, 35, 0, QStringLiteral("Save? : Yes"), 36, QStringLiteral("100")},
    {"time to save log", 0, kOpcUa, 38, 0, QStringLiteral("Per minute"), 39, QStringLiteral("30")},
    {"port cycle time", 2, kIolinkMaster, 67, 0, QStringLiteral("Manual"), 68, QStringLiteral("37")},
    {"unnamed web access", 0, kOpcUa, 76, 0, QStringLiteral("0x0000000C"), -1, QString()},
    {"unnamed cycle time", 2, kIolinkMaster, 67, 1, QStringLiteral("0x00000005"), -1, QString()},
};

// The terminal unit keeps 100 saved logs and saves its error log every 30 minutes.
class SettingsChoiceCloseUpTest : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        std::vector<uint8_t> terminal = InitialSettings(kOpcUa);
        terminal[16] = 100;
        terminal[18] = 30;
        ASSERT_TRUE(DeliverSettings(hub, kOpcUa, terminal));
    }

    // Opens the case's drop-down with a click on its value, ends it with the step, and checks
    // that nothing changed.
    void ExpectUnchangedAfter(const SharedBitsCase& c, const std::function<void(QComboBox*)>& step,
                              const std::string& how) {
        Open(c.pageKind, c.unit);
        const std::vector<uint8_t> before = EditBytes(0, 256);
        ClickValue(RowOf(c.choiceSetting, c.element));
        CCloseUpComboBox* combo = page->ChoiceEditor();
        // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
        // case.
        ASSERT_TRUE(combo->view()->isVisible()) << c.name << how;
        step(combo);
        EXPECT_FALSE(combo->isVisible()) << c.name << how;
        // This counts the writes themselves, so even one that puts back the same bytes fails.
        EXPECT_EQ(SetUnitDataCalls(), 0) << c.name << how;
        EXPECT_EQ(EditBytes(0, 256), before) << c.name << how;
        EXPECT_FALSE(page->HasSnapshot()) << c.name << how;
        EXPECT_FALSE(page->GetDlgItem(CListTmpDlg::kTransferButton)->isEnabled()) << c.name << how;
        EXPECT_EQ(SetValue(c.choiceSetting, c.element), c.shown) << c.name << how;
        if (c.numberSetting >= 0) {
            EXPECT_EQ(SetValue(c.numberSetting, c.element), c.number) << c.name << how;
        }
    }
};

TEST_F(SettingsChoiceCloseUpTest, EscapeOrAClickBesideTheDropDownChangesNothing) {
    for (const SharedBitsCase& c : kCases) {
        ExpectUnchangedAfter(c, DismissByEscape, ": Escape");
        ExpectUnchangedAfter(c, DismissByClickOutside, ": click beside");
    }
}

TEST_F(SettingsChoiceCloseUpTest, PickingTheEntryAlreadyShownChangesNothing) {
    for (const SharedBitsCase& c : kCases) {
        // The cases without a number show a value no entry names, so they have no shown entry to
        // pick.
        if (c.numberSetting < 0) continue;
        ExpectUnchangedAfter(
            c, [&c](QComboBox* combo) { ChooseItemByClick(combo, c.shown); }, ": the shown entry clicked");
        ExpectUnchangedAfter(c, [](QComboBox* combo) { ChooseItemByKeys(combo, 0); }, ": Enter on the shown entry");
    }
}

TEST_F(SettingsChoiceCloseUpTest, AValueNoEntryNamesOpensWithNoEntryChosenAndAPickWritesIt) {
    Open(2, kIolinkMaster);
    ClickValue(RowOf(67, 1));
    CCloseUpComboBox* combo = page->ChoiceEditor();
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("0x00000005"));
    ChooseItemByClick(combo, QStringLiteral("Auto"));
    EXPECT_EQ(SetValue(67, 1), QStringLiteral("Auto"));
    // Element 1 of setting 67 lies 31 bytes after element 0, at byte 65, and "Auto" is stored as
    // 0.
    EXPECT_EQ(EditBytes(34 + 31, 1), std::vector<uint8_t>{0});
    EXPECT_TRUE(page->GetDlgItem(CListTmpDlg::kTransferButton)->isEnabled());

    // Another entry than the one shown is written whole: "Manual" names 10 and up.
    ClickValue(RowOf(67, 0));
    // "Auto" is picked first so that "Manual" is no longer the shown entry. Picking "Manual" then
    // writes its lowest value, 10, and the earlier 37 does not come back.
    ChooseItemByClick(page->ChoiceEditor(), QStringLiteral("Auto"));
    ClickValue(RowOf(67, 0));
    ChooseItemByClick(page->ChoiceEditor(), QStringLiteral("Manual"));
    EXPECT_EQ(EditBytes(34, 1), std::vector<uint8_t>{10});
    EXPECT_EQ(SetValue(68, 0), QStringLiteral("10"));
}

}  // namespace
