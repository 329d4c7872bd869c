/*
 * Drives a real device window against a test station and plays the device's part in the ISDU
 * exchange. Open or ScanFinds loads a device file and builds the pages, the click helpers make the
 * window send mails to the station's hub, and AnswerReads turns the waiting read mails into
 * replies. The counter mailsSeen divides the hub's mails into those dealt with and those still
 * new. Open must come first, as the other helpers use the station and the window it creates.
 */
#include "AnsweredDeviceWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

void AnsweredDeviceWindow::TearDown() {
    window.reset();
    GuiTest::TearDown();
}

void AnsweredDeviceWindow::Open(const std::string& path) {
    // The window holds the address of the old station's hub, so it must go before that station is
    // replaced.
    window.reset();
    station = std::make_unique<IolinkStation>();
    window = std::make_unique<CDeviceDlg>(nullptr);
    ASSERT_TRUE(window->CreateWindow(nullptr));
    window->SetDataInterface(&station->hub);
    window->SetUnitPort(IolinkStation::kUnitWord, IolinkStation::kUnit, 0);
    window->SetOwners(&subWindow, &mainWindow);
    window->SetIoddDocuments(station->Documents());
    ASSERT_TRUE(station->LoadDevice(0, path)) << path;
    DeviceWindowIF& device = *window;
    device.BuildPages();
    device.NotifyState(0, 1);
    window->Window()->show();
    QApplication::processEvents();
    // Mails sent while the window was being built count as seen: they get no answer, and
    // WritesSent leaves them out.
    mailsSeen = station->hub.Mails().size();
}

void AnsweredDeviceWindow::ScanFinds(const std::string& path) {
    ASSERT_TRUE(station->LoadDevice(0, path)) << path;
    DeviceWindowIF& device = *window;
    // The same window is used again, so its old pages are destroyed before new ones are built from
    // the file just loaded.
    device.HideWindow();
    device.DestroyPages();
    device.BuildPages();
    device.NotifyState(0, 1);
    window->Window()->show();
    QApplication::processEvents();
    mailsSeen = station->hub.Mails().size();
}

void AnsweredDeviceWindow::ClickTab(int tab) {
    QTabBar* bar = window->TabCtrl()->TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    ASSERT_EQ(window->TabCtrl()->GetCurSel(), tab);
}

// A read request mail: "IS", the port byte (bit 7 for a write), the index and the subindex.
void AnsweredDeviceWindow::AnswerReads(const DeviceValues& values) {
    const std::vector<std::string>& mails = station->hub.Mails();
    // The size is read again on each pass, so a read the window sends on receiving a reply is
    // answered in the same call.
    for (; mailsSeen < mails.size(); ++mailsSeen) {
        const std::string& mail = mails[mailsSeen];
        // The fields are hex text at fixed places. With "01001200" from the fifth character on,
        // the port byte is 1, the index 0x12 (18) and the subindex 0.
        const auto portByte = static_cast<uint8_t>(std::stoul(mail.substr(4, 2), nullptr, 16));
        const auto index = static_cast<uint16_t>(std::stoul(mail.substr(6, 4), nullptr, 16));
        const auto subindex = static_cast<uint8_t>(std::stoul(mail.substr(10, 2), nullptr, 16));
        // Writes are passed over but still counted as seen, so WritesSent must be called before
        // the next AnswerReads.
        if ((portByte & 0x80) != 0) continue;
        for (const auto& [key, bytes] : values) {
            IsduItemInfo info;
            // The test names variables while the mail carries numbers, so the loaded device
            // description translates each key before the two are compared.
            station->documents[0]->GetVariableSize(key.first, key.second, info);
            if (info.index == index && info.subindex == subindex) {
                ASSERT_TRUE(DeliverIsduReply(station->hub, IolinkStation::kUnit,
                                             IsduReplyMail(portByte, 2, 0, 0, bytes), index, subindex));
            }
        }
    }
}

void AnsweredDeviceWindow::Refresh(CDlgTmpTab& page) {
    // The fixture pauses the timers, so the refresh is fired by hand.
    page.Timers().Fire(CDlgTmpTab::kRefreshTimer);
    QApplication::processEvents();
}

void AnsweredDeviceWindow::ReadAll(int role, const DeviceValues& values) {
    CIoddDeviceList& page = window->MenuPage(role);
    QTest::mouseClick(static_cast<QPushButton*>(page.GetDlgItem(CIoddDeviceList::kReadAllButton)),
                      Qt::LeftButton);
    AnswerReads(values);
    Refresh(page);
}

void AnsweredDeviceWindow::ClickSetValue(int role, const QString& name) {
    IoddDeviceCnfListClass& list = *window->MenuPage(role).List();
    int row = 0;
    while (row < list.GetItemCount() && list.GetCellText(row, kName) != name) ++row;
    // The search stops at the first row of that name, or at the row count when there is none.
    ASSERT_LT(row, list.GetItemCount()) << name.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.GetCellRect(row, kSet).center());
}

void AnsweredDeviceWindow::EnterValue(int role, const QString& value) {
    CIoddDeviceList& page = window->MenuPage(role);
    if (page.ValueCombo()->isVisible()) {
        // The list may open a moment after the combo shows, and an item can be clicked only once
        // it is visible.
        ASSERT_TRUE(WaitUntil([&page] { return page.ValueCombo()->view()->isVisible(); }));
        ChooseItemByClick(page.ValueCombo(), value);
        return;
    }
    ASSERT_TRUE(page.ValueEdit()->isVisible()) << "no editor opens";
    TypeInto(page.ValueEdit(), value);
    CommitWithEnter(page.ValueEdit());
}

std::vector<std::string> AnsweredDeviceWindow::WritesSent() const {
    std::vector<std::string> writes;
    const std::vector<std::string>& mails = station->hub.Mails();
    for (size_t i = mailsSeen; i < mails.size(); ++i)
        if ((std::stoul(mails[i].substr(4, 2), nullptr, 16) & 0x80) != 0) writes.push_back(mails[i]);
    return writes;
}

QStringList AnsweredDeviceWindow::MenuRows(int role) {
    IoddDeviceCnfListClass& list = *window->MenuPage(role).List();
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows << list.GetCellText(row, kName) + " = " + list.GetCellText(row, kCurrent);
    return rows;
}
