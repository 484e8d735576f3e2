#pragma once

#include "games/ui/component/cLevel.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/window/wFull.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/PageMark.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The level grid: ten levels to a page, seven pages, the page's stars and number, a page mark.
// The cells are bound once the opening animation has ended, on the page of the first level to
// play. An open level starts its battle; a locked one of a later chapter shows a toast or the
// chapter unlock dialog by the chapter's state. It follows the chapter's purchase ("paySuccess"
// of the unlock row, then the unlock request) and the pushed mission records.
class wLevelChooseNew : public wFull {
public:
    static constexpr const char* UID = "UI_LEVEL_CHOOSE";
    static constexpr const char* TITLE = "t_level_name.png";
    static constexpr double PANEL_W = 905;
    static constexpr double PANEL_H = 440;
    static constexpr double TOP_ROW_H = 56;
    static constexpr double CELL_W = 136;
    static constexpr double CELL_H = 168;
    static constexpr double CELL_GAP_X = 30;
    static constexpr double CELL_GAP_Y = 15;
    static constexpr double PAGE_GAP = 50;
    static constexpr double GRID_W = 5 * CELL_W + 4 * CELL_GAP_X;
    static constexpr double GRID_H = 2 * CELL_H + CELL_GAP_Y;
    static constexpr double ARROW_W = 48;
    static constexpr double ARROW_H = 56;

    using Args = wLevelChooseNewArgs;
    std::string className() const override { return "wLevelChooseNew"; }
    static std::shared_ptr<wLevelChooseNew> create(const norva::Params& params = nullptr)
    {
        return make<wLevelChooseNew>(params);
    }

    void buildUI(const Args& args);
    // The opening animation's end: the list given to the grid, the start page shown.
    void bindGrid();
    // Pages above seven are ignored.
    void updatePage(int page);
    void onClickLevel(cLevel& cell);

    norva::Value onPaySuccess(norva::Args args);
    norva::Value onUpdateSingleMission(norva::Args args);
    norva::Value onConfrimPlay(norva::Args args);
    void dispose() override;

    norva::TablePtr levels;
    std::shared_ptr<norva::ListPanel> listLevel;
    std::shared_ptr<norva::PageMark> pageMark;
    std::shared_ptr<norva::TextLabelBmp> labelLevel;
    std::shared_ptr<cNumber> panelStar;
    std::shared_ptr<norva::Panel> panelLevel;
    std::shared_ptr<norva::Component> componentGrid;
    std::shared_ptr<norva::Sprite> spriteLeft;
    std::shared_ptr<norva::Sprite> spriteRight;
    int curPage = 1;
    std::optional<double> selectId;
    std::optional<double> selectUnlockMission;
    bool bound = false;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void buildGrid();
    void placePageMark();
    void start(double missionId);
    bool m_starting = false;
};

} // namespace velkin
