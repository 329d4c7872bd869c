#pragma once

#include <vector>

#include "ui/framework/ListColumnDef.h"
#include "ui/framework/lists/CListTmpDlg.h"

// The connector or block settings tab of a unit's sub-window: one group of settings per
// connector with their current and set values; the transfer, the factory-default reset and the
// editing are the base's.
class SetConnectorDlg : public CListTmpDlg {
public:
    static constexpr int kTemplateId = 186;

    explicit SetConnectorDlg(CTmplDlg* parent = nullptr);

    // The unit's connectors: its points; a digital unit whose top three class bits are 0 has one
    // connector per two points, one whose bits are 3 one per four.
    static int ConnectorCount(uint32_t unitIdWord, int totalPoints);

    // Kind 0 enables the transfer button while connected; kind 1 re-texts and refreshes.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    void BuildSettingRows() override;
    void StoreAllItems(const uint8_t* bytes, int length) override;

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;

private:
    static std::vector<ListColumnDef> Columns();
    int Connectors() const;

    std::vector<SettingItem> m_items;
};
