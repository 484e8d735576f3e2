#pragma once

#include "games/ui/window/wMsgBoxBase.h"

#include <memory>
#include <string>

namespace velkin {

// The new-hero box: the hero's card over a small frame; any tap closes it. A hero of four stars
// or more is also celebrated. For an id without a hero row only the closable frame shows.
class wMsgBoxItem : public wMsgBoxBase {
public:
    static constexpr double CARD_W = 238;
    static constexpr double CARD_H = 292;
    static constexpr double CELEBRATED_STAR = 4;

    using Args = wMsgBoxItemArgs;
    std::string className() const override { return "wMsgBoxItem"; }
    static std::shared_ptr<wMsgBoxItem> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBoxItem>(params);
    }

    void buildUI(const Args& args);
    void onClickPanel(norva::Event& event);
    void dispose() override;

    // The card component ("cNewTower"), when the component registry has it.
    std::shared_ptr<norva::Component> card;

protected:
    void initInternal() override;
};

} // namespace velkin
