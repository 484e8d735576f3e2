#pragma once

#include "platform/Deck.h"
#include "platform/Prop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace plat {

class StepAction;

// The particle random generator, apart from the general one so that particle effects never
// shift the game's sequence. Seeded from the device clock in whole seconds by the effect
// library; headless runs read simulation time there, so their particles repeat.
namespace particleRandom {
void seed(std::uint32_t s);
// A real in [lo, hi]; reversed bounds are swapped.
double range(double lo, double hi);
} // namespace particleRandom

// A real in [lo, hi] from the general generator; reversed bounds are swapped.
double randomReal(double lo, double hi);

// Linear keys (time, value): before the first key its value, after the last key the last value.
struct LinearKeys {
    std::vector<std::pair<double, double>> keys;

    bool empty() const { return keys.empty(); }
    std::size_t size() const { return keys.size(); }
    double at(double t) const;
};

// One particle: position and velocity in the system's space (points, points per second), its
// age and life term in seconds, the direction the emitter gave it, the registers the states'
// steps work on, and the sprite it draws this frame.
struct Particle {
    double x = 0, y = 0, dx = 0, dy = 0;
    double age = 0, term = 1;
    double emitAngle = 0;
    // Registers.
    double spinBase = 0, spinOverTime = 0, rot = 0;
    double r = 1, g = 1, b = 1;
    double veloOT = 0, velo = 0, velodx = 0, velody = 0;
    double idx = 1, xscl = 1, yscl = 1, weight = 0, time = 0, life = 0, alpha = 1, weightOT = 0, temp = 0;
    // Free registers for a plug-in's own simulation.
    double ex[16]{};
    // The sprite: rotation in degrees, frame from 1, scale and straight colour.
    double spriteRot = 0, spriteSclX = 1, spriteSclY = 1;
    float spriteR = 1, spriteG = 1, spriteB = 1, spriteA = 1;
    int spriteIdx = 1;
    bool sprite = false;
};

// A life term and two steps: init runs once at a particle's birth, render on every update of
// every live particle (with its age as a fraction of its life and the step).
struct ParticleState {
    double lifeMin = 1, lifeMax = 1;
    std::function<void(Particle&)> init;
    std::function<void(Particle&, double ageFraction, double dt)> render;
};

// A budget of live particles shared by several systems: births past it are skipped.
struct ParticleBudget {
    std::size_t limit = 0;
    std::size_t used = 0;
    // A factor in (0, 1] on every birth attempt: 0.5 lets every other one through.
    double factor = 1;
    double carry = 0;
};

// A particle system: a pool of particles reserved at once, one or more states, and the sprites
// of its live particles drawn as one streamed batch through its own deck (no prop per
// particle). It steps once a frame in the action tree while started; nothing is allocated per
// frame once the pool is reserved.
class ParticleSystem : public Prop {
public:
    static constexpr std::size_t MAX_PARTICLES = 65536;

    static std::shared_ptr<ParticleSystem> create();
    ~ParticleSystem() override;
    std::string className() const override { return "ParticleSystem"; }

    // Reserves the pool (capped at MAX_PARTICLES, logged); live particles are dropped.
    void reserveParticles(std::size_t n);
    std::size_t capacity() const { return m_capacity; }
    void reserveStates(std::size_t n) { m_states.assign(std::max<std::size_t>(n, 1), nullptr); }
    // State i from 1; births use state 1.
    bool setState(std::size_t i, std::shared_ptr<ParticleState> state);
    const std::shared_ptr<ParticleState>& state(std::size_t i = 1) const;

    // The frames a sprite can show: a quad (corners in points, around the particle) and its
    // texture rectangle each.
    struct Frame {
        double x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    void setFrames(std::vector<Frame> frames) { m_frames = std::move(frames); }
    const std::vector<Frame>& frames() const { return m_frames; }

    void setBaseRotation(double degrees) { m_baseRot = degrees; }
    double baseRotation() const { return m_baseRot; }
    void setBudget(std::shared_ptr<ParticleBudget> budget) { m_budget = std::move(budget); }
    // A factor in [0, 1] on this system's births (the reduce factor of one effect).
    void setEmissionFactor(double f) { m_factor = f; }
    double emissionFactor() const { return m_factor; }

    // Steps once a frame from the next step of the action tree; start again keeps its particles.
    void start();
    // Stops stepping and drops every live particle.
    void stop();
    void pause(bool paused);
    bool isStarted() const;
    bool isPaused() const { return m_paused; }

    // A birth at a point of the system's space with a direction; false when the pool is full,
    // the budget spent, the births of this frame reached the capacity, or there is no state.
    bool birth(double x, double y, double angle);
    // One update: ages, retires and renders every live particle, then moves it.
    void step(double dt);

    std::size_t liveCount() const { return m_live; }
    const Particle& particle(std::size_t i) const { return m_particles[i]; }
    Particle& particle(std::size_t i) { return m_particles[i]; }
    std::size_t spritesDrawn() const;

private:
    class SpriteDeck;
    friend class SpriteDeck;
    void releaseBudget(std::size_t n);

    std::vector<Particle> m_particles;
    std::size_t m_capacity = 0;
    std::size_t m_live = 0;
    std::size_t m_birthsThisStep = 0;
    std::vector<std::shared_ptr<ParticleState>> m_states{nullptr};
    std::vector<Frame> m_frames;
    std::shared_ptr<ParticleBudget> m_budget;
    std::shared_ptr<StepAction> m_action;
    double m_baseRot = 0;
    double m_factor = 1;
    double m_carry = 0;
    bool m_paused = false;
};

// A timed emitter: a node (so it can be the child of a transform) that, while started, emits
// its emission count every interval into its system, each birth at a random point of its
// rectangle plus a random radius from its radius range in any direction, through the node's
// own world transform, with a direction drawn from its angle range (degrees, plus the node's
// rotation about z). surge(n) emits n at once.
//
// The emitter's world point is a point of the system's own space: a system that is the child
// of a transform draws its particles through it (they move with it), while an emitter that is
// the child of a transform and feeds a free system leaves its particles where they are born.
class ParticleEmitter : public Node {
public:
    static std::shared_ptr<ParticleEmitter> create();
    ~ParticleEmitter() override;
    std::string className() const override { return "ParticleEmitter"; }

    void setSystem(const std::shared_ptr<ParticleSystem>& system) { m_system = system; }
    // Seconds between emissions; not above 0 or not finite is refused (logged).
    void setFrequency(double seconds);
    double frequency() const { return m_interval; }
    void setEmission(int count) { m_count = std::max(0, count); }
    int emission() const { return m_count; }
    void setAngle(double lo, double hi) { m_angle = {lo, hi}; }
    std::pair<double, double> angle() const { return m_angle; }
    void setRect(double x0, double y0, double x1, double y1) { m_rect = {x0, y0, x1, y1}; }
    std::array<double, 4> rect() const { return m_rect; }
    void setRadius(double lo, double hi) { m_radius = {lo, hi}; }
    std::pair<double, double> radius() const { return m_radius; }

    void start();
    void stop();
    void pause(bool paused);
    bool isStarted() const;
    // n births at once (capped by the system); the number born.
    std::size_t surge(int n);

private:
    void tick(double dt);
    std::weak_ptr<ParticleSystem> m_system;
    std::shared_ptr<StepAction> m_action;
    double m_interval = 0.016;
    double m_elapsed = 0;
    int m_count = 1;
    std::pair<double, double> m_angle{0, 0};
    std::array<double, 4> m_rect{0, 0, 0, 0};
    std::pair<double, double> m_radius{0, 0};
    bool m_paused = false;
};

} // namespace plat
