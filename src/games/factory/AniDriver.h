#pragma once

#include "games/factory/AniPlayerVK.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/factory/PlayerEvents.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// What resolving an animation id gives: the animation's name and layer group in its file, the
// game player, the row's scale (× ANIM_COMMON_SCALE) and mirror flag.
struct AniDriverData {
    std::string name;
    std::optional<std::string> layerGroup;
    std::shared_ptr<AniPlayerVK> player;
    double scale = 1;
    bool turn = false;
};

// Turns an animation id (a row of "AnimData" naming a row of "PlayerSrcData") into a configured
// game player and offers what the game needs of it: play, stop, place, layer, parent, priority,
// the completion listener and the hit test. Mirroring and scale are applied once, when the id is
// resolved: the x scale carries the mirror.
//
// A game player taken from "cGamePlayer" for an id whose animation the file lacks goes back to
// its pool (one handed in by the caller's table never does). A driver without a player does
// nothing and its hit test is false.
class AniDriver : public plat::Object {
public:
    std::string className() const override { return "AniDriver"; }
    static std::shared_ptr<AniDriver> create() { return std::make_shared<AniDriver>(); }

    // Resolves the id, with an optional table of game players by source id; without a result it
    // logs "AniDriver loadFromData err!" with a stack trace and keeps what it had. With a table
    // the driver is shared: it re-applies its animation and scale on every play and never gives
    // its player back.
    bool load(const norva::Value& animId, const norva::TablePtr& players = nullptr);
    // The mode (ANIM_MODE_LOOP when none) and a start from time 0.
    void play(std::optional<plat::Timer::Mode> mode = std::nullopt);
    void stop();
    void setLoc(double x, double y, double z = 0);
    void setRot(double x, double y, double z = 0);
    void setLayer(const std::shared_ptr<norva::Layer>& layer);
    void setParent(const std::shared_ptr<norva::DisplayObject>& parent);
    void setPriority(std::optional<double> priority);
    // Called with the inner player when a once-run reaches its end.
    void setCompleteListener(norva::PlayerListener callback);
    bool hitTestWorld(double x, double y, double z = 0) const;
    std::shared_ptr<norva::DisplayObject> getRealPlayer() const;
    // Back to the pool the first time; again only after reset.
    void recycle();
    // The pool's recycling step: off the layer, and the recycle mark cleared.
    void reset();
    // Stops the player, takes it off its layer and gives it back unless it is shared.
    void dispose();

    // The player of a source id: the table's, else one taken from "cGamePlayer" for the source
    // row (fromPool tells which).
    static std::shared_ptr<AniPlayerVK> getPlayer(const norva::Value& srcId, const norva::TablePtr& players,
                                                  bool* fromPool = nullptr);
    static std::optional<AniDriverData> getDriverData(const norva::Value& animId,
                                                      const norva::TablePtr& players = nullptr);

    const std::shared_ptr<AniPlayerVK>& player() const { return m_player; }
    const std::string& name() const { return m_name; }
    const std::optional<std::string>& layerGroup() const { return m_layerGroup; }
    double scale() const { return m_scale; }
    bool turn() const { return m_turn; }
    bool playerShared() const { return m_playerShared; }
    bool hasRecycle() const { return m_hasRecycle; }
    const std::optional<AniDriverData>& data() const { return m_data; }

private:
    std::shared_ptr<AniPlayerVK> m_player;
    std::string m_name;
    std::optional<std::string> m_layerGroup;
    double m_scale = 1;
    bool m_turn = false;
    std::optional<AniDriverData> m_data;
    bool m_playerShared = false;
    bool m_hasRecycle = false;
};

} // namespace velkin
