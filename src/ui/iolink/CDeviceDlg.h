#pragma once

#include <array>
#include <cstdint>

#include "ui/framework/CDlgHaveTab.h"

class CUItoDataIF;
class IoddDocument;

// The window of the IO-Link device on one port of an IO-Link master unit: a hidden top-level
// tabbed window that its unit's sub-window creates at every binding.
class CDeviceDlg : public CDlgHaveTab {
public:
    static constexpr int kTemplateId = 219;
    static constexpr int kPortCount = 8;
    static constexpr int kTabCtrlId = 1093;

    explicit CDeviceDlg(CTmplDlg* parent);

    void SetDataInterface(CUItoDataIF* hub) { m_pHub = hub; }
    void SetUnitPort(uint32_t unitIdWord, uint8_t unitNumber, uint8_t port);
    void SetOwners(CTmplDlg* subWindow, CTmplDlg* mainWindow);
    void SetIoddDocuments(IoddDocument* const* documents);

    CUItoDataIF* DataInterface() const { return m_pHub; }
    uint32_t UnitIdWord() const { return m_dwUnitIdWord; }
    uint8_t UnitNumber() const { return m_byUnitNumber; }
    uint8_t Port() const { return m_byPort; }
    CTmplDlg* SubWindow() const { return m_pSubWindow; }
    CTmplDlg* MainWindow() const { return m_pMainWindow; }
    IoddDocument* Document(int port) const;

    bool IsOwnControl(QWidget* control) override;

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;

private:
    CUItoDataIF* m_pHub = nullptr;
    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    uint8_t m_byPort = 0;
    CTmplDlg* m_pSubWindow = nullptr;
    CTmplDlg* m_pMainWindow = nullptr;
    std::array<IoddDocument*, kPortCount> m_documents{};
};
