/*
 * Runs the program against a simulated station and checks what the windows of its two IO-Link
 * devices, a sensor on port 0 and a hub on port 1, show. The test is one script: each step waits
 * for a condition on the windows, then acts so that the next step's condition can come true, from
 * connecting to closing the main dialog. The answers to message boxes are queued before the run
 * begins, and the checks on the lists happen inside the steps, while the windows still exist.
 * Small helpers look rows up by name, so most checks do not depend on row order.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

namespace {

constexpr int kMaster = 5;
constexpr int kParameterRole = 1;
// This and kStatus are columns of the parameter list, passed to CellOf, which finds the row by the
// name in column 0.
constexpr int kCurrent = 2;
constexpr int kStatus = 4;

// Joins the rows as "name = value" lines. It is streamed into the process-data checks, so a failed
// one prints the whole list and not just the odd value.
QString ListText(const CListCtrl_Base& list) {
    QString text;
    for (int row = 0; row < list.GetItemCount(); ++row)
        text += list.GetItemText(row, 0) + QStringLiteral(" = ") + list.GetItemText(row, 1) + u'\n';
    return text;
}

// The process-data value shown beside the name, empty when no row has the name.
QString ValueOf(const CListCtrl_Base& list, const QString& name) {
    // Names are compared whole and the topmost match wins. The hub lists "Point 2" among its
    // inputs and again among its outputs, so this gives the input; an output of the same name has
    // to be read by its row.
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == name) return list.GetItemText(row, 1);
    // A missing row and a blank value both count as empty, so a step waiting for a value keeps
    // waiting until the row exists and is filled.
    return QString();
}

// The same search for the parameter list, with the column chosen by the caller. A name that is not
// there gives an empty text, which matches neither "OK" nor "Error" in the wait for the read.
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
        // Makes both the station and m_run. A failed assertion in there returns from StartStation
        // alone, but googletest then skips the test body, so the body can use m_run without a
        // check.
        StartStation("station18.json");
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
    }

    // Outlives the run, since TearDown ends the run before the members of this class are
    // destroyed.
    CFakeFileChooser m_chooser;
};

TEST_F(SimulatedStationDevices, BothDevicesAreFoundByTheScanAndShowTheirProcessDataAndParameters) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    // The list is looked up at each call and not kept, so no device window is touched before the
    // step that needs it.
    const auto processData = [&](int port) -> CListCtrl_Base& {
        return *master.DeviceWindow(port).ProcessDataPage().List();
    };
    const auto parameters = [&]() -> IoddDeviceCnfListClass& {
        return *master.DeviceWindow(1).MenuPage(kParameterRole).List();
    };
    // Registered, then the scan confirmed; no port is left without its IODD.
    run.Boxes().Answer(IDOK).Answer(IDYES);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().BoundCount(), 18);
                master.RegisterIoddFiles();
            })
        .When(
            "the IODD files registered", [&] { return master.Registered(); }, [&] { master.Scan(); })
        .When(
            "the ports scanned", [&] { return master.Scanned(0) && master.Scanned(1); },
            [&] { master.OpenDeviceWindow(0); })
        .When(
            "the sensor's window", [&] { return master.DeviceWindow(0).Window()->isVisible(); },
            [&] {
                EXPECT_EQ(master.Registration().SelectedPort(), 0);
                // The expected title is built from the sub-window's own title: if that reads "A",
                // the device window must read "A  Port 0", with two spaces.
                const QString subTitle = master.SubWindow().TitleLabel()->text();
                EXPECT_EQ(
                    static_cast<QLabel*>(master.DeviceWindow(0).GetDlgItem(CDeviceDlg::kTitleStatic))->text(),
                    subTitle + QStringLiteral("  Port 0"));
                CIolinkMasterSteps::ClickTab(master.DeviceWindow(0), CIolinkMasterSteps::kProcessDataTab);
            })
        .When(
            "the sensor's process data",
            [&] { return !ValueOf(processData(0), QStringLiteral("Temperature")).isEmpty(); },
            [&] {
                const CListCtrl_Base& list = processData(0);
                // Row 0 is a row of its own, named "Temperature input". The whole-name search for
                // "Temperature" below passes over it.
                EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("Temperature input"))
                    << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Temperature")), QStringLiteral("23.4"))
                    << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Switching output")), QStringLiteral("Off"))
                    << ListText(list).toStdString();
                // The sensor's window stays open beside the hub's; both are hidden in the last
                // step.
                master.OpenDeviceWindow(1);
            })
        .When(
            "the hub's window", [&] { return master.DeviceWindow(1).Window()->isVisible(); },
            [&] {
                CIolinkMasterSteps::ClickTab(master.DeviceWindow(1), CIolinkMasterSteps::kProcessDataTab);
            })
        .When(
            "the hub's process data",
            [&] { return !ValueOf(processData(1), QStringLiteral("Point 8")).isEmpty(); },
            [&] {
                // Inputs 0x5A, outputs 0x81: the first "Point 2" row is an input, the last row an output.
                const CListCtrl_Base& list = processData(1);
                // 0x5A is 0101 1010 in binary: bit 0 is clear, so input Point 1 is Off, and bit 1
                // is set, so input Point 2 is On. In the outputs' 0x81 these two bits are the
                // other way round, so mixing up the two bytes would fail here.
                EXPECT_EQ(ValueOf(list, QStringLiteral("Point 1")), QStringLiteral("Off"))
                    << ListText(list).toStdString();
                EXPECT_EQ(ValueOf(list, QStringLiteral("Point 2")), QStringLiteral("On"))
                    << ListText(list).toStdString();
                // 0x81 is 1000 0001, with its top bit set, while the top bit of the inputs' 0x5A
                // is clear. An On in the last row therefore comes from the outputs.
                EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 1), QStringLiteral("On"))
                    << ListText(list).toStdString();
                CIolinkMasterSteps::ClickTab(master.DeviceWindow(1), CIolinkMasterSteps::kParameterTab);
            })
        .When(
            "the hub's parameters",
            [&] {
                // Being visible is not enough: the read button is clicked only once the list has
                // rows.
                CIoddDeviceList& page = master.DeviceWindow(1).MenuPage(kParameterRole);
                return page.Window()->isVisible() && page.List()->GetItemCount() > 0;
            },
            [&] {
                QTest::mouseClick(master.DeviceWindow(1)
                                      .MenuPage(kParameterRole)
                                      .GetDlgItem(CIoddDeviceList::kReadAllButton),
                                  Qt::LeftButton);
            })
        .When(
            "the hub's parameters read",
            [&] {
                const QString status = CellOf(parameters(), QStringLiteral("Input filter"), kStatus);
                // "Error" ends the wait too, so a failed read goes on to the value checks and
                // fails there, instead of leaving the script stuck at this step.
                return status == QStringLiteral("OK") || status == QStringLiteral("Error");
            },
            [&] {
                EXPECT_EQ(CellOf(parameters(), QStringLiteral("Input filter"), kCurrent),
                          QStringLiteral("Medium (3 ms)"));
                EXPECT_EQ(CellOf(parameters(), QStringLiteral("Outputs on a link fault"), kCurrent),
                          QStringLiteral("All off"));
                // The items of "Inverted inputs" carry the names of its record datatype's items.
                EXPECT_EQ(CellOf(parameters(), QStringLiteral("Point 1"), kCurrent), QStringLiteral("Off"));
                for (int port : {0, 1}) master.DeviceWindow(port).Window()->hide();
                master.SubWindow().Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    // The steps above run inside this call, which returns once the main dialog has ended.
    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // Fatal, because the lines below index the first box and take the last one. The exact count
    // comes after it, so that a third box fails the test with its own text in the message.
    ASSERT_GE(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("IODD file registered."));
    EXPECT_EQ(run.Boxes().Seen().size(), 2u) << run.Boxes().Seen().back().text.toStdString();
}

}  // namespace
