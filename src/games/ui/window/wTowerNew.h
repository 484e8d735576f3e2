#pragma once

#include "games/globals/TowerItem.h"
#include "games/ui/component/cTowerBattle.h"
#include "games/ui/window/HeroPanel.h"
#include "games/ui/window/wBase.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/gui/ListPanel.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The hero roster: a strip of hero cards along the bottom and, above it, the info panel of the
// selected hero. While placing (opened from a hub base) a card dragged above the drag line hands
// its hero to the hub ("createTower") and the hub carries it; the roster's cards and its
// scroller let every touch through to the hub's recogniser below, and the scroller lets go of a
// finger above the line. While viewing (the menu key "velkin") the panel shows the selected
// hero. The record of the seating ("battleTower") is saved when the roster closes from placing.
class wTowerNew : public wBase, public norva::MsgHandler {
public:
    static constexpr const char* UID = "UI_TOWER_NEW";
    std::string className() const override { return "wTowerNew"; }
    static std::shared_ptr<wTowerNew> create(const norva::Params& params = nullptr)
    {
        return make<wTowerNew>(params);
    }
    using Args = wTowerNewArgs;
    void buildUI(const Args& args);

    // The bus messages.
    norva::Value onSelectTower(norva::Args args);
    norva::Value onUpdateTower(norva::Args args);
    norva::Value onUpdateList(norva::Args args);
    norva::Value onSortList(norva::Args args);
    norva::Value onShowPanel(norva::Args args);
    norva::Value onCloseReady(norva::Args args);

    void selectTower(const TowerItemPtr& record);
    void updateList();
    void onClickConfirm();
    void onClickBack();
    // The close step: in placing only, hides the confirm button, saves the seating and closes;
    // true when it closed.
    bool closeReady();
    void closeView() override;
    void dispose() override;

    // A card's gesture at a view point.
    void onCardGesture(const std::shared_ptr<cTowerBattle>& card, const std::string& type, double x, double y);

    int status = 1;
    std::vector<TowerItemPtr> records;
    TowerItemPtr selected;
    HeroPanel heroPanel;
    std::shared_ptr<norva::Component> componentTop;
    std::shared_ptr<norva::Component> componentStrip;
    std::shared_ptr<norva::ListPanel> listTower;
    std::shared_ptr<norva::Sprite> spriteStripBg, spriteLeft, spriteRight;
    std::shared_ptr<norva::Panel> panelNumber;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;
    std::shared_ptr<norva::ButtonEx> buttonConfirm;
    std::shared_ptr<norva::hammer::Hammer> scrollerHammer;
    // Cards made by the list (at most its pool) and hand-overs posted, for tests and the
    // benchmark.
    int handOvers = 0;
    bool isClosing() const { return m_closing; }

protected:
    void init(const norva::Params& params) override;

private:
    void buildStrip();
    void slidePanel(bool in);
    norva::TablePtr recordTable() const;
    bool m_closing = false;
};

} // namespace velkin
