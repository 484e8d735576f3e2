/*
 * Reads the XML text of a pex document into a PexPlugin and runs the particle simulation it
 * describes. parse checks and bounds the numbers once, so the later steps use the fields as they
 * are. makeState hands a copy of the plug-in to a ParticleState, whose init step draws a
 * particle's random values at birth into its registers and whose render step reads them on every
 * update. render leaves the position of gravity particles to the system and computes that of
 * radial ones itself. The two texture functions at the end work on the name alone and need no
 * plug-in.
 */
#include "platform/PexPlugin.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <pugixml.hpp>
#include <utility>

namespace plat {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;

// Keeps infinities and NaN out of the fields; one NaN in a speed or size would spread to every
// value computed from it.
double finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The attribute of a named child element; the fallback when either is missing or no number.
double number(const pugi::xml_node& root, const char* element, const char* attr, double fallback)
{
    pugi::xml_node n = root.child(element);
    if (!n)
        return fallback;
    pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        return fallback;
    return finite(a.as_double(fallback), fallback);
}

// The GL blend factor numbers a pex file carries; unknown ones are none.
std::optional<BlendFactor> factorOf(int gl)
{
    switch (gl) {
    case 0:
        return BlendFactor::Zero;
    case 1:
        return BlendFactor::One;
    case 0x0300:
        return BlendFactor::SrcColor;
    case 0x0301:
        return BlendFactor::OneMinusSrcColor;
    case 0x0302:
        return BlendFactor::SrcAlpha;
    case 0x0303:
        return BlendFactor::OneMinusSrcAlpha;
    case 0x0304:
        return BlendFactor::DstAlpha;
    case 0x0305:
        return BlendFactor::OneMinusDstAlpha;
    case 0x0306:
        return BlendFactor::DstColor;
    case 0x0307:
        return BlendFactor::OneMinusDstColor;
    default:
        return std::nullopt;
    }
}

// out is both default and result: a channel the file leaves out keeps the value already there. A
// finishColor without alpha so keeps the 0 from the member's initialiser, and the particle fades
// out.
void colour(const pugi::xml_node& root, const char* element, double (&out)[4])
{
    static const char* names[4] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i)
        out[i] = number(root, element, names[i], out[i]);
}

} // namespace

std::optional<PexPlugin> PexPlugin::parse(std::string_view text, const std::string& what)
{
    pugi::xml_document doc;
    // load_buffer works on its own copy of the text, so the view need only stay valid during this
    // call.
    const pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        logError("pex: " + what + " is not XML (" + res.description() + ")");
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root || !root.child("maxParticles") || !root.child("particleLifeSpan")) {
        logError("pex: " + what + " is not a particle description (no maxParticles or particleLifeSpan)");
        return std::nullopt;
    }
    PexPlugin p;
    // pugixml answers a lookup on a missing node with an empty handle, so a file without a texture
    // element gives an empty name here instead of failing.
    p.m_texture = root.child("texture").attribute("name").as_string();
    const double maxP = number(root, "maxParticles", "value", 1);
    // The clamp comes before the cast because converting a double outside the target's range is
    // undefined. A count of 0 or -5 becomes 1 and 2.7 becomes 2; the lower bound also keeps
    // emissionInterval from dividing by 0.
    p.m_maxParticles =
        static_cast<std::size_t>(std::clamp(maxP, 1.0, static_cast<double>(ParticleSystem::MAX_PARTICLES)));
    if (maxP > static_cast<double>(ParticleSystem::MAX_PARTICLES))
        logError("pex: " + what + ": maxParticles " + std::to_string(maxP) + " is capped at " +
                 std::to_string(ParticleSystem::MAX_PARTICLES));
    p.m_life = std::max(0.0, number(root, "particleLifeSpan", "value", 1));
    // The sign is dropped because lifeMin and lifeMax subtract and add this value; a negative one
    // would put the minimum above the maximum.
    p.m_lifeVar = std::abs(number(root, "particleLifespanVariance", "value", 0));
    p.m_duration = number(root, "duration", "value", -1);
    // Every negative duration becomes exactly -1, so -0.5 also means endless and callers have a
    // single value to test.
    if (p.m_duration < 0)
        p.m_duration = -1;
    p.m_srcVarX = std::abs(number(root, "sourcePositionVariance", "x", 0));
    p.m_srcVarY = std::abs(number(root, "sourcePositionVariance", "y", 0));
    p.m_speed = number(root, "speed", "value", 0);
    // The variances from here on may stay negative: init multiplies them by a random number from
    // -1 to 1, so the sign does not change the range drawn.
    p.m_speedVar = number(root, "speedVariance", "value", 0);
    p.m_angle = number(root, "angle", "value", 0);
    p.m_angleVar = number(root, "angleVariance", "value", 0);
    p.m_gravityX = number(root, "gravity", "x", 0);
    p.m_gravityY = number(root, "gravity", "y", 0);
    p.m_radialAcc = number(root, "radialAcceleration", "value", 0);
    p.m_radialAccVar = number(root, "radialAccelVariance", "value", 0);
    p.m_tanAcc = number(root, "tangentialAcceleration", "value", 0);
    p.m_tanAccVar = number(root, "tangentialAccelVariance", "value", 0);
    colour(root, "startColor", p.m_start);
    colour(root, "startColorVariance", p.m_startVar);
    colour(root, "finishColor", p.m_finish);
    colour(root, "finishColorVariance", p.m_finishVar);
    p.m_size = number(root, "startParticleSize", "value", 16);
    p.m_sizeVar = number(root, "startParticleSizeVariance", "value", 0);
    // The default is the start size just read, so this line must follow that one. A file with a
    // start size of 32 and no finish size keeps its particles at 32, apart from the variances.
    p.m_endSize = number(root, "finishParticleSize", "value", p.m_size);
    // XML names are case-sensitive, so the capital F is part of the match.
    p.m_endSizeVar = number(root, "FinishParticleSizeVariance", "value", 0);
    p.m_rotStart = number(root, "rotationStart", "value", 0);
    p.m_rotStartVar = number(root, "rotationStartVariance", "value", 0);
    p.m_rotEnd = number(root, "rotationEnd", "value", 0);
    p.m_rotEndVar = number(root, "rotationEndVariance", "value", 0);
    p.m_radial = number(root, "emitterType", "value", 0) == 1;
    p.m_maxRadius = number(root, "maxRadius", "value", 0);
    p.m_maxRadiusVar = number(root, "maxRadiusVariance", "value", 0);
    p.m_minRadius = number(root, "minRadius", "value", 0);
    p.m_rotPerSec = number(root, "rotatePerSecond", "value", 0);
    p.m_rotPerSecVar = number(root, "rotatePerSecondVariance", "value", 0);
    // A factor number is a whole one inside int's range, or no factor (a cast of a number out
    // of range would be undefined).
    const std::pair<const char*, BlendFactor*> factors[] = {{"blendFuncSource", &p.m_blend.src},
                                                             {"blendFuncDestination", &p.m_blend.dst}};
    // The slots point into p, so a recognised number overwrites the default blend in place. A
    // missing element reads as -1 and is passed over silently; 770 (0x0302) gives SrcAlpha, while
    // 770.5 or 5000 is logged and leaves the default.
    for (auto [element, slot] : factors) {
        const double gl = number(root, element, "value", -1);
        const auto factor =
            gl >= 0 && gl <= 0xFFFF && gl == std::floor(gl) ? factorOf(static_cast<int>(gl)) : std::nullopt;
        if (factor)
            *slot = *factor;
        else if (gl != -1)
            logError("pex: " + what + ": " + element + " " + std::to_string(gl) +
                     " is no blend factor; the default is kept");
    }
    return p;
}

double PexPlugin::emissionInterval() const
{
    // The mean life, as the tool that writes these files emits: the greatest life would make
    // the emission half as dense as designed for a file with a wide life variance.
    const double interval = m_life / static_cast<double>(m_maxParticles);
    // A lifespan of 2 s with 100 particles gives 0.02 s. A lifespan of 0 would give an interval of
    // 0, which the emitter's setFrequency refuses, hence the fixed rate instead.
    return interval > 0 ? interval : 1.0 / 60;
}

std::shared_ptr<ParticleState> PexPlugin::makeState() const
{
    auto st = std::make_shared<ParticleState>();
    st->lifeMin = lifeMin();
    st->lifeMax = lifeMax();
    // Both steps share one heap copy of the plug-in, so the state stays usable after the original
    // is gone, and later changes to the original do not reach it.
    auto self = std::make_shared<PexPlugin>(*this);
    st->init = [self](Particle& p) { self->init(p); };
    st->render = [self](Particle& p, double age, double dt) { self->render(p, age, dt); };
    return st;
}

// Registers: ex 0, 1 the birth point; 2, 3 radial and tangential acceleration; 4, 5 start and
// finish size; 6, 7 start and finish rotation; 8 to 11 radius, angle, radius change and turn
// rate of the radial kind; r, g, b, alpha the start colour and ex 12 to 15 the finish colour.
void PexPlugin::init(Particle& p) const
{
    // Uniform in base ± var: a base of 100 with a variance of 20 gives 80 to 120. Each call draws
    // a new number, so the order of the calls decides which value gets which number of the
    // sequence.
    auto spread = [](double base, double var) { return base + particleRandom::range(-1, 1) * var; };
    // The caller must have set x, y and term before this step: the birth point is saved here as
    // the centre for both kinds, and the radius change below divides by term.
    p.ex[0] = p.x;
    p.ex[1] = p.y;
    const double angle = spread(m_angle, m_angleVar) * DEG;
    const double speed = spread(m_speed, m_speedVar);
    p.dx = std::cos(angle) * speed;
    // Negated because y points down while the file's angles run counter-clockwise: 90 degrees at
    // speed 100 gives dy = -100, which is upwards.
    p.dy = -std::sin(angle) * speed;
    p.ex[2] = spread(m_radialAcc, m_radialAccVar);
    p.ex[3] = spread(m_tanAcc, m_tanAccVar);
    p.ex[4] = std::max(0.0, spread(m_size, m_sizeVar));
    p.ex[5] = std::max(0.0, spread(m_endSize, m_endSizeVar));
    p.ex[6] = spread(m_rotStart, m_rotStartVar);
    p.ex[7] = spread(m_rotEnd, m_rotEndVar);
    p.ex[8] = spread(m_maxRadius, m_maxRadiusVar);
    p.ex[9] = angle;
    // Chosen so that the radius reaches minRadius when the term ends: from 100 to 20 over 2 s is
    // -40 a second. A term of 0 keeps the radius constant instead of dividing by 0.
    p.ex[10] = p.term > 0 ? (m_minRadius - p.ex[8]) / p.term : 0;
    p.ex[11] = spread(m_rotPerSec, m_rotPerSecVar) * DEG;
    double* start[4] = {&p.r, &p.g, &p.b, &p.alpha};
    for (int i = 0; i < 4; ++i) {
        *start[i] = std::clamp(spread(m_start[i], m_startVar[i]), 0.0, 1.0);
        // Both ends of each channel are clamped here, so the mix in render stays within 0 to 1
        // without another clamp.
        p.ex[12 + i] = std::clamp(spread(m_finish[i], m_finishVar[i]), 0.0, 1.0);
    }
    p.rot = p.ex[6];
}

void PexPlugin::render(Particle& p, double age, double dt) const
{
    if (m_radial) {
        p.ex[9] += p.ex[11] * dt;
        p.ex[8] += p.ex[10] * dt;
        p.x = p.ex[0] + std::cos(p.ex[9]) * p.ex[8];
        p.y = p.ex[1] - std::sin(p.ex[9]) * p.ex[8];
        // The position is already final, and the system moves each particle by its velocity after
        // render; a velocity left over from init would push it off its circle.
        p.dx = p.dy = 0;
    } else {
        // The unit vector from the birth point to the particle is the radial direction, and (-ry,
        // rx) the tangential one. An offset of (3, 4) becomes (0.6, 0.8), so a tangential
        // acceleration of 10 adds (-8, 6). Exactly on the birth point there is no direction, and
        // only gravity acts.
        double rx = p.x - p.ex[0], ry = p.y - p.ex[1];
        const double len = std::hypot(rx, ry);
        if (len > 0)
            rx /= len, ry /= len;
        const double ax = rx * p.ex[2] - ry * p.ex[3] + m_gravityX;
        const double ay = ry * p.ex[2] + rx * p.ex[3] + m_gravityY;
        p.dx += ax * dt;
        p.dy += ay * dt;
    }
    // The clamp keeps a particle slightly past its life at its finish values. At a fraction of
    // 0.25, a size going from 16 to 4 is 13.
    const double t = std::clamp(age, 0.0, 1.0);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    const double size = mix(p.ex[4], p.ex[5]);
    p.spriteSclX = p.spriteSclY = size;
    p.spriteRot = mix(p.ex[6], p.ex[7]);
    p.spriteR = static_cast<float>(mix(p.r, p.ex[12]));
    p.spriteG = static_cast<float>(mix(p.g, p.ex[13]));
    p.spriteB = static_cast<float>(mix(p.b, p.ex[14]));
    p.spriteA = static_cast<float>(mix(p.alpha, p.ex[15]));
}

std::string pexTextureName(std::string_view name)
{
    // The last match counts, so "/a/res/b/res/c.png" gives "/res/c.png".
    const std::size_t at = name.rfind("/res/");
    return std::string(at == std::string_view::npos ? name : name.substr(at));
}

std::optional<std::string> pexTexturePath(std::string_view name)
{
    std::string cut = pexTextureName(name);
    if (cut.starts_with("/res/"))
        cut.erase(0, 5);
    // The check runs after the cut, on the path that is returned: the remainder may still climb
    // with ".." or be absolute, and a name without "/res/" arrives here whole.
    if (!fs::isConfinedRelativePath(cut)) {
        logError("pex: the texture " + std::string(name) + " lies outside the working root");
        return std::nullopt;
    }
    return cut;
}

} // namespace plat
