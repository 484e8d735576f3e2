#pragma once

#include "games/ui/component/cWinBonus.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The victory: the stars won, the pass reward (the win's gold), the rewards of the stars reached
// for the first time, and Confirm back to the level selection.
class wGameWin : public wFrame {
public:
    static constexpr double STAR_SIZE = 96;
    static constexpr double STAR_OVERLAP = 50;
    static constexpr double CELL_GAP = 10;

    std::string className() const override { return "wGameWin"; }
    static std::shared_ptr<wGameWin> create(const norva::Params& params = nullptr) { return make<wGameWin>(params); }

    using Args = wGameWinArgs;
    void buildUI(const Args& args);
    void dispose() override;

    void onClickConfirm();
    norva::Value onDisposeBattle(norva::Args);

    std::shared_ptr<cWinBonus> passCell;
    std::vector<std::shared_ptr<cWinBonus>> starCells;
    std::vector<std::shared_ptr<norva::Sprite>> stars;
    std::shared_ptr<norva::ButtonEx> buttonConfirm;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;
};

// The award records of a list value ({type, iconId, count}), those that are records with a known
// kind; the rest are logged with the window's name and skipped.
std::vector<norva::TablePtr> winAwardRecords(const norva::Value& list, const char* what);

} // namespace velkin
