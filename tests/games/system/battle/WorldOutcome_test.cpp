/*
 * Drives a WorldOutcome with no real world around it: the fixture is its host, so the states it
 * enters, the ranges it hides and the wave it can read are plain fields or fixed answers here.
 * Requests are caught by name through the global battle observer, and the scene records what it is
 * asked to show. One case follows the win and loss marks through relive, clearing and reset; the
 * other checks the award rows built from a win reply.
 */
#include "games/system/battle/WorldOutcome.h"

#include "games/globals/GameConst.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/WorldBuildLocs.h"
#include "games/system/battle/WorldDrops.h"
#include "games/system/battle/WorldState.h"
#include "norva/core/Json.h"
#include "support/LogCapture.h"
#include "support/StandInWorldScene.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Value;

namespace {

// The requests the part sends, by name.
struct Requests : BattleObserver {
    // Takes the place of the global observer and remembers the old one, which the destructor puts
    // back, so nested instances must end in reverse order.
    Requests() : m_previous(battleObserver()) { battleObserver() = this; }
    ~Requests() override { battleObserver() = m_previous; }
    void request(std::string_view name) override { names.emplace_back(name); }
    std::vector<std::string> names;
    BattleObserver* m_previous;
};

// The part on its own: a plain state and a host that records what is asked of the world.
class WorldOutcomeTest : public ::testing::Test, public WorldOutcome::Host {
protected:
    std::shared_ptr<WorldScene> outcomeScene() const override { return scene; }
    void enterState(int s) override { states.push_back(s); }
    long long waveReached() const override { return 4; }
    const std::vector<BuildLoc>& fieldLocs() const override { return locs; }
    void hideShownRange() override { ++rangesHidden; }

    testing_support::LogCapture log;
    Requests requests;
    WorldState state;
    std::shared_ptr<testing_support::StandInWorldScene> scene = std::make_shared<testing_support::StandInWorldScene>();
    std::vector<int> states;
    std::vector<BuildLoc> locs;
    int rangesHidden = 0;
    // Declared last because it takes references to the state and to this host: the members above
    // exist before it and outlive it.
    WorldOutcome outcome{state, *this};
};

} // namespace

TEST_F(WorldOutcomeTest, AWinAsksForTheClosingStoryAndALossIsMarkedShownAndPausedOnce)
{
    state.missionID = 70001;
    outcome.gameOver(true);
    EXPECT_TRUE(state.win);
    EXPECT_EQ(state.curStoryIndex, STORY_END_STATE);
    EXPECT_EQ(requests.names, std::vector<std::string>{"missionStory"});
    EXPECT_FALSE(outcome.lost());
    EXPECT_TRUE(states.empty()) << "the win goes on to its story";
    EXPECT_EQ(rangesHidden, 1);

    // The first call sets the mark and answers true, the second finds it set. gameOver(false) does
    // not ask for the mark, so it still shows the loss below.
    EXPECT_TRUE(outcome.takeLoss());
    EXPECT_FALSE(outcome.takeLoss()) << "a loss is reported once";
    outcome.gameOver(false);
    EXPECT_FALSE(state.win);
    EXPECT_TRUE(outcome.lost());
    EXPECT_EQ(scene->calls, std::vector<std::string>{"gameLose"});
    EXPECT_EQ(states, std::vector<int>{ST_GAME_PAUSE});

    outcome.relive();
    EXPECT_FALSE(outcome.lost());
    EXPECT_FALSE(outcome.takeLoss()) << "the relive alone does not clear the mark: the end objects' revive does";
    outcome.clearLossMark();
    EXPECT_TRUE(outcome.takeLoss());
    outcome.gameOver(false);
    outcome.reset();
    EXPECT_FALSE(outcome.lost());
    EXPECT_TRUE(outcome.takeLoss()) << "a new load forgets the loss";

    // The host hands out this pointer, so from here on outcomeScene returns null and the loss can
    // just be logged.
    scene.reset();
    outcome.gameOver(false);
    EXPECT_TRUE(log.contains("no scene to show the loss"));
}

TEST_F(WorldOutcomeTest, TheWinReplysAwardsAreListedByKindAndTheLastMissionOfAChapterAsksNoUnlockWithoutStars)
{
    state.missionID = 70002;
    outcome.showWin(*norva::parseJson(R"({"Star": 2, "Award": {"G": [50], "D": [2]},
        "FirstAward": [{"G": [10, 20]}, {"D": [5], "G": [1]}, {"S": [{"3200001": 2}]}, "bad", {"B": ["bad"]}]})"));
    // Traced by entry: G [10, 20] gives two rows, D beside G gives the G row alone, S takes its
    // own id 3200001 as iconId, and the bare string and the B list holding a string give none.
    ASSERT_EQ(scene->wins.size(), 1u);
    EXPECT_EQ(scene->wins[0].star, Value(2));
    EXPECT_EQ(norva::toJson(scene->wins[0].awards).value_or(""), R"([{"iconId":1,"count":50,"type":"G"}])");
    EXPECT_EQ(norva::toJson(scene->wins[0].firstAwards).value_or(""),
              R"([{"iconId":1,"count":10,"type":"G"},{"iconId":1,"count":20,"type":"G"},)"
              R"({"iconId":1,"count":1,"type":"G"},{"iconId":3200001,"count":2,"type":"S"}])");
    EXPECT_TRUE(requests.names.empty()) << "70003 opens no chapter";
}
