#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "ui/iolink/base/CIolinkDlgTmpTab.h"

class CCloseUpComboBox;
class CListBinary;
class QLabel;
class QLineEdit;
class QRadioButton;

// The ISDU page of an IO-Link master's sub-window: reads or writes any ISDU of the device on a
// port by index and subindex, without an IODD. The request goes to the unit as an "IS" mail at the
// front of the send queue; the page polls the outcome of that request every 400 ms for at most
// 4000 ms from when it left the queue, and shows the status, the two codes and the data bytes in
// hexadecimal, decimal or characters. A request the station refuses, or that no answer ends, fails
// with the reason and no bytes; an answer the link brings after the page's wait still shows.
class CIOLnkMstrISDU : public CIolinkDlgTmpTab {
public:
    static constexpr int kTemplateId = 151;
    enum ControlId {
        kWriteList = 1003,
        kReadList = 1004,
        kIndexEdit = 1006,
        kSubindexEdit = 1007,
        kSizeEdit = 1008,
        kPortBox = 1009,
        kFormatBox = 1010,
        kStartButton = 1019,
        kReadRadio = 1054,
        kWriteRadio = 1055,
        kResultStatic = 1061,
        kModeNotice = 1067,
        kSizeCaption = 1070,
        kAdditionalCaption = 1072,
        kErrorCaption = 1073,
        kErrorCode = 1074,
        kAdditionalCode = 1075,
        kFailureReason = 1076,
    };
    static constexpr int kPollTimer = 400;
    static constexpr int kTimeoutTimer = 4000;
    static constexpr int kMaxWriteBytes = 232;

    explicit CIOLnkMstrISDU(CTmplDlg* parent);

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;

    CListBinary* ReadList() const;
    CListBinary* WriteList() const;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;

private:
    // The device's ISDU status of a failed request.
    static constexpr uint8_t kFailedStatus = 0;

    void BuildControls();
    void OnStart();
    void OnDirectionChosen(bool write);
    void OnFormatChosen();
    void UpdateModeNotice();
    // A whole number as the C library reads a floating-point text, cut toward zero; the empty
    // text is 0. Texts that are not finite numbers or do not fit in 32 bits are refused.
    static bool ParseWholeNumber(const QString& text, int32_t& value);
    // Each answers the hub's id of the request, 0 when none was queued.
    uint32_t SendReadRequest(uint8_t port, uint16_t index, uint8_t subindex);
    uint32_t SendWriteRequest(uint8_t port, uint16_t index, uint8_t subindex);
    uint32_t SendRequest(const std::vector<uint8_t>& payload);
    // Shows the outcome of the page's request once it has one; false while it waits.
    bool PollReply();
    // Starts the wait for the answer again while the request waits in the send queue, and once
    // more when it is first seen gone.
    void RestartWaitUntilTheRequestLeft();
    bool IsRequestUnsent() const;
    // Whether the block is an "IS" reply of a known status, with its request's index behind it.
    static bool IsIsduReply(const std::vector<uint8_t>& reply);
    // The device's answer in an "IS" reply block: its status, codes and bytes.
    void ShowReply(const std::vector<uint8_t>& reply);
    void ShowStatusText();
    // The request failed, or a write's outcome is not known (kUnconfirmedStatus), with no answer of
    // the device: the reason in place of its codes.
    void ShowFailure(unsigned reasonTextId, uint8_t status = kFailedStatus);
    // The request's answer did not come in time, or before the link ended.
    void ShowNoAnswer();
    // Tells a reader the result just shown.
    void TellResult();
    void ClearResult();
    void ShowMessage(const QString& caption, unsigned textId);
    uint8_t SelectedPort() const;

    CCloseUpComboBox* PortBox() const;
    CCloseUpComboBox* FormatBox() const;
    QLineEdit* Edit(int id) const;

    uint8_t m_byLastStatus = 0;
    // The hub's id of the request the page sent last.
    uint32_t m_dwRequest = 0;
    // The page's last request was a write.
    bool m_bRequestWrites = false;
    // The request was seen gone from the send queue: its wait for the answer runs.
    bool m_bRequestLeft = false;
    // Why the request failed without the device's answer; 0 while none did.
    unsigned m_nFailureTextId = 0;
    // The request failed for want of an answer while the link may still bring one.
    bool m_bAwaitingLateAnswer = false;
};
