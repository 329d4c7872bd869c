#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/CDlgTmpTab.h"
#include "ui/pages/AnalogChannelInfo.h"
#include "ui/pages/IoListRow.h"
#include "ui/pages/IoSideSource.h"

class CCloseUpComboBox;
class CIOList;

// The I/O monitor: every unit's process data in one I/O list, rebuilt from the hub on every
// refresh, shown in the display mode chosen in the box (BIN, HEX or DEC).
class CTabIOMntr : public CDlgTmpTab {
public:
    static constexpr int kTemplateId = 132;
    static constexpr int kListId = 1014;
    static constexpr int kModeBoxId = 1009;
    static constexpr int kRowHeight = 50;

    explicit CTabIOMntr(CTmplDlg* parent);

    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CIOList* List() const;
    CCloseUpComboBox* ModeBox() const;

protected:
    bool OnInitDialog() override;

private:
    void SetupColumns(bool create);
    void OnDisplayModeCloseUp();
    void BuildRows();
    void RefreshErrorMarks();
    // Whether the hub still holds the units the rows were built from.
    bool RowsMatchStation();
    IoSideSource ReadSide(uint8_t unit, bool input);
    void StoreRow(const IoListRow& row);
    // Adds the unit's rows; false when the unit's own row is not to be stored.
    bool AddIolinkRows(IoListRow& row, uint8_t unit, int side, const IoSideSource& source);
    bool IsWaitingRestart(uint8_t unit);
    int AddPortStatusRows(IoListRow& row, int side, const IoSideSource& source);
    bool AddPortDataRows(IoListRow& row, uint8_t unit, uint32_t code, int side, int statusBytes,
                         const IoSideSource& source);
    // The terminal's analog byte order (setting 33): 0 big-endian.
    uint8_t ReadByteOrder(uint8_t unit);

    uint16_t m_wRowCount = 0;
    std::vector<AnalogChannelInfo> m_channels;
    std::vector<uint32_t> m_builtFrom;
};
