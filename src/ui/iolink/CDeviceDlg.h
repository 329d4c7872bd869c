#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "iodd/menus/RoleMenuEntry.h"
#include "ui/framework/CDlgHaveTab.h"
#include "ui/iolink/registration/DeviceWindowIF.h"

class CEventHook;
class CIolinkDlgTmpTab;
class CIoddDeviceList;
class CUItoDataIF;
class DeviceCommon;
class DeviceProcessDataDlg;
class IoddDocument;

// The window of the IO-Link device on one port of an IO-Link master unit: a top-level tabbed
// window that its unit's sub-window creates hidden at every binding. After each device scan its
// tabs follow the port's IODD: the overview, the process data and one page for each role menu
// the IODD defines (Identification, Parameter, Observation, Diagnosis).
class CDeviceDlg : public CDlgHaveTab, public DeviceWindowIF {
public:
    static constexpr int kTemplateId = 219;
    static constexpr int kPortCount = 8;
    static constexpr int kTabCtrlId = 1093;
    static constexpr int kTitleStatic = 1094;
    static constexpr int kMainWindowButton = 1019;
    static constexpr int kSubWindowButton = 1020;
    static constexpr int kMinimumSize = 700;
    static constexpr int kBandTop = 22;
    static constexpr int kBandHeight = 22;
    static constexpr int kBandInset = 4;
    // Tab kinds; the menu kinds follow the document's roles 0 to 3.
    static constexpr int kCommonTab = 0;
    static constexpr int kProcessDataTab = 1;
    static constexpr int kFirstMenuTab = 2;
    static constexpr int kMenuPages = 4;

    explicit CDeviceDlg(CTmplDlg* parent);
    ~CDeviceDlg() override;

    void SetDataInterface(CUItoDataIF* hub) { m_pHub = hub; }
    void SetUnitPort(uint32_t unitIdWord, uint8_t unitNumber, uint8_t port);
    void SetOwners(CTmplDlg* subWindow, CTmplDlg* mainWindow);
    void SetIoddDocuments(IoddDocument* const* documents);
    // Where the program puts the window before it is first shown (beside the last window opened).
    void SetPlacement(std::function<void(QWidget&)> place) { m_place = std::move(place); }

    CUItoDataIF* DataInterface() const { return m_pHub; }
    uint32_t UnitIdWord() const { return m_dwUnitIdWord; }
    uint8_t UnitNumber() const { return m_byUnitNumber; }
    uint8_t Port() const { return m_byPort; }
    CTmplDlg* SubWindow() const { return m_pSubWindow; }
    CTmplDlg* MainWindow() const { return m_pMainWindow; }
    IoddDocument* Document(int port) const;

    // What the registration page does with the window after a scan and on request.
    bool IsWindowCreated() const override { return HasWindow(); }
    void HideWindow() override;
    void ShowOnTop() override;
    void DestroyPages() override { CDlgHaveTab::DestroyPages(); }
    // Builds the tabs and their pages for the port's document; the window must exist.
    void BuildPages() override;
    // Ignored until the unit is set; else passed to the pages, and a language change re-titles
    // the window.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    // Common and ProcessData, then one entry per role menu of the port's document.
    std::vector<RoleMenuEntry> BuildTabList() const;
    static QString TabLabel(int kind);
    DeviceCommon& CommonPage() const { return *m_pCommon; }
    DeviceProcessDataDlg& ProcessDataPage() const { return *m_pProcessData; }
    CIoddDeviceList& MenuPage(int role) const { return *m_menuPages[static_cast<size_t>(role)]; }
    // Brings the window to the top and shows it where it is, at its size.
    static void BringToTop(CTmplDlg* window);
    // Brings the window to the top and moves the keys into it, to the control that last had them.
    static void GoTo(CTmplDlg* window);

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;
    // Closed with its close box, the window is only hidden: its pages stop timing what they asked.
    // Another page chosen, or the window minimised, keeps the timing.
    void OnShowWindow(bool shown) override;

private:
    CIolinkDlgTmpTab* PageOfKind(int kind) const;
    bool EnsureTabLabels();
    void SetTexts();
    void PaintBands();
    bool HandleEvent(QObject* watched, QEvent* event);

    CUItoDataIF* m_pHub = nullptr;
    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    uint8_t m_byPort = 0;
    CTmplDlg* m_pSubWindow = nullptr;
    CTmplDlg* m_pMainWindow = nullptr;
    std::array<IoddDocument*, kPortCount> m_documents{};
    std::unique_ptr<DeviceCommon> m_pCommon;
    std::unique_ptr<DeviceProcessDataDlg> m_pProcessData;
    std::function<void(QWidget&)> m_place;
    std::array<std::unique_ptr<CIoddDeviceList>, kMenuPages> m_menuPages;
    QPointer<CEventHook> m_pHook;
};
