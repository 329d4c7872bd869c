#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IolinkPageTest.h"
#include "ui/iolink/registration/DeviceWindowIF.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CTempUserFolder.h"

// A device window that records what the page asks of it, in one log shared by all eight.
class FakeDeviceWindow : public DeviceWindowIF {
public:
    FakeDeviceWindow(int port, std::vector<std::string>* log) : m_port(port), m_log(log) {}

    bool IsWindowCreated() const override { return true; }
    void HideWindow() override { Note("hide"); }
    void ShowOnTop() override { Note("show"); }
    void DestroyPages() override { Note("destroy pages"); }
    void BuildPages() override { Note("build pages"); }
    void NotifyState(int kind, int value) override {
        Note("notify " + std::to_string(kind) + " " + std::to_string(value));
    }

private:
    void Note(const std::string& what) { m_log->push_back(std::to_string(m_port) + " " + what); }

    int m_port;
    std::vector<std::string>* m_log;
};

// The registration page of the kit's IO-Link master over a temporary per-user folder whose IODD
// store may be filled before the page is made.
class RegistrationPageTest : public IolinkPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string StoreFolder() const { return user.UserFolder() + "iodd_ksvtools"; }
    // Copies shared IODD files (and pictures) into the store or another folder.
    void CopyShared(const std::vector<std::string>& relativePaths, const std::string& folder);
    void MakePage();

    CTempUserFolder user;
    std::unique_ptr<IolinkDeviceSubDlg> page;
    std::vector<std::string> windowLog;
    std::vector<std::unique_ptr<FakeDeviceWindow>> windows;
};

extern const char* const kExample09;
extern const char* const kExample22;
extern const char* const kSensor;
extern const char* const kDevicePicture;
