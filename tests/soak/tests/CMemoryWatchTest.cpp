#include <gtest/gtest.h>

#include <string>

#include "CMemoryWatch.h"

namespace {

// The growth is the least-squares slope of the samples after the settling minutes; the minutes
// before them, however steep, do not count.
TEST(CMemoryWatchTest, GrowthIsTheSlopeOfTheSamplesAfterTheSettlingMinutes) {
    CMemoryWatch watch(15);
    for (int minute = 0; minute < 15; ++minute) watch.Note(minute, 50 + 2.0 * minute);
    EXPECT_FALSE(watch.GrowthPerMinute(15).has_value());
    for (int minute = 15; minute <= 60; ++minute) watch.Note(minute, 80 + 0.25 * minute + (minute % 2 == 0 ? 0.5 : -0.5));
    ASSERT_TRUE(watch.GrowthPerMinute(15).has_value());
    EXPECT_NEAR(*watch.GrowthPerMinute(15), 0.25, 0.01);
    EXPECT_NE(watch.Summary().find("grew 0.2"), std::string::npos) << watch.Summary();
    EXPECT_NE(watch.Summary().find("after the first 15 minutes"), std::string::npos) << watch.Summary();
}

TEST(CMemoryWatchTest, AShortRunTellsItsSamplesAreTooFew) {
    CMemoryWatch watch(15);
    watch.Note(0, 70);
    watch.Note(1, 71);
    watch.Note(2, 72);
    EXPECT_NE(watch.Summary().find("too few samples after the first 15 minutes"), std::string::npos) << watch.Summary();
    EXPECT_NE(watch.Summary().find("1.000 MB a minute"), std::string::npos) << watch.Summary();
}

// A sample is taken at once and then once a minute, and read from the process itself.
TEST(CMemoryWatchTest, TicksSampleOnceAMinute) {
    CMemoryWatch watch(15);
    EXPECT_NE(watch.Tick(0).find("memory at 0.0 min"), std::string::npos);
    EXPECT_TRUE(watch.Tick(30).empty());
    EXPECT_NE(watch.Tick(60.5).find("memory at 1.0 min"), std::string::npos);
    ASSERT_TRUE(CMemoryWatch::ResidentMegabytes().has_value());
    EXPECT_GT(*CMemoryWatch::ResidentMegabytes(), 1.0);
}

// The resident size keeps the pages of a peak; the heap in use shows whether the program still
// holds them. Both slopes are told.
TEST(CMemoryWatchTest, TheHeapInUseIsToldBesideTheResidentSize) {
    CMemoryWatch watch(15);
    for (int minute = 15; minute <= 60; ++minute) watch.Note(minute, minute < 30 ? 80 : 84, 40);
    ASSERT_TRUE(watch.HeapGrowthPerMinute(15).has_value());
    EXPECT_NEAR(*watch.HeapGrowthPerMinute(15), 0, 1e-9);
    EXPECT_NE(watch.Summary().find("; the heap in use 0.000 MB a minute"), std::string::npos) << watch.Summary();
}

}  // namespace
