#pragma once

#include <cstdint>

#include "ui/framework/CDlgTmpTab.h"

class CCloseUpComboBox;
class COwnerDrw_List;

// The port error-log page of an IO-Link master's sub-window: reads the device events and the
// failed ISDU services the master recorded for one port. A "PE" mail goes to the unit at the front
// of the send queue; the page polls the unit's reply mail every 400 ms for at most 4000 ms and
// shows the raw codes, the first six events and the first six ISDU errors.
class CReadDeviceError : public CDlgTmpTab {
public:
    static constexpr int kTemplateId = 185;
    enum ControlId {
        kIsduList = 1003,
        kPortBox = 1009,
        kDiagnosisList = 1014,
        kReadButton = 1019,
        kDiagnosisLabel = 1067,
        kIsduLabel = 1068,
        kResultStatic = 1085,
    };
    static constexpr int kRows = 6;
    static constexpr int kPollTimer = 400;
    static constexpr int kTimeoutTimer = 4000;

    explicit CReadDeviceError(CTmplDlg* parent);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;

    COwnerDrw_List* DiagnosisList() const;
    COwnerDrw_List* IsduList() const;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;

private:
    void BuildControls();
    void ReadErrorLog();
    void ClearErrorRows();
    // True when the reply for the selected port has been taken.
    bool PollErrorLog();
    void ShowEntries(const uint8_t* reply, int count);
    void ShowResult(unsigned textId);
    void SetColumnTitles();
    CCloseUpComboBox* PortBox() const;
    uint8_t SelectedPort() const;

    uint8_t m_byNotIolink = 0;
};
