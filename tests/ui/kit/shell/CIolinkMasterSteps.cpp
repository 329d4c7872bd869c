/*
 * Plays a user at one IO-Link master's sub-window by finding its pages and controls and sending
 * them mouse and key events. Pages are looked up afresh at each use through the shell run, so no
 * page pointer is kept between steps. The steps do not wait for what they set off, so the caller
 * polls Registered(), Scanned() or IsduPageReady() before the next one.
 */
#include "ui/kit/shell/CIolinkMasterSteps.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

CSubDlg& CIolinkMasterSteps::SubWindow() const {
    return m_run.Sub(m_nMaster);
}

IolinkDeviceSubDlg& CIolinkMasterSteps::Registration() const {
    // A page of another class makes the reference cast throw std::bad_cast, so no step goes on
    // with the wrong page.
    return dynamic_cast<IolinkDeviceSubDlg&>(*SubWindow().PageOfClass("IolinkDeviceSubDlg"));
}

CIOLnkMstrISDU& CIolinkMasterSteps::IsduPage() const {
    return dynamic_cast<CIOLnkMstrISDU&>(*SubWindow().PageOfClass("CIOLnkMstrISDU"));
}

void CIolinkMasterSteps::OpenIsduPage() {
    m_run.Main().ShowSubWindow(m_nMaster);
    CSubDlg& sub = SubWindow();
    // Pages and tabs share one numbering, so the page's place in the sub-window is also the tab to
    // click.
    for (int index = 0; index < sub.PageCount(); ++index)
        if (sub.Page(index) == &IsduPage()) ClickTab(sub, index);
}

bool CIolinkMasterSteps::IsduPageReady() const {
    return IsduPage().Window()->isVisible() && IsduPage().GetDlgItem(CIOLnkMstrISDU::kStartButton)->isEnabled();
}

void CIolinkMasterSteps::PrepareIsduWrite(uint16_t index, const char* byteHex) {
    CIOLnkMstrISDU& page = IsduPage();
    UserClick(page.GetDlgItem(CIOLnkMstrISDU::kWriteRadio));
    TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kSizeEdit), QStringLiteral("1"));
    CListBinary* bytes = page.WriteList();
    // The click on cell (1, 1) comes first because it picks the cell that the keys, sent to the
    // list itself, then fill.
    UserClickAt(bytes->viewport(), bytes->GetCellRect(1, 1).center());
    QTest::keyClicks(bytes, byteHex);
    TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), QString::number(index));
}

QString CIolinkMasterSteps::IsduText(int id) const {
    QWidget* item = IsduPage().GetDlgItem(id);
    // Read by property name, so that labels, edits and buttons are all served; a control without
    // that property gives an empty string.
    return item->isVisible() ? item->property("text").toString() : QString();
}

CDeviceDlg& CIolinkMasterSteps::DeviceWindow(int port) const {
    return *SubWindow().DeviceWindow(port);
}

void CIolinkMasterSteps::ClickTab(CDlgHaveTab& window, int index) {
    QTabBar* bar = window.TabCtrl()->TabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void CIolinkMasterSteps::RegisterIoddFiles() {
    m_run.Main().ShowSubWindow(m_nMaster);
    CSubDlg& sub = SubWindow();
    for (int index = 0; index < sub.PageCount(); ++index)
        if (sub.Page(index) == &Registration()) ClickTab(sub, index);
    Click(Registration().GetDlgItem(IolinkDeviceSubDlg::kLoadButton));
}

bool CIolinkMasterSteps::Registered() const {
    return Registration().GetDlgItem(IolinkDeviceSubDlg::kScanButton)->isEnabled();
}

void CIolinkMasterSteps::Scan() {
    Click(Registration().GetDlgItem(IolinkDeviceSubDlg::kScanButton));
}

bool CIolinkMasterSteps::Scanned(int port) const {
    // A closed progress alone would also hold before the scan has opened it, so the device window
    // must have tabs as well.
    return !CShellRun::Shown(Registration().Progress()) && DeviceWindow(port).TabCtrl()->GetItemCount() > 0;
}

void CIolinkMasterSteps::OpenDeviceWindow(int port) {
    IolinkDevicePortsList* ports = Registration().PortList();
    // The port number doubles as the row index in the list.
    QTest::mouseClick(ports->viewport(), Qt::LeftButton, {}, ports->GetItemRect(port).center());
    Click(Registration().GetDlgItem(IolinkDeviceSubDlg::kSettingsButton));
}
