/*
 * Runs the wired profiler boot step with the shipped switch and with an enabled one, and checks
 * which profilers start, what they report and that cleaning discards their data. The switch and
 * the boot steps are global, so the fixture saves and restores them around each test.
 */
#include "games/ProfilerWiring.h"
#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "support/LogCapture.h"
#include "util/ProfilerManager.h"

#include <gtest/gtest.h>

using namespace velkin;

namespace {

class ProfilerWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before anything runs, since a test may overwrite the global switch.
        saved = ProfilerConfig_;
        wireProfiler();
    }
    void TearDown() override
    {
        ProfilerConfig_ = saved;
        bootSteps() = {};
    }
    ProfilerSwitch saved;
};

} // namespace

TEST_F(ProfilerWiringTest, ShippedSwitchMakesNoProfiler)
{
    EXPECT_TRUE(ProfilerConfig_.countMode);
    EXPECT_FALSE(ProfilerConfig_.enabled);
    ASSERT_TRUE(bootSteps().startProfiler);
    bootSteps().startProfiler();
    EXPECT_FALSE(ProfilerManager::get().isLoaded());
    EXPECT_FALSE(norva::Profiler::hookInstalled());
}

TEST_F(ProfilerWiringTest, EnabledSwitchStartsOneProfilerPerMode)
{
    // Two modes are on, so two reports are expected below.
    ProfilerConfig_ = {.countMode = true, .enabled = true, .lineMode = false, .timeMode = true};
    bootSteps().startProfiler();
    ASSERT_TRUE(ProfilerManager::get().isLoaded());
    EXPECT_TRUE(norva::Profiler::hookInstalled());
    // Each Scope enters and leaves within one pass, giving the hook finished "frame" calls to
    // report.
    for (int i = 0; i < 3; ++i) {
        norva::Profiler::Scope frame("frame");
    }

    testing_support::LogCapture log;
    ProfilerManager::get().report();
    EXPECT_TRUE(log.contains("ProfileMonitor reportCounter begin"));
    EXPECT_TRUE(log.contains("ProfileMonitor reportTimeCounter begin"));
    EXPECT_TRUE(log.contains("in 'frame'")) << "the timing hook, started last, is the one that runs";

    ProfilerManager::get().clean();
    // Drops the first report, which would otherwise satisfy the search for 'frame'.
    log.clear();
    ProfilerManager::get().report();
    EXPECT_FALSE(log.contains("in 'frame'"));
}
