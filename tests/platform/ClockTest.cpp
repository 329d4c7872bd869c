/*
 * Checks the clock that tests can set and the program's folder; the fake values hold for the whole
 * process, so each clock test ends with UseSystemClock.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

TEST(ClockTest, FakeTickWrapsAt32Bits) {
    platform::Clock::SetFakeTick(0xFFFF'FF00u);
    // 0x100 ticks reach the wrap to 0, and the other 0x100 remain.
    platform::Clock::AdvanceFakeTick(0x200);
    EXPECT_EQ(platform::Clock::TickCount(), 0x100u);
    platform::Clock::UseSystemClock();
}

TEST(ClockTest, FakeLocalTimeIsReturnedUntilCleared) {
    platform::LocalTime time;
    time.year = 2024;
    time.hour = 12;
    platform::Clock::SetFakeLocalTime(time);
    EXPECT_EQ(platform::Clock::Now().year, 2024);
    EXPECT_EQ(platform::Clock::Now().hour, 12);
    platform::Clock::UseSystemClock();
    EXPECT_GE(platform::Clock::Now().year, 2024);
}

TEST(ProgramFolderTest, EndsWithSlashAndHoldsTheTestProgram) {
    const std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_NE(folder.find("tests/platform"), std::string::npos);
}
