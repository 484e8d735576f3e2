/*
 * Checks how version names become numeric codes, how the configured paths and version fields
 * follow the platform environment, and when a release mark counts as a present patch. The
 * environment and the configuration are shared by the whole process, so a test edits
 * plat::Env::info() first and then calls reload() to rebuild the configuration from it. Tests that
 * change the environment put the saved copy back and reload again, in that order.
 */
#include "config.h"
#include "entry.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using velkin::config::getVersionCode;

TEST(Config, VersionCodesWeighDigitRunsFromTheLeft)
{
    struct Case {
        const char* name;
        double code;
    };
    // Runs weigh 10000, 100, 1 and 0.01 from the left: "2.10" is 2 * 10000 + 10 * 100 = 21000. A
    // run above 99 carries into the next weight, so "1.100" equals "2.0".
    const Case cases[] = {
        {"1.2.3", 10203}, {"2.10", 21000}, {"1.100", 20000}, {"2.0", 20000}, {"00.00.00", 0},
        {"no digits", 0}, {"1.2.3.4", 10203.04}, {"v3", 30000}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(getVersionCode(c.name), c.code) << c.name;
}

TEST(Config, WorkRootFollowsTheOsBrand)
{
    plat::EnvInfo saved = plat::Env::info();
    struct Case {
        std::optional<std::string> brand;
        std::optional<std::string> cache;
        const char* root;
    };
    // A missing or unknown brand gets the Android root. iOS uses the cache folder, and without one
    // the root is empty, which makes GAME_ROOT "/src".
    const Case cases[] = {
        {std::string("Linux"), std::nullopt, "."},
        {std::string("Android"), std::nullopt, "/sdcard/brackmoor/velkin"},
        {std::nullopt, std::nullopt, "/sdcard/brackmoor/velkin"},
        {std::string("Windows"), std::nullopt, "/sdcard/brackmoor/velkin"},
        {std::string("iOS"), std::string("/cache"), "/cache"},
        {std::string("iOS"), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        plat::Env::info().osBrand = c.brand;
        plat::Env::info().cacheDirectory = c.cache;
        auto& cfg = velkin::config::reload();
        EXPECT_EQ(cfg.WORK_ROOT, c.root);
        EXPECT_EQ(cfg.GAME_ROOT, std::string(c.root) + "/src");
        EXPECT_EQ(cfg.RELEASE_MARK_FILE, std::string(c.root) + "/RELEASED");
    }
    plat::Env::info() = saved;
    velkin::config::reload();
}

TEST(Config, MissingVersionNameFallsBackToZeros)
{
    plat::EnvInfo saved = plat::Env::info();
    plat::Env::info().appVersionName.reset();
    auto& cfg = velkin::config::reload();
    EXPECT_EQ(cfg.APK_VER_NAME, "00.00.00");
    EXPECT_EQ(cfg.APK_VER_CODE, 0);
    EXPECT_EQ(cfg.FULL_VER_NAME, "00.00.00");
    plat::Env::info() = saved;
    velkin::config::reload();
}

TEST(Entry, ReleaseMarksCountOnlyAsWholeNumbersNotBelowThePackage)
{
    testing_support::TempDir dir;
    plat::EnvInfo saved = plat::Env::info();
    plat::Env::info().appVersionName = "1.2.3";
    auto& cfg = velkin::config::reload();
    // Set after reload(), which derives this path from the work root again.
    cfg.RELEASE_MARK_FILE = dir.file("RELEASED");
    struct Case {
        std::optional<std::string> mark;
        bool present;
    };
    // The package code is 10203, and an equal mark is enough. 0x3000 would be 12288, so its
    // refusal shows that hex is not read.
    const Case cases[] = {
        {std::string("10203"), true},   {std::string("10202"), false},   {std::string("10203\n"), true},
        {std::string("  10204 \r\n"), true}, {std::string(""), false},   {std::string("abc"), false},
        {std::string("10203abc"), false}, {std::string("1e9"), true},    {std::nullopt, false},
        {std::string("0x3000"), false},
    };
    for (const Case& c : cases) {
        // Without this the missing-file case would still find the "1e9" mark.
        static_cast<void>(plat::fs::remove(cfg.RELEASE_MARK_FILE)); // absent on the first case
        if (c.mark)
            dir.write("RELEASED", *c.mark);
        EXPECT_EQ(velkin::isReleasedPatchPresent(), c.present) << (c.mark ? *c.mark : "(missing)");
    }
    plat::Env::info() = saved;
    velkin::config::reload();
}

TEST(Entry, AFolderInPlaceOfTheMarkCountsAsNoPatch)
{
    testing_support::TempDir dir;
    auto& cfg = velkin::config::reload();
    EXPECT_TRUE(plat::fs::makePath(dir.file("RELEASED")));
    cfg.RELEASE_MARK_FILE = dir.file("RELEASED");
    EXPECT_FALSE(velkin::isReleasedPatchPresent());
    velkin::config::reload();
}
