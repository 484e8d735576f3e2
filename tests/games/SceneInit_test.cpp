/*
 * Counts calls of the global tick and checks that its five slots run together, in a fixed order,
 * on every sixth call.
 */
#include "games/SceneInit.h"
#include "support/Services.h"

#include <gtest/gtest.h>

using namespace velkin;

TEST(GlobalTick, FirstTickOnTheSixthCallThenEverySixthInSlotOrder)
{
    testing_support::renewService("global tick");
    std::vector<std::pair<int, std::string>> calls;
    // Captured by reference, so each entry records the call during which its slot ran.
    int call = 0;
    GlobalTickSlots& s = globalTickSlots();
    s.pools = [&] { calls.push_back({call, "pools"}); };
    s.connMgr = [&] { calls.push_back({call, "conn"}); };
    s.mgrFSMRoot = [&] { calls.push_back({call, "mgr"}); };
    s.uiFSMRoot = [&] { calls.push_back({call, "ui"}); };
    s.guideMgr = [&] { calls.push_back({call, "guide"}); };
    for (call = 1; call <= 18; ++call)
        onGlobalTick();
    // Eighteen calls give three ticks of five slots: entries 0 to 4 belong to call 6, 5 to 9 to
    // call 12, and 10 to 14 to call 18.
    ASSERT_EQ(calls.size(), 15u);
    EXPECT_EQ(calls[0], (std::pair<int, std::string>{6, "pools"}));
    EXPECT_EQ(calls[4], (std::pair<int, std::string>{6, "guide"}));
    EXPECT_EQ(calls[5].first, 12);
    EXPECT_EQ(calls[10].first, 18);
    EXPECT_EQ(globalTickPeriod(), 6);
    // The slots refer to this test's locals, so they must not outlive it.
    testing_support::renewService("global tick");
}
