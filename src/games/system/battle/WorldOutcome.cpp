/*
 * Carries a battle from its reported outcome to the awards on screen. takeLoss lets a loss through
 * once, gameOver records the outcome and starts either the closing story or the loss display,
 * sendEnd reports the run, and showWin unpacks the reply and may ask for the next chapter. The
 * outcome is kept in the shared world state, where sendEnd reads it, so gameOver has to run first.
 * Scene, build locations and state changes are reached through the host.
 */
#include "games/system/battle/WorldOutcome.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/Tower.h"
#include "games/system/battle/WorldBuildLocs.h"
#include "games/system/battle/WorldDrops.h"
#include "games/system/battle/WorldScene.h"
#include "games/system/battle/WorldState.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <charconv>
#include <string>

namespace velkin {

namespace {

void reportRequest(std::string_view name)
{
    if (BattleObserver* o = battleObserver())
        o->request(name);
}

std::string missionText(long long missionId)
{
    return "关卡id:" + std::to_string(missionId);
}

// A skill item id written as a JSON key comes back as a text.
norva::Value itemIdOf(const norva::Value& key)
{
    if (!key.isString())
        return key;
    const std::string& s = key.asString();
    long long n = 0;
    // The whole text has to be a number: "12" becomes 12, while "12a" or a value too large for the
    // integer stays a text.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec == std::errc() && end == s.data() + s.size())
        return norva::Value(static_cast<double>(n));
    return key;
}

// What iconId holds depends on the type: 1 for G, 2 for D, the hero's DBId for B and the skill
// item's id for S.
norva::Value awardEntry(const norva::Value& iconId, const norva::Value& count, const char* type)
{
    return norva::Value(norva::Table::record({{"iconId", iconId}, {"count", count}, {"type", type}}));
}

} // namespace

void WorldOutcome::reset()
{
    m_lost = false;
    m_lossReported = false;
}

bool WorldOutcome::takeLoss()
{
    // Two causes in the same moment give true and then false, so a caller that acts on true
    // handles one loss. The lost mark itself is set in gameOver.
    if (m_lossReported)
        return false;
    m_lossReported = true;
    return true;
}

void WorldOutcome::gameOver(bool isWin)
{
    m_state.win = isWin;
    m_host.hideShownRange();
    m_state.curStoryIndex = STORY_END_STATE;
    if (isWin) {
        if (gHaveSdk) {
            // Written into the skill count table itself, which from here on holds a text beside
            // its numbers.
            m_state.useSkillData->set("missionId", norva::Value(missionText(m_state.missionID)));
            gfSdkReq_EventMore("关卡胜利，使用技能情况", norva::Value(m_state.useSkillData));
        }
        reqMsgFunc_missionStory(static_cast<double>(m_state.missionID), STORY_END_STATE);
        reportRequest("missionStory");
        // A win neither pauses nor shows anything here; the awards wait for showWin.
        return;
    }

    m_lost = true;
    if (gHaveSdk) {
        auto map = norva::Table::make();
        const std::vector<BuildLoc>& locs = m_host.fieldLocs();
        for (std::size_t i = 0; i < locs.size(); ++i) {
            const auto& unit = locs[i].unit;
            if (!unit)
                continue;
            // Numbered by location from 1, with gaps for empty ones: heroes on the first and third
            // give tower1 and tower3.
            map->set("tower" + std::to_string(i + 1),
                     norva::Value("维金id:" + std::to_string(unit->id()) + ",等级:" +
                                  norva::toText(norva::Value(unit->level))));
        }
        map->set("missionId", norva::Value(missionText(m_state.missionID)));
        gfSdkReq_EventMore("关卡失败，上阵维金", norva::Value(map));
    }
    if (m_state.gameMode == GAME_MODE_FIRE) {
        const double wave = static_cast<double>(m_host.waveReached());
        // Saved only when beaten: with 12 stored, reaching 12 writes nothing and 13 does. This
        // comes before the scene is asked for, so the record is kept even when there is no window
        // to show.
        if (auto custom = gfGetDataCustom(); custom && custom->number("maxLevel") < wave) {
            custom->set("maxLevel", norva::Value(wave));
            gfSaveDataCustom();
        }
        if (auto driver = m_host.outcomeScene())
            driver->showGameOver(norva::Value(wave));
    } else if (auto s = m_host.outcomeScene()) {
        s->gameLose();
    } else {
        norva::Log::w("onGameOver: no scene to show the loss");
    }
    // Each loss ends in the pause, with or without a scene.
    m_host.enterState(ST_GAME_PAUSE);
}

void WorldOutcome::sendEnd(const GameReward& tally) const
{
    std::vector<std::string> indexes;
    indexes.reserve(tally.B.size());
    for (const norva::Value& hero : tally.B)
        indexes.push_back(norva::toText(hero.get("Index")));
    // Energy goes before diamonds here, unlike the order of the fields in GameReward. Heroes are
    // sent as the texts of their Index values, and beans are not sent.
    reqMsgFunc_missionEnd(static_cast<double>(m_state.missionID), m_state.missionHP, m_state.win,
                          m_state.gameEndTime - m_state.gameStartTime, tally.G, tally.E, tally.D, indexes);
    reportRequest("missionEnd");
}

void WorldOutcome::showWin(const norva::Value& result) const
{
    auto awards = norva::Table::make();
    awards->setArrayHint(true);
    // Only the first gold amount is shown, and tables count from 1. An empty list adds no award.
    if (const norva::Value gold = result.get("Award").get("G"); gold.isTable() && gold.asTable()->length() > 0)
        awards->push(awardEntry(1.0, gold.asTable()->at(1), "G"));

    auto firstAwards = norva::Table::make();
    firstAwards->setArrayHint(true);
    if (const norva::Value first = result.get("FirstAward"); first.isTable()) {
        // Each record counts for one type, tested in the order G, D, B, S; a record with both G
        // and D shows only G. Each amount in a list gets its own entry, so G with 100 and 50 makes
        // two.
        for (const norva::Value& award : first.asTable()->listPart()) {
            if (!award.isTable())
                continue;
            if (const norva::Value g = award.get("G"); g.isTable()) {
                for (const norva::Value& n : g.asTable()->listPart())
                    firstAwards->push(awardEntry(1.0, n, "G"));
            } else if (const norva::Value d = award.get("D"); d.isTable()) {
                for (const norva::Value& n : d.asTable()->listPart())
                    firstAwards->push(awardEntry(2.0, n, "D"));
            } else if (const norva::Value b = award.get("B"); b.isTable()) {
                for (const norva::Value& hero : b.asTable()->listPart()) {
                    if (!hero.isTable())
                        continue;
                    // The roster is updated before the window opens and does not depend on a scene
                    // being there.
                    if (auto& roster = gMgrTower())
                        roster->updateTower(hero);
                    firstAwards->push(awardEntry(hero.get("DBId"), 1.0, "B"));
                }
            } else if (const norva::Value sk = award.get("S"); sk.isTable()) {
                // S is a list of maps from item id to count: "101" with 2 becomes an entry with
                // icon 101 and count 2.
                for (const norva::Value& m : sk.asTable()->listPart())
                    if (m.isTable())
                        m.asTable()->forEach([&](const norva::Value& id, const norva::Value& count) {
                            firstAwards->push(awardEntry(itemIdOf(id), count, "S"));
                        });
            }
        }
    }
    if (auto s = m_host.outcomeScene())
        s->gameWin(result.get("Star"), norva::Value(awards), norva::Value(firstAwards));
    else
        norva::Log::w("onMissionEndResp: no scene to show the win");
    checkNextBigMission();
}

void WorldOutcome::checkNextBigMission() const
{
    const long long next = m_state.missionID + 1;
    // Chapters are ten missions long: after mission 20 the next is 21 and the unlock is
    // considered, after 15 it is not. The unlock check runs only at such a border.
    if (next % 10 == 1 && gfBigLevelUnlockEnabled(next).enabled) {
        reqMsgFunc_missionUnlock(static_cast<double>(next));
        reportRequest("missionUnlock");
    }
}

} // namespace velkin
