#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

namespace {

constexpr int kMaster = 5;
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
    CFakeFileChooser m_chooser;
};

// The station's units change under a running link and the user reconnects with Retry: a unit
// that is no longer the IO-Link master, or is gone, leaves no device window of the master open.
TEST_F(UnitLayoutChange, AfterRetryNoDeviceWindowOfAUnitThatChangedKindStaysOpen) {
    const std::vector<LayoutChange> changes{
        {"the master is now a digital output unit",
         [](ksvsim::StationModel& model) { model.Units()[kMaster] = model.Units()[8]; }, 18},
        {"the master and every unit after it are gone",
         [](ksvsim::StationModel& model) { model.Units().resize(kMaster); }, kMaster},
    };
    for (const LayoutChange& layout : changes) {
        SCOPED_TRACE(layout.name);
        StartStation("station18.json");
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
        CShellRun& run = *m_run;
        CIolinkMasterSteps master(run, kMaster);
        QPointer<QWidget> deviceWindow;
        QTimer clockSteps;
        QObject::connect(&clockSteps, &QTimer::timeout, [] { platform::Clock::AdvanceFakeTick(kClockStepMs); });
        // Registered, the scan confirmed, then the change told and Retry.
        run.Boxes().Answer(IDOK).Answer(IDYES).Answer(IDRETRY);
        run.Script()
            .When(
                "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
            .When(
                "started up", [&] { return run.StartedUp(); }, [&] { master.RegisterIoddFiles(); })
            .When(
                "the IODD files registered", [&] { return master.Registered(); }, [&] { master.Scan(); })
            .When(
                "the ports scanned", [&] { return master.Scanned(0); }, [&] { master.OpenDeviceWindow(0); })
            .When(
                "the device window", [&] { return master.DeviceWindow(0).Window()->isVisible(); },
                [&] {
                    deviceWindow = master.DeviceWindow(0).Window();
                    m_station->UpdateModel(layout.change);
                    // The station refuses every read of a unit it no longer has, and only the
                    // time-outs of such a read lead the link to read the unit order again: the
                    // tick count, still until now, runs from here on.
                    clockSteps.start(kClockStepEveryMs);
                    // The clock's checksum pass reads the unit order again.
                    run.Main().Timers().Fire(CUIModShowDlg::kGroup1Timer);
                })
            .When(
                "started up again with the new units",
                [&] {
                    return run.Boxes().Seen().size() == 3 && run.StartedUp() &&
                           run.Main().BoundCount() == layout.unitsAfter;
                },
                [&] {
                    EXPECT_TRUE(deviceWindow.isNull() || !deviceWindow->isVisible());
                    EXPECT_EQ(run.Sub(kMaster).DeviceWindow(0), nullptr);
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
}

}  // namespace
