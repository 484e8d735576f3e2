#pragma once

#include "games/manager/WindowClasses.h"
#include "games/ui/page/LotteryReveal.h"
#include "games/ui/page/MallRules.h"
#include "games/ui/page/pBase.h"
#include "norva/gui/ListPanel.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace velkin {

class cNumber;
class cState;

// The base of the three goods pages: a clipping panel over the centre area holding a recycling
// list of goods cells, and the gold and diamond numbers at the bottom right. Six blank cells
// show until the page starts; each start lists the store rows of the page's number (by Weight,
// largest first, ties by StoreID) and sets the numbers; "updateBaseInfo" sets the numbers only,
// so a purchase never rebuilds the list. The cells send their purchases themselves.
class pMallList : public pBase {
public:
    static constexpr int BLANK_CELLS = 6;

    struct Layout {
        int page;
        const char* cellClass;
        double cellW, cellH, gapX, gapY;
        int columns, rows;
    };

    std::string className() const override { return "pMallList"; }
    void onCreate() override;
    void onStart() override;
    void dispose() override;
    norva::Value updateBaseInfo(norva::Args = {});
    // The rows the list shows.
    const norva::TablePtr& rows() const { return m_rows; }

    std::shared_ptr<norva::Panel> panelList;
    std::shared_ptr<norva::ListPanel> listItem;
    std::shared_ptr<cNumber> numberGold;
    std::shared_ptr<cNumber> numberDiamond;

protected:
    virtual const Layout& layout() const = 0;
    void init(const norva::Params& params) override;

private:
    norva::TablePtr m_rows;
};

class pMallCommon : public pMallList {
public:
    std::string className() const override { return "pMallCommon"; }
    static std::shared_ptr<pMallCommon> create(const norva::Params& params = nullptr)
    {
        return make<pMallCommon>(params);
    }

protected:
    const Layout& layout() const override;
};

class pMallTower : public pMallList {
public:
    std::string className() const override { return "pMallTower"; }
    static std::shared_ptr<pMallTower> create(const norva::Params& params = nullptr)
    {
        return make<pMallTower>(params);
    }

protected:
    const Layout& layout() const override;
};

class pMallPack : public pMallList {
public:
    std::string className() const override { return "pMallPack"; }
    static std::shared_ptr<pMallPack> create(const norva::Params& params = nullptr) { return make<pMallPack>(params); }

protected:
    const Layout& layout() const override;
};

// The lottery page: the showcase, three draw buttons (gold, diamonds, ten with diamonds), the
// diamond box that turns the mall to its first tab, and the bonus of the draws counted. A draw
// goes ready -> (asking) -> waiting -> revealing -> ready (mall::LotteryFlow). Its draw messages
// stay heard while a draw is under way even when the page is hidden, so a draw answered then
// still ends and its buttons come back; so does a gift code it asked for, which is shown when it
// comes.
class pMallLottery : public pBase {
public:
    static constexpr double SHOWCASE_1 = 1114001;
    static constexpr double SHOWCASE_2 = 1124001;
    static constexpr int TEXT_HINT = 47;
    static constexpr double DRAW_W = 200;
    static constexpr double DRAW_H = 120;

    std::string className() const override { return "pMallLottery"; }
    static std::shared_ptr<pMallLottery> create(const norva::Params& params = nullptr)
    {
        return make<pMallLottery>(params);
    }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void dispose() override;

    void onClickLottery(int kind);
    norva::Value confirmPayForLettery(norva::Args args);
    norva::Value lotteryVelKin(norva::Args args);
    norva::Value lotteryComboVelKin(norva::Args args);
    norva::Value lotteryEnd(norva::Args = {});
    norva::Value getCDKeySuc(norva::Args args);
    norva::Value updateBaseInfo(norva::Args = {});
    void onClickBonus();
    // The bonus button or the hint, by the draws counted.
    void applyBonusRule();

    const mall::LotteryFlow& flow() const { return m_flow; }
    const LotteryReveal& reveal() const { return *m_reveal; }

    std::array<std::shared_ptr<norva::ButtonEx>, 3> lotteryBtns;
    std::shared_ptr<norva::Panel> panelBg;
    std::shared_ptr<norva::Component> componentAnim;
    std::shared_ptr<cState> stateDiamond;
    std::shared_ptr<norva::ButtonEx> buttonBonus;
    std::shared_ptr<norva::TextLabel> labelHint;

protected:
    void init(const norva::Params& params) override;

private:
    void setButtonsBusy(bool busy);
    void sendDraw();
    // Hidden, the page stays on the bus while a draw is under way or a gift code it asked for
    // has not come.
    bool keepsListening() const;

    mall::LotteryFlow m_flow;
    std::unique_ptr<LotteryReveal> m_reveal;
    bool m_current = false;
    bool m_codeAsked = false;
    // The confirm box of the draw asked about: its cancel posts nothing, so a box gone without
    // a confirm counts as cancelled at the next tap.
    std::weak_ptr<GameWindow> m_box;
};

} // namespace velkin
