/*
 * Plays three IO-Link master pages against a fake hub and captures them: the ISDU transfer, the
 * error log and the device registration. Each sample loads the "iolink" station into a hub of its
 * own and gives no picture if that fails. User input is simulated through QTest, the master's
 * answer is put into the hub as a mail, and the page's timer is then fired by hand, so no real
 * polling time passes. The order is fixed: the request comes first, then the reply, then the timer
 * that makes the page look for it.
 */
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "iodd/IoddDocument.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/errorlog/CReadDeviceError.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/kit/ProgressScript.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/WaitUntil.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kMaster = 1;
constexpr uint32_t kMasterWord = 0xD3000D05;

std::string Shared(const std::string& relative) {
    return std::string(KSV_SHARED_DIR) + "/iodd/" + relative;
}

const char* const kExample09 = "community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
const char* const kSensor = "devices/ifm-000317-20170707-IODD1.0.1.xml";

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A page of the kit's IO-Link master at its template's size, bound to the hub and shown.
void Open(CDlgTmpTab& page, CFakeHub& hub) {
    page.SetDataIF(&hub);
    page.SetUnit(kMasterWord, kMaster);
    page.CreateWindow();
    page.NotifyState(0, 1);
    page.Window()->resize(kSubWindowPageSize);
    page.Window()->show();
    // Handles the pending show and resize events, so that callers click and type on a page that is
    // already laid out.
    QApplication::processEvents();
}

void Close(CDlgTmpTab& page) {
    page.Window()->hide();
    page.DestroyWindow();
}

void ChooseItem(CTmplDlg& page, int comboId, int index) {
    // Through the pop-up, as a user chooses: the page acts on the choice when the pop-up closes.
    ChooseItemByClickAt(qobject_cast<QComboBox*>(page.GetDlgItem(comboId)), index);
}

// The ISDU page after a read of the vendor name on port 0, in each display format, and after a
// write of four bytes.
void ShowIsduPage(const ShotSample::Capture& capture) {
    // Declared before the page and therefore destroyed after it, as the page is given the hub's
    // address.
    CFakeHub hub;
    if (!hub.LoadStation("iolink")) return;
    CIOLnkMstrISDU page(nullptr);
    Open(page, hub);
    ChooseItem(page, CIOLnkMstrISDU::kPortBox, 0);
    QTest::keyClicks(page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), "16");
    QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    // The 16 repeats the index typed above, and the first argument of the mail is the port, 0
    // here.
    DeliverIsduReply(hub, kMaster, IsduReplyMail(0, 2, 0, 0, Bytes("IO-Link Community")), 16, 0);
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    // One read serves three pictures: the received bytes stay the same and only the format in
    // which the page shows them changes.
    for (int format = 0; format < 3; ++format) {
        ChooseItem(page, CIOLnkMstrISDU::kFormatBox, format);
        capture(*page.Window());
    }
    // The loop leaves format 2 selected, so format 0 is chosen again before the bytes to write are
    // typed.
    ChooseItem(page, CIOLnkMstrISDU::kFormatBox, 0);
    QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton);
    QTest::keyClicks(page.GetDlgItem(CIOLnkMstrISDU::kSizeEdit), "4");
    CListBinary* list = page.WriteList();
    // The click selects the cell that takes the typing. Its position comes from the list's own
    // cell rectangle and is relative to the viewport, so the click is sent there and not to the
    // list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
    // Eight digits fill the four bytes set in the size field: 01, 02, 03 and 04.
    QTest::keyClicks(list, "01020304");
    QWidget* index = page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit);
    // Ctrl+A selects the 16 left over from the read, so that 68 replaces it; otherwise the new
    // digits would be added to the old ones.
    QTest::keyClick(index, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(index, "68");
    QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    // The reply to a write on port 0 has 0x80 as its first argument, where the read had 0, and it
    // carries no data bytes.
    DeliverIsduReply(hub, kMaster, IsduReplyMail(0x80, 2, 0, 0, {}), 68, 0);
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    capture(*page.Window());
    Close(page);
}

// The error-log page with the log of port 0: events and ISDU errors.
void ShowErrorLogPage(const ShotSample::Capture& capture) {
    CFakeHub hub;
    if (!hub.LoadStation("iolink")) return;
    CReadDeviceError page(nullptr);
    Open(page, hub);
    {
        CMsgBoxAnswerer answerer;
        // The answer is queued before the click, since a modal box opened by the click would hold
        // up this code until something answers it.
        answerer.Answer(6);
        QTest::mouseClick(page.GetDlgItem(CReadDeviceError::kReadButton), Qt::LeftButton);
    }
    DeliverMailReply(hub, kMaster, {'P',  'E',  0,    5,    0x01, 0x51, 0x18, 0x00, 0x02, 0x0D, 0x80, 0x11,
                                    0x01, 0x52, 0x00, 0x01, 0x02, 0x0E, 0x80, 0x23, 0x01, 0x53, 0x8C, 0x10});
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    capture(*page.Window());
    Close(page);
}

// The registration page after a scan of the kit's master with example 09 and the sensor
// registered, the details of port 0 shown.
void ShowRegistrationPage(const ShotSample::Capture& capture) {
    CTempUserFolder user;
    // The name is appended as plain text, so the user folder has to end with a separator.
    const fs::path store = user.UserFolder() + "iodd_ksvtools";
    fs::create_directories(store);
    // Only the file name is kept, so both descriptions lie directly in the store without their
    // "community-examples" or "devices" subfolder. They are copied before the page exists, ready
    // for its scan.
    for (const char* file : {kExample09, kSensor})
        fs::copy_file(Shared(file), store / fs::path(file).filename());
    CFakeHub hub;
    if (!hub.LoadStation("iolink")) return;
    IoddDocument standard10;
    IoddDocument standard11;
    standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml");
    standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml");
    // One document for each of the 8 ports. The page receives only pointers to them and to the two
    // standard definitions, so all of these are declared before the page and outlive it.
    std::array<IoddDocument, 8> documents;
    std::array<IoddDocument*, 8> pointers{};
    for (size_t port = 0; port < 8; ++port) pointers[port] = &documents[port];
    IolinkDeviceSubDlg page(nullptr);
    page.SetIoddDocuments(pointers.data(), 8);
    page.SetStandardDefinitions({{"1.0", &standard10}, {"1.1", &standard11}});
    Open(page, hub);
    {
        ProgressScript progress(page.Progress(), CProgDlg::kPollTimer);
        CMsgBoxAnswerer answerer;
        // Two boxes are expected and answered in this order, the first with 6 and the second with
        // 1.
        answerer.Answer(6).Answer(1);
        // First step of the script: the hub answers the scan, the page's step timer takes up the
        // answer, and the progress dialog is polled last, after the page has moved on.
        progress.Then([&page, &hub] {
            hub.AnswerScan(kMaster);
            page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        progress.Then([&page] {
            // The second step fires the step timer once for each port, 0 to 7, before the dialog
            // is polled again.
            for (int port = 0; port < 8; ++port) page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        // The steps are queued and the script is started before the click, so that they are
        // already waiting when the scan begins.
        progress.Tick();
        QTest::mouseClick(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
        // The scan's report opens once its waits have ended.
        WaitUntil([&answerer] { return answerer.Pending() == 0; });
    }
    // In IO-Link, index 16 holds the vendor name, 18 the product name and 19 the product ID. Port
    // 0 answers all three and port 3 only the first two; the timer is fired once after all five
    // replies.
    DeliverIsduReply(hub, kMaster, IsduReplyMail(0, 2, 0, 0, Bytes("IO-Link Community")), 16, 0);
    DeliverIsduReply(hub, kMaster, IsduReplyMail(0, 2, 0, 0, Bytes("All Simple Datatypes Device")), 18, 0);
    DeliverIsduReply(hub, kMaster, IsduReplyMail(0, 2, 0, 0, Bytes("ioddsample09")), 19, 0);
    DeliverIsduReply(hub, kMaster, IsduReplyMail(3, 2, 0, 0, Bytes("ifm electronic gmbh")), 16, 0);
    DeliverIsduReply(hub, kMaster, IsduReplyMail(3, 2, 0, 0, Bytes("IF6123")), 18, 0);
    page.Timers().Fire(200);
    capture(*page.Window());
    Close(page);
}

const ShotRegistration kIsdu("iolink_isdu",
                             [](CFakeHub&, const ShotSample::Capture& capture) { ShowIsduPage(capture); });
const ShotRegistration kErrorLog("iolink_error_log", [](CFakeHub&, const ShotSample::Capture& capture) {
    ShowErrorLogPage(capture);
});
const ShotRegistration kRegistration("iolink_registration",
                                     [](CFakeHub&, const ShotSample::Capture& capture) {
                                         ShowRegistrationPage(capture);
                                     });

}  // namespace
