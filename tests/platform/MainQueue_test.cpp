/*
 * Checks that background jobs and posted callbacks complete when the queue is drained, in order
 * and despite failures.
 */
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace plat;

TEST(MainQueue, DeterministicDrainWaitsForEveryJobStartedBefore)
{
    mainQueue::setDeterministic(true);
    std::atomic<bool> worked{false};
    bool completed = false;
    mainQueue::runInBackground(
        [&] {
            // The delay makes it likely that the drain meets an unfinished job and has to wait for
            // it.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            worked = true;
        },
        [&] { completed = worked.load(); });
    EXPECT_FALSE(completed) << "nothing completes inside the call that starts it";
    mainQueue::drain();
    EXPECT_TRUE(completed);
    // The mode is process-wide, so it is switched back for other tests.
    mainQueue::setDeterministic(false);
}

TEST(MainQueue, CompletionsRunInPostingOrderAndAFailingOneDoesNotStopTheRest)
{
    std::vector<int> order;
    mainQueue::post([&] { order.push_back(1); });
    // The exception must be caught inside the drain; otherwise it would end this test before 3 is
    // recorded.
    mainQueue::post([] { throw std::runtime_error("bad completion"); });
    mainQueue::post([&] { order.push_back(3); });
    mainQueue::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(MainQueue, ACompletionPostedDuringADrainWaitsForTheNext)
{
    int runs = 0;
    mainQueue::post([&] {
        ++runs;
        // Runs in the second drain, so a callback that posts itself again cannot keep one drain
        // going forever.
        mainQueue::post([&] { ++runs; });
    });
    mainQueue::drain();
    EXPECT_EQ(runs, 1);
    mainQueue::drain();
    EXPECT_EQ(runs, 2);
}
