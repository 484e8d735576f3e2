/*
 * Builds the pause view and answers its two buttons by posting to the scene. Resuming posts first,
 * then stops the message handling and animates the button column out; the bus message for going
 * back takes the same path. Leaving for the level selection only posts and does not start the
 * closing here. Once the closing flag is set, later taps on either button do nothing.
 */
#include "games/ui/window/wGamePause.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

using norva::Value;

void wGamePause::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wGamePause>(selfWindow());
    setListeners({{MSG_BACK_LEVEL, norva::MsgHandler::method(self, &wGamePause::onBackLevel)}});
}

void wGamePause::buildUI(const Args&)
{
    using namespace windowParts;
    wBase::buildUI();
    // Starts from no children, so building again does not stack a second panel and column.
    removeChildren();
    startProcMsg();
    // Twice the view's width high: it covers the view on any aspect and takes every touch.
    auto black = addPanel(*this, "PanelBlack", 0, (VIEW_H - 2 * VIEW_W) / 2, VIEW_W, 2 * VIEW_W);
    black->setName("panelBlack");
    windowW = BUTTON_W;
    // Two buttons and a gap: 2 * 86 + 80 = 252. The second button starts at 166 and so ends
    // exactly at 252.
    windowH = 2 * BUTTON_H + GAP;
    componentButtons = addComponent(*this, (VIEW_W - windowW) / 2, (VIEW_H - windowH) / 2, windowW, windowH);
    componentButtons->setName("componentButtons");
    // Weak, so that the buttons, which the window owns, do not keep it alive through their
    // callbacks.
    std::weak_ptr<wGamePause> weak = std::static_pointer_cast<wGamePause>(selfWindow());
    auto tapped = [weak](void (wGamePause::*fn)()) {
        return norva::EventCallback([weak, fn](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                ((*self).*fn)();
        });
    };
    buttonBackGame = addButton(*componentButtons, "Button12", gSkinPath + "t_backgame.png", 0, 0, BUTTON_W, BUTTON_H);
    buttonBackGame->setName("buttonBackGame");
    buttonBackGame->setOnClick(tapped(&wGamePause::onClickBackGame));
    buttonBackLevel = addButton(*componentButtons, "Button12", gSkinPath + "t_backlevel.png", 0, BUTTON_H + GAP,
                                BUTTON_W, BUTTON_H);
    buttonBackLevel->setName("buttonBackLevel");
    buttonBackLevel->setOnClick(tapped(&wGamePause::onClickBackLevel));
    setWindowComponentOpenning(componentButtons);
}

void wGamePause::onClickBackGame()
{
    if (m_closing)
        return;
    // Set before posting, so a resume that arrives while the message is being handled cannot post
    // it again.
    m_closing = true;
    componentKit::playClickSound();
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_RESUME_GAME, Value(), norva::Table::make()});
    stopProcMsg();
    // Without the column there is nothing to animate, so the window is disposed at once.
    if (componentButtons)
        setWindowComponentClosing(componentButtons);
    else
        dispose();
}

void wGamePause::onClickBackLevel()
{
    if (m_closing)
        return;
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_BACK_LEVEL, Value(), norva::Table::make()});
}

Value wGamePause::onBackLevel(norva::Args)
{
    if (!isDisposed())
        onClickBackGame();
    return Value();
}

void wGamePause::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    componentButtons.reset();
    buttonBackGame.reset();
    buttonBackLevel.reset();
    wBase::dispose();
}

} // namespace velkin
