#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <string>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"

namespace {

constexpr int kMaster = 5;
constexpr int kProcessDataTab = 1;
constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;
constexpr int kCurrent = 2;
constexpr int kStatus = 4;

void ClickTab(QTabBar* bar, int index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); }

QString ListText(const CListCtrl_Base& list) {
    QString text;
    for (int row = 0; row < list.GetItemCount(); ++row)
        text += list.GetItemText(row, 0) + QStringLiteral(" = ") + list.GetItemText(row, 1) + u'\n';
    return text;
}

// The value shown beside the name, empty when no row has the name.
QString ValueOf(const CListCtrl_Base& list, const QString& name) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == name) return list.GetItemText(row, 1);
    return QString();
}

QString CellOf(IoddDeviceCnfListClass& list, const QString& name, int column) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCellText(row, 0) == name) return list.GetCellText(row, column);
    return QString();
}

// The program against the simulated station of 18 units, the IODD files of its two IO-Link devices
// (tests/sim/iodd) registered through the master's registration page as a user would.
class SimulatedStationDevices : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("station18.json");
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
    }

    CFakeFileChooser m_chooser;
};

TEST_F(SimulatedStationDevices, BothDevicesAreFoundByTheScanAndShowTheirProcessDataAndParameters) {
    CShellRun& run = *m_run;
    IolinkDeviceSubDlg* registration = nullptr;
    CDeviceDlg* sensor = nullptr;
    CDeviceDlg* hub = nullptr;
    const auto click = [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); };
    const auto openDevice = [&](int port) {
        IolinkDevicePortsList* ports = registration->PortList();
        QTest::mouseClick(ports->viewport(), Qt::LeftButton, {}, ports->GetItemRect(port).center());
        EXPECT_EQ(registration->SelectedPort(), port);
        click(registration->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton));
    };
    const auto processData = [](CDeviceDlg* device) -> CListCtrl_Base& { return *device->ProcessDataPage().List(); };
    // Registered, then the scan confirmed; no port is left without its IODD.
    run.Boxes().Answer(IDOK).Answer(IDYES);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().BoundCount(), 18);
                CSubDlg& sub = run.Sub(kMaster);
                registration = dynamic_cast<IolinkDeviceSubDlg*>(sub.PageOfClass("IolinkDeviceSubDlg"));
                ASSERT_NE(registration, nullptr);
                sensor = sub.DeviceWindow(0);
                hub = sub.DeviceWindow(1);
                run.Main().ShowSubWindow(kMaster);
                for (int index = 0; index < sub.PageCount(); ++index)
                    if (sub.Page(index) == registration) ClickTab(sub.TabCtrl()->TabBar(), index);
                ASSERT_TRUE(registration->Window()->isVisible());
                click(registration->GetDlgItem(IolinkDeviceSubDlg::kLoadButton));
            })
        .When(
            "the IODD files registered",
            [&] { return registration->GetDlgItem(IolinkDeviceSubDlg::kScanButton)->isEnabled(); },
            [&] { click(registration->GetDlgItem(IolinkDeviceSubDlg::kScanButton)); })
        .When(
            "the ports scanned",
            [&] {
                return !CShellRun::Shown(registration->Progress()) && sensor->TabCtrl()->GetItemCount() > 0 &&
                       hub->TabCtrl()->GetItemCount() > 0;
            },
            [&] { openDevice(0); })
        .When(
            "the sensor's window", [&] { return sensor->Window()->isVisible(); },
            [&] {
                EXPECT_EQ(static_cast<QLabel*>(sensor->GetDlgItem(CDeviceDlg::kTitleStatic))->text(),
                          QStringLiteral("NO.05 ") + QString(run.Sub(kMaster).TitleLabel()->text()).mid(6) +
                              QStringLiteral("  Port 0"));
                ClickTab(sensor->TabCtrl()->TabBar(), kProcessDataTab);
            })
        .When(
            "the sensor's process data",
            [&] { return !ValueOf(processData(sensor), QStringLiteral("Temperature")).isEmpty(); },
            [&] {
                const CListCtrl_Base& list = processData(sensor);
                EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("Temperature input")) << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Temperature")), QStringLiteral("23.4"))
                    << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Switching output")), QStringLiteral("Off"))
                    << ListText(list).toStdString();
                openDevice(1);
            })
        .When(
            "the hub's window", [&] { return hub->Window()->isVisible(); },
            [&] { ClickTab(hub->TabCtrl()->TabBar(), kProcessDataTab); })
        .When(
            "the hub's process data", [&] { return !ValueOf(processData(hub), QStringLiteral("Point 8")).isEmpty(); },
            [&] {
                // Inputs 0x5A, outputs 0x81: the first "Point 2" row is an input, the last "Point 8" an output.
                const CListCtrl_Base& list = processData(hub);
                EXPECT_EQ(ValueOf(list, QStringLiteral("Point 1")), QStringLiteral("Off")) << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Point 2")), QStringLiteral("On")) << ListText(list).toStdString();
                EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), QStringLiteral("On"))
                    << ListText(list).toStdString();
                ClickTab(hub->TabCtrl()->TabBar(), kParameterTab);
            })
        .When(
            "the hub's parameters",
            [&] {
                CIoddDeviceList& page = hub->MenuPage(kParameterRole);
                return page.Window()->isVisible() && page.List()->GetItemCount() > 0;
            },
            [&] { click(hub->MenuPage(kParameterRole).GetDlgItem(CIoddDeviceList::kReadAllButton)); })
        .When(
            "the hub's parameters read",
            [&] {
                const QString status = CellOf(*hub->MenuPage(kParameterRole).List(), QStringLiteral("Input filter"), kStatus);
                return status == QStringLiteral("OK") || status == QStringLiteral("Error");
            },
            [&] {
                IoddDeviceCnfListClass& list = *hub->MenuPage(kParameterRole).List();
                EXPECT_EQ(CellOf(list, QStringLiteral("Input filter"), kCurrent), QStringLiteral("Medium (3 ms)"));
                EXPECT_EQ(CellOf(list, QStringLiteral("Outputs on a link fault"), kCurrent), QStringLiteral("All off"));
                EXPECT_EQ(CellOf(list, QStringLiteral("Inverted inputs[1]"), kCurrent), QStringLiteral("Off"));
                sensor->Window()->hide();
                hub->Window()->hide();
                run.Sub(kMaster).Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_GE(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("IODD file registered."));
    EXPECT_EQ(run.Boxes().Seen().size(), 2u) << run.Boxes().Seen().back().text.toStdString();
}

}  // namespace
