/*
 * Frames one rectangle of the view with four panels and takes touches on a full-view panel laid
 * over them. buildUI settles the hole from the step record, then adds the panels, the bubble and
 * the finger in that order, the last two working from the centre it stored. A gesture passes from
 * onGesture to hammerFunc, which moves curStep along checkPoints; once the list is finished the
 * script resumes and the window is disposed. With several way points the finger travels, and a
 * timer makes the panels follow it until dispose sets m_timerStopped.
 */
#include "games/ui/window/wGuide.h"

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "games/ui/window/wStoryNew.h"
#include "norva/display/Layer.h"
#include "platform/Clock.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <algorithm>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

constexpr int FAIL_DISPOSE_FRAMES = 3;

// Entries count from 1: x, y, w, h. A null rectangle or an entry that is not a number gives 0, so
// optional offsets can be added without a check.
double coord(const TablePtr& rect, std::size_t i)
{
    return rect ? rect->at(i).asNumber(0) : 0;
}

std::shared_ptr<norva::Panel> panel(const std::string& theme)
{
    return norva::Panel::create(Table::record({{"themeName", Value(theme)}}));
}

void place(norva::Panel& p, double x, double y, double w, double h)
{
    // A hole reaching past the view's edge leaves a negative remainder for the panel on that side:
    // x = -20 asks for a left panel of width -20, which becomes 0.
    p.setSize(std::max(0.0, w), std::max(0.0, h));
    p.setPos(x, y);
}

} // namespace

void wGuide::buildUI(const Args& args)
{
    wBase::buildUI();
    // The overlay works on its own copy: the parsed command serves every later run of the script.
    const TablePtr given = args.step.asTable();
    const TablePtr record = given ? given->deepCopy() : Table::make();
    if (TablePtr points = record->table("checkPoints"))
        checkPoints = points;
    TablePtr pos = record->table("pos");
    if (!pos) {
        // Nil x and y, unlike a 0, make the loop below look for the position in the trigger's
        // data; the size stays 0 by 0.
        pos = Table::list({Value(), Value(), Value(0), Value(0)});
        record->set("pos", Value(pos));
    }
    // A hole without x or y takes them from the trigger's data (the landed item's place), for the
    // first check point and the first way point too.
    const Value data = gGuideMgr() ? gGuideMgr()->curGuideScriptData : Value();
    TablePtr firstCheck = checkPoints->at(1).isTable() ? checkPoints->at(1).asTable()->table("p") : nullptr;
    TablePtr wayPoints = record->table("wayPoints");
    TablePtr firstWay = wayPoints && wayPoints->at(1).isTable() ? wayPoints->at(1).asTable()->table("p") : nullptr;
    // Entry 1 is x and entry 2 is y. Only a coordinate missing from the hole is looked up, but the
    // value found also replaces whatever the first check point and first way point held there, so
    // that hole, touch rectangle and path start agree.
    for (std::size_t i : {std::size_t(1), std::size_t(2)}) {
        if (pos->at(i).isNumber())
            continue;
        const Value v = data.isTable() ? data.asTable()->get(i == 1 ? "x" : "y") : Value();
        if (!v.isNumber()) {
            Log::e("curGuideScriptData is nil in wGuide!");
            failOpen("the hole has no position");
            return;
        }
        // listPart counts from 0 and is written directly, so a rectangle too short to have entry i
        // is left as it is.
        for (const TablePtr& rect : {pos, firstCheck, firstWay})
            if (rect && rect->length() >= i)
                rect->listPart()[i - 1] = v;
    }
    if (!getScene() || !getViewLayer()) {
        Log::e("wGuide: the overlay has no scene");
        failOpen("no scene");
        return;
    }
    const double x = coord(pos, 1), y = coord(pos, 2), w = coord(pos, 3), h = coord(pos, 4);
    // buildBubble and buildFinger read this centre, so it has to be set before they run. A hole at
    // 200, 100 of 80 by 60 has its centre at 240, 130.
    centerX = x + w / 2;
    centerY = y + h / 2;
    guideW = w;
    guideH = h;
    buildPanels(x, y, w, h);
    buildBubble(record);
    buildFinger(record, w, h);
}

void wGuide::failOpen(const char* why)
{
    Log::e("wGuide: the tutorial overlay cannot open:", why, "; its script stops");
    if (auto machine = gCurGameData().curGuideScriptMachine)
        machine->stop();
    // The delayed call holds the window weakly: it does not keep it alive, and if the window is
    // gone by then nothing happens.
    std::weak_ptr<wGuide> weak = std::static_pointer_cast<wGuide>(selfWindow());
    norva::Executors::callLaterFrame(FAIL_DISPOSE_FRAMES, [weak] {
        if (auto self = weak.lock())
            self->dispose();
    });
}

void wGuide::buildPanels(double x, double y, double w, double h)
{
    panelLeft = panel(panelThemeName);
    panelRight = panel(panelThemeName);
    panelTop = panel(panelThemeName);
    panelBottom = panel(panelThemeName);
    panelCircle = panel("PanelCircle");
    for (const auto& p : {panelLeft, panelRight, panelTop, panelBottom, panelCircle}) {
        p->setNeedClick(false);
        addChild(p);
    }
    updatePanelPos(x, y, w, h);
    // Scripted runs read where to tap from here.
    Log::d("wGuide hole: frame", static_cast<double>(plat::Clock::frame()), "at", x, y, w, h);

    // Covers the whole view, not just the hole, because hammerFunc must also see a release outside
    // the hole to start the sequence again.
    panelTouch = panel("PanelEmpty");
    addChild(panelTouch);
    place(*panelTouch, 0, 0, VIEW_W, VIEW_H);
    layerHammer = norva::hammer::Hammer::create(panelTouch);
    // The window owns the recogniser and the recogniser owns this callback, so a strong pointer
    // here would be a cycle that keeps the window alive.
    std::weak_ptr<wGuide> weak = std::static_pointer_cast<wGuide>(selfWindow());
    layerHammer->on("touch drag release", norva::EventCallback([weak](norva::Event& e) {
                        if (auto self = weak.lock(); self && !self->isDisposed())
                            self->onGesture(e);
                    }));
}

void wGuide::onGesture(norva::Event& e)
{
    auto record = e.data.asObjectOf<norva::hammer::GestureRecord>();
    const auto& layer = getViewLayer();
    if (!record || !layer)
        return;
    // Check points are in world coordinates while the gesture's centre is in window coordinates,
    // so it is converted before the test.
    const auto [x, y] = layer->wndToWorld(record->center.x, record->center.y);
    auto keep = selfWindow();
    if (hammerFunc(e.type, x, y))
        dispose();
}

// The bubble goes to the side the arrow points away from: ARROW_DOWN puts it above the hole,
// ARROW_LEFT to its right, and an unknown or absent direction counts as ARROW_UP, below. The clamp
// works only across the arrow's direction; a hole centred at x = 100 gives a bubble centred at
// 300, its left edge at 0.
void wGuide::buildBubble(const TablePtr& record)
{
    double bx = centerX, by = centerY;
    switch (static_cast<int>(record->number("arrowDir", ARROW_UP))) {
    case ARROW_DOWN:
        by = centerY - 160;
        bx = std::clamp(bx, BUBBLE_HALF_W, VIEW_W - BUBBLE_HALF_W);
        break;
    case ARROW_LEFT:
        bx = centerX + 400;
        by = std::clamp(by, BUBBLE_HALF_H, VIEW_H - BUBBLE_HALF_H);
        break;
    case ARROW_RIGHT:
        bx = centerX - 400;
        by = std::clamp(by, BUBBLE_HALF_H, VIEW_H - BUBBLE_HALF_H);
        break;
    default:
        by = centerY + 160;
        bx = std::clamp(bx, BUBBLE_HALF_W, VIEW_W - BUBBLE_HALF_W);
        break;
    }
    const TablePtr offset = record->table("panelPos");
    story = cStory::create(Table::record({{"direction", Value(STORY_DIRECTION_LEFT)}, {"needClick", Value(true)}}));
    addChild(story);
    // The picture stands above the bubble and may cover part of the hole: only the bubble keeps
    // touches from the gesture recogniser.
    story->spriteHead->setTouchEnabled(false);
    // bx and by are the bubble's centre, while the position is its corner: 500, 400 becomes 200,
    // 280. The script's offset is added after the clamp and is not limited.
    story->setPos(bx - BUBBLE_HALF_W + coord(offset, 1), by - BUBBLE_HALF_H + coord(offset, 2));
    const std::string head = record->string("headIcon");
    story->setHead(head.empty() ? std::string(cStory::PLACEHOLDER_HEAD) : head, record->string("name"));
    story->setText(record->string("text"));
}

void wGuide::buildFinger(const TablePtr& record, double w, double h)
{
    arrowDriver = gfGetAniDriverByAnimID(Value(ID_ANIM_FINGER));
    // The finger is optional: without it the window still opens and takes touches, with the hole
    // staying where buildPanels put it.
    if (!arrowDriver || !arrowDriver->getRealPlayer()) {
        Log::e("wGuide: no finger animation", ID_ANIM_FINGER);
        return;
    }
    auto finger = arrowDriver->getRealPlayer();
    arrowDriver->setParent(selfWindow());
    const TablePtr offset = record->table("arrowPos");
    arrowDriver->setLoc(centerX + coord(offset, 1) + FINGER_DX, centerY + coord(offset, 2) + FINGER_DY);
    arrowDriver->play();
    finger->setTouchEnabled(false);

    // With no way point or a single one, the finger keeps playing its own animation at the hole's
    // centre and the hole does not move.
    const TablePtr wayPoints = record->table("wayPoints");
    if (!wayPoints || wayPoints->length() <= 1)
        return;
    // Offset from a way point's corner to the finger; the timer below subtracts it again. For a
    // hole of 80 by 60 it is 67, 71, so way point 300, 200 puts the finger at 367, 271 and the
    // hole back at 300, 200.
    const double ox = w / 2 + FINGER_DX, oy = h / 2 + FINGER_DY;
    auto rect = [&](std::size_t i) { return wayPoints->at(i).isTable() ? wayPoints->at(i).asTable()->table("p") : nullptr; };
    auto path = norva::Animation::create(finger);
    // The finger fades in at the first way point and out at the last, which hides its jump back
    // when the path repeats.
    path->setLoc(coord(rect(1), 1) + ox, coord(rect(1), 2) + oy)
        .setColor(0, 0, 0, 0)
        .seekColor(1, 1, 1, 1, 0.1);
    for (std::size_t i = 2; i <= wayPoints->length(); ++i)
        path->seekLoc(coord(rect(i), 1) + ox, coord(rect(i), 2) + oy, 0, 1).wait(0.2);
    path->wait(0.1).seekColor(0, 0, 0, 0, 0.1);
    fingerAnim = norva::Animation::create(finger);
    fingerAnim->loop(-1, path);
    arrowDriver->stop();
    fingerAnim->play();

    std::weak_ptr<wGuide> weak = std::static_pointer_cast<wGuide>(selfWindow());
    std::weak_ptr<norva::DisplayObject> weakFinger = finger;
    // Moves the hole with the finger at its original size; the sizes in the way points are not
    // used. The check points stay fixed, so touches are judged by them and not by the moving hole.
    norva::Executors::callLoopForTime(PANEL_UPDATE_SECONDS, [weak, weakFinger, ox, oy, w, h] {
        auto self = weak.lock();
        auto f = weakFinger.lock();
        if (!self || !f || self->isDisposed() || self->m_timerStopped)
            return true;
        const auto loc = f->getLoc();
        self->updatePanelPos(loc[0] - ox, loc[1] - oy, w, h);
        return false;
    });
}

// The side panels take the full height and the top and bottom ones only the hole's width, so the
// four meet without overlapping. For a hole at 200, 100 of 80 by 60, the left panel ends at x =
// 200, the right one starts at 280, and the other two span the 80 between them.
void wGuide::updatePanelPos(double x, double y, double w, double h)
{
    if (!panelLeft)
        return;
    place(*panelLeft, 0, 0, x, VIEW_H);
    place(*panelRight, x + w, 0, VIEW_W - x - w, VIEW_H);
    place(*panelTop, x, 0, w, y);
    place(*panelBottom, x, y + h, w, VIEW_H - y - h);
    place(*panelCircle, x, y, w, h);
}

// One event passes at most one check point, and only if both its kind and its position match. With
// a touch in A and a release in B, the touch moves curStep to 2, drags change nothing, and the
// release in B makes it 3, past the total of 2. An empty list is complete at the first event of
// whatever kind.
bool wGuide::hammerFunc(const std::string& kind, double x, double y)
{
    const std::size_t total = checkPoints->length();
    if (curStep <= total) {
        const TablePtr point = checkPoints->at(curStep).asTable();
        const TablePtr rect = point ? point->table("p") : nullptr;
        if (point && point->string("e") == kind && rect &&
            gfPointInRect(x, y, coord(rect, 1), coord(rect, 2), coord(rect, 3), coord(rect, 4)))
            ++curStep;
    }
    if (curStep > total) {
        if (auto machine = gCurGameData().curGuideScriptMachine)
            machine->resume();
        return true;
    }
    // A release that does not complete the list sends it back to the first check point, even if
    // that release matched one, so the whole sequence must be done in a single press.
    if (kind == "release")
        curStep = 1;
    return false;
}

void wGuide::dispose()
{
    if (isDisposed())
        return;
    m_timerStopped = true;
    if (layerHammer)
        layerHammer->dispose();
    layerHammer.reset();
    // Stopped before the finger is recycled below; otherwise the path could go on moving a finger
    // that has already been handed to another user.
    if (fingerAnim)
        fingerAnim->stop();
    fingerAnim.reset();
    // The finger goes back to its pool, so it leaves the window before the window's children go.
    if (arrowDriver) {
        arrowDriver->stop();
        arrowDriver->setParent(nullptr);
        arrowDriver->setLayer(nullptr);
        arrowDriver->recycle();
    }
    arrowDriver.reset();
    story.reset();
    wBase::dispose();
}

void registerGuideWindows()
{
    registerWindowClass<wGuide>();
    registerWindowClass<wStoryNew>();
}

} // namespace velkin
