/*
 * Lays out and fills the lists of the settings pages and writes a settings image back item by
 * item. DataRow holds the row arithmetic that BuildGroups and FillValues share, so the rows filled
 * are the rows built. Neither of them sizes the table: the page must do that after LoadItems has
 * given the item count. StoreItems works on the page's setting data and leaves the list's cells
 * alone.
 */
#include "ui/pages/SettingRows.h"

#include <QString>
#include <string>

#include "comm/serial/trace/LogManager.h"
#include "data/units/MemMapItem.h"
#include "ui/framework/lists/CListTmpDlg.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/texts/LoadStringById.h"

namespace SettingRows {
namespace {

constexpr uint32_t kShownRow = 0x000001;
constexpr uint32_t kGroupHeaderRow = 0x000100;
constexpr uint32_t kHiddenRow = 0;
constexpr int kLogLevel = 2;
constexpr int kRowHeight = 20;
constexpr unsigned kSetValueText = 259;
constexpr unsigned kCurrentValueText = 260;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

}  // namespace

std::vector<ListColumnDef> Columns(bool grouped, const QString& elementTitle, unsigned labelTextId) {
    std::vector<ListColumnDef> columns{{0.09, QStringLiteral("NO.")}};
    // The value columns share what the other columns leave, so that a long value (a byte order
    // in Japanese, say) is not cut while room stays unused beside it.
    double valueShare = 0.2;
    // The shares stay below 1 in total: 0.09 + 0.38 + 2 * 0.26 = 0.99 without groups, 0.09 + 0.1 +
    // 0.37 + 2 * 0.2 = 0.96 with them.
    if (!grouped) {
        columns.emplace_back(0.38, Text(labelTextId));
        valueShare = 0.26;
    } else {
        columns.emplace_back(0.1, elementTitle);
        columns.emplace_back(0.37, Text(labelTextId));
    }
    columns.emplace_back(valueShare, Text(kCurrentValueText));
    columns.emplace_back(valueShare, Text(kSetValueText));
    return columns;
}

void SetUpColumns(CSetList& list, const std::vector<ListColumnDef>& columns) {
    list.SetupColumns(columns.data(), static_cast<int>(columns.size()));
    list.SetRowHeight(kRowHeight);
    list.InitStyle();
}

int DataRow(bool grouped, int itemCount, int element, int item) {
    // A group takes itemCount + 1 rows, its header first: with 3 items, item 0 of element 2 lies
    // in row 2 * 4 + 1 = 9, under the header in row 8. Without groups the element is ignored, so
    // several elements would land on the same rows.
    return grouped ? element * (itemCount + 1) + 1 + item : item;
}

int LoadItems(CListTmpDlg& page, std::vector<SettingItem>& items, int pageKind, int line) {
    page.LoadItemDefs(items, pageKind);
    const int count = static_cast<int>(items.size());
    // Too large a count is logged but still returned with the items loaded; refusing it is up to
    // the caller.
    if (count > kMaxItems)
        LogManager::GetInstance().WriteLog(
            kLogLevel, QString::asprintf("設定のサイズが予想外 %d (%d)\r\n", count, line).toStdString());
    return count;
}

void BuildGroups(CSetList& list, int elements, int itemCount, bool itemsShown) {
    for (int element = 0; element < elements; ++element) {
        // Elements are numbered from 0, while the items below are numbered from 1.
        const QString number = QString::asprintf("%2d", element);
        const int header = DataRow(true, itemCount, element, 0) - 1;
        list.SetCellText(header, 1, number);
        list.SetRowAttr(kGroupHeaderRow, header);
        for (int item = 0; item < itemCount; ++item) {
            const int row = DataRow(true, itemCount, element, item);
            list.SetCellText(row, 0, QString::asprintf("%2d", item + 1));
            list.SetCellText(row, 1, number);
            list.SetRowAttr(itemsShown ? kShownRow : kHiddenRow, row);
        }
    }
}

bool FillValues(CListTmpDlg& page, const std::vector<SettingItem>& items, int elements, bool grouped) {
    CSetList* list = page.List();
    const int labelColumn = grouped ? 2 : 1;
    const int itemCount = static_cast<int>(items.size());
    bool changed = false;
    for (int element = 0; element < elements; ++element) {
        for (int item = 0; item < itemCount; ++item) {
            const int row = DataRow(grouped, itemCount, element, item);
            // The |= runs the call on its right even when changed is already true, so no cell is
            // skipped; || would stop writing after the first change.
            changed |= list->SetCellText(row, labelColumn, items[item].label);
            changed |= list->SetCellText(row, labelColumn + 1, page.GetItemValueText(items[item], element, true));
            changed |= list->SetCellText(row, labelColumn + 2, page.GetItemValueText(items[item], element, false));
        }
    }
    return changed;
}

void StoreItems(CListTmpDlg& page, const std::vector<SettingItem>& items, int elements, const uint8_t* bytes,
                int length) {
    bool first = true;
    for (int element = 0; element < elements; ++element) {
        for (const SettingItem& item : items) {
            MemMapItem map(item.settingNo, 0, 0, 0, 0);
            page.FindItemMemMap(item, element, map);
            // An item that would run past the image is skipped whole: offset 254 with size 4 ends
            // at 258, beyond 256 bytes. A skip leaves first set, so the snapshot still goes with
            // the first write really made.
            if (map.wByteOffset + map.wByteSize > length) continue;
            page.WriteSettingBytes(bytes + map.wByteOffset, map.wByteSize, page.UnitNumber(), map, 0, first);
            first = false;
        }
    }
}

}  // namespace SettingRows
