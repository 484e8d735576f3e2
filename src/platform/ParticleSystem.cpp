/*
 * Simulates particles and draws them as quads. An emitter's tick turns elapsed time into surges, a
 * surge calls birth on the system, step ages, renders and moves the living, and SpriteDeck draws
 * what step left behind. Live particles fill the first m_live slots, without gaps and in no fixed
 * order. Emitter and system run on separate step actions, so each has to be started. Systems may
 * share a budget: a birth takes one unit, and code that drops particles must give it back.
 */
#include "platform/ParticleSystem.h"

#include "platform/Action.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// Starts from a fixed seed, so its sequence repeats from run to run unless seed() is called.
// Lifetimes draw from it; emission positions and angles go through randomReal and random::next
// instead.
std::mt19937& particleEngine()
{
    static std::mt19937 engine(5489u);
    return engine;
}

constexpr double DEG = std::numbers::pi / 180.0;

} // namespace

void particleRandom::seed(std::uint32_t s)
{
    particleEngine().seed(s);
}

double particleRandom::range(double lo, double hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    // 32 bits of the engine (its output is fixed by the standard) mapped by our own arithmetic.
    const double u = static_cast<double>(particleEngine()()) / 4294967296.0;
    // u is at least 0 and below 1: an engine output of 2147483648 gives 0.5, and so range(2, 4)
    // gives 3.
    return lo + (hi - lo) * u;
}

double randomReal(double lo, double hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    return lo + (hi - lo) * random::next();
}

// Expects keys sorted by time; outside them the end values hold. Keys (0, 10) and (2, 30) at t =
// 0.5 give 10 + 20·0.5 / 2 = 15. Two keys at the same time make a jump.
double LinearKeys::at(double t) const
{
    if (keys.empty())
        return 0;
    if (t <= keys.front().first)
        return keys.front().second;
    if (t >= keys.back().first)
        return keys.back().second;
    // Key lists are short (at most a few dozen keys): a linear walk beats a search.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (t <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            const double span = t1 - t0;
            return span > 0 ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    return keys.back().second;
}

// The system's sprites as quads streamed straight into the draw list.
class ParticleSystem::SpriteDeck : public Deck {
public:
    explicit SpriteDeck(const ParticleSystem* system) : m_system(system) {}
    std::string className() const override { return "ParticleSpriteDeck"; }
    std::optional<Bounds> getBounds(int) const override { return std::nullopt; }
    void emit(EmitContext& ctx, int) const override
    {
        const auto& frames = m_system->m_frames;
        if (frames.empty())
            return;
        // The loop overwrites the context's colour, so it is put back for whatever draws next.
        const auto saved = ctx.color;
        const std::size_t last = frames.size();
        for (std::size_t i = 0; i < m_system->m_live; ++i) {
            const Particle& p = m_system->m_particles[i];
            if (!p.sprite)
                continue;
            const float a = std::clamp(p.spriteA * ctx.colorF[3], 0.0f, 1.0f);
            if (a <= 0)
                continue;
            // Frame numbers start at 1 and are clamped: with 8 frames, 0 picks index 0, 3 picks 2
            // and 12 picks 7.
            const std::size_t f =
                static_cast<std::size_t>(std::clamp(p.spriteIdx, 1, static_cast<int>(last))) - 1;
            const Frame& q = frames[f];
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            // Colour is premultiplied: white at a final alpha of 0.5 is stored as 128 in all four
            // channels.
            ctx.color = {byte(p.spriteR * ctx.colorF[0] * a), byte(p.spriteG * ctx.colorF[1] * a),
                         byte(p.spriteB * ctx.colorF[2] * a), byte(a)};
            const double rad = p.spriteRot * DEG;
            const double c = std::cos(rad), s = std::sin(rad);
            // Scale first, then rotation. At 90 degrees with an x scale of 2, ax is 0 and bx is 2,
            // so the local point (1, 0) lands 2 along y from the particle.
            const double ax = c * p.spriteSclX, bx = s * p.spriteSclX, ay = -s * p.spriteSclY,
                         by = c * p.spriteSclY;
            const double xs[2] = {q.x0, q.x1}, ys[2] = {q.y0, q.y1};
            double xy[8];
            static constexpr int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k) {
                const double lx = xs[cx[k]], ly = ys[cy[k]];
                xy[2 * k] = p.x + ax * lx + ay * ly;
                xy[2 * k + 1] = p.y + bx * lx + by * ly;
            }
            const float uv[8] = {q.u0, q.v0, q.u1, q.v0, q.u1, q.v1, q.u0, q.v1};
            ctx.quad4(xy, uv);
        }
        ctx.color = saved;
    }

private:
    // A plain pointer, since the system is handed this deck and a shared one back would keep both
    // alive. The deck is not to be drawn once the system is gone.
    const ParticleSystem* m_system;
};

std::shared_ptr<ParticleSystem> ParticleSystem::create()
{
    auto s = std::make_shared<ParticleSystem>();
    s->setDeck(std::make_shared<SpriteDeck>(s.get()));
    return s;
}

ParticleSystem::~ParticleSystem()
{
    if (m_action)
        m_action->stop();
    releaseBudget(m_live);
}

void ParticleSystem::reserveParticles(std::size_t n)
{
    if (n > MAX_PARTICLES) {
        logError("particle system: a capacity of " + std::to_string(n) + " is capped at " +
                 std::to_string(MAX_PARTICLES));
        n = MAX_PARTICLES;
    }
    // The assign below drops everything alive, so its share of the budget goes back first, while
    // m_live still holds the count.
    releaseBudget(m_live);
    m_particles.assign(n, Particle{});
    m_capacity = n;
    m_live = 0;
}

bool ParticleSystem::setState(std::size_t i, std::shared_ptr<ParticleState> state)
{
    if (i < 1 || i > m_states.size())
        return false;
    m_states[i - 1] = std::move(state);
    return true;
}

const std::shared_ptr<ParticleState>& ParticleSystem::state(std::size_t i) const
{
    static const std::shared_ptr<ParticleState> none;
    return i >= 1 && i <= m_states.size() ? m_states[i - 1] : none;
}

void ParticleSystem::start()
{
    if (m_action && m_action->isBusy())
        return;
    // A strong pointer in the callback would keep the system alive for as long as the action holds
    // it.
    std::weak_ptr<ParticleSystem> weak = std::static_pointer_cast<ParticleSystem>(shared_from_this());
    m_action = StepAction::create([weak](double dt) {
        auto self = weak.lock();
        if (!self)
            return true;
        self->step(dt);
        return false;
    });
    m_action->start();
    m_action->pause(m_paused);
}

void ParticleSystem::stop()
{
    if (m_action)
        m_action->stop();
    m_action.reset();
    releaseBudget(m_live);
    m_live = 0;
}

void ParticleSystem::pause(bool paused)
{
    m_paused = paused;
    if (m_action)
        m_action->pause(paused);
}

bool ParticleSystem::isStarted() const
{
    return m_action && m_action->isBusy();
}

void ParticleSystem::releaseBudget(std::size_t n)
{
    // Capped at what is in use, because the unsigned count would wrap below zero.
    if (m_budget)
        m_budget->used -= std::min(n, m_budget->used);
}

// Three gates in turn: room, this system's factor, the shared budget. A carry spreads a fraction
// evenly: at factor 0.25 it grows 0.25, 0.5, 0.75, 1, so every fourth call passes.
// m_birthsThisStep is reset only by step, so between two steps at most m_capacity births succeed.
bool ParticleSystem::birth(double x, double y, double angle)
{
    const auto& st = m_states.front();
    if (!st || m_live >= m_capacity || m_birthsThisStep >= m_capacity)
        return false;
    if (m_factor < 1) {
        m_carry += std::max(0.0, m_factor);
        if (m_carry < 1)
            return false;
        m_carry -= 1;
    }
    if (m_budget) {
        if (m_budget->used >= m_budget->limit)
            return false;
        m_budget->carry += std::clamp(m_budget->factor, 0.0, 1.0);
        if (m_budget->carry < 1)
            return false;
        m_budget->carry -= 1;
        ++m_budget->used;
    }
    ++m_birthsThisStep;
    Particle& p = m_particles[m_live++];
    // The slot may still hold a dead particle's values.
    p = Particle{};
    p.x = x;
    p.y = y;
    p.emitAngle = angle;
    const double lo = st->lifeMin, hi = st->lifeMax;
    // Equal bounds draw no random number, which leaves the sequence untouched.
    p.term = lo == hi ? lo : particleRandom::range(lo, hi);
    if (st->init)
        st->init(p);
    return true;
}

void ParticleSystem::step(double dt)
{
    m_birthsThisStep = 0;
    const auto& st = m_states.front();
    std::size_t i = 0;
    while (i < m_live) {
        Particle& p = m_particles[i];
        p.age += dt;
        // Written as a negation so that a NaN age or term also removes the particle.
        if (!(p.age < p.term)) {
            // Swap-remove: the last live particle takes this slot and is visited next.
            if (i != m_live - 1)
                p = m_particles[m_live - 1];
            --m_live;
            releaseBudget(1);
            continue;
        }
        // Reset before render on each step, so what render changes in these three lasts for one
        // step only.
        p.sprite = true;
        p.spriteRot = p.rot;
        p.spriteIdx = static_cast<int>(p.idx);
        if (st && st->render)
            st->render(p, p.term > 0 ? p.age / p.term : 1, dt);
        // Comes after render, so a speed set there moves the particle in this same step.
        p.x += p.dx * dt;
        p.y += p.dy * dt;
        ++i;
    }
}

std::size_t ParticleSystem::spritesDrawn() const
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < m_live; ++i)
        n += m_particles[i].sprite ? 1 : 0;
    return n;
}

// ---- ParticleEmitter ----

std::shared_ptr<ParticleEmitter> ParticleEmitter::create()
{
    return std::make_shared<ParticleEmitter>();
}

ParticleEmitter::~ParticleEmitter()
{
    if (m_action)
        m_action->stop();
}

void ParticleEmitter::setFrequency(double seconds)
{
    // The negated test also refuses NaN. The previous interval stays in force.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        logError("particle emitter: an interval of " + std::to_string(seconds) + " s is refused");
        return;
    }
    m_interval = seconds;
}

void ParticleEmitter::start()
{
    if (m_action && m_action->isBusy())
        return;
    // The first surge comes a full interval after start.
    m_elapsed = 0;
    std::weak_ptr<ParticleEmitter> weak = std::static_pointer_cast<ParticleEmitter>(shared_from_this());
    m_action = StepAction::create([weak](double dt) {
        auto self = weak.lock();
        if (!self)
            return true;
        self->tick(dt);
        return false;
    });
    m_action->start();
    m_action->pause(m_paused);
}

void ParticleEmitter::stop()
{
    if (m_action)
        m_action->stop();
    m_action.reset();
}

void ParticleEmitter::pause(bool paused)
{
    m_paused = paused;
    if (m_action)
        m_action->pause(paused);
}

bool ParticleEmitter::isStarted() const
{
    return m_action && m_action->isBusy();
}

void ParticleEmitter::tick(double dt)
{
    auto system = m_system.lock();
    if (!system)
        return;
    // From zero, with interval 0.1 and dt 0.25, two surges run and 0.05 is carried over. The 1e-9
    // lets a sum that rounding left just short of the interval still emit on time.
    m_elapsed += dt;
    const std::size_t cap = std::max<std::size_t>(system->capacity(), 1);
    std::size_t emissions = 0;
    // A small interval emits several times in one step, never more than the pool could take.
    while (m_elapsed + 1e-9 >= m_interval && emissions < cap) {
        m_elapsed -= m_interval;
        ++emissions;
        surge(m_count);
    }
    // Time beyond the cap is dropped, or a long frame would leave a backlog that bursts in later
    // steps.
    if (emissions >= cap)
        m_elapsed = 0;
}

std::size_t ParticleEmitter::surge(int n)
{
    auto system = m_system.lock();
    if (!system || n <= 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), system->capacity());
    const Affine& world = worldMatrix();
    const double turn = getRot()[2];
    std::size_t born = 0;
    for (std::size_t k = 0; k < count; ++k) {
        double lx = randomReal(m_rect[0], m_rect[2]), ly = randomReal(m_rect[1], m_rect[3]);
        if (m_radius.second > 0 || m_radius.first > 0) {
            const double r = randomReal(m_radius.first, m_radius.second);
            const double a = randomReal(0, 360) * DEG;
            lx += r * std::cos(a);
            ly += r * std::sin(a);
        }
        double wx, wy;
        world.apply(lx, ly, wx, wy);
        // A birth the budget or a reduce factor skips leaves room for the next one.
        if (system->birth(wx, wy, randomReal(m_angle.first, m_angle.second) + turn))
            ++born;
    }
    return born;
}

} // namespace plat
