#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CatalogueCodes.h"
#include "ui/kit/UserChoice.h"
#include "ui/lists/SettingsPageFixture.h"

namespace {

constexpr uint8_t kUnit = 0;
// A digital unit beside the unit under test, so that a terminal unit's unit choice has two items.
constexpr uint32_t kNeighbourWord = 0x2B080100;
constexpr int kPageKinds[] = {SettingItem::kUnitPage, SettingItem::kConnectorPage, SettingItem::kChannelPage};

// A settings image in which neighbouring bytes differ, so that a write past its field shows.
std::vector<uint8_t> PatternImage() {
    std::vector<uint8_t> image(256);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 37 + 11);
    return image;
}

// The item's element field, bits s * 8 - p - w to s * 8 - p - 1 counted from the most significant
// bit of the item's first byte, read from or written into a whole settings image.
uint32_t FieldOf(const std::vector<uint8_t>& image, const MemMapItem& map) {
    const int first = map.wByteOffset * 8 + map.wByteSize * 8 - map.nBitPos - map.wElemWidth;
    uint32_t value = 0;
    for (int bit = 0; bit < map.wElemWidth; ++bit) {
        const int at = first + bit;
        value = (value << 1) | ((image[at / 8] >> (7 - at % 8)) & 1u);
    }
    return value;
}

void PutField(std::vector<uint8_t>& image, const MemMapItem& map, uint32_t value) {
    const int first = map.wByteOffset * 8 + map.wByteSize * 8 - map.nBitPos - map.wElemWidth;
    for (int bit = 0; bit < map.wElemWidth; ++bit) {
        const int at = first + bit;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (at % 8));
        const bool set = (value >> (map.wElemWidth - 1 - bit)) & 1u;
        image[at / 8] = static_cast<uint8_t>(set ? image[at / 8] | mask : image[at / 8] & ~mask);
    }
}

class SettingsChoiceWriteTest : public SettingsPageFixture {
protected:
    void TearDown() override {
        SettingsPageFixture::TearDown();
        station.reset();
    }

    // A station of the unit and its neighbour, both holding the pattern image; false when the
    // hub has no model for the unit's kind.
    bool LoadStation(uint32_t word) {
        page.reset();
        station = std::make_unique<CFakeHub>();
        char order[64];
        std::snprintf(order, sizeof(order), "CMD=2000,CNT=01,DATA=00%08X;01%08X", word, kNeighbourWord);
        if (!station->Deliver(order) || station->Model().HasUnknownUnit()) return false;
        const std::vector<uint8_t> image = PatternImage();
        const std::string data = BytesToHexString(image.data(), static_cast<int>(image.size())).toStdString();
        for (const char* unit : {"00", "01"}) {
            if (!station->Deliver(std::string("CMD=3010,UNIT=") + unit + ",LEN=FF,POS=00,RES=OK,DATA=" + data))
                return false;
        }
        return station->Model().GetUnitCount() == 2;
    }
    std::vector<uint8_t> EditCopy() {
        DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
        station->Model().GetUnitData(kUnit, &block);
        return block.pData == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(block.pData, block.pData + 256);
    }
    void RestoreEditCopy() {
        std::vector<uint8_t> image = PatternImage();
        station->Model().SetUnitData(kUnit, DataBlock(image.data(), 256, kUnitSettings, DataBlock::kModeViewOffset, 0,
                                                      DataBlock::kSelectorEdit));
        page->UpdateView();
    }
    // The values of the choices the page offers for the item on the element, in the pop-up's order.
    std::vector<uint32_t> OfferedValues(const SettingItem& item, int element) {
        std::vector<uint32_t> values;
        for (const SettingChoiceItem& choice : page->Choices()) {
            if (choice.settingNo == item.settingNo &&
                (choice.channel == SettingChoiceItem::kEveryChannel || choice.channel == element))
                values.push_back(static_cast<uint32_t>(choice.value));
        }
        return values;
    }

    // Clicks another item for the setting on the element and checks the edit copy and Apply.
    void ChangeByClick(const SettingItem& item, int element, const std::string& name) {
        MemMapItem map;
        ASSERT_TRUE(page->FindItemMemMap(item, element, map)) << name;
        const std::vector<uint8_t> before = EditCopy();
        const uint32_t current = FieldOf(before, map);
        ClickValue(RowOf(item.settingNo, element));
        CCloseUpComboBox* combo = page->ChoiceEditor();
        ASSERT_TRUE(combo->view()->isVisible()) << name;
        const std::vector<uint32_t> values = OfferedValues(item, element);
        ASSERT_EQ(static_cast<int>(values.size()), combo->count()) << name;
        int other = 0;
        while (other < combo->count() && (other == combo->currentIndex() || values[other] == current)) ++other;
        if (other == combo->count()) {
            DismissByEscape(combo);
            ADD_FAILURE() << name << ": no other item to choose";
            return;
        }
        ChooseItemByClickAt(combo, other);
        std::vector<uint8_t> expected = before;
        PutField(expected, map, values[other]);
        EXPECT_EQ(EditCopy(), expected) << name << ": " << combo->itemText(other).toStdString();

        CMsgBoxAnswerer notes;
        for (int i = 0; i < 8; ++i) notes.Answer(1);
        QAbstractButton* apply = qobject_cast<QAbstractButton*>(page->GetDlgItem(CListTmpDlg::kTransferButton));
        ASSERT_TRUE(apply->isEnabled()) << name;
        QTest::mouseClick(apply, Qt::LeftButton);
        notes.ForgetPending();
        EXPECT_EQ(station->CallsStartingWith("ComSendData(3110"),
                  std::vector<std::string>{"ComSendData(3110,0,0,0,3,0)"})
            << name;
        // The write carries the changed range of the edit copy, the new value's bytes within it.
        uint16_t length = 0;
        uint16_t start = 0;
        station->Model().GetUnitChangedRange(kUnit, &length, &start);
        EXPECT_LE(start, map.wByteOffset) << name;
        EXPECT_GE(start + length, map.wByteOffset + map.wByteSize) << name;
        station->ClearCalls();
        RestoreEditCopy();
    }

    std::unique_ptr<CFakeHub> station;
};

TEST_F(SettingsChoiceWriteTest, EveryChoiceOfEveryUnitKindIsWrittenAtItsOwnBitsAndSentByApply) {
    std::set<uint32_t> kinds;
    int changed = 0;
    for (const uint32_t code : kCatalogueCodes) {
        // Power supply and end units hold no settings of their own.
        if (UnitIdWord(code).Family() == 7) continue;
        if (!kinds.insert(code & GetUnitKindMask(UnitIdWord(code))).second) continue;
        if (!LoadStation(code)) continue;
        for (const int pageKind : kPageKinds) {
            for (const int connection : {1, 2}) {
                OpenOn(*station, pageKind, code, kUnit, connection);
                if (page->ElementCount() == 0) continue;
                std::vector<SettingItem> items;
                page->LoadItemDefs(items, pageKind);
                const std::vector<int> elements = {0, page->ElementCount() - 1};
                for (const SettingItem& item : items) {
                    // Each item is tried under the connection that lets it be edited.
                    if (item.entryKind != SettingItem::kEntryChoice || (item.itemClass == 2) != (connection == 2))
                        continue;
                    for (const int element : std::set<int>(elements.begin(), elements.end())) {
                        char name[96];
                        std::snprintf(name, sizeof(name), "unit %08X page %d setting %d element %d", code, pageKind,
                                      item.settingNo, element);
                        ChangeByClick(item, element, name);
                        ++changed;
                    }
                }
            }
        }
    }
    RecordProperty("choicesChanged", changed);
    EXPECT_GT(changed, 0);
}

}  // namespace
