#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/CDlgHaveTab.h"
#include "ui/pages/CClearRefusalWatch.h"
#include "ui/units/SubPageId.h"

class CDeviceDlg;
class CUItoDataIF;
class IoddDocument;
class QLabel;
class QPushButton;

// The window of one unit of the station: a top-level tabbed window without a parent, one for
// each unit position. Binding it to a unit builds the tab pages the unit's display lists; for an
// IO-Link master it also owns one IODD document and one hidden device window per port. Its close
// box only hides it.
class CSubDlg : public CDlgHaveTab {
public:
    static constexpr int kTemplateId = 162;
    static constexpr int kTitleId = 1038;
    static constexpr int kViewMainId = 1019;
    static constexpr int kTabCtrlId = 1023;
    static constexpr int kPortCount = 8;
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 640;

    using StdDefinitions = std::map<std::string, IoddDocument*>;

    explicit CSubDlg(CTmplDlg* parent);
    ~CSubDlg() override;

    void SetMainWindow(CTmplDlg* mainWindow);
    // Where the IO-Link device windows go before they are first shown.
    void SetWindowPlacement(std::function<void(QWidget&)> place) { m_placeWindow = std::move(place); }
    void SetDataIF(CUItoDataIF* hub);
    // Adds the version's document unless the version is in the map already.
    void AddStdDefLoader(std::pair<std::string, IoddDocument*> definition);
    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber);
    // The unit is gone: the window hides, and its pages and device windows go.
    void Unbind();
    bool CreateIolinkWindows();
    void SetTabTitles();
    void SetTexts();
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    uint32_t UnitIdWord() const { return m_dwUnitIdWord; }
    uint8_t UnitNumber() const { return m_byUnitNumber; }
    CUItoDataIF* DataIF() const { return m_pHub; }
    CTmplDlg* MainWindow() const { return m_pMainWindow; }
    const StdDefinitions& StdDefinitionMap() const { return m_stdDefinitions; }
    CClearRefusalWatch& ClearWatch() { return m_clearWatch; }
    IoddDocument* Document(int port) const;
    CDeviceDlg* DeviceWindow(int port) const;
    // The page object of a page class, null for a class the window has none of.
    CDlgTmpTab* PageOfClass(const std::string& className) const;
    QLabel* TitleLabel() const;
    QPushButton* ViewMainButton() const;

    // The tab title of a page kind in the current language.
    static QString SubPageTitle(SubPageId id);

protected:
    bool OnInitDialog() override;
    QWidget* MakeWindow(QWidget* parentWindow) override;
    void OnSize(int width, int height) override;

private:
    std::vector<int> SubPageIds() const;
    void AddPage(int index, SubPageId id);
    // Hands the ports' documents to the IO-Link pages, and the device windows and standard
    // definitions to the registration page.
    void BindIolinkPages();
    void ReleaseIolinkWindows();
    void ReleaseIolinkObjects();
    void WidenForTabs();
    void ShowMainWindow();

    // What the device windows are deleted with; the documents go after them.
    struct IolinkObjects {
        std::array<std::unique_ptr<IoddDocument>, kPortCount> documents;
        std::array<std::unique_ptr<CDeviceDlg>, kPortCount> devices;
    };

    uint32_t m_dwUnitIdWord = 0;
    uint8_t m_byUnitNumber = 0;
    CUItoDataIF* m_pHub = nullptr;
    CTmplDlg* m_pMainWindow = nullptr;
    std::function<void(QWidget&)> m_placeWindow;
    StdDefinitions m_stdDefinitions;
    std::map<std::string, std::unique_ptr<CDlgTmpTab>> m_pageObjects;
    std::array<std::unique_ptr<IoddDocument>, kPortCount> m_documents;
    std::array<std::unique_ptr<CDeviceDlg>, kPortCount> m_deviceWindows;
    // The status page's clears wait here for the station's answer: the page refreshes only while
    // shown, and this window may be closed meanwhile.
    CClearRefusalWatch m_clearWatch{*this};
};
