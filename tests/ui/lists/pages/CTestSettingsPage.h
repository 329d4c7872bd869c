#pragma once

#include <vector>

#include "ui/framework/ListColumnDef.h"
#include "ui/framework/lists/CListTmpDlg.h"

// A settings page shaped like the program's unit (kind 0), connector (kind 1) and channel
// (kind 2) pages: "NO.", the element column on kinds 1 and 2, the label, "Current value" and
// "Set value"; plain rows on kind 0, one group per element on kinds 1 and 2.
class CTestSettingsPage : public CListTmpDlg {
public:
    enum ButtonId { kBatchCheckId = kBatchCheck };

    explicit CTestSettingsPage(int pageKind);

    bool IsOwnControl(QWidget* control) override;
    void BuildSettingRows() override;
    void StoreAllItems(const uint8_t* bytes, int length) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    int ElementCount();
    // The list row of the item with the setting number on the element, its group opened first
    // (for pictures; a test clicks the header as a user does); -1 when the page has no such row.
    int ShowRowOf(int settingNo, int element = 0);
    // The list row of the item with the setting number on the element; -1 when the page has no
    // such row or its group is closed.
    int ShownRowOf(int settingNo, int element = 0);
    // The list row of the element's group header; -1 on the unit page.
    int HeaderRowOf(int element);
    int ItemCount() const { return static_cast<int>(m_items.size()); }

protected:
    bool OnInitDialog() override;

private:
    std::vector<ListColumnDef> Columns() const;
    int DataRowOf(int element, int item) const;
    int ListRowOf(int dataRow);

    std::vector<SettingItem> m_items;
};
