#include <QApplication>
#include <QMessageBox>
#include <functional>
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;

struct GoneUnderBoxCase {
    const char* construct;
    // What a tick does to the device window while the page's box is open.
    std::function<void(CDeviceDlg&)> tick;
};

class BoxOverAGoneWindowTest : public AnsweredDeviceWindow {};

// Example 10's Feature 3, an item of a record never read, clicked for a new value: the page
// tells to read the record first. While that box is open, a tick ends the window under it.
TEST_F(BoxOverAGoneWindowTest, ADevicePagesBoxGoesWithItsWindowAndNothingIsWritten) {
    const std::vector<GoneUnderBoxCase> cases{
        {"a Device scan's last port step rebuilds the device windows",
         [](CDeviceDlg& window) {
             DeviceWindowIF& device = window;
             device.HideWindow();
             device.DestroyPages();
             device.BuildPages();
             device.NotifyState(0, 1);
         }},
        {"the units change and the device window closes",
         [](CDeviceDlg& window) {
             window.DestroyPages();
             window.DestroyWindow();
         }},
    };
    for (const GoneUnderBoxCase& test : cases) {
        SCOPED_TRACE(test.construct);
        Open(Example10());
        ClickTab(kParameterTab);
        CMsgBoxAnswerer boxes;
        bool boxGone = false;
        boxes.Then([&](QMessageBox& box) {
            const QPointer<QMessageBox> open(&box);
            test.tick(*window);
            boxGone = open.isNull() || !open->isVisible();
        });
        ClickSetValue(kParameterRole, QStringLiteral("Feature 3"));

        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_TRUE(boxes.Seen()[0].text.startsWith(QStringLiteral("Feature 3 is an item of a record")));
        EXPECT_TRUE(boxGone);
        EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(WritesSent(), std::vector<std::string>{});
        // The program goes on: a rebuilt window refreshes.
        if (window->HasWindow() && window->MenuPage(kParameterRole).HasWindow())
            Refresh(window->MenuPage(kParameterRole));
    }
}

}  // namespace
