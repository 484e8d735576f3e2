// Every view of the data set, and every fixed animation id, draws: through the game's drivers,
// on the content rows or the placeholder rows the generator binds until the content comes.

#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/_GVar.h"
#include "norva/factory/AniHelper.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/FileSystem.h"
#include "support/GamePools.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace velkin;
using norva::PoolManager;
using norva::Value;

namespace {

// Every view in the loaded tables, and a fixed list of animation ids, is turned into a driver that
// must hold a real player. The fixture clears the named values, installs the pools and the texture
// loading, and then loads the tables. Drivers go back to the pool after each check, and the log
// must end without errors or warnings.
class DataSetViews : public testing_support::DisplayFixture {
protected:
    DataSetViews()
    {
        norva::NamedValues::clear();
        testing_support::installGamePools();
        testing_support::loadTexturesFromFiles();
        gfInitAllDataTable();
    }
    ~DataSetViews() override
    {
        norva::NamedValues::clear();
    }
};

TEST_F(DataSetViews, EveryViewAndEveryFixedAnimationGetsAPlayingDriver)
{
    // Drops what the fixture's own loading logged, so the check at the end judges the drivers
    // alone.
    log.clear();
    std::size_t views = 0;
    gfGetData(Value(DATA_KEY_VIEW)).asTable()->forEach([&](const Value& id, const Value& byName) {
        byName.asTable()->forEach([&](const Value& name, const Value&) {
            auto d = gfGetAniDriverByViewID(id, name);
            // Inside a lambda a failed ASSERT returns from that call alone, so the remaining views
            // are still tried.
            ASSERT_TRUE(d && d->getRealPlayer()) << norva::toText(id) << " " << norva::toText(name);
            ++views;
            PoolManager::get().put(d);
        });
    });
    // Keeps an empty or shrunken table from passing unnoticed.
    EXPECT_GT(views, 500u);
    for (int id : {901246, 901253, 901254, 901257, 901258, 901263, 901266, 901269, 901272, 901274, 901275, 901053,
                   900711}) {
        auto d = gfGetAniDriverByAnimID(Value(id));
        ASSERT_TRUE(d && d->getRealPlayer()) << id;
        PoolManager::get().put(d);
    }
    for (const auto& line : log.lines())
        EXPECT_TRUE(line.text.find("[error]") == std::string::npos && line.text.find("[warn]") == std::string::npos)
            << line.text;
}

} // namespace
