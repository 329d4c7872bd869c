#pragma once

#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DerivedIodd.h"
#include "IolinkStation.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"

class CDlgTmpTab;

// The device's ISDU values, by variable and subindex ("" for the whole variable).
using DeviceValues = std::map<std::pair<std::string, std::string>, std::vector<uint8_t>>;

// The device window of port 0 of the kit's station (whose port 0 delivers the input bytes
// 10 20 30 40 and the output bytes 55 66) as a scan builds it, shown. The test answers the ISDU
// reads the window sends as the device would.
class AnsweredDeviceWindow : public GuiTest {
protected:
    static constexpr int kProcessDataTab = 1;
    static constexpr int kName = 0;
    static constexpr int kCurrent = 2;
    static constexpr int kSet = 3;

    CPausedTimersScope pausedTimers;
    void TearDown() override;

    // A new station for each file: the hub keeps the values of the variables a window registers.
    void Open(const std::string& path);
    // A Device scan finds the file's device on port 0: the file is loaded into the same station,
    // whose hub keeps what it holds, and the window is built again.
    void ScanFinds(const std::string& path);
    void ClickTab(int tab);
    // Every read sent since the last answer gets the device's value, in the order sent; a read of
    // a value the device does not hold stays unanswered.
    void AnswerReads(const DeviceValues& values);
    // The page's 200 ms refresh.
    void Refresh(CDlgTmpTab& page);
    // A click on "Read all" of the menu page of the role (0 Identification to 3 Diagnosis), the
    // device's answers and a refresh.
    void ReadAll(int role, const DeviceValues& values);
    // The rows of the menu page as "name = current value".
    QStringList MenuRows(int role);
    // A click on the set-value cell of the menu page's row of that name.
    void ClickSetValue(int role, const QString& name);
    // The value goes into the open editor as a user puts it: a click on the item in the open list,
    // or typed and Enter.
    void EnterValue(int role, const QString& value);
    // The write requests sent since the last answer, as mail texts.
    std::vector<std::string> WritesSent() const;

    std::unique_ptr<IolinkStation> station;
    CPlainDialog subWindow;
    CPlainDialog mainWindow;
    std::unique_ptr<CDeviceDlg> window;
    DerivedIodd derived;
    size_t mailsSeen = 0;
};
