/*
 * Builds the named scene transitions as unplayed animations and registers them with the scene
 * manager. Apart from changeNow, each takes its duration and ease from timingOf; the parts made
 * for the two scenes are then joined in parallel or, for fade, in sequence. registerTransitions
 * wraps each function in a factory whose result plays the animation and passes its completion on.
 * The default seconds and ease are shared by the whole module and read while an animation is
 * built, so a later change leaves built ones alone.
 */
#include "norva/display/SceneAnimation.h"

#include "norva/core/Application.h"
#include "norva/display/Graphics.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/gui/ext/EaseType.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace norva::SceneAnimation {

namespace {

double g_second = DEFAULT_SECOND;
std::optional<plat::Ease> g_ease = plat::Ease::Smooth;

// The dimming layer keeps its black backdrop alive: a layer holds its props, not the display
// objects behind them.
class PopUpLayer : public Layer {
public:
    std::shared_ptr<Graphics> backdrop;
};

struct Timing {
    double seconds;
    std::optional<plat::Ease> ease;
};

// Starts from the module defaults and replaces only what the record validly gives: an unknown ease
// name, a fraction such as 1.5 or a number outside the ease table leaves the default ease in
// place.
Timing timingOf(const Params& params)
{
    Timing t{g_second, g_ease};
    if (!params)
        return t;
    if (const Value& sec = params->get("sec"); sec.isNumber())
        t.seconds = sec.asNumber();
    const Value& ease = params->get("ease");
    if (ease.isString()) {
        if (auto e = Ease::find(ease.asString()))
            t.ease = e;
    } else if (ease.isNumber()) {
        const double n = ease.asNumber();
        const auto& table = plat::easeTable();
        // The range is checked before the cast, as converting an out-of-range double to int is
        // undefined.
        if (n >= 0 && n < static_cast<double>(table.size()) && n == std::floor(n))
            t.ease = static_cast<plat::Ease>(static_cast<int>(n));
    }
    return t;
}

DisplayObjectPtr displayOf(const ScenePtr& scene)
{
    return std::dynamic_pointer_cast<DisplayObject>(scene);
}

// displayOf gives null for a missing scene, or for one that is no display object, and the
// animation then has no target.
AnimationPtr on(const ScenePtr& scene, const Timing& t)
{
    return Animation::create(displayOf(scene), t.seconds, t.ease);
}

AnimationPtr together(std::vector<AnimationPtr> parts)
{
    auto holder = Animation::create();
    holder->parallel(std::move(parts));
    return holder;
}

// B's colour, visibility, top-left corner, scale and rotation put back; the transition
// appends its own commands for B to the same animation.
AnimationPtr resetOf(const ScenePtr& b, const Timing& t)
{
    auto r = on(b, t);
    r->setColor(1, 1, 1, 1).setVisible(true).setLeft(0).setTop(0).setScl(1, 1, 1).setRot(0, 0, 0);
    return r;
}

// The height or width to slide by: A's, else B's when there is no A.
double extentOf(const ScenePtr& a, const ScenePtr& b, bool height)
{
    for (const ScenePtr& s : {a, b})
        if (auto d = displayOf(s))
            return height ? d->getHeight() : d->getWidth();
    return 0;
}

// Both scenes move by the same offset, B starting one extent away on the opposite side.
// slideToLeft with width 320 has dx -320: A goes from left 0 to -320 while B goes from 320 to 0.
AnimationPtr slide(const ScenePtr& a, const ScenePtr& b, const Params& params, double dx, double dy,
                   bool showA)
{
    const Timing t = timingOf(params);
    auto outgoing = on(a, t);
    if (showA)
        outgoing->setVisible(true);
    if (dx != 0)
        outgoing->setLeft(0).setTop(0);
    outgoing->moveLoc(dx, dy, 0).setVisible(false);
    auto incoming = resetOf(b, t);
    incoming->setLeft(-dx).setTop(-dy).moveLoc(dx, dy, 0);
    // Sets the moved coordinate to exactly 0 at the end, so rounding in the move cannot leave B
    // slightly off.
    if (dx != 0)
        incoming->setLeft(0);
    else
        incoming->setTop(0);
    return together({outgoing, incoming});
}

} // namespace

void setDefaultSecond(double seconds)
{
    g_second = seconds;
}

double getDefaultSecond()
{
    return g_second;
}

void setDefaultEaseType(std::optional<plat::Ease> ease)
{
    g_ease = ease;
}

std::optional<plat::Ease> getDefaultEaseType()
{
    return g_ease;
}

void resetState()
{
    g_second = DEFAULT_SECOND;
    g_ease = plat::Ease::Smooth;
}

AnimationPtr changeNow(const ScenePtr& a, const ScenePtr& b, const Params&)
{
    const Timing t{0, g_ease};
    auto hide = on(a, t);
    hide->setVisible(false);
    return together({hide, resetOf(b, t)});
}

AnimationPtr popIn(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    const Timing t = timingOf(params);
    std::shared_ptr<PopUpLayer> layer;
    // With no A, or an A that is no group, the layer stays null and the dimming animation has no
    // target.
    if (auto below = std::dynamic_pointer_cast<Group>(a)) {
        layer = DisplayObject::make<PopUpLayer>();
        layer->setName(POPUP_LAYER_NAME);
        layer->setColor(0, 0, 0, 0);
        const Application& app = Application::get();
        // The view size falls back to the application's when the layer has none; the extra unit
        // makes the backdrop slightly larger than the view.
        const double w = layer->getViewWidth().value_or(app.viewWidth) + 1;
        const double h = layer->getViewHeight().value_or(app.viewHeight) + 1;
        layer->backdrop = Graphics::create(Table::record({{"size", Table::list({w, h})}}));
        layer->backdrop->setPenColor(0, 0, 0, 1).fillRect();
        layer->backdrop->setLayer(layer);
        below->addChild(layer);
    }
    auto dim = Animation::create(layer, t.seconds, t.ease);
    // The layer starts at alpha 0 with a black backdrop, so reaching 0.5 darkens A by about half.
    dim->seekColor(0.5, 0.5, 0.5, 0.5);

    auto fadeIn = on(b, t);
    fadeIn->setColor(0, 0, 0, 0).seekColor(1, 1, 1, 1);
    auto grow = on(b, t);
    grow->setScl(0.5, 0.5, 1).seekScl(1, 1, 1);
    // The reset commands come first and put B at full colour and scale; the parallel parts then
    // set their own start values, clear and half size, before animating back to 1.
    auto incoming = resetOf(b, t);
    incoming->parallel({fadeIn, grow});
    return together({dim, incoming});
}

AnimationPtr popOut(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    const Timing t = timingOf(params);
    auto fadeOut = on(a, t);
    fadeOut->seekColor(0, 0, 0, 0).setVisible(false);
    auto shrink = on(a, t);
    shrink->seekScl(0.5, 0.5, 1);

    auto below = std::dynamic_pointer_cast<Group>(b);
    // The name given in popIn is what connects the two transitions. When no layer is found, undim
    // has no target and gets no removal step.
    DisplayObjectPtr layer = below ? below->getChildByName(POPUP_LAYER_NAME) : nullptr;
    auto undim = Animation::create(layer, t.seconds, t.ease);
    undim->seekColor(0, 0, 0, 0);
    if (layer) {
        // The search goes down into B's children, so the layer leaves whichever group holds
        // it: one left behind would be found by the next popOut ahead of a fresh one.
        std::weak_ptr<DisplayObject> weakLayer = layer;
        // Removal follows the fade in the same animation, so the layer leaves only once it is
        // clear.
        undim->callFunc([weakLayer](Animation&) {
            auto gone = weakLayer.lock();
            if (!gone)
                return;
            if (auto from = std::dynamic_pointer_cast<Group>(gone->getParent()))
                from->removeChild(gone);
        });
    }
    return together({fadeOut, shrink, undim});
}

AnimationPtr fade(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    const Timing t = timingOf(params);
    // B is made clear first, as it could otherwise show while A fades. The fades run in turn: at
    // 0.4 seconds each they take 0.8 together.
    auto hideB = on(b, t);
    hideB->setColor(0, 0, 0, 0);
    auto outgoing = on(a, t);
    outgoing->setVisible(true).fadeOut().setVisible(false);
    auto incoming = resetOf(b, t);
    incoming->fadeIn();
    auto holder = Animation::create();
    holder->sequence({hideB, outgoing, incoming});
    return holder;
}

AnimationPtr crossFade(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    const Timing t = timingOf(params);
    auto outgoing = on(a, t);
    outgoing->setVisible(true).fadeOut().setVisible(false);
    // These are the parts used by fade, but overlapping, so the change takes one duration and not
    // two.
    auto incoming = resetOf(b, t);
    incoming->fadeIn();
    return together({outgoing, incoming});
}

AnimationPtr slideToTop(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    return slide(a, b, params, 0, -extentOf(a, b, true), true);
}

AnimationPtr slideToBottom(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    return slide(a, b, params, 0, extentOf(a, b, true), false);
}

AnimationPtr slideToLeft(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    return slide(a, b, params, -extentOf(a, b, false), 0, false);
}

AnimationPtr slideToRight(const ScenePtr& a, const ScenePtr& b, const Params& params)
{
    return slide(a, b, params, extentOf(a, b, false), 0, false);
}

const std::vector<std::pair<std::string, Transition>>& transitions()
{
    static const std::vector<std::pair<std::string, Transition>> table = {
        {"changeNow", changeNow},
        {"popIn", popIn},
        {"popOut", popOut},
        {"fade", fade},
        {"crossFade", crossFade},
        {"slideToTop", slideToTop},
        {"slideToBottom", slideToBottom},
        {"slideToLeft", slideToLeft},
        {"slideToRight", slideToRight},
    };
    return table;
}

namespace {

class AnimationTransition : public SceneTransition {
public:
    explicit AnimationTransition(AnimationPtr animation) : m_animation(std::move(animation)) {}
    void play(std::function<void()> onComplete) override
    {
        // The animation reports its end through the function stored under "onComplete" in its
        // context; an empty callback is accepted and does nothing.
        auto context = Table::make();
        context->set("onComplete", Value(makeFunction([onComplete = std::move(onComplete)](Args) {
                         if (onComplete)
                             onComplete();
                         return Value();
                     })));
        m_animation->play(context);
    }

private:
    AnimationPtr m_animation;
};

} // namespace

std::shared_ptr<SceneTransition> asSceneTransition(AnimationPtr animation)
{
    if (!animation)
        return nullptr;
    return std::make_shared<AnimationTransition>(std::move(animation));
}

void registerTransitions()
{
    for (const auto& entry : transitions()) {
        const auto& fn = entry.second;
        SceneManager::registerTransition(entry.first,
                                         [fn](const ScenePtr& a, const ScenePtr& b, const Params& params) {
                                             return asSceneTransition(fn(a, b, params));
                                         });
    }
}

} // namespace norva::SceneAnimation
