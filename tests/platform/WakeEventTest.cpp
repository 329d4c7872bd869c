#include <gtest/gtest.h>

#include <thread>

#include "platform/WakeEvent.h"

namespace {

// Signals are kept until a wait takes them, however many were given, and one wait takes them all.
TEST(WakeEventTest, KeepsSignalsUntilAWaitTakesThemAll) {
    platform::WakeEvent wake;
    ASSERT_GE(wake.Fd(), 0);
    EXPECT_FALSE(wake.Wait(0));
    wake.Signal();
    wake.Signal();
    EXPECT_TRUE(wake.Wait(0));
    EXPECT_FALSE(wake.Wait(0));

    wake.Signal();
    wake.Clear();
    EXPECT_FALSE(wake.Wait(0));
}

TEST(WakeEventTest, ASignalFromAnotherThreadEndsTheWait) {
    platform::WakeEvent wake;
    std::thread signaller([&] { wake.Signal(); });
    // Waits without a bound: only the signal can end it.
    EXPECT_TRUE(wake.Wait(-1));
    signaller.join();
}

}  // namespace
