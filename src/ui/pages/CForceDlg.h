#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/framework/CDlgTmpTab.h"
#include "ui/pages/AnalogChannelInfo.h"
#include "ui/pages/ForceCellArea.h"
#include "ui/units/widgets/AForceTransDlg.h"

class CEventHook;
class CForceList;
class QLineEdit;
class QPushButton;

// The forced I/O of one unit: the device copy of its force blocks above, the edit copy below.
// Clicks on the edit copy step a point through free, forced OFF and forced ON, or open an editor
// on an analog channel; the buttons force or release the whole unit in the edit copy; Apply
// sends the edit copy and reads it back; All Unit Cancel releases every unit of the station at
// once. Only the hub's edit copy changes until something is sent.
class CForceDlg : public CDlgTmpTab {
public:
    enum ControlId {
        kEditor = 1005,
        kDeviceList = 1014,
        kEditList = 1015,
        kApplyButton = 1019,
        kUnitCancelButton = 1020,
        kForcedOffButton = 1021,
        kAllUnitCancelButton = 1022,
        kForcedOnButton = 1025,
        kEditCaption = 1079,
        kDeviceCaption = 1080,
        kValueDialogButton = 1084,
    };
    enum class ParseResult { kValue, kNotTwoBytes, kNotNumber };
    static constexpr int kTemplateId = 168;
    static constexpr int kButtonPicture = 196;
    static constexpr int kBlockCapacity = 512;

    explicit CForceDlg(CTmplDlg* parent = nullptr);
    CForceDlg(int templateId, CTmplDlg* parent);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    virtual void OnForceListClick(int x, int y);
    virtual int GetForceListId() const { return kEditList; }

    CForceList* EditList() const;
    CForceList* DeviceList() const;
    QLineEdit* Editor() const;
    QPushButton* ValueDialogButton() const;
    AForceTransDlg& ValueDialog() { return m_valueDialog; }
    const ForceCellArea& EditTarget() const { return m_editTarget; }

    void WriteForceBlock(const uint8_t* values, const uint8_t* masks, bool input, uint32_t unitWord,
                         uint8_t unit);
    void SetAllForceBits(uint8_t value, uint8_t mask);
    void SendForceCommands(uint32_t unitWord, uint8_t unit);
    void ResetAllUnitsForce();
    bool IsAnyUnitWaitingRestart();
    // One step of free -> forced OFF -> forced ON -> free for the bit of the byte.
    static void ToggleForcePoint(uint8_t& value, uint8_t& mask, uint8_t bit);
    // The editor's text as a 16-bit word: 4 characters are hexadecimal digits, 6 a number
    // (decimal, or hexadecimal after "0x") whose integer part must fit 64 bits.
    static ParseResult ParseForceValueText(const QString& text, uint16_t& value);
    void WriteAnalogForceValue(uint16_t value, uint8_t channel, bool input);
    void ApplyAnalogForceValue(uint16_t value, bool all);
    QString GetCellStateText(const ForceCellArea& area) const;
    void ShowCellTip(const QPoint& point);

protected:
    bool OnInitDialog() override;
    // Which controls grow and which move as the page follows its window.
    virtual void AnchorControls();
    void OnShowWindow(bool shown) override;
    virtual int GetDeviceListId() const { return kDeviceList; }
    // Both force lists with their common set-up, registered under the ids.
    void CreateForceLists(int rowHeight, double ioFraction, double valueFraction);
    void SetupListTitles();
    // Whether the station still has the page's unit at its place, so the rows built for it
    // may be drawn.
    bool IsUnitStillThere();
    bool IsUnitWaitingRestart(uint8_t unit, uint32_t unitWord);
    // The hot cell, hand cursor and cell tooltip for the mouse over the edit list.
    void TrackEditListMouse(const QPoint& point);
    // The side's write at the front of the queue and its read-back right behind it.
    void SendSideCommands(uint8_t unit, bool input, uint16_t sideBytes);
    // The first recorded cell of the edit list under the point; null when none.
    std::optional<ForceCellArea> FindEditCell(int x, int y) const;

private:
    std::vector<AnalogChannelInfo> ReadAnalogChannelInfo();
    uint8_t IsAnalogBigEndian();
    bool IsAnalog() const;
    uint8_t SideChannelCount(bool input) const;
    void OnApplyForce();
    void OnAllUnitCancel();
    void OpenAnalogEditor(const ForceCellArea& target);
    void CommitAnalogEdit();
    void ReportRefusedValue(ParseResult result);
    void CancelAnalogEdit();
    void HideAnalogEditor();
    void OnValueDialogButton();
    bool OnOutsidePress(QObject* watched);
    bool OnEditorKey(int key);

    ForceCellArea m_editTarget;
    AForceTransDlg m_valueDialog;
    CEventHook* m_pOutsidePress = nullptr;
    bool m_bCommitting = false;
    // The editor's text was reported as no value; a press elsewhere then ends the edit silently.
    bool m_bValueRefused = false;
    double m_dIoFraction = 0.1;
    double m_dValueFraction = 0.89;
};
