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
// front of the send queue; the page polls the unit's reply mail every 400 ms for at most 4000 ms
// and shows the status, the two codes and the data bytes in hexadecimal, decimal or characters.
// A request the station refuses, or that no answer ends, fails with the reason and no bytes; an
// answer the link brings after the page's wait still shows.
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
    // What the page last asked, so that only its own reply is taken.
    struct Request {
        uint8_t port = 0;
        bool write = false;
        uint16_t index = 0;
        uint8_t subindex = 0;
    };

    void BuildControls();
    void OnStart();
    void OnDirectionChosen(bool write);
    void OnFormatChosen();
    void UpdateModeNotice();
    // A whole number as the C library reads a floating-point text, cut toward zero; the empty
    // text is 0. Texts that are not finite numbers or do not fit in 32 bits are refused.
    static bool ParseWholeNumber(const QString& text, int32_t& value);
    bool SendReadRequest(uint8_t port, uint16_t index, uint8_t subindex);
    bool SendWriteRequest(uint8_t port, uint16_t index, uint8_t subindex);
    bool SendRequest(const std::vector<uint8_t>& payload);
    bool PollReply();
    // Whether the reply block answers the request this page sent.
    bool IsOwnReply(const uint8_t* reply, uint16_t length) const;
    // Whether the station refused this page's request since the start, other refusals of the unit
    // coming after it or not.
    bool IsOwnRefusal() const;
    void ShowStatusText();
    // The request failed with no answer of the device: the reason in place of its codes.
    void ShowFailure(unsigned reasonTextId);
    // Tells a reader the result just shown.
    void TellResult();
    void ClearResult();
    void ShowMessage(const QString& caption, unsigned textId);
    uint8_t SelectedPort() const;

    CCloseUpComboBox* PortBox() const;
    CCloseUpComboBox* FormatBox() const;
    QLineEdit* Edit(int id) const;

    uint8_t m_byLastStatus = 0;
    Request m_request;
    // The unit's refused mails when the request was sent.
    uint32_t m_dwRefusalsAtStart = 0;
    // Why the request failed without the device's answer; 0 while none did.
    unsigned m_nFailureTextId = 0;
    // The request failed for want of an answer while the link may still bring one.
    bool m_bAwaitingLateAnswer = false;
};
