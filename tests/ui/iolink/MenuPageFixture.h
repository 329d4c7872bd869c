#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "IolinkStation.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

// A menu page of the kit's IO-Link master station, built as the device window builds it, in a
// shown host window.
class MenuPageFixture : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    static constexpr int kName = 0;
    static constexpr int kRights = 1;
    static constexpr int kCurrent = 2;
    static constexpr int kSet = 3;
    static constexpr int kStatus = 4;

    void SetUp() override;
    void TearDown() override;

    // Loads the file into the port's document and opens the page of its role menu (0 to 3).
    void Open(uint8_t port, const std::string& path, int role);
    // The page of that menu for the port's loaded document.
    void OpenMenu(uint8_t port, const std::string& menuId);
    IoddDeviceCnfListClass& List() { return *page->List(); }
    // The row whose name cell reads name; -1 when none.
    int RowNamed(const QString& name);
    QString Cell(const QString& name, int column) { return List().GetCellText(RowNamed(name), column); }
    void ClickCell(int row, int column);
    // A key to the control that takes the keys in the page's window, made active first as the
    // window manager does when a pop-up over it closes.
    void Press(Qt::Key key);
    // Down or Up until the current row is the row.
    void MoveTo(int row);
    // The window's texts switched to the language, and the page's window made active.
    void ShowInLanguage(int language);
    // A read reply for the variable of the page's port.
    void Reply(const std::string& variableId, const std::vector<uint8_t>& bytes);
    void ReplyError(const std::string& variableId, bool write);
    // The device's answer that it took a write of the variable.
    void ReplyWritten(const std::string& variableId);
    void SetSequential(bool checked);
    // The request mails in the order the send queue holds them.
    std::vector<std::string> Queue() const;
    void ClearRequests();
    std::string MenuOfRole(uint8_t port, int role);
    uint16_t IndexOf(const std::string& variableId);

    IolinkStation station;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CIoddDeviceList> page;
    uint8_t pagePort = 0;
    size_t sendsSeen = 0;
};
