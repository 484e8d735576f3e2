#include "games/system/battle/TimedViewDriver.h"

#include "games/factory/AniDriver.h"
#include "norva/core/Table.h"
#include "norva/display/DisplayObject.h"
#include "norva/factory/AniPlayer.h"
#include "norva/factory/FlipPlayer.h"
#include "norva/factory/PlayerTimer.h"
#include "norva/manager/PoolManager.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Affine.h"
#include "platform/Curve.h"
#include "platform/Prop.h"
#include "platform/Timer.h"

#include <cmath>

namespace velkin {

namespace {

struct ContentAnim {
    TimedAnim anim;
    bool flipBook = false;
};

// Adds the drawn box of every prop of a player (a flip-book's own prop, a tweened player's layer
// props and those of its nested players) in world space.
void addDrawnBox(const norva::DisplayObject& player, std::optional<plat::Bounds>& box)
{
    auto addProp = [&box](const plat::Prop* prop) {
        if (!prop || !prop->getDeck())
            return;
        auto b = prop->getBounds();
        if (!b)
            return;
        const plat::Affine& m = prop->worldMatrix();
        for (auto [x, y] : {std::pair{b->xMin, b->yMin}, std::pair{b->xMax, b->yMin}, std::pair{b->xMin, b->yMax},
                            std::pair{b->xMax, b->yMax}}) {
            double wx, wy;
            m.apply(x, y, wx, wy);
            if (!box)
                box = plat::Bounds{wx, wy, 0, wx, wy, 0};
            else
                box->add(wx, wy);
        }
    };
    if (auto tween = dynamic_cast<const norva::AniPlayer*>(&player)) {
        for (const auto& slot : tween->getProps()) {
            if (slot.nested)
                addDrawnBox(*slot.nested, box);
            else if (slot.prop)
                addProp(slot.prop->prop());
        }
        return;
    }
    addProp(player.prop());
}

// The box the first frame draws, relative to the player's position: the player is placed at the
// origin and started, which applies its first frame's keys to its props without drawing, then
// stopped. Its completion listener is empty on a fresh driver, so the stop calls nothing.
std::optional<plat::Bounds> firstFrameBox(AniDriver& driver)
{
    driver.setLoc(0, 0, 0);
    driver.play(plat::Timer::Mode::Normal);
    std::optional<plat::Bounds> box;
    if (const auto& inner = driver.player()->player())
        addDrawnBox(*inner, box);
    driver.stop();
    return box;
}

// What the content file says of an id: read once through a real driver, which goes back to its
// pool at once.
std::map<long long, std::optional<ContentAnim>>& contentCache()
{
    static std::map<long long, std::optional<ContentAnim>> cache;
    return cache;
}

std::optional<ContentAnim> readContent(const norva::Value& animId)
{
    auto& cache = contentCache();
    const long long key = animId.asInteger(0);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::optional<ContentAnim> out;
    auto driver = norva::PoolManager::get().getExAs<AniDriver>("cAniDriver", animId);
    if (driver && driver->player()) {
        ContentAnim c;
        const auto& player = driver->player();
        if (auto flip = player->flipPlayer()) {
            c.flipBook = true;
            c.anim.fps = flip->getInterval() > 0 ? 1 / flip->getInterval() : 0;
            c.anim.length = flip->getCurCurveVec() ? flip->getCurCurveVec()->length : 0;
        } else if (auto tween = player->aniPlayer()) {
            const double span = tween->getTimer() ? tween->getTimer()->getSpan() : 0;
            c.anim.fps = span > 0 ? 1 / span : 0;
            c.anim.length = tween->getCurAnimSeconds();
        }
        if (auto box = firstFrameBox(*driver)) {
            c.anim.width = box->xMax - box->xMin;
            c.anim.height = box->yMax - box->yMin;
            c.anim.centreX = (box->xMin + box->xMax) / 2;
            c.anim.centreY = (box->yMin + box->yMax) / 2;
        } else {
            norva::Log::w("TimedViewDriver: the first frame draws nothing, so the view is never hit; animId:",
                          animId);
        }
        if (c.anim.fps > 0)
            out = c;
    }
    if (driver)
        norva::PoolManager::get().put(driver);
    cache[key] = out;
    return out;
}

} // namespace

void TimedViewDriver::forgetContent()
{
    contentCache().clear();
}

std::unique_ptr<TimedViewDriver> TimedViewDriver::create(const norva::Value& animId)
{
    auto& table = timedAnimTable();
    if (auto it = table.find(animId.asInteger(0)); it != table.end())
        return std::make_unique<TimedViewDriver>(it->second, it->second.flipBook);
    auto content = readContent(animId);
    if (!content)
        return nullptr;
    return std::make_unique<TimedViewDriver>(content->anim, content->flipBook);
}

TimedViewDriver::TimedViewDriver(const TimedAnim& anim, bool flipBook)
    : m_anim(anim), m_flipBook(flipBook), m_interval(anim.fps > 0 ? 1 / anim.fps : 0)
{
}

TimedViewDriver::~TimedViewDriver()
{
    *m_alive = false;
    // A driver dies with its view handler, which may go down with the pools themselves (a free
    // handler in its sub-pool): its timer is stopped and dropped, never handed to a pool.
    m_playing = false;
    m_complete = nullptr;
    if (auto timer = std::move(m_timer)) {
        timer->stop();
        timer->setSpanListener(nullptr);
    }
}

void TimedViewDriver::play(plat::Timer::Mode mode)
{
    m_loop = mode != plat::Timer::Mode::Normal;
    m_elapsed = 0;
    m_steps = 0;
    m_playing = true;
    // A loop never completes and shows no frame: nothing of it can be seen, so it needs no timer.
    if (m_loop) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    if (m_interval <= 0)
        return;
    if (!m_timer) {
        m_timer = norva::playerTimer::take(m_interval);
        std::weak_ptr<bool> alive = m_alive;
        m_timer->setSpanListener([this, alive](plat::Timer&, double) {
            if (auto a = alive.lock(); a && *a)
                onStep();
        });
    }
    m_timer->setTime(0);
    m_timer->start();
    // A flip-book shows its first key as it starts: one interval has passed at once.
    if (m_flipBook)
        onStep();
}

void TimedViewDriver::onStep()
{
    if (!m_playing)
        return;
    ++m_steps;
    // The players' own time: a flip-book sums its intervals, a tweened player reads k × span.
    const double t = m_flipBook ? m_elapsed + m_interval : static_cast<double>(m_steps) * m_interval;
    if (norva::playerTimer::runEnded(t, m_anim.length)) {
        if (m_loop) {
            m_elapsed = 0;
            m_steps = 0;
            return;
        }
        stop();
        if (m_complete) {
            auto cb = m_complete;
            cb();
        }
        return;
    }
    m_elapsed = t;
}

void TimedViewDriver::stop()
{
    m_playing = false;
    if (m_timer)
        m_timer->stop();
}

void TimedViewDriver::setCompleteListener(std::function<void()> callback)
{
    m_complete = std::move(callback);
}

void TimedViewDriver::setLoc(double x, double y, double)
{
    m_x = x;
    m_y = y;
    if (m_realPlayer)
        m_realPlayer->setLoc(x, y, 0);
}

bool TimedViewDriver::hitTestWorld(double x, double y, double) const
{
    return std::abs(x - m_x - m_anim.centreX) <= m_anim.width / 2 &&
           std::abs(y - m_y - m_anim.centreY) <= m_anim.height / 2 &&
           m_anim.width > 0 && m_anim.height > 0;
}

std::shared_ptr<norva::DisplayObject> TimedViewDriver::getRealPlayer() const
{
    if (!m_realPlayer) {
        m_realPlayer = norva::DisplayObject::create();
        m_realPlayer->setLoc(m_x, m_y, 0);
    }
    return m_realPlayer;
}

void TimedViewDriver::release()
{
    m_playing = false;
    m_complete = nullptr;
    norva::playerTimer::giveBack(m_timer);
    m_onLayer = false;
}

} // namespace velkin
