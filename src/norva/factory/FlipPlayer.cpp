/*
 * Plays an animation by moving one number, the elapsed time, from timer span to timer span: the
 * listener calls step, which adds an interval, samples the selected curve and sets the display
 * index. A sheet has to be bound before an animation can be selected, because the curve and the
 * deck are both looked up in it. The timer is taken in init and handed back in dispose, and step
 * does nothing once it is gone. Stop and completion callbacks run outside code in the middle of
 * these methods, so state is settled before they are called.
 */
#include "norva/factory/FlipPlayer.h"

#include "platform/Tween.h"

#include "norva/display/Layer.h"
#include "norva/factory/PlayerTimer.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Layer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norva {

namespace {

using plat::Timer;

} // namespace

std::shared_ptr<FlipPlayer> FlipPlayer::create()
{
    return DisplayObject::make<FlipPlayer>();
}

void FlipPlayer::init(const Params& params)
{
    DisplayObject::init(nullptr);
    m_interval = DEFAULT_INTERVAL;
    m_timer = playerTimer::take(m_interval);
    m_timer->owner = shared_from_this();
    std::weak_ptr<FlipPlayer> weak = std::static_pointer_cast<FlipPlayer>(shared_from_this());
    // The listener holds the player weakly, so the timer's callback does not keep it alive; a span
    // that fires after the player is gone finds nothing to lock.
    m_timer->setSpanListener([weak](Timer&, double) {
        if (auto p = weak.lock())
            p->step();
    });
    copyParams(params);
}

void FlipPlayer::setSprite(const std::shared_ptr<FlipSprite>& sheet)
{
    m_sprite = sheet;
    // The test avoids a division by zero; without a usable rate the old interval stays. At 25 fps
    // the interval becomes 0.04. The curve and deck selected earlier stay until setAnim is called
    // again.
    if (sheet && sheet->getFps() > 0)
        setInterval(1 / sheet->getFps());
}

bool FlipPlayer::setAnim(const std::string& name)
{
    auto curve = m_sprite ? m_sprite->getCurve(name) : nullptr;
    if (!curve)
        return false;
    // Curves are compared by object, not by name, so the same name taken from another sheet starts
    // from 0 too.
    if (curve != m_curve)
        m_elapsed = 0;
    m_curve = curve;
    m_curName = name;
    if (prop())
        prop()->setDeck(m_sprite->getDeck(name));
    if (m_timer)
        m_timer->setSpan(m_interval);
    return true;
}

void FlipPlayer::start()
{
    if (playerTimer::restart(m_timer.get(), m_elapsed))
        step();
}

bool FlipPlayer::stop()
{
    return playerTimer::stop(m_timer.get(), m_elapsed, m_callbacks, *this);
}

bool FlipPlayer::pause()
{
    return playerTimer::pause(m_timer.get());
}

bool FlipPlayer::resume()
{
    return playerTimer::resume(m_timer.get());
}

bool FlipPlayer::setInterval(double seconds)
{
    return playerTimer::setInterval(m_timer.get(), m_interval, seconds);
}

void FlipPlayer::setAnimSpeed(double speed)
{
    playerTimer::setSpeed(m_timer.get(), speed);
}

void FlipPlayer::step()
{
    auto keep = std::static_pointer_cast<FlipPlayer>(shared_from_this());
    if (!m_timer)
        return;
    if (!m_curve) {
        m_timer->stop();
        return;
    }
    double t = m_elapsed + m_interval;
    const double length = m_curve->length;
    // A loop goes back to exactly 0 and drops any overshoot. With an interval of 0.25 and a length
    // of 0.5 the steps sample 0.25, 0.5, then 0, since 0.75 is past the end.
    if (playerTimer::runEnded(t, length)) {
        if (m_mode == Timer::Mode::Loop) {
            t = 0;
        } else {
            // Stopping comes before the completion callback; the other way round it would undo a
            // start made inside that callback. The index on show is left as it is.
            stop();
            m_callbacks.call(EVENT_COMPLETE, keep);
            return;
        }
    }
    m_elapsed = t;
    const auto value = m_curve->getValueAtTime(t);
    // The second component is the visibility flag the sheet writes into each key; 0 becomes index
    // -1, whatever the first component holds.
    setIndex(value[1] == 0 ? -1 : static_cast<int>(value[0]));
}

void FlipPlayer::setListener(const std::string& key, PlayerListener callback)
{
    m_callbacks.set(key, std::move(callback));
}

void FlipPlayer::setTexture(std::size_t slot, const std::shared_ptr<plat::Texture>& texture)
{
    if (m_sprite)
        m_sprite->setTexture(slot, texture);
}

void FlipPlayer::setAvatar(const std::string& part,
                           const std::vector<std::shared_ptr<plat::Texture>>& textures)
{
    if (m_sprite)
        m_sprite->setAvatar(part, textures);
}

void FlipPlayer::setDefaultColor(double alpha, double red, double green, double blue)
{
    // The all-zero case is tested first, since the second branch would turn it into opaque black.
    // Alpha 0 with red 0.5 keeps the red and gets alpha 1. A stored alpha of 0 would make every
    // later fade end transparent, as seekColor multiplies by it.
    if (alpha == 0 && red == 0 && green == 0 && blue == 0)
        alpha = red = green = blue = 1;
    else if (alpha == 0)
        alpha = 1;
    m_defaultA = alpha;
    m_defaultR = red;
    m_defaultG = green;
    m_defaultB = blue;
}

std::shared_ptr<plat::Action> FlipPlayer::seekColor(double red, double green, double blue, double alpha,
                                                    double seconds, std::optional<plat::Ease>)
{
    using plat::Attr;
    // Targets are relative to the default colour: a default red of 0.5 and an argument of 0.5 fade
    // to 0.25. Alpha comes last here but first in setDefaultColor.
    auto action = plat::AttrTween::create(node(), plat::AttrTween::Kind::Seek,
                                          {{Attr::ColorR, m_defaultR * red},
                                           {Attr::ColorG, m_defaultG * green},
                                           {Attr::ColorB, m_defaultB * blue},
                                           {Attr::ColorA, m_defaultA * alpha}},
                                          seconds, plat::Ease::Linear);
    action->setInterval(SEEK_COLOR_INTERVAL);
    action->start();
    // Kept so that reset and dispose can stop the fade.
    m_seekColorAction = action;
    return action;
}

void FlipPlayer::insertProps(const std::shared_ptr<Layer>& layer)
{
    // The remembered layer and the actual one must both match; if the object was moved by another
    // route, the insertion is done again.
    if (layer && layer == m_renderLayer.lock() && getLayer() == layer)
        return;
    if (auto current = m_renderLayer.lock())
        removeProps(current);
    DisplayObject::setLayer(layer);
    m_renderLayer = layer;
}

void FlipPlayer::removeProps(const std::shared_ptr<Layer>& layer)
{
    // An object that has since moved to another layer stays there; the remembered render layer is
    // forgotten either way.
    if (layer && getLayer() == layer)
        DisplayObject::setLayer(nullptr);
    m_renderLayer.reset();
}

void FlipPlayer::reset()
{
    if (m_seekColorAction) {
        m_seekColorAction->stop();
        m_seekColorAction.reset();
    }
    stop();
    node()->setParent(nullptr);
}

void FlipPlayer::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // After reset the display parent is still recorded while the node has none. In that state just
    // the node link is put back; a parent whose node is a layer goes through the base class
    // instead.
    if (parent && parent == getParent() && !node()->getParent() &&
        !dynamic_cast<plat::Layer*>(parent->node().get())) {
        node()->setParent(parent->node().get());
        return;
    }
    DisplayObject::setParent(parent);
}

void FlipPlayer::dispose()
{
    if (isDisposed() || m_disposing)
        return;
    // Set before stop, whose callback could call dispose again while the object does not yet count
    // as disposed.
    m_disposing = true;
    auto keep = shared_from_this();
    stop();
    if (m_seekColorAction) {
        m_seekColorAction->stop();
        m_seekColorAction.reset();
    }
    m_sprite.reset();
    m_curve.reset();
    m_curName.reset();
    if (prop())
        prop()->setDeck(nullptr);
    // The timer goes back after stop has used it and before the base class finishes the disposal.
    playerTimer::giveBack(m_timer);
    DisplayObject::dispose();
}

} // namespace norva
