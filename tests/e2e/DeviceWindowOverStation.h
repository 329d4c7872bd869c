#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IolinkStationFixture.h"
#include "iodd/IoddDocument.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CTempUserFolder.h"

// A device file registered in the user's IODD store and found on port 0 by a scan of the
// simulated station; the port's device window built by it.
class DeviceWindowOverStation : public IolinkStationFixture {
protected:
    static constexpr uint32_t kMasterWord = 0xD3000D05;
    static constexpr int kIdentificationRole = 0;
    static constexpr int kParameterRole = 1;
    static constexpr int kName = 0;
    static constexpr int kRights = 1;
    static constexpr int kCurrent = 2;
    static constexpr int kSet = 3;
    static constexpr int kStatus = 4;
    static inline const QString kOtherValue = QStringLiteral("Other value...");
    static inline const std::string kExample09 = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
    static inline const std::string kExample10 = "IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml";
    static inline const std::string kExample21 = "IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml";

    static std::string CommunityExample(const std::string& name);

    // The file goes into the store as it is, or with each text of the edits replaced.
    void Open(const std::string& devicePath, const std::string& stationFile,
              const std::vector<std::pair<std::string, std::string>>& edits = {});
    void TearDown() override;
    void Scan();
    CDeviceDlg& device() { return *windows[0]; }
    CIoddDeviceList& menu() { return device().MenuPage(m_role); }
    IoddDeviceCnfListClass& list() { return *menu().List(); }
    int RowNamed(const QString& name);
    QString Cell(const QString& name, int column) { return list().GetCellText(RowNamed(name), column); }
    QStringList Column(int column);
    // The station answers what is queued; the page's fast refresh then shows it.
    void Answer();
    std::vector<std::string> MailsSent();
    // The menu page of a role (0 Identification to 3 Diagnosis), shown as its tab.
    void OpenMenu(int role);
    void ReadAll();
    void ClickSetValue(const QString& name);
    // The row's set value chosen in its list, by clicks.
    void Choose(const QString& row, const QString& item);

    CTempUserFolder user;
    IoddDocument standard10;
    IoddDocument standard11;
    std::array<IoddDocument, 8> documents;
    std::array<std::unique_ptr<CDeviceDlg>, 8> windows;
    IolinkDeviceSubDlg page{nullptr};
    int m_role = kParameterRole;
};
