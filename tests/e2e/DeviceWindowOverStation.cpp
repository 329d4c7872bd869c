/*
 * Builds the fixture in which a device file goes through the user's IODD store, is matched by a
 * scan of the simulated station and fills the device window of port 0. Open prepares the store,
 * the documents, eight device windows and the registration page, then runs Scan. Afterwards a test
 * opens a menu page, clicks in its list and lets Answer carry the traffic and refresh the page.
 * Requests are carried by RunUntilQuiet and timers are fired by hand, so the order of these calls
 * matters.
 */
#include "DeviceWindowOverStation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/ProgressScript.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"

namespace fs = std::filesystem;

std::string DeviceWindowOverStation::CommunityExample(const std::string& name) {
    return std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + name;
}

void DeviceWindowOverStation::Open(const std::string& devicePath, const std::string& stationFile,
                                   const std::vector<std::pair<std::string, std::string>>& edits) {
    const fs::path store = user.UserFolder() + "iodd_ksvtools";
    fs::create_directories(store);
    std::ifstream source(devicePath, std::ios::binary);
    std::stringstream content;
    content << source.rdbuf();
    std::string text = content.str();
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        // A missing text ends Open alone, as a fatal assertion returns from its own function and
        // the caller runs on. Otherwise the first occurrence is replaced, and a later edit sees
        // the result of the earlier ones.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(store / fs::path(devicePath).filename(), std::ios::binary) << text;
    ASSERT_TRUE(standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml"));
    ASSERT_TRUE(standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml"));
    Connect(stationFile);
    std::array<IoddDocument*, 8> pointers{};
    std::array<DeviceWindowIF*, 8> windowPointers{};
    for (size_t port = 0; port < 8; ++port) {
        pointers[port] = &documents[port];
        windows[port] = std::make_unique<CDeviceDlg>(nullptr);
        windows[port]->CreateWindow(nullptr);
        windows[port]->SetDataInterface(&m_hub);
        windows[port]->SetUnitPort(kMasterWord, kMaster, static_cast<uint8_t>(port));
        windows[port]->SetIoddDocuments(pointers.data());
        windows[port]->Window()->hide();
        windowPointers[port] = windows[port].get();
    }
    page.SetIoddDocuments(pointers.data(), 8);
    page.SetStandardDefinitions({{"1.0", &standard10}, {"1.1", &standard11}});
    page.SetDeviceWindows(windowPointers.data(), 8);
    Show(page, kMasterWord);
    Scan();
    // Its own refresh would read the ports' names meanwhile; what it queued goes out first.
    page.Window()->hide();
    ASSERT_TRUE(RunUntilQuiet());
    // The result is dropped so that MailsSent later starts after the scan's traffic.
    NewLines();
    device().Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(device().Window()));
}

void DeviceWindowOverStation::TearDown() {
    // The windows go while the hub and the documents they were given still exist.
    for (auto& window : windows) window.reset();
    Hide(page);
    IolinkStationFixture::TearDown();
}

void DeviceWindowOverStation::Scan() {
    ProgressScript progress(page.Progress(), CProgDlg::kPollTimer);
    CMsgBoxAnswerer answerer;
    answerer.Answer(6);
    // The steps are laid down before the click at the end starts the scan; each lets the station
    // answer first and then fires timers by hand.
    progress.Then([this] {
        EXPECT_TRUE(RunUntilQuiet());
        page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
        page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        // Nothing more would end it: the steps below are the scan's next waits.
        if (page.Progress().Window()->isVisible()) {
            // Marks the failure without returning, so that EndDialog still runs and the test ends
            // instead of waiting on.
            ADD_FAILURE() << "the scan's first wait did not end once everything was carried";
            page.Progress().EndDialog(2);
        }
    });
    progress.Then([this] {
        EXPECT_TRUE(RunUntilQuiet());
        for (int port = 0; port < 8; ++port) page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
        page.Progress().Timers().Fire(CProgDlg::kPollTimer);
    });
    progress.Then([this] {
        EXPECT_TRUE(RunUntilQuiet());
        page.Progress().Timers().Fire(CProgDlg::kPollTimer);
    });
    QTest::mouseClick(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
}

// The first match wins when a name occurs twice; -1 means no such row, which ClickSetValue turns
// into a failure.
int DeviceWindowOverStation::RowNamed(const QString& name) {
    for (int row = 0; row < list().GetItemCount(); ++row)
        if (list().GetCellText(row, kName) == name) return row;
    return -1;
}

QStringList DeviceWindowOverStation::Column(int column) {
    QStringList cells;
    for (int row = 0; row < list().GetItemCount(); ++row) cells << list().GetCellText(row, column);
    return cells;
}

void DeviceWindowOverStation::Answer() {
    ASSERT_TRUE(RunUntilQuiet());
    // Fired after the answers are in, because the refresh is meant to show them.
    menu().Timers().Fire(CIoddDeviceList::kFastTimer);
    // What the tick had to tell comes once it has returned.
    QCoreApplication::processEvents();
}

std::vector<std::string> DeviceWindowOverStation::MailsSent() {
    std::vector<std::string> mails;
    // Taking the lines uses them up, so a second call returns what was sent after the first.
    for (const std::string& line : NewLines())
        if (Member(line, "CMD") == "E210") mails.push_back(Member(line, "DATA"));
    return mails;
}

void DeviceWindowOverStation::OpenMenu(int role) {
    // Set first, since menu() picks its page by it; the menu pages start at tab 2, so role 1 is
    // tab 3.
    m_role = role;
    device().TabCtrl()->SetCurSel(2 + role);
    device().ShowSelectedPage();
    menu().UpdateView();
}

void DeviceWindowOverStation::ReadAll() {
    UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
    Answer();
    // The reads are dropped from the record, leaving it to what a test does next.
    NewLines();
}

void DeviceWindowOverStation::Choose(const QString& row, const QString& item) {
    ClickSetValue(row);
    ASSERT_TRUE(menu().ValueCombo()->isVisible()) << row.toStdString();
    ChooseItemByClick(menu().ValueCombo(), item);
}

void DeviceWindowOverStation::ClickSetValue(const QString& name) {
    const int row = RowNamed(name);
    ASSERT_GE(row, 0) << name.toStdString();
    // Qt delivers the mouse events of a scroll area to its viewport, so the click is aimed there
    // and not at the list itself.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().GetCellRect(row, kSet).center());
}
