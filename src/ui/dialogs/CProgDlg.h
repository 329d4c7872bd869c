#pragma once

#include <cstdint>

#include "ui/framework/CTmplDlg.h"

class QProgressBar;

// Shows how many of the expected replies have arrived while the first data of a connection
// (or a device scan) is read. It polls the process-wide communication counter every 500 ms and
// ends by itself: 1 when every expected reply arrived, 7 when the link reported a failure or
// the connection ended, 2 when the user cancels. Every end switches the counter off.
class CProgDlg : public CTmplDlg {
public:
    static constexpr int kTemplateId = 149;
    static constexpr int kMessageId = 1063;
    static constexpr int kProgressId = 1051;
    static constexpr int kCancelId = 1020;
    static constexpr int kPollTimer = 500;
    // The end code of a failure or a lost connection.
    static constexpr int kFailed = 7;

    explicit CProgDlg(CTmplDlg* parent);
    ~CProgDlg() override;

    // Kind 0 with value 0 (the connection ended) ends the dialog with 7.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    QProgressBar* ProgressBar() const;

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(int id) override;

private:
    void End(int code);

    uint16_t m_wTotalShown = 0;
};
