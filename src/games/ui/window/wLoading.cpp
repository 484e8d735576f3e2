/*
 * Covers the view with a splash picture, a caption and a looping dot animation until a message
 * takes the window down. init registers the close message, buildUI starts message processing and
 * the animation, and closeLoading leads straight to dispose, which stops both.
 */
#include "games/ui/window/wLoading.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/ui/window/WindowParts.h"

namespace velkin {

using namespace windowParts;
using norva::Value;

void wLoading::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wLoading>(selfWindow());
    setListeners({{MSG_CLOSE_LOADING, norva::MsgHandler::method(self, &wLoading::closeLoading)}});
}

void wLoading::buildUI(const Args&)
{
    wBase::buildUI();
    startProcMsg();
    spriteBg = norva::Sprite::create(std::string("games/r/img/ui/bg_splash.png"));
    addChild(spriteBg);
    place(*spriteBg, 0, 0, VIEW_W, VIEW_H);
    const auto [lx, ly] = anchored(VIEW_W, VIEW_H, CAPTION_W, CAPTION_H, "bottom", CAPTION_DX, CAPTION_DY);
    spriteLoading = norva::Sprite::create(gSkinPath + "loading.png");
    addChild(spriteLoading);
    place(*spriteLoading, lx, ly, CAPTION_W, CAPTION_H);

    std::vector<std::shared_ptr<norva::Animation>> beats;
    // Centres lie DOT + DOT_GAP = 30 apart, at lx + 170, lx + 200 and lx + 230.
    for (std::size_t i = 0; i < dots.size(); ++i) {
        auto dot = norva::Sprite::create(gSkinPath + "point.png");
        addChild(dot);
        dot->setSize(DOT, DOT);
        // A sprite stands on its centre: it grows about it, on the caption's middle line.
        dot->setLoc(lx + CAPTION_W + DOT_GAP + double(i) * (DOT + DOT_GAP) + DOT / 2, ly + CAPTION_H / 2);
        dots[i] = dot;
        auto beat = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(dot));
        // Each beat grows its dot to 1.5 times its size in 0.15 seconds and then sets it back to
        // 1, so a round of three takes about 0.45 seconds.
        beat->seekScl(1.5, 1.5, 1, DOT_SECONDS, plat::Ease::Linear).setScl(1, 1);
        beats.push_back(beat);
    }
    auto round = norva::Animation::create();
    round->sequence(beats);
    dotsAnim = norva::Animation::create();
    dotsAnim->loop(0, round);
    dotsAnim->play();
}

Value wLoading::closeLoading(norva::Args)
{
    dispose();
    return Value();
}

void wLoading::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // The animation is null if the window goes before buildUI has made it.
    if (dotsAnim)
        dotsAnim->stop();
    dotsAnim.reset();
    wBase::dispose();
}

} // namespace velkin
