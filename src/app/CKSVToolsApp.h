#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommStack.h"
#include "ui/dialogs/ComPortList.h"

class CSubDlg;
class CUIModShowDlg;

// The whole run of the program: InitInstance makes the communication objects, the hidden
// sub-windows and the main window, runs the main window until it closes and takes everything
// down again: the worker thread ends before the hub and the transports go.
class CKSVToolsApp {
public:
    static constexpr int kSubWindowCount = 18;
    using SubWindowTable = std::array<CSubDlg*, kSubWindowCount>;

    // What the run takes from outside. The program leaves everything at its default; tests
    // point the ports, the web port and the standard-definition folders at their own, put a hub
    // of their own in, and watch the windows.
    struct Environment {
        // The program's arguments, without its own name: they choose the run mode.
        std::vector<std::string> arguments;
        PortListSource portSource;
        uint16_t webPort = 80;
        // Empty: the standard search folders.
        std::vector<std::string> stdDefFolders;
        // Null: the program's own transports, switch and hub.
        std::function<std::unique_ptr<CCommStack>()> makeCommStack;
        // Called once the windows exist, before the main window opens.
        std::function<void(CUIModShowDlg&, const SubWindowTable&)> onWindowsMade;
    };

    CKSVToolsApp();
    explicit CKSVToolsApp(Environment environment);

    // The start-up, the run and the shutdown; false in every case.
    bool InitInstance();

private:
    void RunMainWindow(CUIModShowDlg& mainWindow);

    Environment m_environment;
};
