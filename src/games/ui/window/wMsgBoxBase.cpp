/*
 * Gives the message boxes their shared frame, button row, closing path and celebrations. A derived
 * buildUI calls the one here first, because that creates panelCenter, and then fills the panel and
 * may call buildButtons. A click stores its index in m_pressed and calls the virtual
 * onClickButton, which leads to pressButton and closeView. Celebrations run beside this: a bus
 * message starts a driver, m_celebrations holds it while it plays, and release gives it back on
 * completion or disposal.
 */
#include "games/ui/window/wMsgBoxBase.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

// Derived boxes call this first and then overwrite windowW and windowH; a size set before the call
// would be lost.
void wMsgBoxBase::initInternal()
{
    wFrame::initInternal();
    bgThemeName = "PanelEmpty";
    panelBgThemeName = "PanelMsgBox";
    panelBgPadding = {12, 12, 12, 12};
    panelBgGap = {0, 0};
    windowW = 522;
    windowH = 290;
    topHeight = 1;
    bottomHeight = 1;
}

void wMsgBoxBase::init(const norva::Params& params)
{
    wFrame::init(params);
    auto self = std::static_pointer_cast<wMsgBoxBase>(selfWindow());
    // A derived init that calls setListeners again replaces this table and loses the celebrations;
    // addListeners keeps them.
    setListeners({{MSG_SHOW_LEVEL_UP, norva::MsgHandler::method(self, &wMsgBoxBase::showLevelUp)},
                  {MSG_SHOW_NEW_VELKIN, norva::MsgHandler::method(self, &wMsgBoxBase::showNewVelKin)}});
}

void wMsgBoxBase::takeSize(double w, double h)
{
    // Both sides must be positive or neither is taken: 600 by 0 keeps the whole earlier size
    // instead of mixing the two.
    if (w > 0 && h > 0) {
        windowW = w;
        windowH = h;
        return;
    }
    norva::Log::w(className() + ": no box size given (" + norva::toText(Value(w)) + " x " +
                  norva::toText(Value(h)) + "), the base's kept");
}

void wMsgBoxBase::buildUI()
{
    wFrame::buildUI();
    const auto [cw, ch] = componentCenter->getSize();
    panelCenter = addPanel(*componentCenter, "PanelInner3", 0, 0, cw, ch);
}

void wMsgBoxBase::buildButtons(const norva::TablePtr& records, double x, double y, double w, double h)
{
    std::vector<norva::TablePtr> rows;
    if (records)
        for (const Value& v : records->listPart()) {
            if (v.isTable())
                rows.push_back(v.asTable());
            else
                norva::Log::w(className() + ": a button record that is no record, skipped:",
                              norva::toText(v));
        }
    if (rows.empty()) {
        norva::Log::w(className() + ": no buttons given; one that closes the box is shown");
        // This record has no msgId, so pressButton posts nothing for it and goes straight to
        // closing.
        rows.push_back(Table::record(
            {{"themeName", Value("Button")}, {"contentTexture", Value(gSkinPath + "t_confirm.png")}}));
    }
    const double n = double(rows.size());
    // Gaps stand between buttons, not at the ends: three buttons take 3 * BUTTON_W + 60. A row
    // wider than the band gets a negative offset and overhangs it on both sides.
    const double rowW = n * BUTTON_W + (n - 1) * BUTTON_GAP;
    double bx = x + std::floor((w - rowW) * 0.5);
    const double by = y + std::floor((h - BUTTON_H) * 0.5);
    for (const auto& row : rows) {
        std::string theme = row->string("themeName");
        if (theme.empty()) {
            norva::Log::w(className() + ": a button without a theme takes \"Button\"");
            theme = "Button";
        }
        const std::string picture = row->string("contentTexture");
        if (picture.empty())
            norva::Log::w(className() + ": a button without a picture");
        auto b = addButton(*panelCenter, theme, picture, bx, by, BUTTON_W, BUTTON_H);
        // Read before the push, this is the place the button is about to get in buttons,
        // buttonTextures and m_msgIds, so the three lists must grow together.
        const std::size_t index = buttons.size();
        b->setEventListener(norva::Component::EVENT_CLICK,
                            onWindowClick([index](wFrame& box, norva::Event& e) {
                                auto& self = static_cast<wMsgBoxBase&>(box);
                                self.m_pressed = index;
                                self.onClickButton(e);
                            }));
        buttons.push_back(b);
        buttonTextures.push_back(picture);
        m_msgIds.push_back(row->get("msgId"));
        bx += BUTTON_W + BUTTON_GAP;
    }
}

void wMsgBoxBase::pressButton(std::vector<Value> busArgs)
{
    componentKit::playClickSound();
    // An index past the end yields nil, which is handled like a missing id: nothing is posted and
    // the box just closes.
    const Value msgId = m_pressed < m_msgIds.size() ? m_msgIds[m_pressed] : Value();
    if (msgId.isString() && !msgId.asString().empty()) {
        const std::string id = msgId.asString();
        norva::MsgManager::get().postMsgv(id, norva::Args(busArgs.data(), busArgs.size()));
        if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
            (void)scene->postMsg(SceneMessage{id, Value(), Table::make()});
    }
    // Closing follows the posts; if a listener has already closed the box, the guard in closeView
    // turns this into a no-op.
    closeView();
}

void wMsgBoxBase::onClickButton(norva::Event&)
{
    pressButton({});
}

void wMsgBoxBase::closeView()
{
    // A second tap or close message during the fade ends here, so the closing animation is not
    // started again.
    if (isClosing() || isDisposed())
        return;
    wFrame::closeView();
    closingWindow();
}

Value wMsgBoxBase::showLevelUp(norva::Args)
{
    celebrate(LEVEL_UP_ANIM);
    return Value();
}

Value wMsgBoxBase::showNewVelKin(norva::Args)
{
    celebrate(NEW_VELKIN_ANIM);
    return Value();
}

void wMsgBoxBase::celebrate(double animId)
{
    if (isDisposed())
        return;
    auto driver = gfGetAniDriverByAnimID(Value(animId));
    if (!driver)
        return;
    // Membership in this list also tells release that the driver has not been given back yet.
    m_celebrations.push_back(driver);
    driver->setParent(selfWindow());
    driver->setLoc(VIEW_W * 0.5, VIEW_H * 0.5 - 100);
    // The box holds the driver and the driver holds its listener, so a strong pointer to the box
    // in there would form a cycle and keep both alive.
    std::weak_ptr<wMsgBoxBase> weak = std::static_pointer_cast<wMsgBoxBase>(selfWindow());
    std::weak_ptr<AniDriver> weakDriver = driver;
    // Given back on the next frame: the player is still inside its own completion here.
    driver->setCompleteListener(
        [weak, weakDriver](const std::shared_ptr<norva::DisplayObject>&, const std::string&) {
            norva::Executors::callLater([weak, weakDriver] {
                auto self = weak.lock();
                auto d = weakDriver.lock();
                if (self && d)
                    self->release(d);
            });
        });
    driver->play(ANIM_MODE_NORMAL);
}

// Taking the driver by value keeps it alive past the erase, also when dispose passes the list's
// own last element. A driver no longer listed is left alone, so a callback that arrives after
// disposal cannot recycle it twice.
void wMsgBoxBase::release(std::shared_ptr<AniDriver> driver)
{
    auto it = std::find(m_celebrations.begin(), m_celebrations.end(), driver);
    if (it == m_celebrations.end())
        return;
    m_celebrations.erase(it);
    driver->setCompleteListener(nullptr);
    driver->stop();
    driver->setParent(nullptr);
    driver->setLayer(nullptr);
    driver->recycle();
}

void wMsgBoxBase::dispose()
{
    if (isDisposed())
        return;
    // Each release erases the element it was given, so the loop ends. It runs before the frame's
    // own disposal, while the drivers still hang on a whole box.
    while (!m_celebrations.empty())
        release(m_celebrations.back());
    panelCenter.reset();
    buttons.clear();
    wFrame::dispose();
}

} // namespace velkin
