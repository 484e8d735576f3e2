/*
 * Takes a dropped pickup through the states create, move, opening and stand, and pays it out when
 * it is picked. The states have only enter handlers: a handler starts a view or an animation, and
 * the end of that sets the next state, while stand loops and waits. The drop animation moves just
 * the displayed player, so landed has to shift the item itself by the same offset afterwards.
 * onPickItem looks at the world's state and not at the item's own, so it works in whichever of
 * these states the item is.
 */
#include "games/system/battle/Item.h"

#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/ViewHandler.h"
#include "games/system/battle/World.h"
#include "games/system/guide/TutorialSeams.h"
#include "norva/core/Table.h"
#include "norva/display/Animation.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>

namespace velkin {

namespace {
constexpr const char* VIEW_ITEM_CREATE = "Create";
constexpr const char* VIEW_ITEM_MOVE = "ItemMove";
constexpr const char* VIEW_ITEM_OPEN = "ItemOpen";
constexpr const char* VIEW_ITEM_STAND = "ItemStand";
constexpr const char* GUIDE_ITEM_DROP = "GAME_ITEM_drop";
} // namespace

void Item::init()
{
    PhysicsObject::init();
    setType(TYPE_ITEM);
    setInsertToDistribution(true);
    registerState<Item>(ST_CREATE, &Item::enterCreate, nullptr, nullptr);
    registerState<Item>(ST_MOVE, &Item::enterMove, nullptr, nullptr);
    registerState<Item>(ST_OPENING, &Item::enterOpening, nullptr, nullptr);
    registerState<Item>(ST_STAND, &Item::enterStand, nullptr, nullptr);
    // The payload is cleared here and not in load, so whoever fills in itemType, amount and data
    // has to do so after init.
    itemType.clear();
    amount = 0;
    data = norva::Value();
    if (m_anim) {
        m_anim->stop();
        m_anim.reset();
    }
}

void Item::load(const BattleLayersPtr& layers, World* world, const norva::Value& row)
{
    PhysicsObject::load(layers, world, row);
    // A row without a usable ID leaves the current id in place.
    m_id = row.get("ID").asInteger(m_id);
    m_name = norva::toText(row.get("name"));
    m_desc = norva::toText(row.get("desc"));
    addShadow();
}

// Needs a view handler, unlike the other play methods; enterCreate checks for one before calling.
void Item::playCreateAnim()
{
    m_viewHandler->changeView(std::string(VIEW_ITEM_CREATE), ANIM_MODE_NORMAL,
                              onThisLife([this] { setNextState(ST_MOVE); }));
}

void Item::playOpenAnim()
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_ITEM_OPEN), ANIM_MODE_NORMAL,
                                  onThisLife([this] { setNextState(ST_STAND); }));
    else
        setNextState(ST_STAND);
}

void Item::playStandAnim()
{
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_ITEM_STAND), ANIM_MODE_LOOP);
}

void Item::playMoveAnim()
{
    // No end callback is given, because the drift and hop started in enterMove decide when the
    // move is over.
    if (m_viewHandler)
        m_viewHandler->changeView(std::string(VIEW_ITEM_MOVE), ANIM_MODE_NORMAL);
}

void Item::enterCreate(norva::Args)
{
    if (!m_viewHandler) {
        norva::Log::e("item viewHandler is nil");
        return;
    }
    playCreateAnim();
}

void Item::enterMove(norva::Args)
{
    playMoveAnim();
    auto player = m_viewHandler ? m_viewHandler->getCurPlayer() : nullptr;
    if (!player) {
        // With no picture to move, landed is skipped: the item opens a frame later at the drop
        // point, and the tutorial event is not raised.
        norva::Executors::callLaterFrame(1, onThisLife([this] { setNextState(ST_OPENING); }));
        return;
    }
    const double dx = static_cast<double>(gfGetRandom(-50, 50));
    const double dy = static_cast<double>(gfGetRandom(-40, 40));
    // The picture drifts and hops; the item (and its shadow) stays at the drop point until
    // both end.
    auto drift = norva::Animation::create(player, 0.75, plat::Ease::SoftOut);
    drift->moveLoc(dx, dy, 0);
    auto hop = norva::Animation::create(player);
    // The vertical steps add up to zero (-60 + 60 - 30 + 30), so the hop leaves no offset behind.
    // It lasts 0.66 s against the drift's 0.75 s, so the drift sets the length of the whole move.
    hop->moveLoc(0, -60, 0, 0.2, plat::Ease::SoftOut)
        .moveLoc(0, 60, 0, 0.2, plat::Ease::Smooth)
        .moveLoc(0, -30, 0, 0.06, plat::Ease::SoftOut)
        .moveLoc(0, 30, 0, 0.2, plat::Ease::Smooth);
    m_anim = norva::Animation::create(player);
    // The offsets are captured by value so that the item lands exactly where the drift took the
    // picture.
    auto done = onThisLife([this, dx, dy] { landed(dx, dy); });
    m_anim->parallel({drift, hop}).callFunc([done](norva::Animation&) { done(); });
    m_anim->play();
}

void Item::landed(double dx, double dy)
{
    m_anim.reset();
    // Makes the drift real: a drop at (300, 200) with an offset of (30, -20) puts the item at
    // (330, 180). The guide position below is computed from these new coordinates.
    setLoc(m_x + dx, m_y + dy, m_z);
    setNextState(ST_OPENING);
    auto& once = gCurGameData().guide_once_event_;
    if (once.itemdrop)
        return;
    // Set before the guide is looked up, so the event counts as spent even when no tutorial
    // handler is installed.
    once.itemdrop = true;
    const norva::Value where(norva::Table::record({{"z", 0}, {"x", m_x - 50}, {"y", m_y - 70}}));
    if (auto& run = tutorialSeams().runGuide)
        run(GUIDE_ITEM_DROP, where);
    else
        norva::Log::i("tutorial trigger without a tutorial manager:", GUIDE_ITEM_DROP, where);
}

void Item::enterOpening(norva::Args)
{
    playOpenAnim();
}

void Item::enterStand(norva::Args)
{
    playStandAnim();
}

void Item::onPickItem()
{
    if (!m_world)
        return;
    const int state = m_world->getState();
    // A touch that comes when the battle is neither running nor paused adds nothing to the tally.
    if (state != ST_GAME_RUN && state != ST_GAME_PAUSE)
        return;
    double reported = amount;
    if (itemType == ITEM_TYPE_VELKIN) {
        m_world->addReward(itemType, data);
    } else if (itemType == ITEM_TYPE_ENERGY) {
        auto& game = gCurGameData();
        const double maxEnergy = game.mission.get("maxEnergy").asNumber(0);
        // Only what fits under the maximum is granted: with 95 of 100 energy, an item of 10 gives
        // 5. The outer max keeps the result from going negative when the current energy is already
        // above the maximum.
        reported = std::max(0.0, std::min(amount, maxEnergy - game.curEnergy));
        m_world->addReward(itemType, norva::Value(reported));
        game.curEnergy += reported;
    } else {
        m_world->addReward(itemType, norva::Value(amount));
    }
    // Sent after the tally is updated. For energy it carries the capped figure, not the item's
    // nominal amount.
    norva::MsgManager::get().postMsg(MSG_ADD_ITEM, itemType, reported, m_viewID,
                                     norva::Value(norva::Table::list({m_x, m_y, 0})));
    playSound(SOUND_PICK);
    if (BattleObserver* o = battleObserver())
        o->pick(*this);
}

void Item::recycle()
{
    PhysicsObject::recycle();
    // An item can be recycled in the middle of its hop, so the running animation is stopped and
    // released here.
    if (m_anim) {
        m_anim->stop();
        m_anim.reset();
    }
}

void Item::dispose()
{
    PhysicsObject::dispose();
}

} // namespace velkin
