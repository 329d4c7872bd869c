#pragma once

#include <memory>
#include <vector>

#include "ui/framework/lists/CListTmpDlg.h"

class CSetDateTimeDlg;

// The unit settings tab of a unit's sub-window: the unit-wide settings with their current and
// set values, written to the station, reset to the factory defaults, and for a terminal unit
// the station's clock set from the PC.
class CSetUnitDlg : public CListTmpDlg {
public:
    static constexpr int kTemplateId = 163;
    static constexpr int kClockButton = 1023;

    explicit CSetUnitDlg(CTmplDlg* parent = nullptr);
    ~CSetUnitDlg() override;

    // Kind 0 enables the transfer and clock buttons while connected; kind 1 re-texts and
    // refreshes. The date and time dialog hears every notification too.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    // The clock button is shown for a terminal unit only.
    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    void BuildSettingRows() override;
    void StoreAllItems(const uint8_t* bytes, int length) override;

    CSetDateTimeDlg& DateTimeDialog() const { return *m_pDateTimeDlg; }

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;

private:
    void OnSetDateTime();

    std::vector<SettingItem> m_items;
    std::unique_ptr<CSetDateTimeDlg> m_pDateTimeDlg;
};
