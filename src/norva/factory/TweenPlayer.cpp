/*
 * Plays a tweened animation by sampling its curves on a timer and writing the values to one child
 * prop a layer. `setSprite` supplies the curves and the frame rate, `setAnim` then matches the
 * props to the animation's layers, and `start` runs the timer whose span listener calls `onTimer`.
 * The elapsed time is shared between the transport calls and `onTimer`. `reset` leaves the sprite,
 * animation and props in place, while `dispose` gives up the props and the timer.
 */
#include "norva/factory/TweenPlayer.h"

#include "norva/display/Layer.h"
#include "norva/factory/PlayerTimer.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

using plat::Timer;

// Falls back to a new object both when the pool is not registered and when it yields nothing.
template <class T> std::shared_ptr<T> take(const char* context)
{
    PoolManager& pools = PoolManager::get();
    if (pools.isRegistered(context))
        if (auto object = pools.getAs<T>(context))
            return object;
    return T::create();
}

void giveBack(const ObjectPtr& object)
{
    if (object && object->poolState() == PS_USING && !object->poolName().empty())
        PoolManager::get().put(object);
}

} // namespace

std::shared_ptr<TweenPlayer> TweenPlayer::create()
{
    return DisplayObject::make<TweenPlayer>();
}

// Needs a player already held by a shared_ptr, because `shared_from_this` is called here.
void TweenPlayer::init(const Params& params)
{
    DisplayObject::init(nullptr);
    m_interval = DEFAULT_INTERVAL;
    m_timer = playerTimer::take(m_interval);
    m_timer->owner = shared_from_this();
    // The player holds the timer, so a strong reference in the listener would keep both alive
    // forever.
    std::weak_ptr<TweenPlayer> weak = std::static_pointer_cast<TweenPlayer>(shared_from_this());
    m_timer->setSpanListener([weak](Timer&, double) {
        if (auto p = weak.lock())
            p->onTimer();
    });
    copyParams(params);
}

void TweenPlayer::setSprite(const std::shared_ptr<TweenSprite>& sprite)
{
    m_sprite = sprite;
    // A 25 fps sprite gives an interval of 0.04 seconds. Without a positive rate the interval
    // stays as it was.
    if (sprite && sprite->fps() > 0)
        setInterval(1 / sprite->fps());
}

// Naming the current animation again only rewinds it. An unknown name returns false and leaves the
// current animation and its elapsed time untouched.
bool TweenPlayer::setAnim(const std::optional<std::string>& name)
{
    if (!name)
        return false;
    if (name != m_curName) {
        const TweenAnimRecord* record = m_sprite ? m_sprite->findAnim(*name, ANIM_GROUP) : nullptr;
        if (!record)
            return false;
        m_curName = name;
        m_curAnimSeconds = record->length;
        // Zero tells `onTimer` that there is no earlier step to measure from, so it advances by
        // one interval.
        m_lastTick = 0;
        const std::size_t n = record->FlashLayers.size();
        auto layer = m_renderLayer.lock();
        for (std::size_t i = 0; i < n; ++i) {
            // Props are reused between animations: going from 3 layers to 5 makes two more, and
            // going on to 2 releases three in the loop below.
            if (i >= m_props.size()) {
                auto prop = take<DisplayObject>("cDispObj");
                if (!prop || !prop->prop())
                    break;
                // As a child of the player's node, the prop follows the player's own transform.
                prop->node()->setParent(node().get());
                if (layer)
                    prop->setLayer(layer);
                m_props.push_back(prop);
            }
            plat::Prop& p = *m_props[i]->prop();
            // Setting one factor is enough; the other then takes its default.
            if (m_blendSrc || m_blendDst)
                p.setBlendMode(m_blendSrc.value_or(plat::BlendFactor::One),
                               m_blendDst.value_or(plat::BlendFactor::OneMinusSrcAlpha));
            else
                p.clearBlend();
            p.setDeck(m_sprite->getDeck());
            p.setIndex(0);
        }
        while (m_props.size() > n) {
            releaseProp(m_props.back());
            m_props.pop_back();
        }
        DisplayObject::setRot(0, 0, 0);
        setScl(1, 1, 1);
    }
    m_elapsed = 0;
    return true;
}

// Takes the first step at once instead of waiting for the timer's first span.
void TweenPlayer::start()
{
    if (playerTimer::restart(m_timer.get(), m_elapsed))
        onTimer();
}

bool TweenPlayer::stop()
{
    return playerTimer::stop(m_timer.get(), m_elapsed, m_callbacks, *this);
}

bool TweenPlayer::pause()
{
    return playerTimer::pause(m_timer.get());
}

bool TweenPlayer::resume()
{
    return playerTimer::resume(m_timer.get());
}

bool TweenPlayer::isBusy() const
{
    if (!m_timer) {
        playerTimer::missing("isBusy");
        return false;
    }
    return m_timer->isBusy();
}

bool TweenPlayer::setInterval(double seconds)
{
    return playerTimer::setInterval(m_timer.get(), m_interval, seconds);
}

void TweenPlayer::setAnimSpeed(double speed)
{
    playerTimer::setSpeed(m_timer.get(), speed);
}

void TweenPlayer::setListener(const std::string& key, PlayerListener callback)
{
    m_callbacks.set(key, std::move(callback));
}

// Only stores the factors; `setAnim` applies them when it switches to another animation.
void TweenPlayer::setBlendMode(std::optional<plat::BlendFactor> src, std::optional<plat::BlendFactor> dst)
{
    m_blendSrc = src;
    m_blendDst = dst;
}

void TweenPlayer::onTimer()
{
    // Holds the player through the step, since a callback may drop the last outside reference to
    // it.
    auto keep = std::static_pointer_cast<DisplayObject>(shared_from_this());
    if (!m_timer)
        return;
    const double now = plat::Clock::elapsed();
    const double dt = m_lastTick == 0 ? m_interval : now - m_lastTick;
    m_lastTick = now;
    // Looked up again at each step rather than kept, so no pointer into the sprite's records
    // outlives the step.
    const TweenAnimRecord* record =
        m_sprite && m_curName ? m_sprite->findAnim(*m_curName, ANIM_GROUP) : nullptr;
    if (!record) {
        Logger::error("TweenPlayer._onTimer: no animData obj:", Value(keep));
        m_timer->stop();
        return;
    }
    double t = m_elapsed + dt;
    const double length = m_curAnimSeconds;
    if (playerTimer::runEnded(t, length)) {
        // With a length of 2, a time of 5 wraps to 1, and a time of 4 becomes 2 rather than 0,
        // which keeps the closing key visible. A length of 0 cannot be divided by and ends the run
        // even in loop mode.
        if (m_mode == Timer::Mode::Loop && length > 0) {
            // Whole lengths at once, into (0, length]: a long pause must not turn into a long loop.
            t = std::clamp(t - std::ceil(t / length - 1) * length, 0.0, length);
        } else {
            // If the timer is still running, the action-stop callback comes before the completion
            // one. Should it dispose the player, the callbacks are cleared and no completion
            // follows. The props keep the values of the last step.
            stop();
            m_callbacks.call(EVENT_COMPLETE, keep);
            return;
        }
    }
    m_elapsed = t;
    // Bounded by both lists, because `setAnim` may stop early and leave fewer props than layers.
    for (std::size_t i = 0; i < m_props.size() && i < record->FlashLayers.size(); ++i) {
        const TweenLayer& layer = record->FlashLayers[i];
        plat::Prop* p = m_props[i]->prop();
        // A layer without curves is skipped, and its prop keeps its state.
        if (!p || !layer.CurveDeckId)
            continue;
        p->setIndex(static_cast<int>(layer.CurveDeckId->getValueAtTime(t)));
        const auto tr = layer.CurveTrans->getValueAtTime(t);
        const auto sc = layer.CurveScale->getValueAtTime(t);
        const auto rot = layer.CurveRot->getValueAtTime(t);
        const auto rgb = layer.CurveRGB->getValueAtTime(t);
        p->setLoc(tr[0], tr[1], tr[2]);
        p->setScl(sc[0], sc[1], sc[2]);
        p->setRot(rot[0], rot[1], rot[2]);
        p->setColor(rgb[0], rgb[1], rgb[2], layer.CurveA->getValueAtTime(t));
    }
}

void TweenPlayer::setPriority(std::optional<double> priority)
{
    DisplayObject::setPriority(priority);
    for (const auto& prop : m_props)
        prop->setPriority(priority);
}

void TweenPlayer::insertProps(const std::shared_ptr<Layer>& layer)
{
    auto current = m_renderLayer.lock();
    if (layer && layer == current)
        return;
    for (const auto& prop : m_props)
        prop->setLayer(layer);
    DisplayObject::setLayer(layer);
    m_renderLayer = layer;
}

// Given no layer, it detaches from whatever layer is set; a layer the player is not on is ignored.
void TweenPlayer::removeProps(const std::shared_ptr<Layer>& layer)
{
    auto current = m_renderLayer.lock();
    if (layer && layer != current && layer != getLayer())
        return;
    for (const auto& prop : m_props)
        prop->setLayer(nullptr);
    DisplayObject::setLayer(nullptr);
    m_renderLayer.reset();
}

// Puts the prop back to neutral values before it returns to its pool, so the next user does not
// inherit this player's deck, blend, colour or transform.
void TweenPlayer::releaseProp(const std::shared_ptr<DisplayObject>& prop)
{
    prop->setLayer(nullptr);
    prop->node()->setParent(nullptr);
    if (plat::Prop* p = prop->prop()) {
        p->setDeck(nullptr);
        p->clearBlend();
        p->setIndex(1);
        p->setPriority(std::nullopt);
    }
    prop->setLoc(0, 0, 0);
    prop->setScl(1, 1, 1);
    prop->DisplayObject::setRot(0, 0, 0);
    prop->setColor(1, 1, 1, 1);
    giveBack(prop);
}

// Stops the timer directly, so no action-stop callback runs.
void TweenPlayer::reset()
{
    if (m_timer)
        m_timer->stop();
    removeProps();
    m_interval = DEFAULT_INTERVAL;
    if (m_timer)
        m_timer->setSpan(m_interval);
    m_elapsed = 0;
    clearAttrLink();
    m_callbacks.clear();
}

void TweenPlayer::dispose()
{
    if (isDisposed() || m_disposing)
        return;
    // Set before `stop`, whose callback may call `dispose` again; that inner call then returns at
    // once.
    m_disposing = true;
    auto keep = shared_from_this();
    // Comes before `reset`, which clears the callbacks: in the other order the action-stop
    // callback would never run.
    stop();
    reset();
    for (const auto& prop : m_props)
        releaseProp(prop);
    m_props.clear();
    m_curName.reset();
    m_sprite.reset();
    // Leaves `m_timer` empty, and from then on the transport calls return false.
    playerTimer::giveBack(m_timer);
    DisplayObject::dispose();
}

} // namespace norva
