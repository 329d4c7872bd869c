#pragma once

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CKSVToolsApp.h"
#include "platform/FakeSysfsTree.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/CUiScript.h"

class CSubDlg;
class CTmplDlg;
class CUIModShowDlg;

// One run of the program in-process, from its start-up to its shutdown, as a user on a new
// machine would start it: a current folder, a per-user folder (English) and a runtime folder of
// their own, a fake sysfs tree whose ports are device links in a folder of the run, the message
// boxes answered by Boxes() and the windows driven by the steps of Script() while the run goes.
// The standard definitions are found where the program finds them (the build tree).
class CShellRun {
public:
    CShellRun();
    ~CShellRun();
    CShellRun(const CShellRun&) = delete;
    CShellRun& operator=(const CShellRun&) = delete;

    // Lists a station's terminal unit (an EtherCAT terminal's USB ids) whose tty is the device at
    // devicePath (a simulated station's pty), under the name tty.
    void AddStationPort(const std::string& devicePath, const std::string& tty = "ttyACM0");
    // The port name the connection dialog shows and connects to for tty.
    std::string PortPath(const std::string& tty = "ttyACM0") const;
    // In the open connection dialog, as a user: chooses the network, types the address and
    // clicks Connect.
    void ConnectOverNetwork(const QString& address = QStringLiteral("127.0.0.1"));
    // In the open connection dialog, as a user: clicks Connect for the USB port it has chosen.
    void ConnectOverUsb();

    CKSVToolsApp::Environment& Environment() { return m_environment; }
    // The program's per-user folder of the run (ends with '/').
    std::string UserFolder() const { return m_userFolder.UserFolder(); }
    CUiScript& Script() { return *m_pScript; }
    CMsgBoxAnswerer& Boxes() { return *m_pBoxes; }

    // A bound against a run that hangs, never a speed goal; a run that waits on purpose for
    // longer sets its own.
    static constexpr int kDeadlineMs = 180000;
    void SetDeadline(int deadlineMs) { m_deadlineMs = deadlineMs; }

    // The whole run; returns when the program has shut down.
    void Run();
    // While the run goes: its windows.
    CUIModShowDlg& Main() const { return *m_pMain; }
    // The connection dialog is open and shown.
    bool AtConnectionDialog() const;
    // The start-up has finished: state 8, the main window shown and the connection dialog closed.
    bool StartedUp() const;
    // The dialog has its window, and it is shown.
    static bool Shown(const CTmplDlg& dialog);
    CSubDlg& Sub(int index) const { return *m_subWindows[static_cast<size_t>(index)]; }
    bool IsRunning() const { return m_pMain != nullptr; }

private:
    CTempUserFolder m_userFolder;
    QTemporaryDir m_currentFolder;
    QTemporaryDir m_sysfsFolder;
    QTemporaryDir m_deviceFolder;
    FakeSysfsTree m_sysfs;
    std::filesystem::path m_previousFolder;
    CKSVToolsApp::Environment m_environment;
    int m_deadlineMs = kDeadlineMs;
    std::unique_ptr<CUiScript> m_pScript;
    std::unique_ptr<CMsgBoxAnswerer> m_pBoxes;
    CUIModShowDlg* m_pMain = nullptr;
    CKSVToolsApp::SubWindowTable m_subWindows{};
};
