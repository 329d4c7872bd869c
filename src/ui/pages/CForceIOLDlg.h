#pragma once

#include <cstdint>

#include "ui/pages/CForceDlg.h"

class CCloseUpComboBox;
class CListForceBinary;
class QCheckBox;
class QRadioButton;

// The forced I/O of an IO-Link master, one side and one area at a time: the fixed-size status
// and control bytes as bit cells, one byte at a time, or one port's process data as FORCE and
// MASK byte lists. Ports lie after the fixed-size part in port order, each as long as its size
// setting in IO-Link mode; a port that would reach past the side's bytes counts as empty. Apply
// sends the chosen side only.
class CForceIOLDlg : public CForceDlg {
public:
    enum ControlId {
        kMaskList = 1003,
        kSignalCombo = 1009,
        kAreaCombo = 1011,
        kForceByteList = 1014,
        kEditBitList = 1016,
        kDeviceBitList = 1017,
        kApplyButton = 1019,
        kAllUnitCancelButton = 1020,
        kForcedOnButton = 1021,
        kForcedOffButton = 1022,
        kUnitCancelButton = 1023,
        kInRadio = 1054,
        kOutRadio = 1055,
        kManualCheck = 1066,
    };
    static constexpr int kTemplateId = 157;
    static constexpr QColor kInputCellColour{156, 167, 226};
    static constexpr QColor kOutputCellColour{239, 193, 196};

    explicit CForceIOLDlg(CTmplDlg* parent = nullptr);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    void OnForceListClick(int x, int y) override;
    int GetForceListId() const override { return kEditBitList; }

    CListForceBinary* ForceByteList() const;
    CListForceBinary* MaskList() const;
    CCloseUpComboBox* AreaCombo() const;
    CCloseUpComboBox* SignalCombo() const;

    // Size and offset of the area (0 the fixed-size part, k the port k - 1) in the side's block.
    void GetPortRange(bool input, int area, uint16_t& size, uint16_t& offset);
    void SelectPortRange(bool input, int area);
    void StorePortForce(bool input, bool notManual);
    void SetAllPortBytes(uint8_t value, uint8_t mask);
    void RefreshEditView();
    void RefreshDeviceView();
    void UpdateEnabling();

protected:
    bool OnInitDialog() override;
    void AnchorControls() override;
    void OnShowWindow(bool shown) override;
    int GetDeviceListId() const override { return kDeviceBitList; }

private:
    bool IsInputSide() const;
    bool IsManual() const;
    int Area() const;
    int SignalByte() const;
    uint16_t SideBytes(bool input) const;
    void FillSignalCombo(bool input);
    void FillPortCombo();
    // Frames the chosen signal's byte in both byte lists.
    void FrameSignalByte();
    void ShowListsForSelection();
    // The signal box and the lists of the area the area box shows.
    void ShowChosenArea();
    void OnSideClicked(bool input);
    void OnAreaCloseUp();
    void OnApplyForce();
    void OnAllUnitCancel();
    void OnManualClicked();
    void RefreshBothViews();
    // The side's block of the copy: values, then masks; n the side's bytes; false without data.
    bool ReadSideBlock(bool input, bool deviceCopy, const uint8_t** values, const uint8_t** masks,
                       uint16_t& n);
    void SetFixedPartRow(CForceList* list, const uint8_t* values, const uint8_t* masks, uint16_t n);

    int m_nShownArea = 0;
    int m_nLastUsable = -1;
};
