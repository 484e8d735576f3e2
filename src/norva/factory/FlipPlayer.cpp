#include "norva/factory/FlipPlayer.h"

#include "norva/display/Layer.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Layer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norva {

namespace {

using plat::Timer;

// A stand-in for the display objects' own timed colour operation until the shared tween actions
// provide it: a linear fade of one node's colour whose value changes only every `interval`
// seconds, so the fade looks stepped. FlipPlayer::seekColor is its only user.
class StepColorSeek : public plat::Action {
public:
    static std::shared_ptr<StepColorSeek> create(const std::shared_ptr<plat::Node>& node,
                                                 const std::array<double, 4>& target, double seconds)
    {
        auto a = std::shared_ptr<StepColorSeek>(new StepColorSeek());
        a->m_node = node;
        a->m_target = target;
        a->m_seconds = seconds;
        return a;
    }
    std::string className() const override { return "StepColorSeek"; }
    void setActionInterval(double seconds) { m_interval = seconds; }

protected:
    void onStart() override
    {
        m_elapsed = 0;
        m_done = false;
        if (auto n = m_node.lock())
            m_from = n->getColor();
    }
    void onUpdate(double dt) override
    {
        auto n = m_node.lock();
        if (!n) {
            m_done = true;
            return;
        }
        m_elapsed += dt;
        if (!(m_seconds > 0) || m_elapsed + Timer::TOLERANCE >= m_seconds) {
            n->setColor(m_target[0], m_target[1], m_target[2], m_target[3]);
            m_done = true;
            return;
        }
        double shown = m_elapsed;
        if (m_interval > 0)
            shown = std::floor(m_elapsed / m_interval + Timer::TOLERANCE) * m_interval;
        const double f = std::clamp(shown / m_seconds, 0.0, 1.0);
        std::array<double, 4> c;
        for (int i = 0; i < 4; ++i)
            c[i] = m_from[i] + (m_target[i] - m_from[i]) * f;
        n->setColor(c[0], c[1], c[2], c[3]);
    }
    bool isDone() const override { return m_done; }

private:
    StepColorSeek() = default;
    std::weak_ptr<plat::Node> m_node;
    std::array<double, 4> m_from{1, 1, 1, 1};
    std::array<double, 4> m_target{1, 1, 1, 1};
    double m_seconds = 0;
    double m_interval = 0;
    double m_elapsed = 0;
    bool m_done = false;
};

void timerMissing(const char* operation)
{
    Logger::error(std::string("Timer == nil. I guess you call ") + operation +
                  "() of a Released TweenPlayer");
    Logger::stackTrace();
}

std::shared_ptr<Timer> takeTimer()
{
    PoolManager& pools = PoolManager::get();
    if (pools.isRegistered("cTimer"))
        if (auto timer = pools.getAs<Timer>("cTimer"))
            return timer;
    return Timer::create();
}

void giveTimerBack(const std::shared_ptr<Timer>& timer)
{
    if (timer->poolState() == PS_USING && !timer->poolName().empty())
        PoolManager::get().put(timer);
}

} // namespace

std::shared_ptr<FlipPlayer> FlipPlayer::create()
{
    return DisplayObject::make<FlipPlayer>();
}

void FlipPlayer::init(const Params& params)
{
    DisplayObject::init(nullptr);
    m_interval = DEFAULT_INTERVAL;
    m_timer = takeTimer();
    m_timer->stop();
    m_timer->setMode(Timer::Mode::Loop);
    m_timer->setSpeed(1);
    m_timer->setTime(0);
    m_timer->setSpan(m_interval);
    m_timer->setStopListener(nullptr);
    m_timer->owner = shared_from_this();
    std::weak_ptr<FlipPlayer> weak = std::static_pointer_cast<FlipPlayer>(shared_from_this());
    m_timer->setSpanListener([weak](Timer&, double) {
        if (auto p = weak.lock())
            p->step();
    });
    copyParams(params);
}

void FlipPlayer::setSprite(const std::shared_ptr<FlipSprite>& sheet)
{
    m_sprite = sheet;
    if (sheet && sheet->getFps() > 0)
        setInterval(1 / sheet->getFps());
}

bool FlipPlayer::setAnim(const std::string& name)
{
    auto curve = m_sprite ? m_sprite->getCurve(name) : nullptr;
    if (!curve)
        return false;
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
    if (!m_timer)
        return;
    m_elapsed = 0;
    m_timer->setTime(0);
    m_timer->start();
    step();
}

bool FlipPlayer::stop()
{
    if (!m_timer)
        return false;
    m_elapsed = 0;
    if (m_timer->isBusy()) {
        m_timer->stop();
        m_callbacks.call(EVENT_ACTION_STOP, std::static_pointer_cast<DisplayObject>(shared_from_this()));
    }
    return true;
}

bool FlipPlayer::pause()
{
    if (!m_timer)
        return false;
    m_timer->stop();
    return true;
}

bool FlipPlayer::resume()
{
    if (!m_timer)
        return false;
    m_timer->start();
    return true;
}

bool FlipPlayer::setInterval(double seconds)
{
    if (!m_timer) {
        timerMissing("setInterval");
        return false;
    }
    m_interval = seconds;
    m_timer->setSpan(seconds);
    return true;
}

void FlipPlayer::setAnimSpeed(double speed)
{
    if (m_timer)
        m_timer->setSpeed(speed);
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
    if (t > length) {
        if (m_mode == Timer::Mode::Loop) {
            t = 0;
        } else {
            stop();
            m_callbacks.call(EVENT_COMPLETE, keep);
            return;
        }
    }
    m_elapsed = t;
    const auto value = m_curve->getValueAtTime(t);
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
    auto action = StepColorSeek::create(
        node(), {m_defaultR * red, m_defaultG * green, m_defaultB * blue, m_defaultA * alpha}, seconds);
    action->setActionInterval(SEEK_COLOR_INTERVAL);
    action->start();
    m_seekColorAction = action;
    return action;
}

void FlipPlayer::insertProps(const std::shared_ptr<Layer>& layer)
{
    if (layer && layer == m_renderLayer.lock() && getLayer() == layer)
        return;
    if (auto current = m_renderLayer.lock())
        removeProps(current);
    DisplayObject::setLayer(layer);
    m_renderLayer = layer;
}

void FlipPlayer::removeProps(const std::shared_ptr<Layer>& layer)
{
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
    if (m_timer) {
        std::shared_ptr<Timer> timer = std::move(m_timer);
        m_timer.reset();
        timer->stop();
        timer->setSpanListener(nullptr);
        timer->owner.reset();
        giveTimerBack(timer);
    }
    DisplayObject::dispose();
}

} // namespace norva
