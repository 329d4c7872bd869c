#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/LiveSwitches.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

namespace {

constexpr int kMaster = 5;
// Units of station18.json.
constexpr int kAnalogInput = 3;
constexpr int kDigitalInput = 7;
constexpr int kDigitalOutput = 8;
// A step of the tick count, well below any request's time-out, so that a reply on its way is
// still taken; one every 150 ms once the station's units have changed.
constexpr uint32_t kClockStepMs = 400;
constexpr int kClockStepEveryMs = 150;

struct LayoutChange {
    const char* name;
    std::function<void(ksvsim::StationModel&)> change;
    int unitsAfter;
};

// The station of 18 units with its IO-Link master at NO.05, both devices' files registered and
// the ports scanned as a user does it, a device window open on port 0.
class UnitLayoutChange : public ShellStationTest {
protected:
    UnitLayoutChange() {
        QObject::connect(&m_clockSteps, &QTimer::timeout,
                         [] { platform::Clock::AdvanceFakeTick(kClockStepMs); });
    }
    // One run: connects, registers the files, scans and opens the device window; then the station's
    // units change and the clock runs. The change told is answered, and once settled() holds after
    // that, check() looks at the windows before the program ends.
    // With underChooser, the user has clicked Load again and the program's own folder chooser is
    // open when the units change.
    void RunChange(const LayoutChange& layout, int answer, const std::function<bool()>& settled,
                   const std::function<void()>& check, bool underChooser = false) {
        SCOPED_TRACE(layout.name);
        StartStation("station18.json");
        FileChooserIF::SetCurrent(&m_chooser);
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
        CShellRun& run = *m_run;
        CIolinkMasterSteps master(run, kMaster);
        // Registered, the scan confirmed, then the change told.
        run.Boxes().Answer(IDOK).Answer(IDYES).Answer(answer);
        const auto changeUnits = [&] {
            m_station->UpdateModel(layout.change);
            // The station refuses every read of a unit it no longer has, and only the
            // time-outs of such a read lead the link to read the unit order again: the
            // tick count, still until now, runs from here on.
            m_clockSteps.start(kClockStepEveryMs);
            // The clock's checksum pass reads the unit order again.
            run.Main().Timers().Fire(CUIModShowDlg::kGroup1Timer);
        };
        run.Script()
            .When(
                "connection dialog", [&run] { return run.AtConnectionDialog(); },
                [&run] { run.ConnectOverUsb(); })
            .When(
                "started up", [&run] { return run.StartedUp(); }, [&master] { master.RegisterIoddFiles(); })
            .When(
                "the IODD files registered", [&master] { return master.Registered(); },
                [&master] { master.Scan(); })
            .When(
                "the ports scanned", [&master] { return master.Scanned(0); },
                [&master] { master.OpenDeviceWindow(0); })
            .When(
                "the device window", [&master] { return master.DeviceWindow(0).Window()->isVisible(); },
                [&] {
                    m_deviceWindow = master.DeviceWindow(0).Window();
                    if (!underChooser) {
                        changeUnits();
                        return;
                    }
                    FileChooserIF::SetCurrent(nullptr);
                    master.RegisterIoddFiles();
                });
        if (underChooser)
            run.Script().When(
                "the folder chooser open",
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [&] {
                    m_openChooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    changeUnits();
                });
        run.Script().When(
                "the change told and answered", [&] { return run.Boxes().Seen().size() == 3 && settled(); },
                [&] {
                    m_clockSteps.stop();
                    check();
                    run.Main().EndDialog(IDCANCEL);
                });

        run.Run();

        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        ASSERT_EQ(run.Boxes().Seen().size(), 3u);
        EXPECT_EQ(run.Boxes().Seen()[2].text,
                  QStringLiteral("The units of the KS have changed. Reconnect to read them again."));
        m_run.reset();
        m_station->Stop();
        m_station.reset();
    }

    CFakeFileChooser m_chooser;
    QTimer m_clockSteps;
    QPointer<QWidget> m_deviceWindow;
    QPointer<QFileDialog> m_openChooser;
};

// The station's units change under a running link and the user reconnects with Retry: a unit
// that is no longer the IO-Link master, or is gone, leaves no device window of the master open.
TEST_F(UnitLayoutChange, AfterRetryNoDeviceWindowOfAUnitThatChangedKindStaysOpen) {
    const std::vector<LayoutChange> changes{
        {"the master is now a digital output unit",
         [](ksvsim::StationModel& model) { model.Units()[kMaster] = model.Units()[kDigitalOutput]; }, 18},
        {"the master and every unit after it are gone",
         [](ksvsim::StationModel& model) { model.Units().resize(kMaster); }, kMaster},
    };
    for (const LayoutChange& layout : changes) {
        RunChange(
            layout, IDRETRY,
            [&] { return m_run->StartedUp() && m_run->Main().BoundCount() == layout.unitsAfter; },
            [&] {
                EXPECT_TRUE(m_deviceWindow.isNull() || !m_deviceWindow->isVisible());
                EXPECT_EQ(m_run->Sub(kMaster).DeviceWindow(0), nullptr);
            });
    }
}

// The station's units change under a running link and the user answers Cancel: no window of the
// former units stays open, and the main window shows none of them as the station's.
TEST_F(UnitLayoutChange, AfterCancelNothingOfTheFormerUnitsStaysShown) {
    const std::vector<LayoutChange> changes{
        {"the master is now an analog input unit",
         [](ksvsim::StationModel& model) { model.Units()[kMaster] = model.Units()[kAnalogInput]; }, 18},
        {"a unit before the master is gone",
         [](ksvsim::StationModel& model) { model.Units().erase(model.Units().begin() + kMaster - 1); }, 17},
        {"a digital output unit is now an input unit",
         [](ksvsim::StationModel& model) { model.Units()[kDigitalOutput] = model.Units()[kDigitalInput]; },
         18},
    };
    for (const LayoutChange& layout : changes) {
        RunChange(
            layout, IDCANCEL, [this] { return m_run->Main().ConnState() == 0; },
            [this] {
                EXPECT_TRUE(m_deviceWindow.isNull() || !m_deviceWindow->isVisible());
                for (int unit = 0; unit < CUIModShowDlg::kSubWindowCount; ++unit)
                    EXPECT_FALSE(m_run->Sub(unit).Window()->isVisible()) << "sub-window " << unit;
                for (int port = 0; port < CSubDlg::kPortCount; ++port)
                    EXPECT_EQ(m_run->Sub(kMaster).DeviceWindow(port), nullptr) << "device window " << port;
                CUIModShowDlg& main = m_run->Main();
                EXPECT_TRUE(main.Window()->isVisible());
                EXPECT_FALSE(main.TabCtrl()->isVisible()) << "the station pages still shown";
                EXPECT_FALSE(main.PageObject(0)->Window()->isVisible())
                    << "the former units' strip still shown";
                EXPECT_EQ(main.Control(CUIModShowDlg::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
                EXPECT_EQ(main.Control(CUIModShowDlg::kStatusLine2Id)->text(),
                          QStringLiteral("The units of the KS have changed. Reconnect to read them again."));
            });
    }
}

// The user has clicked Load and the folder chooser is open when the station's units change: the
// master's windows go and the chooser with them, closed as Cancel, whether the user then
// reconnects or not; nothing is imported (no box about the folder comes) and the program ends
// as it should.
TEST_F(UnitLayoutChange, AFolderChooserOpenOverTheChangeEndsAsCancel) {
    const LayoutChange masterGone{
        "the master is now a digital output unit",
        [](ksvsim::StationModel& model) { model.Units()[kMaster] = model.Units()[kDigitalOutput]; }, 18};
    for (const int answer : {IDRETRY, IDCANCEL}) {
        SCOPED_TRACE(answer);
        RunChange(
            masterGone, answer,
            [&] {
                return answer == IDRETRY ? m_run->StartedUp() && m_run->Main().BoundCount() == masterGone.unitsAfter
                                         : m_run->Main().ConnState() == 0;
            },
            [&] {
                EXPECT_TRUE(m_openChooser.isNull() || !m_openChooser->isVisible()) << "the chooser still open";
            },
            true);
        EXPECT_TRUE(m_openChooser.isNull());
    }
}

// The user has clicked Load and the folder chooser is open when the station falls silent and the
// link ends: the box offering Retry waits for the chooser instead of opening inside its wait. The
// user cancels the chooser, nothing is imported, the box comes, and Retry connects anew with the
// chooser gone.
TEST_F(UnitLayoutChange, ALinkLostWhileTheFolderChooserIsOpenIsToldAfterItAndRetryConnects) {
    StartStation("station18.json");
    FileChooserIF::SetCurrent(&m_chooser);
    m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    size_t boxesWhileOpen = 0;
    // Registered; then the link's end told, answered Retry.
    run.Boxes().Answer(IDOK).Answer(IDRETRY);
    run.Script()
        .When(
            "connection dialog", [&run] { return run.AtConnectionDialog(); }, [&run] { run.ConnectOverUsb(); })
        .When(
            "started up", [&run] { return run.StartedUp(); }, [&master] { master.RegisterIoddFiles(); })
        .When(
            "the IODD files registered", [&master] { return master.Registered(); },
            [&master] {
                FileChooserIF::SetCurrent(nullptr);
                master.RegisterIoddFiles();
            })
        .When(
            "the folder chooser open",
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [&] {
                m_openChooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_EQ(switches.Apply("silent on"), "ok");
                m_clockSteps.start(kClockStepEveryMs);
            })
        .When(
            "the link ended under the chooser", [&run] { return run.Main().ConnState() == 0; },
            [&] {
                m_clockSteps.stop();
                ASSERT_EQ(switches.Apply("silent off"), "ok");
                boxesWhileOpen = run.Boxes().Seen().size();
                ASSERT_FALSE(m_openChooser.isNull());
                EXPECT_TRUE(m_openChooser->isVisible());
                QTest::keyClick(m_openChooser.data(), Qt::Key_Escape);
            })
        .When(
            "connected again after Retry",
            [&run] { return run.Boxes().Seen().size() == 2 && run.Main().ConnState() != 0 && run.StartedUp(); },
            [&run] { run.Main().EndDialog(IDCANCEL); });
    run.SetDeadline(90000);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(boxesWhileOpen, 1u) << "a box opened inside the chooser's wait";
    EXPECT_TRUE(m_openChooser.isNull());
    ASSERT_EQ(run.Boxes().Seen().size(), 2u) << "the folder imported again";
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("No response from KS and timed out."));
}

}  // namespace
