#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "ui/framework/ListColumnDef.h"

#include "ui/units/SettingItem.h"

class CListTmpDlg;
class CSetList;

// The rows of the settings pages. The unit page has one plain row per item; the channel and
// connector pages one group per element (channel, point, port or connector): a header row with
// the element number in column 1, then one row per item numbered from 1. Labels and values sit
// in the last three columns.
namespace SettingRows {

// A page holds at most this many items; more are logged.
constexpr int kMaxItems = 255;
// The label column's heading on the unit and connector pages, and on every channel page.
constexpr unsigned kUnitSetsText = 270;
constexpr unsigned kChannelSetsText = 271;

// "NO.", the element column titled elementTitle on a grouped page, the label column, "Current
// value" and "Set value", in the current language.
std::vector<ListColumnDef> Columns(bool grouped, const QString& elementTitle, unsigned labelTextId);
// The columns and the row height of a settings list, in the list's style.
void SetUpColumns(CSetList& list, const std::vector<ListColumnDef>& columns);

// The data row of the item of the element.
int DataRow(bool grouped, int itemCount, int element, int item);
// Loads the page's items (CListTmpDlg::LoadItemDefs) and answers their count; more than a page
// holds are logged with the caller's source line.
int LoadItems(CListTmpDlg& page, std::vector<SettingItem>& items, int pageKind, int line);
// Builds the groups; the item rows start shown or hidden (the group closed).
void BuildGroups(CSetList& list, int elements, int itemCount, bool itemsShown);
// Label, device-copy value and edit-copy value of every item of every element; a changed cell
// redraws its row. True when some cell changed.
bool FillValues(CListTmpDlg& page, const std::vector<SettingItem>& items, int elements, bool grouped);
// Writes every item of every element from the whole settings image into the edit copy; the
// first write takes the revert snapshot.
void StoreItems(CListTmpDlg& page, const std::vector<SettingItem>& items, int elements, const uint8_t* bytes,
                int length);

}  // namespace SettingRows
