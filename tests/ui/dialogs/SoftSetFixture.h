#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/DialogTestKit.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/GuiTest.h"

// The connection dialog over the fake hub and a fake owner, with an empty per-user folder, a
// sysfs tree of the test's own and an English locale.
class SoftSetFixture : public GuiTest {
protected:
    SoftSetFixture() : m_tree(m_sysfsDir.path().toStdString()) {
        m_dialog.SetHub(&m_hub);
        m_dialog.SetOwner(&m_owner);
        m_dialog.SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
    }
    void SetUp() override {
        GuiTest::SetUp();
        m_host.CreateWindow();
    }
    void TearDown() override {
        m_host.DestroyWindow();
        GuiTest::TearDown();
    }

    // Runs the dialog modally from its owner's window; duringRun runs once it is open.
    int Run(std::function<void()> duringRun) {
        WhenOpen(m_dialog, std::move(duringRun));
        return m_host.RunModal(m_dialog);
    }
    void Close() { m_dialog.Window()->close(); }

    std::string UserFile(const char* name) const { return m_userFolder.UserFolder() + name; }
    void WriteUserFile(const char* name, const std::string& bytes) {
        std::filesystem::create_directories(m_userFolder.UserFolder());
        WriteBytes(UserFile(name), bytes);
    }
    void AddStationPort(const std::string& tty = "ttyACM0") { m_tree.AddUsbTty(tty, "3a7f", "0001", "0000", "KS-EC"); }

    bool m_bApplication = (EnsureGuiApplication(), true);
    CLocaleScope m_locale{"en_US.UTF-8"};
    CTempUserFolder m_userFolder;
    QTemporaryDir m_sysfsDir;
    FakeSysfsTree m_tree;
    CRefusingHub m_hub;
    CPlainDialog m_host;
    CSoftSet m_dialog{&m_host};
    CFakeOwner m_owner{m_dialog, m_hub};
};
