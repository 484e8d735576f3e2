#pragma once

#include "games/factory/AniDriver.h"
#include "games/ui/component/cLevelChoose.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/Component.h"
#include "norva/gui/Scroller.h"
#include "norva/util/MsgHandler.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The scrolling world map: 14 x 6 tiles, one button per chapter point of the map's layout file
// (enabled while the chapter is open, with a bubble while its gold waits), and the layout's
// animations. A tap collects the gold, or opens the level grid. A point the map info lacks
// shows a disabled button. Nothing in the game opens it.
class wWorldMap : public wBase, public norva::MsgHandler {
public:
    static constexpr const char* LAYOUT = "games/r/map/w/world";
    static constexpr const char* TILE_FOLDER = "games/r/map/w/map/";
    static constexpr int TILE_COLUMNS = 14;
    static constexpr int TILE_ROWS = 6;
    static constexpr double TILE = 256;
    static constexpr double EXTENT_H = 1400;
    static constexpr double BUTTON_SIZE = 72;

    using Args = wWorldMapArgs;
    std::string className() const override { return "wWorldMap"; }
    static std::shared_ptr<wWorldMap> create(const norva::Params& params = nullptr)
    {
        return make<wWorldMap>(params);
    }

    void buildUI(const Args& args);
    // Adds the chapter points and animations of a parsed layout; a missing or malformed one
    // (no layers, points without an id or a place) adds nothing of what it lacks, logged.
    void readLayout(const std::optional<norva::Value>& layout);
    void onClickChapter(double chapterId);
    norva::Value onUpdateLevelButton(norva::Args args);
    void dispose() override;

    // "map_<column>_<row>.jpg" of the tile folder, counted from 1.
    static std::string tilePath(int column, int row);

    std::map<double, std::shared_ptr<cLevelChoose>> buttonTable;
    std::vector<std::shared_ptr<AniDriver>> effectTable;
    std::shared_ptr<norva::Component> componentView;
    std::shared_ptr<norva::Scroller> scroller;
    std::shared_ptr<norva::Component> componentLeft;

protected:
    void init(const norva::Params& params) override;

private:
    void refreshButton(double chapterId, cLevelChoose& button);
    norva::TablePtr m_mapInfo;
};

} // namespace velkin
