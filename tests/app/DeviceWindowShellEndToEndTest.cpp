/*
 * Takes the whole program through one user session: connect, register an IODD, scan the ports,
 * open the device window of port 0, then read its parameters, process data and observation values
 * from a simulated IO-Link master. A single script carries the session. Each step waits for a
 * state the user could see and then clicks what leads to the next one, so the steps cannot change
 * places. The second step fills in the page and window pointers that the later steps use. Message
 * boxes and the folder choice are answered from queues filled before the run starts.
 */
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "app/SubWindowCascade.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr int kMaster = 1;
constexpr uint32_t kMasterWord = 0xD3000D05;
constexpr int kParameterRole = 1;
constexpr int kObservationRole = 2;
// Columns of the parameter and observation lists, from here to kStatus.
constexpr int kName = 0;
constexpr int kRights = 1;
constexpr int kCurrent = 2;
constexpr int kSet = 3;
constexpr int kStatus = 4;

// Gives the first row whose name matches, or -1. The script waits for a row of 0 or more before it
// reads cells by name.
int RowNamed(IoddDeviceCnfListClass& list, const QString& name) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCellText(row, kName) == name) return row;
    return -1;
}

// The DATA of every E210 for port 0 the station received from the line index on.
std::vector<std::string> Port0Mails(const ksvsim::SerialStation& station, size_t from) {
    std::vector<std::string> mails;
    const std::vector<std::string> lines = station.ReceivedLines();
    // A start index at or past the end simply yields no mails.
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find("CMD:E210,") == std::string::npos) continue;
        const size_t at = lines[i].find("DATA:");
        if (at == std::string::npos) continue;
        // The 5 skips "DATA:" itself. The 16 hex digits after it are the first 8 bytes of the
        // mail, enough to hold port, index and subindex.
        const std::string data = lines[i].substr(at + 5, 16);
        // The third byte holds the port in its low seven bits and is 80 higher for a write, so 00
        // and 80 are a read and a write on port 0. Mails for other ports fail both prefixes.
        if (data.rfind("495300", 0) == 0 || data.rfind("495380", 0) == 0) mails.push_back(data);
    }
    return mails;
}

// The program, started in-process, against the simulated IO-Link master with community example 09
// on port 0, the example's IODD registered through the master's registration page.
class DeviceWindowShellEndToEnd : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so the script does not run
        // without its IODD folder.
        ASSERT_TRUE(m_ioddFolder.isValid());
        const std::string example09 = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
        // The folder handed to the program holds this one IODD and nothing else, so what gets
        // registered does not depend on the other examples.
        std::filesystem::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + example09,
                                   m_ioddFolder.path().toStdString() + "/" + example09);
        StartStation("iolink-device.json");
    }

    QTemporaryDir m_ioddFolder;
    CFakeFileChooser m_chooser;
};

TEST_F(DeviceWindowShellEndToEnd, DeviceSettingsReadsAllParametersOfPort0) {
    CShellRun& run = *m_run;
    IolinkDeviceSubDlg* registration = nullptr;
    CDeviceDlg* device = nullptr;
    size_t linesBeforeRead = 0;
    // Lambdas rather than references, because device is still null while the script is being put
    // together. They look the page up anew on each call and may be used only once the "started up"
    // step has set device.
    const auto parameters = [&]() -> CIoddDeviceList& { return device->MenuPage(kParameterRole); };
    const auto list = [&]() -> IoddDeviceCnfListClass& { return *parameters().List(); };
    const auto cell = [&](const QString& name, int column) {
        return list().GetCellText(RowNamed(list(), name), column);
    };
    const auto click = [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); };
    // Clicks the middle of the tab as a user would, so the program's own reaction to a tab change
    // runs too.
    const auto clickTab = [&](int index) {
        QTabBar* bar = device->TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    };
    // True while at least one row still waits for its answer. A row that ended in an error no
    // longer counts as waiting.
    const auto anySending = [&] {
        for (int row = 0; row < list().GetItemCount(); ++row)
            if (list().GetCellText(row, kStatus) == QStringLiteral("Sending")) return true;
        return false;
    };
    // Set ahead of the run, since the folder is asked for in the middle of the click on the load
    // button.
    m_chooser.Choose(m_ioddFolder.path());
    // Registered, go on with the scan, and the warning about ports without a registered IODD: the
    // scan's first steps may look at the master's input data before the hub has read it again after
    // the ports were re-read, and a port that does not talk IO-Link then reads as one that does.
    run.Boxes().Answer(IDOK).Answer(IDYES).Answer(IDOK);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); },
            [&] { run.ConnectOverUsb(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                CSubDlg& sub = run.Sub(kMaster);
                registration = dynamic_cast<IolinkDeviceSubDlg*>(sub.PageOfClass("IolinkDeviceSubDlg"));
                ASSERT_NE(registration, nullptr);
                device = sub.DeviceWindow(0);
                ASSERT_NE(device, nullptr);
                run.Main().ShowSubWindow(kMaster);
                // The tab index is found by comparing page pointers, so the test does not depend
                // on where the registration page stands among the tabs.
                for (int index = 0; index < sub.PageCount(); ++index)
                    if (sub.Page(index) == registration) sub.TabCtrl()->SetCurSel(index);
                ASSERT_TRUE(registration->Window()->isVisible());
                click(registration->GetDlgItem(IolinkDeviceSubDlg::kLoadButton));
            })
        .When(
            "the IODD registered",
            [&] { return registration->GetDlgItem(IolinkDeviceSubDlg::kScanButton)->isEnabled(); },
            [&] { click(registration->GetDlgItem(IolinkDeviceSubDlg::kScanButton)); })
        .When(
            "the ports scanned",
            [&] {
                // All three are needed: the progress window has gone, the device window has its
                // tabs, and the settings button can be clicked. A click on a disabled button would
                // do nothing and the script would wait in vain.
                return !CShellRun::Shown(registration->Progress()) && device->TabCtrl()->GetItemCount() > 0 &&
                       registration->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled();
            },
            [&] {
                // The settings button is clicked without choosing a port first, so the scan must
                // have left port 0 selected for the right device window to open.
                EXPECT_EQ(registration->SelectedPort(), 0);
                click(registration->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton));
            })
        .When(
            "the device window", [&] { return device->Window()->isVisible(); },
            [&] {
                QStringList tabs;
                for (int i = 0; i < device->TabCtrl()->GetItemCount(); ++i)
                    tabs << device->TabCtrl()->TabBar()->tabText(i);
                // The order matters beyond this check: the later steps click tabs by index, 3 for
                // Parameter, 1 for ProcessData and 4 for Observation.
                EXPECT_EQ(tabs, (QStringList{" Common ", " ProcessData ", " Identification ", " Parameter ",
                                             " Observation ", " Diagnosis "}));
                EXPECT_EQ(device->TabCtrl()->GetCurSel(), 0);
                // Opened after the master's sub-window, a step right or down from it, or at the
                // screen's free corner when it is too large to step either way; not on its spot.
                const QPoint step = device->Window()->pos() - run.Sub(kMaster).Window()->pos();
                const QPoint corner = device->Window()->screen()->availableGeometry().topLeft();
                EXPECT_NE(step, QPoint(0, 0));
                EXPECT_TRUE(step.x() == SubWindowCascade::kStep || step.y() == SubWindowCascade::kStep ||
                            device->Window()->pos() == corner)
                    << "a step of " << step.x() << "," << step.y();
                EXPECT_EQ(static_cast<QLabel*>(device->GetDlgItem(CDeviceDlg::kTitleStatic))->text(),
                          QStringLiteral("NO.01 ") + MakeUnitTitle(kMasterWord) + QStringLiteral("  Port 0"));
                clickTab(3);
            })
        .When(
            "the parameter list",
            [&] {
                // Waiting for the named row as well as the window ensures that the list has been
                // filled before its cells are looked up.
                return parameters().Window()->isVisible() &&
                       RowNamed(list(), QStringLiteral("Enumeration Param")) >= 0;
            },
            [&] {
                // A dash marks a parameter not read yet. The step after next relies on it to tell
                // an answered row from an untouched one.
                for (int row = 0; row < list().GetItemCount(); ++row)
                    EXPECT_EQ(list().GetCellText(row, kStatus), QStringLiteral("-")) << row;
                // Taken just before the click, so that mails sent during the scan are not mistaken
                // for reads started by the button.
                linesBeforeRead = m_station->ReceivedLines().size();
                click(parameters().GetDlgItem(CIoddDeviceList::kReadAllButton));
                // Checked straight after the click, before control returns to the script: the
                // click itself must mark the row, not a later refresh.
                EXPECT_EQ(cell(QStringLiteral("Enumeration Param"), kStatus), QStringLiteral("Sending"));
            })
        .When(
            "the station answered",
            [&] { return !anySending() && cell(QStringLiteral("Enumeration Param"), kStatus) != "-"; },
            [&] {
                // The order the reads leave in is checked where nothing else polls the device
                // (IolinkDeviceEndToEnd); here other pages and refreshes read it meanwhile.
                const std::vector<std::string> mails = Port0Mails(*m_station, linesBeforeRead);
                ASSERT_FALSE(mails.empty());
                // Reads as 4953, 00 for a read on port 0, 0042 for the index of the enumeration
                // parameter, 00 for the subindex and zeros for the rest. It may stand anywhere
                // among the mails.
                EXPECT_NE(std::find(mails.begin(), mails.end(), "4953000042000000"), mails.end())
                    << testing::PrintToString(mails);
                EXPECT_EQ(cell(QStringLiteral("Enumeration Param"), kCurrent), QStringLiteral("Fast"));
                // Numbers are compared as the text shown, so the count of decimals is checked too:
                // two here, four for the integer below.
                EXPECT_EQ(cell(QStringLiteral("UInteger Param"), kCurrent), QStringLiteral("5.00"));
                EXPECT_EQ(cell(QStringLiteral("Integer Param"), kCurrent), QStringLiteral("50.0000"));
                for (const QString& name :
                     {QStringLiteral("Enumeration Param"), QStringLiteral("UInteger Param"),
                      QStringLiteral("Integer Param")}) {
                    SCOPED_TRACE(name.toStdString());
                    EXPECT_EQ(cell(name, kRights), QStringLiteral("rw"));
                    EXPECT_EQ(cell(name, kStatus), QStringLiteral("OK"));
                    // A successful read also fills the set value, and the cell must still count as
                    // unchanged, since the user has edited nothing.
                    EXPECT_EQ(cell(name, kSet), cell(name, kCurrent));
                    EXPECT_TRUE(list().IsCellUnchanged(RowNamed(list(), name), kSet));
                }
                // One parameter is expected to fail. Its error must neither hold up the other rows
                // nor leave it on "Sending", or the wait before this step would not end.
                EXPECT_EQ(cell(QStringLiteral("Time Span Param"), kStatus), QStringLiteral("Error"));
                clickTab(1);
            })
        .When(
            "the process data",
            [&] {
                CListCtrl_Base* data = device->ProcessDataPage().List();
                // Row 0 is a heading, so the first value stands in row 1. The row count is tested
                // before that cell is read.
                return device->ProcessDataPage().Window()->isVisible() && data->GetItemCount() >= 2 &&
                       !data->GetItemText(1, 1).isEmpty();
            },
            [&] {
                CListCtrl_Base* data = device->ProcessDataPage().List();
                EXPECT_EQ(data->GetItemText(0, 0), QStringLiteral("PD Input"));
                bool number = false;
                // Only the form is checked: toLongLong clears the flag for an empty text or one
                // with a decimal point, such as "5.00".
                data->GetItemText(1, 1).toLongLong(&number);
                EXPECT_TRUE(number) << data->GetItemText(1, 1).toStdString();
                clickTab(4);
            })
        .When(
            "the observation list",
            [&] {
                CIoddDeviceList& observation = device->MenuPage(kObservationRole);
                return observation.Window()->isVisible() && observation.List()->GetItemCount() >= 1 &&
                       !observation.List()->GetCellText(0, kCurrent).isEmpty();
            },
            [&] {
                IoddDeviceCnfListClass& observation = *device->MenuPage(kObservationRole).List();
                // Both pages must show the same process value. It is compared with what the other
                // page shows now, not with a fixed number.
                EXPECT_EQ(observation.GetCellText(0, kCurrent),
                          device->ProcessDataPage().List()->GetItemText(1, 1));
                EXPECT_EQ(observation.GetCellText(0, kStatus), QString());
                device->Window()->hide();
                run.Sub(kMaster).Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    // Up to here the steps have only been queued. They hold the locals above by reference, so Run
    // has to be called within this scope.
    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // The warning about ports without a registered IODD opens on some runs only (see above).
    run.Boxes().ForgetPending();
    // Two boxes are certain, the registration notice and the question about the scan. Stopping
    // here when there are fewer keeps the index below in range.
    ASSERT_GE(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("IODD file registered."));
    // Port 0's device was found, whatever else the warning lists.
    for (size_t i = 2; i < run.Boxes().Seen().size(); ++i) {
        const QString& text = run.Boxes().Seen()[i].text;
        // A port number opens a line of the warning, followed by a comma or by the line's end. The
        // leading line break keeps port 10 from matching: "\n10," contains "0," but not "\n0,".
        EXPECT_FALSE(text.contains(QStringLiteral("\n0,")) || text.contains(QStringLiteral("\n0\n")))
            << text.toStdString();
    }
}

}  // namespace
