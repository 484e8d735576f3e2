/*
 * Carries a game window from creation to disposal: init registers its four states and joins the
 * GUI state machine, dispose leaves it again, and the build and close steps raise tutorial
 * triggers. The window's opening and closing animations end in playOn, which calls back into the
 * window on completion. Opening ones pass that on to an optional callback, while closing ones
 * dispose the window there, so it stays alive until its animation has finished.
 */
#include "games/ui/window/wBase.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/model/FSMRoot.h"
#include "games/system/guide/TutorialSeams.h"
#include "norva/display/Sprite.h"

namespace velkin {

using norva::Animation;
using norva::Value;

namespace {

// A new pivot that leaves the object where it is on the screen.
void pivotInPlace(norva::DisplayObject& o, double px, double py)
{
    const auto piv = o.getPiv();
    const auto loc = o.getLoc();
    o.setPiv(px, py, piv[2]);
    // The location moves by the same amount as the pivot: taking the pivot from 0 to 480 takes a
    // location of 10 to 490. This matches at full scale, so callers do it before an animation
    // shrinks the object.
    o.setLoc(loc[0] + px - piv[0], loc[1] + py - piv[1], loc[2]);
}

} // namespace

void wBase::init(const norva::Params& params)
{
    norva::View::init(params);
    registerState<wBase>(ST_UI_CREATE, &wBase::createEnter, &wBase::createExecute, &wBase::createLeave);
    registerState<wBase>(ST_UI_BUILD, &wBase::buildEnter, &wBase::buildExecute, &wBase::buildLeave);
    registerState<wBase>(ST_UI_STANDBY, &wBase::standByEnter, &wBase::standByExecute, &wBase::standByLeave);
    registerState<wBase>(ST_UI_LEAVE, &wBase::leaveEnter, &wBase::leaveExecute, &wBase::leaveLeave);
    m_currentStateID = ST_UI_CREATE;
    // Joining comes last, when the states and the current state id are set, so the root receives a
    // window that is ready to run.
    if (auto& root = gUIFSMRoot())
        root->addObject(selfWindow());
}

std::shared_ptr<wBase> wBase::selfWindow()
{
    // Needs the window to be owned by a shared pointer already, so it cannot be used in a
    // constructor.
    return std::dynamic_pointer_cast<wBase>(shared_from_this());
}

void wBase::raiseTrigger(const char* suffix) const
{
    // A window without a UID raises nothing. With the UID "shop" the triggers are "shop_open" and
    // "shop_close".
    if (!m_UID)
        return;
    if (auto& run = tutorialSeams().runGuide)
        run(*m_UID + suffix, norva::Value());
}

void wBase::buildUI()
{
    raiseTrigger("_open");
}

void wBase::closeView()
{
    raiseTrigger("_close");
}

void wBase::dispose()
{
    if (m_disposing || isDisposed())
        return;
    // Set before any teardown, so a second call made while the first is still running returns at
    // once.
    m_disposing = true;
    if (auto& root = gUIFSMRoot())
        root->removeObject(*this);
    norva::View::dispose();
}

// Plays the animation and calls fn with this window when it completes. The callback holds the
// window weakly, so it does not keep it alive, and fn is skipped when the window has gone or been
// disposed in the meantime.
std::shared_ptr<Animation> wBase::playOn(const std::shared_ptr<Animation>& anim, std::function<void(wBase&)> fn)
{
    std::weak_ptr<wBase> weak = selfWindow();
    auto context = norva::Table::make();
    context->set("onComplete", Value(norva::makeFunction([weak, fn](norva::Args) -> Value {
                     if (auto w = weak.lock(); w && !w->isDisposed() && fn)
                         fn(*w);
                     return Value();
                 })));
    anim->play(context);
    return anim;
}

std::shared_ptr<Animation> wBase::slideIn(double fromY, double seconds, plat::Ease ease, Done onComplete)
{
    setVisible(true);
    auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(shared_from_this()));
    // The start is set outright and the slide ends at 0, 0, so a window that opens this way rests
    // at the origin wherever it was before.
    anim->setLoc(0, fromY).seekLoc(0, 0, 0, seconds, ease);
    return playOn(anim, [onComplete](wBase&) {
        if (onComplete)
            onComplete();
    });
}

std::shared_ptr<Animation> wBase::slideOut(double toY)
{
    auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(shared_from_this()));
    anim->seekLoc(0, toY, 0, 0.5, plat::Ease::EaseOut);
    return playOn(anim, [](wBase& w) { w.dispose(); });
}

std::shared_ptr<Animation> wBase::setWindowOpenningAnimation(Done onComplete)
{
    // 20 / 24 is about 0.83 seconds.
    return slideIn(-400, 20.0 / 24.0, plat::Ease::Bounce, std::move(onComplete));
}

std::shared_ptr<Animation> wBase::setWindowOpenningUpAnim(Done onComplete)
{
    // Up and Down name the direction of travel: Up goes from y 300 to 0 when opening and on to
    // -600 when closing, and Down mirrors this.
    return slideIn(300, 0.8, plat::Ease::EaseIn, std::move(onComplete));
}

std::shared_ptr<Animation> wBase::setWindowOpenningDownAnim(Done onComplete)
{
    return slideIn(-300, 0.8, plat::Ease::EaseIn, std::move(onComplete));
}

std::shared_ptr<Animation> wBase::setWindowClosingUpAnim()
{
    return slideOut(-600);
}

std::shared_ptr<Animation> wBase::setWindowClosingDownAnim()
{
    return slideOut(600);
}

std::shared_ptr<Animation> wBase::setWindowComponentOpenning(const norva::DisplayObjectPtr& component, Done onComplete)
{
    // With no component nothing plays and onComplete is not called, so a caller that waits for it
    // has to check for null.
    if (!component)
        return nullptr;
    // Scaling works around the pivot, so it goes to the middle first; otherwise the component
    // would grow out of its old pivot.
    pivotInPlace(*component, windowW / 2, windowH / 2);
    auto colour = Animation::create(component);
    colour->seekColor(1, 1, 1, 1, 0.5, plat::Ease::EaseIn);
    auto scale = Animation::create(component);
    scale->seekScl(1, 1, 1, 0.5, plat::Ease::EaseIn);
    auto anim = Animation::create(component);
    // The start values are applied first, then both parts run together: from transparent at a
    // fifth of the size to full in half a second.
    anim->setColor(0, 0, 0, 0).setScl(0.2, 0.2).parallel({colour, scale});
    return playOn(anim, [onComplete](wBase&) {
        if (onComplete)
            onComplete();
    });
}

std::shared_ptr<Animation> wBase::setWindowComponentClosing(const norva::DisplayObjectPtr& component)
{
    // Without a component the window is not disposed either; the null result is the only sign of
    // it.
    if (!component)
        return nullptr;
    auto colour = Animation::create(component);
    colour->seekColor(0, 0, 0, 0, 0.35, plat::Ease::EaseIn);
    auto scale = Animation::create(component);
    scale->seekScl(0, 0, 1, 0.35, plat::Ease::EaseIn);
    auto anim = Animation::create(component);
    // No start values are set, so a close during the opening goes on from the colour and scale
    // reached so far.
    anim->parallel({colour, scale});
    // Disposes the whole window, not just the component that was animated.
    return playOn(anim, [](wBase& w) { w.dispose(); });
}

std::shared_ptr<Animation> wBase::setWindowOpenning(Done onComplete)
{
    auto self = std::static_pointer_cast<norva::DisplayObject>(shared_from_this());
    pivotInPlace(*self, VIEW_W / 2, VIEW_H / 2);
    auto colour = Animation::create(self);
    colour->seekColor(1, 1, 1, 1, 0.4, plat::Ease::EaseIn);
    auto scale = Animation::create(self);
    scale->seekScl(1, 1, 1, 0.4, plat::Ease::EaseIn);
    auto anim = Animation::create(self);
    anim->setColor(0, 0, 0, 0).setScl(0.3, 0.3).parallel({colour, scale});
    return playOn(anim, [onComplete](wBase&) {
        if (onComplete)
            onComplete();
    });
}

std::shared_ptr<Animation> wBase::setWindowClosing()
{
    auto self = std::static_pointer_cast<norva::DisplayObject>(shared_from_this());
    // If the opening has already put the pivot here, the shift is 0 and nothing moves.
    pivotInPlace(*self, VIEW_W / 2, VIEW_H / 2);
    auto colour = Animation::create(self);
    colour->seekColor(0, 0, 0, 0, 0.4, plat::Ease::EaseIn);
    auto scale = Animation::create(self);
    scale->seekScl(0, 0, 1, 0.4, plat::Ease::EaseIn);
    auto anim = Animation::create(self);
    anim->parallel({colour, scale});
    return playOn(anim, [](wBase& w) { w.dispose(); });
}

void wBase::showNoOpenTip(const norva::DisplayObjectPtr& widget)
{
    if (!widget)
        return;
    auto tip = norva::Sprite::create(gSkinPath + "t_noopen.png");
    tip->setSize(244, 40);
    addChild(tip);
    const auto [x, y] = widget->getWorldLoc();
    tip->setLoc(x, y);
    auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(tip));
    // The tip drifts by 100 along y for one second from where it was put, then disposes itself.
    anim->moveLoc(0, -100, 0, 1, plat::Ease::EaseOut);
    // playOn is not used because the end concerns the tip, not the window. The weak pointer leaves
    // nothing to do if the tip has already gone.
    std::weak_ptr<norva::Sprite> weak = tip;
    auto context = norva::Table::make();
    context->set("onComplete", Value(norva::makeFunction([weak](norva::Args) -> Value {
                     if (auto t = weak.lock())
                         t->dispose();
                     return Value();
                 })));
    anim->play(context);
}

} // namespace velkin
