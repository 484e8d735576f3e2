#pragma once

#include "platform/DrawList.h"
#include "platform/ParticleSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A particle description in the pex form (an XML document of named value elements) and the
// simulation of its two emitter kinds, which serves a particle state as its plug-in:
// - gravity (emitterType 0): a start speed along a start angle (degrees, counter-clockwise on
//   screen, 0 to the right), a constant gravity in view axes (y down), radial and tangential
//   accelerations about the birth point;
// - radial (emitterType 1): the particle circles the birth point, from maxRadius to minRadius
//   over its life, at rotatePerSecond degrees a second.
// Colours, sizes and rotation go from their start to their finish values over the life, each
// with its own spread drawn at birth.
class PexPlugin {
public:
    // Registers a particle of this plug-in uses (its ex registers and the standard ones).
    static constexpr int REGISTERS = 16;

    // From the text of a pex file; nothing (logged with the reason) when it is not a particle
    // description. Numbers that are not finite, negative counts and durations below -1 are
    // taken safely: counts at least 1 and at most the system's cap, durations below 0 endless.
    [[nodiscard]] static std::optional<PexPlugin> parse(std::string_view text, const std::string& what);

    const std::string& textureName() const { return m_texture; }
    std::size_t maxParticles() const { return m_maxParticles; }
    int registerCount() const { return REGISTERS; }
    Blend blend() const { return m_blend; }
    double lifeMin() const { return std::max(0.0, m_life - m_lifeVar); }
    double lifeMax() const { return m_life + m_lifeVar; }
    int emissionCount() const { return 1; }
    // One particle every mean lifespan / maximum seconds (the file's lifespan, its variance
    // aside), so the pool stays full at steady state.
    double emissionInterval() const;
    // The birth rectangle from the source position's variance.
    std::array<double, 4> emitterRect() const { return {-m_srcVarX, -m_srcVarY, m_srcVarX, m_srcVarY}; }
    // Seconds; -1 for endless.
    double duration() const { return m_duration; }
    bool radial() const { return m_radial; }
    // A state whose steps run this simulation.
    std::shared_ptr<ParticleState> makeState() const;

private:
    void init(Particle& p) const;
    void render(Particle& p, double age, double dt) const;

    std::string m_texture;
    std::size_t m_maxParticles = 1;
    Blend m_blend;
    double m_life = 1, m_lifeVar = 0;
    double m_duration = -1;
    double m_srcVarX = 0, m_srcVarY = 0;
    double m_speed = 0, m_speedVar = 0, m_angle = 0, m_angleVar = 0;
    double m_gravityX = 0, m_gravityY = 0;
    double m_radialAcc = 0, m_radialAccVar = 0, m_tanAcc = 0, m_tanAccVar = 0;
    double m_start[4]{1, 1, 1, 1}, m_startVar[4]{0, 0, 0, 0}, m_finish[4]{1, 1, 1, 0},
        m_finishVar[4]{0, 0, 0, 0};
    double m_size = 16, m_sizeVar = 0, m_endSize = 16, m_endSizeVar = 0;
    double m_rotStart = 0, m_rotStartVar = 0, m_rotEnd = 0, m_rotEndVar = 0;
    bool m_radial = false;
    double m_maxRadius = 0, m_maxRadiusVar = 0, m_minRadius = 0, m_rotPerSec = 0, m_rotPerSecVar = 0;
};

// The part of a pex texture name from its last "/res/" on (the whole name without one).
std::string pexTextureName(std::string_view name);
// The path under the working root a pex texture name stands for: a name cut at "/res/" is
// taken from inside it ("/res/a/b.png" is "a/b.png"); nothing when the rest is not a confined
// relative path.
std::optional<std::string> pexTexturePath(std::string_view name);

} // namespace plat
