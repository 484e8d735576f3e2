/*
 * Builds a scrolling map of picture tiles, then puts chapter buttons and animations on it from a
 * layout file. The map info table decides how each button looks: refreshButton reads it when the
 * button is made and again on every level button message. A click either collects the chapter's
 * waiting gold or opens the level choice. Tiles, buttons and looping animations share
 * componentLeft as parent, so they scroll together. buildUI must create that component before
 * readLayout can add to it.
 */
#include "games/ui/window/wWorldMap.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/LevelWindowParts.h"
#include "norva/lang/os.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::Value;

namespace {

// The objects of the layout's layer at that position, or nothing.
norva::TablePtr layerObjects(const norva::TablePtr& layers, std::size_t position)
{
    // Positions count from 1: position 2 reads listPart()[1] and needs at least two layers.
    if (!layers || layers->length() < position)
        return nullptr;
    const norva::TablePtr layer = layers->listPart()[position - 1].asTable();
    return layer ? layer->table("objects") : nullptr;
}

} // namespace

void wWorldMap::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wWorldMap>(selfWindow());
    // The listener is registered here, but buildUI starts the message handling and dispose stops
    // it.
    setListeners(
        {{MSG_UPDATE_LEVEL_BUTTON, norva::MsgHandler::method(self, &wWorldMap::onUpdateLevelButton)}});
}

std::string wWorldMap::tilePath(int column, int row)
{
    return std::string(TILE_FOLDER) + "map_" + std::to_string(column) + "_" + std::to_string(row) + ".jpg";
}

void wWorldMap::buildUI(const Args& args)
{
    wBase::buildUI();
    startProcMsg();
    m_mapInfo = args.mapInfo;
    // A missing table is no error: refreshButton then finds no entry for any chapter.
    if (!m_mapInfo)
        norva::Log::w("wWorldMap: no map info; every chapter button is disabled");
    componentView = norva::Component::create();
    addChild(componentView);
    componentView->setSize(VIEW_W, VIEW_H);
    componentView->setPos(0, 0);
    scroller = norva::Scroller::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(componentView))}}));
    scroller->setHBounceEnabled(false);
    scroller->setVBounceEnabled(false);
    componentLeft = norva::Component::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(scroller))}}));
    componentLeft->setSize(TILE_COLUMNS * TILE, EXTENT_H);
    componentLeft->setPos(0, 0);
    componentLeft->setName("componentLeft");
    // Column 14, row 6 sits at 3328, 1280. Names and loops count from 1, hence the minus 1 in the
    // positions.
    for (int r = 1; r <= TILE_ROWS; ++r)
        for (int c = 1; c <= TILE_COLUMNS; ++c) {
            auto tile = norva::Sprite::create(tilePath(c, r));
            componentLeft->addChild(tile);
            tile->setSize(TILE, TILE);
            tile->setPos((c - 1) * TILE, (r - 1) * TILE);
            tile->setTouchEnabled(false);
        }
    // The marker at the far corner sets what the scroller can reach.
    auto marker = norva::Sprite::create();
    componentLeft->addChild(marker);
    marker->setSize(1, 1);
    marker->setPos(TILE_COLUMNS * TILE, EXTENT_H);
    readLayout(norva::os::dofileRes(LAYOUT));
}

void wWorldMap::readLayout(const std::optional<Value>& layout)
{
    const norva::TablePtr root = layout ? layout->asTable() : nullptr;
    const norva::TablePtr layers = root ? root->table("layers") : nullptr;
    if (!layers) {
        norva::Log::e("wWorldMap: the map layout", LAYOUT, "is missing or has no layers; no chapter points");
        return;
    }
    // The click callbacks hold the window weakly, because the window owns the buttons and a strong
    // pointer would keep both alive in a circle.
    std::weak_ptr<wWorldMap> weak = std::static_pointer_cast<wWorldMap>(selfWindow());
    if (const auto points = layerObjects(layers, 2))
        for (const Value& v : points->listPart()) {
            const norva::TablePtr point = v.asTable();
            const auto id = point ? componentKit::numberOf(point->get("name")) : std::nullopt;
            // The name of a point is its chapter id. It must read as a number, since it keys both
            // buttonTable and the map info.
            if (!id || !point->get("x").isNumber() || !point->get("y").isNumber()) {
                norva::Log::w("wWorldMap: a chapter point without a chapter id or a place, skipped");
                continue;
            }
            auto button = cLevelChoose::create(Table::record({{"themeName", Value("ButtonLevel")}}));
            componentLeft->addChild(button);
            // With a size of 72, a point at 500, 300 puts the button's corner at 464, 254.
            button->setSize(BUTTON_SIZE, BUTTON_SIZE);
            // The point is the button's centre (as the hub's tables give centres), 10 points up.
            button->setPos(point->number("x") - BUTTON_SIZE / 2, point->number("y") - 10 - BUTTON_SIZE / 2);
            button->setName(norva::toText(Value(*id)));
            const double chapter = *id;
            button->setEventListener(norva::Component::EVENT_CLICK,
                                     norva::EventCallback([weak, chapter](norva::Event&) {
                                         if (auto self = weak.lock(); self && !self->isDisposed())
                                             self->onClickChapter(chapter);
                                     }));
            // The button enters the table before its first refresh, and later messages reach it
            // only through this table.
            buttonTable[chapter] = button;
            refreshButton(chapter, *button);
        }
    else
        norva::Log::w("wWorldMap: the map layout has no chapter layer; no chapter points");
    // The third layer holds the animations; there the name of a point is an animation id. An
    // absent layer is passed over without a log line.
    if (const auto effects = layerObjects(layers, 3))
        for (const Value& v : effects->listPart()) {
            const norva::TablePtr point = v.asTable();
            const auto id = point ? componentKit::numberOf(point->get("name")) : std::nullopt;
            if (!id) {
                norva::Log::w("wWorldMap: a map animation without an id, skipped");
                continue;
            }
            auto driver = gfGetAniDriverByAnimID(Value(*id));
            if (!driver) {
                norva::Log::w("wWorldMap: no animation", *id, "for the map");
                continue;
            }
            // Unlike a chapter point, an animation without x or y is kept and placed at 0.
            driver->setLoc(point->number("x", 0), point->number("y", 0));
            // Only points of type "loop" are attached and played. The others are still kept in
            // effectTable, so dispose recycles them too.
            if (point->string("type") == "loop") {
                driver->setParent(componentLeft);
                driver->play();
            }
            effectTable.push_back(driver);
        }
}

void wWorldMap::refreshButton(double chapterId, cLevelChoose& button)
{
    const Value& info = m_mapInfo ? m_mapInfo->get(Value(chapterId)) : Value::nil();
    const norva::TablePtr entry = info.asTable();
    // A chapter without an entry, or without any map info, ends up disabled here.
    button.setEnabled(entry && entry->get("unlock").truthy());
    if (entry && entry->get("tax").truthy())
        button.createGold();
}

void wWorldMap::onClickChapter(double chapterId)
{
    auto it = buttonTable.find(chapterId);
    if (it == buttonTable.end())
        return;
    // A copy of the pointer keeps the button alive through the calls below, even if the table
    // changes meanwhile.
    const auto button = it->second;
    // While gold waits, a tap only collects it; opening the level choice takes another tap.
    if (button->hasGold) {
        levelWindowParts::playSound(ID_SRC_SOUND_GOLD);
        button->disposeGold();
        // The flag is cleared in the table as well, otherwise a refresh from this same table would
        // bring the bubble back.
        if (m_mapInfo)
            if (const norva::TablePtr entry = m_mapInfo->get(Value(chapterId)).asTable())
                entry->set("tax", Value(false));
        reqMsgFunc_getCollect(chapterId);
        return;
    }
    componentKit::playClickSound();
    if (auto ui = gMgrUI())
        (void)ui->showLevelChoose(getScene());
}

Value wWorldMap::onUpdateLevelButton(norva::Args)
{
    if (isDisposed())
        return Value();
    // The info is fetched anew and the existing buttons are updated in place; the layout is not
    // read again.
    m_mapInfo = gfGetMapInfo();
    for (const auto& [chapter, button] : buttonTable)
        refreshButton(chapter, *button);
    return Value();
}

void wWorldMap::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // Each driver is stopped and detached from its parent and layer before recycle, so it isn't
    // handed back while still attached to this map.
    for (auto& driver : effectTable) {
        driver->stop();
        driver->setParent(nullptr);
        driver->setLayer(nullptr);
        driver->recycle();
    }
    effectTable.clear();
    buttonTable.clear();
    componentLeft.reset();
    scroller.reset();
    componentView.reset();
    m_mapInfo.reset();
    wBase::dispose();
}

} // namespace velkin
