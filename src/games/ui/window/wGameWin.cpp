/*
 * Shows the result of a won level: one cell for the pass award, a row of cells for the star awards
 * and up to three big stars over the frame. Both award lists go through the same filter before
 * cells are made from them, so a bad entry costs its own cell and not the window. Confirming only
 * posts the return to the level selection; the closing starts when the bus reports that the battle
 * is disposed.
 */
#include "games/ui/window/wGameWin.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

// Keeps the entries of the four known kinds in their order. Nil gives an empty result silently,
// any other value that is no table gives one with a warning, and what names the list in the log.
std::vector<norva::TablePtr> winAwardRecords(const Value& list, const char* what)
{
    std::vector<norva::TablePtr> out;
    if (!list.isTable()) {
        if (!list.isNil())
            norva::Log::w("wGameWin: the", what, "is no list:", norva::toText(list));
        return out;
    }
    for (const Value& entry : list.asTable()->listPart()) {
        const norva::TablePtr record = entry.asTable();
        // An entry that is no table gets an empty type here instead of being read through a null
        // pointer.
        const std::string type = record ? record->string("type") : std::string();
        if (type != ITEM_TYPE_GOLD && type != ITEM_TYPE_DIAMOND && type != ITEM_TYPE_BOX && type != ITEM_TYPE_SKILL) {
            norva::Log::w("wGameWin: an award of an unknown kind in the", what, "skipped:", norva::toText(entry));
            continue;
        }
        out.push_back(record);
    }
    return out;
}

void wGameWin::initInternal()
{
    wFrame::initInternal();
    m_UID = "UI_GAME_WIN";
    panelBgThemeName = "PanelFrame2";
    windowW = 688;
    windowH = 426;
    bottomHeight = 80;
}

void wGameWin::init(const norva::Params& params)
{
    wFrame::init(params);
    auto self = std::static_pointer_cast<wGameWin>(selfWindow());
    setListeners({{MSG_DISPOSE_BATTLE, norva::MsgHandler::method(self, &wGameWin::onDisposeBattle)}});
}

void wGameWin::buildUI(const Args& args)
{
    wFrame::buildUI();
    const auto [topW, topH] = componentTop->getSize();
    addSkinSprite(*componentTop, "pnl_bg_top.png", "top", {0, -14, topW, 50})->setName("spriteTop");
    addSkinSprite(*componentTop, "title_win.png", "top", {0, -34, 290, 80})->setName("spriteTitle");

    const auto [cw, ch] = componentCenter->getSize();
    auto inner = addPanel(*componentCenter, "PanelInner1", 0, 0, cw, ch);
    inner->setName("panelInner");
    auto strip = addSkinSprite(*inner, "frm_win_text.png", "top", {0, 8, 560, 50});
    strip->setName("spriteWinText");
    addLabel(*inner, "<red>恭喜通关</>", 30, (cw - 560) / 2, 8, 560, 50, "center")->setName("labelWinText");

    const double captionY = 66, cellY = 104, leftW = 220;
    addLabel(*inner, "<blue>通关奖励</>", 24, 0, captionY, leftW, 32, "center")->setName("labelPass");
    addLabel(*inner, "<blue>星级奖励</>", 24, leftW, captionY, cw - leftW, 32, "center")->setName("labelStar");
    const auto pass = winAwardRecords(args.awards, "pass list");
    // Only the first pass record gets a cell; with none, passCell stays null.
    if (!pass.empty()) {
        passCell = cWinBonus::create();
        inner->addChild(passCell);
        passCell->setName("passCell");
        place(*passCell, std::floor((leftW - cWinBonus::W) / 2), cellY, cWinBonus::W, cWinBonus::H);
        passCell->setData(pass.front());
    }
    // The star cells start 10 right of the pass column, at 230, and run in one row without
    // wrapping, each a cell width plus CELL_GAP further on.
    double x = leftW + 10;
    for (const auto& record : winAwardRecords(args.firstAwards, "star list")) {
        auto cell = cWinBonus::create();
        inner->addChild(cell);
        // The size is read before the cell is added, so the names count from starCell1.
        cell->setName("starCell" + std::to_string(starCells.size() + 1));
        place(*cell, x, cellY, cWinBonus::W, cWinBonus::H);
        cell->setData(record);
        starCells.push_back(cell);
        x += cWinBonus::W + CELL_GAP;
    }

    const auto [bw, bh] = componentBottom->getSize();
    buttonConfirm = addButton(*componentBottom, "Button", gSkinPath + "t_confirm.png", std::floor((bw - 178) / 2),
                              std::floor((bh - 74) / 2), 178, 74);
    buttonConfirm->setName("buttonConfirm");
    // The handler receives the window as a wFrame, so the cast needs onWindowClick to pass this
    // very window.
    buttonConfirm->setOnClick(onWindowClick([](wFrame& w, norva::Event&) { static_cast<wGameWin&>(w).onClickConfirm(); }));

    // Over the frame: the picture at its upper left and the stars won above the title.
    addSkinSprite(*panelBg, "img_win.png", "leftTop", {-40, -36, 200, 60})->setName("spriteWin");
    // Cuts the value to a whole number from 0 to 3: 5 shows three stars and 2.5 shows two, both
    // with the warning below. A value that numberOf cannot read counts as 0 and logs nothing.
    const int count = std::clamp(static_cast<int>(componentKit::numberOf(args.star).value_or(0)), 0, 3);
    if (componentKit::numberOf(args.star).value_or(0) != count)
        norva::Log::w("wGameWin: stars out of 0 to 3 shown as", count, ":", norva::toText(args.star));
    const double pitch = STAR_SIZE - STAR_OVERLAP;
    // Neighbours overlap, so only the first star adds its full width: three take STAR_SIZE + 2 *
    // pitch, which is 3 * STAR_SIZE - 2 * STAR_OVERLAP. Zero is handled apart, as the formula
    // would still give the width of an overlap.
    const double rowW = count > 0 ? STAR_SIZE + (count - 1) * pitch : 0;
    for (int i = 0; i < count; ++i) {
        // The negative top lifts the row out of the panel, leaving 8 between the stars and its
        // upper edge.
        auto star = addSkinSprite(*panelBg, "ico_bigstar.png", "leftTop",
                                  {std::floor((windowW - rowW) / 2) + i * pitch, -STAR_SIZE - 8, STAR_SIZE, STAR_SIZE});
        star->setName("bigStar" + std::to_string(i + 1));
        stars.push_back(star);
    }
    setWindowOpenningAnimation();
}

void wGameWin::onClickConfirm()
{
    componentKit::playClickSound();
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_BACK_LEVEL, Value(), norva::Table::make()});
}

Value wGameWin::onDisposeBattle(norva::Args)
{
    closeUpOnce();
    return Value();
}

void wGameWin::dispose()
{
    if (isDisposed())
        return;
    passCell.reset();
    starCells.clear();
    stars.clear();
    buttonConfirm.reset();
    wFrame::dispose();
}

} // namespace velkin
