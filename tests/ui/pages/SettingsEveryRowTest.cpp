#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "data/units/MemMapItem.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/SetConnectorDlg.h"
#include "ui/texts/ThreadUiLanguage.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/SubPageId.h"

namespace {

constexpr const char* kStation = "station18";
constexpr int kUnits = 18;
constexpr int kSettingsBytes = 256;

// One settings row of a page: its setting on its element, with its place in the settings memory.
struct SettingRow {
    int settingNo;
    int element;
    int entryKind;
    MemMapItem map;
};

void PutElementBits(std::vector<uint8_t>& image, const MemMapItem& map, const std::vector<bool>& bits) {
    const int first = map.wByteOffset * 8 + map.wByteSize * 8 - map.nBitPos - map.wElemWidth;
    for (int i = 0; i < map.wElemWidth; ++i) {
        const int bit = first + i;
        const auto mask = static_cast<uint8_t>(0x80u >> (bit % 8));
        image[bit / 8] = static_cast<uint8_t>(bits[i] ? image[bit / 8] | mask : image[bit / 8] & ~mask);
    }
}

// Alternating bits, starting with a set one: never zero, never all set, never its complement.
std::vector<bool> Pattern(int width, bool complement) {
    std::vector<bool> bits;
    for (int i = 0; i < width; ++i) bits.push_back((i % 2 == 0) != complement);
    return bits;
}

std::unique_ptr<CListTmpDlg> MakeSettingsPage(int subPageId) {
    switch (subPageId) {
        case kSubPageUnitSettings:
            return std::make_unique<CSetUnitDlg>();
        case kSubPageChannelSettings:
        case kSubPagePointSettings:
        case kSubPagePortSettings:
            return std::make_unique<CSetCHDlg>();
        case kSubPageConnectorSettings:
        case kSubPageBlockSettings:
            return std::make_unique<SetConnectorDlg>();
        default:
            return nullptr;
    }
}

// Every settings page of every unit kind of the 18-unit station, shown as a sub-window shows it.
class SettingsEveryRowTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;

    void SetUp() override {
        GuiTest::SetUp();
        ReloadStation();
        for (int unit = 0; unit < kUnits; ++unit) words.push_back(UnitWordAt(unit));
    }
    void TearDown() override {
        CloseUnitPage();
        GuiTest::TearDown();
    }

    // A station as read from the station, no setting edited: a paste leaves the edit copy apart
    // from what the station delivers.
    void ReloadStation() {
        CloseUnitPage();
        hub = std::make_unique<CFakeHub>();
        ASSERT_TRUE(hub->LoadStation(kStation));
    }

    uint32_t UnitWordAt(int unit) {
        DataBlock block(nullptr, 72, kStationUnitWords, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
        hub->GetStationData(&block);
        uint32_t word = 0;
        if (block.pData != nullptr && block.wLength >= 4 * (unit + 1))
            std::memcpy(&word, block.pData + 4 * unit, sizeof(word));
        return word;
    }

    void OpenUnitPage(int subPageId, int unit) {
        CloseUnitPage();
        page = MakeSettingsPage(subPageId);
        ASSERT_NE(page, nullptr);
        page->SetDataIF(hub.get());
        page->CreateWindow();
        page->Window()->resize(760, 560);
        page->SetUnit(words[unit], static_cast<uint8_t>(unit));
        page->NotifyState(0, 1);
        page->Window()->show();
        page->Window()->activateWindow();
        ASSERT_TRUE(WaitUntilActive(page->Window()));
        page->UpdateView();
        OpenEveryGroup();
    }
    void CloseUnitPage() {
        if (page && page->HasWindow()) page->Window()->hide();
        page.reset();
    }
    CSetList& List() const { return *page->List(); }
    // Opens each settings page of each unit in turn and hands it to visit.
    void ForEachSettingsPage(const std::function<void(int unit, int subPage)>& visit) {
        CUIDataCnv displays;
        for (int unit = 0; unit < kUnits; ++unit) {
            std::vector<int> subPages;
            displays.GetSubPageIds(words[unit], subPages);
            for (const int subPage : subPages) {
                if (MakeSettingsPage(subPage) == nullptr) continue;
                OpenUnitPage(subPage, unit);
                visit(unit, subPage);
                if (HasFatalFailure()) return;
            }
        }
    }

    // A page of groups opens with every group closed: a click on each header, from the last up,
    // opens them all.
    void OpenEveryGroup() {
        MemMapItem map;
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (page->FindRowMemMap(row, map)) return;
        for (int header = List().GetItemCount() - 1; header >= 0; --header) Click(Qt::LeftButton, header);
    }
    void Click(Qt::MouseButton button, int listRow) {
        List().EnsureVisible(listRow, false);
        QTest::mouseClick(List().viewport(), button, {}, List().GetCellRect(listRow, 1).center());
    }

    // The page's rows that hold a value a user can copy.
    std::vector<SettingRow> CopyableRows() {
        std::vector<SettingRow> rows;
        for (int row = 0; row < List().GetItemCount(); ++row) {
            int element = -1;
            int itemNumber = -1;
            std::vector<SettingItem> items;
            int index = 0;
            MemMapItem map;
            if (!List().GetRowNumbers(row, &element, &itemNumber) ||
                !page->ResolveItemIndex(index, items, itemNumber) || !page->FindRowMemMap(row, map) ||
                page->IsSecretItem(items[index]))
                continue;
            rows.push_back({items[index].settingNo, std::max(element, 0), items[index].entryKind, map});
        }
        return rows;
    }
    int ListRowOf(int settingNo, int element) {
        for (int row = 0; row < List().GetItemCount(); ++row) {
            int shownElement = -1;
            int itemNumber = -1;
            std::vector<SettingItem> items;
            int index = 0;
            if (List().GetRowNumbers(row, &shownElement, &itemNumber) &&
                page->ResolveItemIndex(index, items, itemNumber) && items[index].settingNo == settingNo &&
                std::max(shownElement, 0) == element)
                return row;
        }
        return -1;
    }

    // A right click on the row, then a click on the menu's item (0 Copy, 1 Paste).
    void ChooseFromMenu(int listRow, int item) {
        Click(Qt::RightButton, listRow);
        QMenu* menu = page->ContextMenu();
        ASSERT_TRUE(WaitUntilExposed(menu));
        const QRect place = menu->actionGeometry(menu->actions().at(item));
        QTest::mouseMove(menu, place.center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
        ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
    }

    std::vector<uint8_t> EditImage(int unit) {
        DataBlock block(nullptr, kSettingsBytes, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
        hub->Model().GetUnitData(unit, &block);
        return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
    }
    bool Deliver(int unit, const std::vector<uint8_t>& image) {
        char unitText[3];
        std::snprintf(unitText, sizeof(unitText), "%02X", unit);
        return hub->Deliver(std::string("CMD=3010,UNIT=") + unitText + ",LEN=FF,POS=00,RES=OK,DATA=" +
                           BytesToHexString(image.data(), static_cast<int>(image.size())).toStdString());
    }

    // Another unit of the same kind, else the unit itself.
    int TwinOf(int unit) const {
        for (int other = 0; other < kUnits; ++other)
            if (other != unit && words[other] == words[unit]) return other;
        return unit;
    }

    std::unique_ptr<CFakeHub> hub;
    std::vector<uint32_t> words;
    std::unique_ptr<CListTmpDlg> page;
};

// Each copyable row of a unit's page is copied from its first element and pasted on its second
// (a page of one element: on the same setting of another unit of the kind). The source holds a
// bit pattern and the target its complement, so every bit of the element must come across, and
// no other bit of the target may change. A unit without channels refuses every paste.
TEST_F(SettingsEveryRowTest, EveryRowOfEveryUnitKindPastesWhatWasCopied) {
    int pasted = 0;
    std::vector<int> kindsSeen;
    ForEachSettingsPage([&](int unit, int subPage) {
    const bool hasChannels = GetChannelCount(::UnitIdWord(words[unit])) > 0;
    const std::vector<SettingRow> rows = CopyableRows();
    ASSERT_FALSE(rows.empty()) << "unit " << unit << " page " << subPage;
    int elements = 0;
    for (const SettingRow& row : rows) elements = std::max(elements, row.element + 1);
    for (const SettingRow& source : rows) {
        if (source.element != 0) continue;
        const std::string where = "unit " + std::to_string(unit) + " page " + std::to_string(subPage) +
                                  " setting " + std::to_string(source.settingNo);
        const int targetUnit = elements > 1 ? unit : TwinOf(unit);
        const int targetElement = elements > 1 ? 1 : 0;

        ReloadStation();
        OpenUnitPage(subPage, unit);
        std::vector<uint8_t> sourceImage = EditImage(unit);
        PutElementBits(sourceImage, source.map, Pattern(source.map.wElemWidth, false));
        ASSERT_TRUE(Deliver(unit, sourceImage));

        if (targetUnit != unit) {
            OpenUnitPage(subPage, targetUnit);
        } else {
            page->UpdateView();
        }
        const int targetRow = ListRowOf(source.settingNo, targetElement);
        ASSERT_GE(targetRow, 0) << where;
        MemMapItem targetMap;
        ASSERT_TRUE(page->FindRowMemMap(targetRow, targetMap)) << where;
        // A whole-unit value shown on every channel, or a unit page of a kind the station
        // holds once: no other place to paste on.
        if (targetUnit == unit && targetMap == source.map && hasChannels) continue;
        std::vector<uint8_t> targetImage = EditImage(targetUnit);
        PutElementBits(targetImage, targetMap, Pattern(targetMap.wElemWidth, true));
        ASSERT_TRUE(Deliver(targetUnit, targetImage));
        std::vector<uint8_t> expected = targetImage;
        PutElementBits(expected, targetMap, Pattern(targetMap.wElemWidth, false));

        if (targetUnit != unit) OpenUnitPage(subPage, unit);
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
        ChooseFromMenu(ListRowOf(source.settingNo, 0), 0);
        ASSERT_NE(QGuiApplication::clipboard()->text(), QStringLiteral("left alone")) << where;
        if (targetUnit != unit) OpenUnitPage(subPage, targetUnit);

        CMsgBoxAnswerer answerer;
        if (!hasChannels) answerer.Answer(1);
        ChooseFromMenu(ListRowOf(source.settingNo, targetElement), 1);
        if (!hasChannels) {
            ASSERT_EQ(answerer.Seen().size(), 1u) << where;
            EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Warning) << where;
            EXPECT_EQ(EditImage(targetUnit), targetImage) << where;
            continue;
        }
        EXPECT_EQ(EditImage(targetUnit), expected)
            << where << "\n" << QGuiApplication::clipboard()->text().toStdString();
        ++pasted;
        if (std::find(kindsSeen.begin(), kindsSeen.end(), source.entryKind) == kindsSeen.end())
            kindsSeen.push_back(source.entryKind);
    }
    });
    // Choices, numbers and texts all came across.
    std::sort(kindsSeen.begin(), kindsSeen.end());
    EXPECT_EQ(kindsSeen, (std::vector<int>{SettingItem::kEntryChoice, SettingItem::kEntryNumber,
                                           SettingItem::kEntryTextOrEmpty}));
    EXPECT_GT(pasted, 0);
}

// A number below its row's range is told as one above it is, and writes nothing, on every number
// row of every unit kind; so is one whose low 32 bits alone would fall inside the range.
TEST_F(SettingsEveryRowTest, ANumberOutsideItsRangeOnEitherSideIsToldAndWritesNothing) {
    const QString limitExceeded = QStringLiteral("The setting upper/lower limit is exceeded.\r\n");
    int rowsTried = 0;
    ForEachSettingsPage([&](int unit, int /*subPage*/) {
    for (const SettingRow& row : CopyableRows()) {
        if (row.element != 0 || row.entryKind != SettingItem::kEntryNumber) continue;
        const std::string where = "unit " + std::to_string(unit) + " setting " + std::to_string(row.settingNo);
        for (const QString& typed : {QStringLiteral("-5"), QStringLiteral("99999999999"),
                                     QStringLiteral("-4294967291"), QStringLiteral("4294967301")}) {
            const std::vector<uint8_t> before = EditImage(unit);
            CMsgBoxAnswerer answerer;
            answerer.Answer(1);
            const int listRow = ListRowOf(row.settingNo, 0);
            List().EnsureVisible(listRow, false);
            QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                              List().GetCellRect(listRow, List().ColumnCount() - 1).center());
            ASSERT_TRUE(page->NumberEditor()->isVisible()) << where;
            TypeInto(page->NumberEditor(), typed);
            CommitWithEnter(page->NumberEditor());
            ASSERT_EQ(answerer.Seen().size(), 1u) << where << " " << typed.toStdString();
            EXPECT_TRUE(answerer.Seen()[0].text.startsWith(limitExceeded))
                << where << " " << typed.toStdString() << ": " << answerer.Seen()[0].text.toStdString();
            EXPECT_EQ(EditImage(unit), before) << where << " " << typed.toStdString();
        }
        ++rowsTried;
    }
    });
    EXPECT_GT(rowsTried, 0);
}

QString SpokenName(QWidget* control) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    return node == nullptr ? QString() : node->text(QAccessible::Name);
}

// A screen reader names the revert button, which shows only a picture, and each in-place editor
// after the setting it edits; the Menu key and Shift+F10 open the row's menu as a right click does.
TEST_F(SettingsEveryRowTest, RevertButtonAndEditorsAreNamedAndTheMenuKeysOpenTheRowsMenu) {
    int editorsSeen = 0;
    ForEachSettingsPage([&](int unit, int subPage) {
    const std::string where = "unit " + std::to_string(unit) + " page " + std::to_string(subPage);
    QWidget* revert = page->GetDlgItem(subPage == kSubPageUnitSettings || subPage == kSubPageConnectorSettings ||
                                               subPage == kSubPageBlockSettings
                                           ? CListTmpDlg::kRevertButton
                                           : CListTmpDlg::kChannelRevertButton);
    ASSERT_NE(revert, nullptr) << where;
    EXPECT_EQ(SpokenName(revert), QStringLiteral("Revert changes")) << where;
    for (const int entryKind : {SettingItem::kEntryNumber, SettingItem::kEntryText}) {
        const std::vector<SettingRow> rows = CopyableRows();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const SettingRow& r) { return r.entryKind == entryKind; });
        if (found == rows.end()) continue;
        const int listRow = ListRowOf(found->settingNo, found->element);
        List().EnsureVisible(listRow, false);
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                          List().GetCellRect(listRow, List().ColumnCount() - 1).center());
        QLineEdit* editor = entryKind == SettingItem::kEntryNumber ? page->NumberEditor() : page->TextEditor();
        ASSERT_TRUE(editor->isVisible()) << where;
        const QString setting = List().GetCellText(listRow, List().ColumnCount() - 3);
        EXPECT_FALSE(setting.isEmpty()) << where;
        EXPECT_EQ(SpokenName(editor), setting) << where;
        QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_FALSE(editor->isVisible()) << where;
        ++editorsSeen;

        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            QTest::keyClick(&List(), key, modifiers);
            QMenu* menu = page->ContextMenu();
            ASSERT_TRUE(WaitUntilExposed(menu)) << where << " key " << key;
            QTest::keyClick(menu, Qt::Key_Escape);
            ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); })) << where;
        }
    }
    });
    EXPECT_GT(editorsSeen, 0);
}

TEST_F(SettingsEveryRowTest, TheRevertButtonIsNamedInTheWindowsLanguage) {
    const struct {
        uint16_t language;
        const char* name;
    } cases[] = {{0x0011, "変更を元に戻す"}, {0x0004, "撤销更改"}, {0x0009, "Revert changes"}};
    const uint16_t before = GetThreadUiLanguage();
    OpenUnitPage(kSubPageUnitSettings, 0);
    for (const auto& c : cases) {
        SetThreadUiLanguage(c.language);
        page->NotifyState(1, c.language);
        EXPECT_EQ(SpokenName(page->GetDlgItem(CListTmpDlg::kRevertButton)), QString::fromUtf8(c.name)) << c.language;
    }
    SetThreadUiLanguage(before);
}

}  // namespace
