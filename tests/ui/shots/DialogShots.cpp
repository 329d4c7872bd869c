/*
 * Registers pictures of the program's smaller dialogs: connection, login, progress, channel
 * selection, and date and time. Each shot first fixes what its dialog reads, such as saved files,
 * a fake port, the receive counter or the clock, so that the picture comes out the same on each
 * run. It then creates and shows the dialog and captures it, some of them a second time after
 * input.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "comm/serial/trace/CommCounter.h"
#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/dialogs/CSelectCHList.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/texts/CLanguage.h"

namespace {

// Shows the dialog's window, lets what it posted on showing run, and photographs it.
void Photograph(CTmplDlg& dialog, const ShotSample::Capture& capture) {
    // The window is left open, so a caller can change its fields and capture it again.
    dialog.CreateWindow();
    dialog.Window()->show();
    QApplication::processEvents();
    capture(*dialog.Window());
}

// The language index of the language the shot runs in, saved where the dialog reads it.
void KeepShotLanguage(const CTempUserFolder& folder) {
    const int32_t languageId = GetLanguageHolder().m_languageId;
    const char* index = languageId == 0x0011 ? "1\r\n" : languageId == 0x20004 ? "2\r\n" : "0\r\n";
    // The folder must exist first, since opening an ofstream does not create directories.
    std::filesystem::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() + "language.cnf", std::ios::binary) << index;
}

void ShowSoftSet(CFakeHub& hub, const ShotSample::Capture& capture, const char* lastConnection) {
    CTempUserFolder folder;
    // Besides saving the language, this creates the folder that the next line writes into.
    KeepShotLanguage(folder);
    std::ofstream(folder.UserFolder() + "log.vrk", std::ios::binary) << lastConnection;
    QTemporaryDir sysfs;
    FakeSysfsTree tree(sysfs.path().toStdString());
    tree.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
    CSoftSet dialog(nullptr);
    dialog.SetHub(&hub);
    // The hub and the port source are set before the window is created, so that the dialog lists
    // the fake port and not those of the machine.
    dialog.SetPortListSource({sysfs.path().toStdString(), "/dev"});
    Photograph(dialog, capture);
}

const ShotRegistration kSoftSetUsb("connection_usb", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowSoftSet(hub, capture, "OK\r\r\n/dev/ttyACM0");
});

const ShotRegistration kSoftSetNetwork("connection_network", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowSoftSet(hub, capture, "OK\r\r\n192.168.1.10");
});

const ShotRegistration kLogin("login", [](CFakeHub&, const ShotSample::Capture& capture) {
    PassAndIdDlg dialog(nullptr);
    Photograph(dialog, capture);
    // The first picture shows the empty dialog, the second one the filled boxes.
    dialog.UserNameBox()->setText(QStringLiteral("admin"));
    dialog.MaskedPasswordBox()->setText(QStringLiteral("secret"));
    capture(*dialog.Window());
});

const ShotRegistration kProgress("progress", [](CFakeHub&, const ShotSample::Capture& capture) {
    // The counter is shared by the whole program, so it is reset before use. Four receives of ten
    // expected make the dialog show a transfer that is partly done.
    CommCounter::GetInstance().Reset(1);
    CommCounter::GetInstance().AddExpected(10);
    for (int i = 0; i < 4; ++i) CommCounter::GetInstance().CountReceive();
    CProgDlg dialog(nullptr);
    dialog.CreateWindow();
    dialog.Window()->show();
    // The poll is fired by hand, so the dialog takes in the counts without waiting for its timer.
    dialog.Timers().Fire(CProgDlg::kPollTimer);
    capture(*dialog.Window());
    dialog.DestroyWindow();
});

const ShotRegistration kSelectChannels("select_channels", [](CFakeHub&, const ShotSample::Capture& capture) {
    // One shot yields three pictures, one per unit, each from a fresh dialog with all channels
    // selected and channel 1 drawn as hovered.
    for (uint32_t unit : {0xC3000000u, 0x24000000u, 0x25000000u}) {
        CSelectCHDlg dialog(nullptr);
        dialog.SetUnitId(unit);
        dialog.CreateWindow();
        dialog.Window()->show();
        dialog.Button(CSelectCHDlg::kSelectAllId)->click();
        dialog.List()->SetHoverChannel(1);
        QApplication::processEvents();
        capture(*dialog.Window());
    }
});

const ShotRegistration kDateTime("date_time", [](CFakeHub&, const ShotSample::Capture& capture) {
    platform::LocalTime now;
    now.year = 2024;
    now.month = 3;
    now.day = 1;
    now.hour = 10;
    now.minute = 20;
    now.second = 30;
    // The fake clock is set before the dialog is built and stays until after it is destroyed, so
    // the real time never shows.
    CFakeClockScope clock(0, now);
    CSetDateTimeDlg dialog(nullptr);
    Photograph(dialog, capture);
    // The click toggles the current-time box, so the second picture shows its other state.
    dialog.CurrentTimeBox()->click();
    capture(*dialog.Window());
});

}  // namespace
