/*
 * Checks that the queue hands lines over in arrival order, tolerates reading and popping when
 * empty, and loses none between one pushing and one popping thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "comm/serial/ReceivedLineQueue.h"

namespace {

TEST(ReceivedLineQueueTest, KeepsArrivalOrderAndAnswersEmptyWhenEmpty) {
    ReceivedLineQueue queue;
    EXPECT_EQ(queue.Front(), "");
    queue.PopFront();
    EXPECT_EQ(queue.GetCount(), 0u);

    queue.Push("CMD:0004,CNT:01");
    queue.Push("CMD:2000,CNT:02");
    EXPECT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.Front(), "CMD:0004,CNT:01");
    queue.PopFront();
    EXPECT_EQ(queue.Front(), "CMD:2000,CNT:02");
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST(ReceivedLineQueueTest, PushingAndPoppingOnTwoThreadsLosesNoLine) {
    ReceivedLineQueue queue;
    constexpr int kLines = 2000;
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i) queue.Push("CMD:" + std::to_string(i));
    });
    std::vector<std::string> taken;
    while (taken.size() < kLines) {
        // Only this thread pops, so a count above zero still holds when Front and PopFront follow.
        if (queue.GetCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        taken.push_back(queue.Front());
        queue.PopFront();
    }
    // Joined before the ASSERTs, since one that fails returns and a joinable thread's destructor
    // ends the program.
    worker.join();
    for (int i = 0; i < kLines; ++i) ASSERT_EQ(taken[static_cast<size_t>(i)], "CMD:" + std::to_string(i));
}

}  // namespace
