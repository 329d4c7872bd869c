#pragma once

#include <functional>

#include "ui/dialogs/DialogTestKit.h"
#include "ui/framework/CTmplDlg.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

// A dialog test with an owner window that runs the dialogs modally, as the program's windows do.
class HostedDialogTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        m_host.CreateWindow();
    }
    void TearDown() override {
        m_host.DestroyWindow();
        GuiTest::TearDown();
    }
    // Runs the dialog modally from the owner; duringRun runs once it is open.
    int RunFromHost(CTmplDlg& dialog, std::function<void()> duringRun) {
        WhenOpen(dialog, std::move(duringRun));
        return m_host.RunModal(dialog);
    }

    bool m_bApplication = (EnsureGuiApplication(), true);
    CPlainDialog m_host;
};
