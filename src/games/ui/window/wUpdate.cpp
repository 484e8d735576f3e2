/*
 * Shows the updater's progress and leads on to the splash. The handler for the refresh message is
 * registered in init, so updateUI can run before buildUI as well as after it. Each refresh rereads
 * the shared updater and keeps no copy of its counts; only the flag that the player is leaving
 * lives here.
 */
#include "games/ui/window/wUpdate.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUpdate.h"
#include "games/scenes/SceneSplash.h"
#include "games/ui/window/WindowParts.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

namespace {

std::string wholeText(double n)
{
    // A NaN or infinity has no integer value to cast to, so it reads "0".
    if (!std::isfinite(n))
        return "0";
    // The clamp keeps the cast inside long long; 3.9 gives "3" and 1e20 gives "1000000000000000".
    return std::to_string(static_cast<long long>(std::clamp(std::trunc(n), -1e15, 1e15)));
}

} // namespace

void wUpdate::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wUpdate>(selfWindow());
    setListeners({{MSG_REFRESH_UPDATE, norva::MsgHandler::method(self, &wUpdate::updateUI)}});
    startProcMsg();
}

std::string wUpdate::progressText(const std::string& info, double current, double total)
{
    return info + " " + wholeText(current) + "/" + wholeText(total);
}

bool wUpdate::isDone(double current, double total)
{
    // 0 of 0 is not done: before the updater has counts both are equal, and the button must not
    // change yet. 5 of 5 is done.
    return current == total && current > 0;
}

void wUpdate::buildUI(const Args&)
{
    wBase::buildUI();
    panelFull = addPanel(*this, "PanelBlack", 0, 0, VIEW_W, VIEW_H);
    addComponent(*panelFull, 0, 0, VIEW_W, ROW_H)->setName("title");
    addComponent(*panelFull, 0, ROW_H, VIEW_W, VIEW_H - 2 * ROW_H)->setName("content");
    auto row = addComponent(*panelFull, 0, VIEW_H - ROW_H, VIEW_W, ROW_H);
    progressInfo = addLabel(*row, "", 24, SKIP_W, 0, VIEW_W - 2 * SKIP_W, ROW_H, "center", "center");
    progressInfo->setName("progressInfo");
    buttonSkip = addButton(*row, "Button", "", VIEW_W - SKIP_W, 10, SKIP_W, ROW_H - 20);
    buttonSkip->setText(Value(SKIP_TEXT));
    // The window owns the button and the button owns this callback, so a strong pointer would keep
    // both alive.
    std::weak_ptr<wUpdate> weak = std::static_pointer_cast<wUpdate>(selfWindow());
    buttonSkip->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                     if (auto self = weak.lock(); self && !self->isDisposed())
                                         self->onClickSkip();
                                 }));
    updateUI();
}

Value wUpdate::updateUI(norva::Args)
{
    // A refresh can come before buildUI has made the label.
    if (isDisposed() || !progressInfo)
        return Value();
    const auto& m = gMgrUpdate();
    // With no updater the line shows zero counts and empty info.
    const double current = m ? m->current : 0, total = m ? m->total : 0;
    progressInfo->setText(Value(progressText(m ? m->info : std::string(), current, total)));
    if (isDone(current, total) && buttonSkip)
        buttonSkip->setText(Value(DONE_TEXT));
    return Value();
}

void wUpdate::onClickSkip()
{
    // The splash replaces the update scene, and this window with it; a second tap before that
    // opens nothing more.
    if (m_leaving)
        return;
    m_leaving = true;
    norva::SceneManager::get().openNextScene("scenes/Splash", norva::DisplayObject::make<SceneSplash>());
}

void wUpdate::dispose()
{
    if (isDisposed())
        return;
    // Messages stop before the widgets go.
    stopProcMsg();
    panelFull.reset();
    progressInfo.reset();
    buttonSkip.reset();
    wBase::dispose();
}

} // namespace velkin
