#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/HostedDialogTest.h"
#include "ui/kit/CTempUserFolder.h"

// The connection dialog over the fake hub and a fake owner, with an empty per-user folder, a
// sysfs tree of the test's own and an English locale.
class SoftSetFixture : public HostedDialogTest {
protected:
    SoftSetFixture() : m_tree(m_sysfsDir.path().toStdString()) {
        m_dialog.SetHub(&m_hub);
        m_dialog.SetOwner(&m_owner);
        m_dialog.SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
    }
    int Run(std::function<void()> duringRun) { return RunFromHost(m_dialog, std::move(duringRun)); }
    void Close() { m_dialog.Window()->close(); }

    std::string UserFile(const char* name) const { return m_userFolder.UserFolder() + name; }
    void WriteUserFile(const char* name, const std::string& bytes) {
        std::filesystem::create_directories(m_userFolder.UserFolder());
        WriteBytes(UserFile(name), bytes);
    }
    void AddStationPort(const std::string& tty = "ttyACM0") { m_tree.AddUsbTty(tty, "3a7f", "0001", "0000", "KS-EC"); }

    CLocaleScope m_locale{"en_US.UTF-8"};
    CTempUserFolder m_userFolder;
    QTemporaryDir m_sysfsDir;
    FakeSysfsTree m_tree;
    CRefusingHub m_hub;
    CSoftSet m_dialog{&m_host};
    CFakeOwner m_owner{m_dialog, m_hub};
};
