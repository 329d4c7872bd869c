#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/CSubDlg.h"
#include "app/CSubWindowSet.h"
#include "app/CUIModShowDlg.h"
#include "app/ShellPictures.h"
#include "comm/serial/trace/CommCounter.h"
#include "platform/FakeSysfsTree.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/UserFiles.h"
#include "ui/framework/CTimerTable.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScriptedHub.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/CUiScript.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/GuiTest.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LanguageIds.h"
#include "ui/kit/WaitUntil.h"

// The main window over the scripted hub of the "basic" station (or the fixture's own), with 18 sub-windows,
// an English per-user folder of its own and the standard definitions of the build tree. The clock fires no
// timer: tests fire each tick through the timer table.
class MainWindowFixture : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CTimerTable::PauseClock(true);
        RegisterShellPictures();
        std::filesystem::create_directories(m_userFolder.UserFolder());
        WriteLanguageFile(0);
        GetLanguageHolder().SetUiLanguage(static_cast<int32_t>(LanguageIdFromIndex(0)));
        ASSERT_TRUE(m_hub.LoadStation(StationName()));
        m_subs.Create();
        m_main = std::make_unique<CUIModShowDlg>(nullptr);
        m_main->SetComAndData(&m_hub);
        m_main->SetSubWindows(m_subs.Table());
        m_main->SetStdDefFolders({std::string(KSV_BINARY_DIR) + "/"});
        m_sysfs.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
        m_main->SoftSet().SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
        LogManager::GetInstance().m_sendFailed = 0;
    }
    void TearDown() override {
        if (m_main) {
            if (m_main->HasWindow()) m_main->Window()->hide();
            m_main->EndRun();
            m_main.reset();
        }
        m_subs.Destroy();
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_transferState = LogManager::kTransferIdle;
        CommCounter::GetInstance().Reset(0);
        CTimerTable::PauseClock(false);
        GuiTest::TearDown();
    }

    // Opens the main window as after a connect in the connection dialog to a station of the kind
    // (1 USB, 2 network), and shows it.
    void OpenConnected(int state = 1) {
        CUiScript script;
        script.When(
            "connection dialog", [this] { return m_main->SoftSet().HasWindow() && m_main->SoftSet().Window()->isVisible(); },
            [this, state] {
                m_main->NotifyState(0, state);
                m_main->SoftSet().EndDialog(IDOK);
            });
        m_main->CreateWindow(nullptr);
        ASSERT_TRUE(script.Done()) << script.Waiting();
        ASSERT_FALSE(m_main->EndedWhileOpening());
        m_main->Window()->show();
    }
    // The station fixture the hub holds.
    virtual const char* StationName() const { return "basic"; }
    void Fire(int timer) { m_main->Timers().Fire(timer); }
    // Runs the start-up from state 1 to 8 over a station of count units.
    void RunStartUp(int count) {
        m_hub.ScriptUnitCounts({count});
        for (int tick = 0; tick < 3 && m_main->StartupState() != 4; ++tick) Fire(CUIModShowDlg::kStartupTimer);
        ASSERT_TRUE(WaitUntil([&] { return m_main->StartupState() == 8; }));
    }
    size_t Count(const std::string& call) const { return m_hub.CallsStartingWith(call).size(); }

    struct ApplicationFirst {
        ApplicationFirst() { EnsureGuiApplication(); }
    } m_application;
    CTempUserFolder m_userFolder;
    QTemporaryDir m_sysfsDir;
    FakeSysfsTree m_sysfs{m_sysfsDir.path().toStdString()};
    CScriptedHub m_hub;
    CMsgBoxAnswerer m_boxes;
    CSubWindowSet m_subs;
    std::unique_ptr<CUIModShowDlg> m_main;
};
