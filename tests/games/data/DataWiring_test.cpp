/*
 * Exercises the functions that `wireFilesAndData` installs in the global `bootSteps()` and
 * `entrySeams()` by calling them directly and then looking at the managers and files they changed.
 * The fixture first points the documents directory at a temporary folder, so the record store's
 * path falls inside it. The hooks and the platform environment are process-wide state, which is
 * why they are emptied again after each test.
 */
#include "entry.h"
#include "games/SceneInit.h"
#include "games/data/DataWiring.h"
#include "norva/core/Application.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Value;
using testing_support::ActionRootScope;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class FilesAndData : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Env::info().documentsDirectory = docs.path().string();
        wireFilesAndData();
    }
    void TearDown() override
    {
        entrySeams() = {};
        bootSteps() = {};
        plat::Env::reset();
    }
    TempDir docs;
    LogCapture log;
    ActionRootScope frames;
};

} // namespace

TEST_F(FilesAndData, TheBootstrapConfiguresThePoolsAndTheTickRecyclesThem)
{
    ASSERT_TRUE(bootSteps().configurePools);
    bootSteps().configurePools();
    auto& pools = norva::PoolManager::get();
    EXPECT_TRUE(pools.isRegistered("cTimer"));
    EXPECT_TRUE(pools.isRegistered("cCurveVec"));
    auto timer = pools.get("cTimer");
    pools.put(timer);
    EXPECT_EQ(pools.pendingCount("cTimer"), 1u);
    // Runs one whole tick period, so the slot that updates the pools comes round wherever the tick
    // counter stood at the start. Until then the timer is only pending, not free.
    for (int frame = 0; frame < globalTickPeriod(); ++frame)
        onGlobalTick();
    EXPECT_EQ(pools.pendingCount("cTimer"), 0u) << "the global tick's first slot updates the pools";
    EXPECT_EQ(pools.freeCount("cTimer"), 1u);
}

TEST_F(FilesAndData, TheBootstrapOpensTheGameRecordStore)
{
    ASSERT_TRUE(bootSteps().openRecordStore);
    bootSteps().openRecordStore();
    ASSERT_TRUE(gameRecordStore());
    EXPECT_EQ(gameRecordStore()->savePath(), docs.path().string() + "/RMS_VELKIN");
    gfSaveData(norva::Table::record({{"gold", 5}}));
    gfSaveData(true, "setting");
    // The second argument is the key: the data here is 1 and the key is the number 3, not a
    // string, and this is the call meant to log the failure.
    gfSaveData(1, Value(3));
    EXPECT_TRUE(log.contains("record save fail!"));
    frames.frames(1);
    EXPECT_TRUE(std::filesystem::exists(docs.file("RMS_VELKIN.dat")));
    initData();
    EXPECT_EQ(gfLoadData().asTable()->get("gold"), Value(5)) << "\"RMS_data\" when no key is given";
    EXPECT_EQ(gfLoadData("setting"), Value(true));
    EXPECT_TRUE(gfLoadData("absent").isNil());
}

TEST_F(FilesAndData, TheEntrySwitchesToTheResourceLibrary)
{
    TempDir root;
    ASSERT_TRUE(entrySeams().useResourceLibrary);
    std::string db = root.file("res");
    // The test puts nothing at `db` beforehand, so the library has to open at a path the test has
    // not filled.
    entrySeams().useResourceLibrary(db.c_str(), "games/r");
    auto& rm = norva::ResourceManager::get();
    EXPECT_TRUE(rm.isDBOpen());
    EXPECT_TRUE(rm.bDBFirst);
    EXPECT_EQ(rm.dbdir, std::optional<std::string>("games/r"));
    EXPECT_TRUE(bootSteps().loadDataTables);
}
