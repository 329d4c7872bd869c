/*
 * Tests the test kit itself. The fake hub must record link operations as text without letting them
 * change the loaded station, and must report a bad fixture or reply as false. The fake clock and
 * the temporary user folder must hold only within their scope.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/UserDataFolder.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CTempUserFolder.h"

namespace {

TEST(FakeHub, LinkOperationsAreRecordedAndNeverReachTheModel) {
    CFakeHub hub;
    ASSERT_TRUE(hub.LoadStation("basic"));
    // Drops what was recorded so far, so the list below starts at Connect. It ends with
    // GetUnitCount because the check of the station is recorded too.
    hub.ClearCalls();
    EXPECT_TRUE(hub.Connect("/dev/ttyACM0", ComMode::Usb));
    EXPECT_TRUE(hub.ComSendData({5, 1, 2, 2}, {16, 5, 8, 3}, SendQueuePosition::Front));
    hub.SendNext();
    EXPECT_TRUE(hub.Receive());
    hub.Disconnect();
    EXPECT_EQ(hub.GetUnitCount(), 6) << "a link operation changed the station";
    EXPECT_EQ(hub.Calls(), (std::vector<std::string>{"Connect(/dev/ttyACM0,0)", "ComSendData(5122,16,5,8,3,0)",
                                                      "SendNext()", "Receive()", "Disconnect()", "GetUnitCount()"}));
    EXPECT_EQ(hub.CallsStartingWith("Com"), (std::vector<std::string>{"ComSendData(5122,16,5,8,3,0)"}));
}

TEST(FakeHub, AMissingFixtureOrARefusedReplyFailsTheLoad) {
    CFakeHub hub;
    EXPECT_FALSE(hub.LoadStation("no-such-station"));
    EXPECT_FALSE(hub.Deliver("CMD=3010,UNIT=01"));
    EXPECT_FALSE(hub.Deliver("not a reply"));
}

TEST(KitScopes, ClockAndUserFolderAreTheTestsUntilTheScopeEnds) {
    const std::string before = platform::UserDataFolder();
    {
        CFakeClockScope clock(0xFFFFFFF0u);
        // The tick count is 32 bits wide and wraps: 0xFFFFFFF0 + 0x20 leaves 0x10.
        clock.Advance(0x20);
        EXPECT_EQ(platform::Clock::TickCount(), 0x10u);
        CTempUserFolder folder;
        EXPECT_EQ(folder.UserFolder(), folder.DataHome() + "/VRK/KSVTools/");
        EXPECT_TRUE(QDir(QString::fromStdString(folder.DataHome())).exists());
    }
    EXPECT_EQ(platform::UserDataFolder(), before);
}

}  // namespace
