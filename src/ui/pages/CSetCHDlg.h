#pragma once

#include <vector>

#include "ui/framework/ListColumnDef.h"
#include "ui/framework/lists/CListTmpDlg.h"

// The channel, point or port settings tab of a unit's sub-window: one closed group of settings
// per channel with their current and set values, written to the station, reset to the factory
// defaults, and for an IO-Link master the devices found on chosen ports written into the port
// configuration.
class CSetCHDlg : public CListTmpDlg {
public:
    static constexpr int kTemplateId = 166;
    static constexpr int kWriteDeviceConfigButton = 1021;

    explicit CSetCHDlg(CTmplDlg* parent = nullptr);

    // Kind 0 enables the transfer and device-configuration buttons while connected; kind 1
    // re-texts.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    void BuildSettingRows() override;
    void StoreAllItems(const uint8_t* bytes, int length) override;

    // Writes and reads back the settings, with no question and no setting notes.
    void OnApplySettings();
    // Resets the per-channel settings group of the edit copy.
    void OnFactoryDefault();
    // Has the IO-Link master scan the chosen ports and take the devices found as their
    // configuration, then reads the settings back.
    void OnWriteDeviceConfig();

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;

private:
    std::vector<ListColumnDef> Columns() const;
    int ChannelCount() const;

    std::vector<SettingItem> m_items;
};
