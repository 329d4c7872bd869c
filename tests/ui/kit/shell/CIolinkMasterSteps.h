#pragma once

#include <QString>
#include <cstdint>

class CDeviceDlg;
class CDlgHaveTab;
class CIOLnkMstrISDU;
class CShellRun;
class CSubDlg;
class IolinkDeviceSubDlg;

// What a user does with an IO-Link master's sub-window in a shell run, once every unit is bound:
// opens it on its registration page, registers the IODD files of a folder (the folder chooser
// must be answered, by a CFakeFileChooser), scans the ports and opens a port's device window on
// one of its pages, or opens its ISDU page. The steps only click or type; the run's script waits between them on Registered(),
// Scanned() and the windows' own state.
class CIolinkMasterSteps {
public:
    // The device window's tabs.
    static constexpr int kProcessDataTab = 1;
    static constexpr int kParameterTab = 3;

    CIolinkMasterSteps(CShellRun& run, int master) : m_run(run), m_nMaster(master) {}

    // Shows the sub-window and clicks its registration tab, then Load.
    void RegisterIoddFiles();
    bool Registered() const;
    void Scan();
    // The scan's progress has closed and the port's device window has its pages.
    bool Scanned(int port) const;
    // Clicks the port's row, then Settings: the device window opens on its first page.
    void OpenDeviceWindow(int port);
    // Clicks the tab of the window's tab bar.
    static void ClickTab(CDlgHaveTab& window, int index);

    // Shows the sub-window and clicks the ISDU page's tab; the page opens on port 0.
    void OpenIsduPage();
    // The ISDU page is shown and Start can be clicked.
    bool IsduPageReady() const;
    // As a user: Write chosen, a size of 1 and the byte typed, the index typed; Start is left to
    // the caller.
    void PrepareIsduWrite(uint16_t index, const char* byteHex);
    // The text of the ISDU page's control, empty while it is hidden.
    QString IsduText(int id) const;

    CSubDlg& SubWindow() const;
    CIOLnkMstrISDU& IsduPage() const;
    IolinkDeviceSubDlg& Registration() const;
    CDeviceDlg& DeviceWindow(int port) const;

private:
    CShellRun& m_run;
    int m_nMaster;
};
