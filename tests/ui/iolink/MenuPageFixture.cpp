/*
 * Drives one IO-Link menu page in a shown host window against a simulated station, for the menu
 * page tests to derive from. Open loads a device description and hands the menu of the wanted role
 * to OpenMenu, which builds the page and records its port. Clicks and keys then reach the page as
 * Qt events, while the reply helpers deliver device answers for that recorded port; tests call
 * UpdateView afterwards. Queue rebuilds the pending mails from the hub's call log, starting at the
 * mark ClearRequests sets.
 */
#include "MenuPageFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/CLanguage.h"

void MenuPageFixture::SetUp() {
    GuiTest::SetUp();
    host = std::make_unique<QWidget>();
    host->resize(900, 600);
}

void MenuPageFixture::TearDown() {
    // The page goes first, while the host window it was created in and the station it points to
    // still exist.
    page.reset();
    host->hide();
    GuiTest::TearDown();
}

std::string MenuPageFixture::MenuOfRole(uint8_t port, int role) {
    // The first entry of that kind wins; without one the menu id is empty.
    for (const RoleMenuEntry& entry : station.documents[port]->GetRoleMenus("SpecialistRoleMenuSet"))
        if (entry.kind == role) return entry.menuId;
    return {};
}

void MenuPageFixture::Open(uint8_t port, const std::string& path, int role) {
    // A failed load returns before OpenMenu, so page stays as it was, null on a first call.
    ASSERT_TRUE(station.LoadDevice(port, path)) << path;
    OpenMenu(port, MenuOfRole(port, role));
}

void MenuPageFixture::OpenMenu(uint8_t port, const std::string& menuId) {
    pagePort = port;
    page = std::make_unique<CIoddDeviceList>(nullptr);
    page->SetIoddDocuments(station.Documents(), 8);
    page->SetDataIF(&station.hub);
    page->SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
    page->SetPort(port);
    page->RegisterMenu(menuId);
    ASSERT_TRUE(page->CreateWindow(host.get()));
    page->ShowMenu(menuId);
    page->Window()->setGeometry(0, 0, host->width(), host->height());
    host->show();
    page->Window()->show();
    QApplication::processEvents();
    page->NotifyState(0, 1);
    page->UpdateView();
}

int MenuPageFixture::RowNamed(const QString& name) {
    for (int row = 0; row < List().GetItemCount(); ++row)
        if (List().GetCellText(row, kName) == name) return row;
    return -1;
}

void MenuPageFixture::ClickCell(int row, int column) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(row, column).center());
}

void MenuPageFixture::Press(Qt::Key key) {
    // A closed pop-up may still be the focus window of the offscreen platform.
    if (QGuiApplication::focusWindow() != host->windowHandle()) {
        host->activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == host->windowHandle(); }));
    }
    ASSERT_NE(host->focusWidget(), nullptr);
    QTest::keyClick(host->focusWidget(), key);
}

void MenuPageFixture::MoveTo(int row) {
    ASSERT_GE(row, 0);
    // The current row is read anew after each key, and the cap of 50 keys turns a list that stops
    // moving into a failed assertion instead of an endless loop.
    for (int step = 0; step < 50 && List().CurrentRow() != row; ++step)
        Press(List().CurrentRow() < row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(List().CurrentRow(), row);
}

void MenuPageFixture::ShowInLanguage(int language) {
    // TearDown here does not restore the language, so a test class that switches it has to set it
    // back itself.
    GetLanguageHolder().SetUiLanguage(language);
    page->NotifyState(1, language);
    host->activateWindow();
    ASSERT_TRUE(WaitUntilActive(host.get()));
}

uint16_t MenuPageFixture::IndexOf(const std::string& variableId) {
    IsduItemInfo info;
    station.documents[pagePort]->GetVariableSize(variableId, std::string(), info);
    return info.index;
}

void MenuPageFixture::Reply(const std::string& variableId, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(station.ReplyRead(pagePort, IndexOf(variableId), bytes)) << variableId;
}

void MenuPageFixture::ReplyError(const std::string& variableId, bool write) {
    // The top bit marks the answer to a write: port 1 gives 0x01 for a read and 0x81 for a write.
    const uint8_t portByte = static_cast<uint8_t>(pagePort | (write ? 0x80 : 0));
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(portByte, 3, 0x80, 0x23, {}),
                                 IndexOf(variableId), 0));
}

void MenuPageFixture::ReplyWritten(const std::string& variableId) {
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit,
                                 IsduReplyMail(static_cast<uint8_t>(pagePort | 0x80), 2, 0, 0, {}),
                                 IndexOf(variableId), 0));
}

void MenuPageFixture::SetSequential(bool checked) {
    qobject_cast<QCheckBox*>(page->GetDlgItem(CIoddDeviceList::kSequentialCheck))->setChecked(checked);
}

// Each E210 carries the mail stored just before it: position 0 enters at the front, 1 right
// behind the front, 2 at the back.
std::vector<std::string> MenuPageFixture::Queue() const {
    const std::vector<std::string> sends = station.hub.CallsStartingWith("ComSendData(E210");
    const std::vector<std::string>& mails = station.hub.Mails();
    std::vector<std::string> queue;
    // Call i and mail i belong together, so the mark skips the same number in both lists.
    for (size_t i = sendsSeen; i < sends.size() && i < mails.size(); ++i) {
        // The position is the last character but one of the logged call.
        const char position = sends[i][sends[i].size() - 2];
        const std::string& mail = mails[i];
        if (position == '0')
            queue.insert(queue.begin(), mail);
        else if (position == '1')
            queue.insert(queue.begin() + std::min<size_t>(1, queue.size()), mail);
        else
            queue.push_back(mail);
    }
    return queue;
}

void MenuPageFixture::ClearRequests() {
    // Nothing is erased from the hub; later positions count only among mails sent after this mark.
    sendsSeen = station.hub.CallsStartingWith("ComSendData(E210").size();
}
