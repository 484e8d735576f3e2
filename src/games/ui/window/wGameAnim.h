#pragma once

#include "games/ui/window/wBase.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>

namespace velkin {

class AniDriver;

// The win or loss banner over a result window: shown for two seconds, then given back to its
// pool; the empty window stays until "disposeBattle" or its scene ends.
class wGameAnim : public wBase, public norva::MsgHandler {
public:
    static constexpr double WIN_VIEW = 500007;
    static constexpr double LOSE_VIEW = 500008;
    static constexpr double SHOW_SECONDS = 2;

    std::string className() const override { return "wGameAnim"; }
    static std::shared_ptr<wGameAnim> create(const norva::Params& params = nullptr) { return make<wGameAnim>(params); }

    using Args = wGameAnimArgs;
    void buildUI(const Args& args);
    void dispose() override;
    // The banner back to its pool, once.
    void releasePlayer();
    norva::Value onDisposeBattle(norva::Args);

    std::shared_ptr<AniDriver> player;

protected:
    void init(const norva::Params& params) override;
};

} // namespace velkin
