#pragma once

#include <utility>

#include "ui/framework/CDlgTmpTab.h"

class CProcessImageList;
class CManifoldListCtl;
class QLabel;

// The I/O memory page: the station's units with their byte counts, error and forced state, and
// the station's input and output images; clicking a unit frames its bytes in both images.
class CTabIOMem : public CDlgTmpTab {
public:
    static constexpr int kTemplateId = 133;
    static constexpr int kUnitListId = 1003;
    static constexpr int kInputListId = 1006;
    static constexpr int kOutputListId = 1007;
    static constexpr int kInputCountId = 1027;
    static constexpr int kOutputCountId = 1028;
    static constexpr int kInputLabelId = 1043;
    static constexpr int kOutputLabelId = 1044;
    static constexpr int kImageBytes = 512;

    explicit CTabIOMem(CTmplDlg* parent);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CManifoldListCtl* UnitList() const;
    CProcessImageList* ImageList(bool input) const;
    QLabel* CountLabel(bool input) const;

protected:
    bool OnInitDialog() override;

private:
    void ClearSelection();
    void UpdateImages();
    void UpdateUnitList();
    void OnUnitListClick(int row);
    // The first and last byte of the unit's part of an image, or -1, -1 when it has none.
    std::pair<int, int> UnitRange(uint8_t unit, bool input, int sizeColumn);
};
