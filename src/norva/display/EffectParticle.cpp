/*
 * Turns one PARTICLE element into a running particle layer and keeps it supplied with values.
 * createFromXmlNode reads the flags, cuts the shape's texture into frames, loads the key curves
 * and hooks initScript and renderScript to the particle state. From then on setGlobalAttr samples
 * the curves at the effect's time and writes ranges into scriptV, from which initScript draws a
 * newborn particle's values; renderScript scales those by the over-life lists as the particle
 * ages. setEffect has to come before createFromXmlNode, because the grid settings, the emission
 * shape and the parent node are taken from the effect.
 */
#include "norva/display/EffectParticle.h"

#include "norva/display/Effect.h"
#include "norva/util/Logger.h"
#include "platform/Random.h"
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace norva {

namespace {

// Angles are held in degrees; this factor is applied only at the std::cos and std::sin calls,
// which take radians.
constexpr double DEG = std::numbers::pi / 180.0;

double valueOr0(const std::optional<plat::LinearKeys>& c, double t)
{
    // An absent curve counts as 0, so a missing variation leaves a range's upper bound equal to
    // its lower one.
    return c ? c->at(t) : 0.0;
}

// An over-life list: eased with two keys or more, its one value with one key.
double overLife(const plat::LinearKeys& k, double age)
{
    // front() is undefined on an empty list, so the callers test empty() first.
    return k.size() >= 2 ? k.at(age) : k.keys.front().second;
}

} // namespace

double transAngle(double angle, bool shift)
{
    return shift ? angle - 90 : angle;
}

std::shared_ptr<EffectParticle> EffectParticle::create(int maxSprite)
{
    auto p = make<EffectParticle>();
    // A count of 0 or less becomes 1. It must be set before initSystem, which reserves room for
    // that many particles.
    p->maxSprite = std::max(1, maxSprite);
    p->initSystem();
    return p;
}

EffectParticle::~EffectParticle()
{
    // The steps refer to this layer: a system that outlives it draws nothing more.
    if (m_system)
        m_system->setState(1, nullptr);
}

std::shared_ptr<plat::Node> EffectParticle::createNode()
{
    // The display node is the particle system itself, so calls on m_system act directly on the
    // node.
    m_system = plat::ParticleSystem::create();
    return m_system;
}

void EffectParticle::init(const Params& params)
{
    DisplayObject::init(nullptr);
    // The emitter and the state must exist before create() reaches initSystem, which dereferences
    // both.
    m_emitter = plat::ParticleEmitter::create();
    m_state = std::make_shared<plat::ParticleState>();
    copyParams(params);
}

void EffectParticle::applyTexture(const std::shared_ptr<plat::Texture>& texture)
{
    m_system->setTexture(texture);
}

void EffectParticle::setEffect(const std::shared_ptr<Effect>& e)
{
    // The weak pointer does not keep the effect alive, whereas effectType is a copy that stays
    // readable after the effect has gone.
    effect = e;
    effectType = e ? e->type : std::nullopt;
}

std::string EffectParticle::where() const
{
    // An expired or unset effect gives "?", so a log prefix can be built at any time.
    auto e = effect.lock();
    return "effect " + (e ? e->name : std::string("?")) + ", layer " + name;
}

// Must run before the texture sheet and the keys are read: the handles place the frames, while
// uniform and randColor decide which elements getKeyframes demands and how it loads the colours.
bool EffectParticle::initSettings(const pugi::xml_node& node)
{
    using namespace effectXml;
    name = node.attribute("NAME").as_string();
    const std::string w = where();
    handleCenter = flag(node, "HANDLE_CENTERED");
    if (!handleCenter) {
        handleX = number(node, "HANDLE_X", w);
        handleY = number(node, "HANDLE_Y", w);
    }
    // No usable ANGLE_TYPE clears angleType, so none of the type branches in setGlobalAttr applies
    // and an emission range taken from the effect stays unchanged.
    switch (choice(node, "ANGLE_TYPE", 0, 2, w).value_or(-1)) {
    case 0:
        angleType = "align";
        break;
    case 1:
        angleType = "random";
        break;
    case 2:
        angleType = "specify";
        break;
    default:
        angleType.clear();
        break;
    }
    angleOffset = number(node, "ANGLE_OFFSET", w).value_or(0);
    useEffectEmission = flag(node, "USE_EFFECT_EMISSION");
    uniform = flag(node, "UNIFORM");
    oneShot = flag(node, "ONE_SHOT");
    single = flag(node, "SINGLE_PARTICLE");
    layerIdx = number(node, "LAYER", w).value_or(0);
    randColor = flag(node, "RANDOM_COLOR");
    // An empty optional never equals 4.0, so a missing BLENDMODE leaves the system's blend mode
    // alone.
    additive = number(node, "BLENDMODE", w) == 4.0;
    if (additive)
        m_system->setBlendMode(plat::BlendFactor::One, plat::BlendFactor::One);
    relative = flag(node, "RELATIVE");
    lockAngle = flag(node, "LOCK_ANGLE");
    angleRelative = flag(node, "ANGLE_RELATIVE");
    randomStartFrame = flag(node, "RANDOM_START_FRAME");
    animate = flag(node, "ANIMATE");
    return true;
}

// Lays the frames out row by row from the texture's origin. A 256 by 128 texture with 64 by 64
// frames gives u = 0.25, v = 0.5 and 4 columns; frame 6 then falls in column 1, row 1 and covers u
// 0.25 to 0.5 and v 0.5 to 1.
bool EffectParticle::createTextureSheet(const std::shared_ptr<plat::Texture>& texture,
                                        const effectXml::FrameData& data)
{
    frames = data.frames;
    rectW = data.rectW;
    rectH = data.rectH;
    setTexture(texture);
    // A texture that reports no size is taken to be one frame large, which avoids a division by
    // zero and makes u or v 1.
    const double tw = texture->width() > 0 ? texture->width() : rectW;
    const double th = texture->height() > 0 ? texture->height() : rectH;
    const double u = rectW / tw, v = rectH / th;
    // Clamped as a double: a tiny frame width would make the cast undefined.
    const int columns = static_cast<int>(std::clamp(std::floor(tw / rectW), 1.0, 65536.0));
    std::vector<plat::ParticleSystem::Frame> quads;
    quads.reserve(static_cast<std::size_t>(frames));
    // Quad corners are relative to the particle's position: centred unless both handles are given,
    // otherwise shifted so that the handle point lies on the position. A 64 by 64 frame with
    // handles 0 and 64 spans 0 to 64 in x and -64 to 0 in y.
    double x0 = -rectW / 2, y0 = -rectH / 2, x1 = rectW / 2, y1 = rectH / 2;
    if (handleX && handleY) {
        x0 = -*handleX, y0 = -*handleY, x1 = rectW - *handleX, y1 = rectH - *handleY;
    }
    for (int i = 1; i <= frames; ++i) {
        const int column = (i - 1) % columns, row = (i - 1) / columns;
        quads.push_back({x0, y0, x1, y1, static_cast<float>(column * u), static_cast<float>(row * v),
                         static_cast<float>(column * u + u), static_cast<float>(row * v + v)});
    }
    m_system->setFrames(std::move(quads));
    return true;
}

// Going over KEY_LIMIT is only reported: with 16 keys the error is logged and the whole list is
// still returned.
std::optional<plat::LinearKeys> EffectParticle::getAttr(const pugi::xml_node& node, const char* element,
                                                        double scale)
{
    auto keys = effectXml::keys(node, element, scale, where());
    if (keys && keys->size() > static_cast<std::size_t>(KEY_LIMIT)) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "attr key num tobig(%d)! must < 16! effect:", static_cast<int>(keys->size()));
        auto e = effect.lock();
        Logger::error(std::string(text) + (e ? e->name : std::string()) + ", particle:" + name +
                      ", attr: " + element);
    }
    return keys;
}

bool EffectParticle::getKeyframes(const pugi::xml_node& node)
{
    const std::string w = where();
    auto curve = [&](const char* element, double scale) { return effectXml::keys(node, element, scale, w); };
    // The scale converts document units while loading: a LIFE of 1500 is held as 1.5, and a colour
    // value of 255 further down as 1.
    life = curve("LIFE", 0.001);
    lifeVar = curve("LIFE_VARIATION", 0.001);
    amount = curve("AMOUNT", 1);
    amountVar = curve("AMOUNT_VARIATION", 1);
    baseSpeed = curve("BASE_SPEED", 1);
    veloVar = curve("VELOCITY_VARIATION", 1);
    globalVelocity = curve("GLOBAL_VELOCITY", 1);
    spin = curve("BASE_SPIN", 1);
    spinVar = curve("SPIN_VARIATION", 1);
    baseSizeX = curve("BASE_SIZE_X", 1);
    sizeXVar = curve("SIZE_X_VARIATION", 1);
    baseSizeY = curve("BASE_SIZE_Y", 1);
    sizeYVar = curve("SIZE_Y_VARIATION", 1);
    baseWeight = curve("BASE_WEIGHT", 1);
    weightVar = curve("WEIGHT_VARIATION", 1);
    motionVar = curve("DIRECTION_VARIATION", 1);

    alphaOverTime = getAttr(node, "ALPHA_OVERTIME", 1);
    sizeXOverTime = getAttr(node, "SCALE_X_OVERTIME", 1);
    sizeYOverTime = getAttr(node, "SCALE_Y_OVERTIME", 1);
    spinOverTime = getAttr(node, "SPIN_OVERTIME", 1);
    velocityOverTime = getAttr(node, "VELOCITY_OVERTIME", 1);
    weightOverTime = getAttr(node, "WEIGHT_OVERTIME", 1);
    // Random colours are looked up in setGlobalAttr and not over a particle's life, so these lists
    // are loaded without the key limit message.
    if (randColor) {
        ROverTime = curve("RED_OVERTIME", 1.0 / 255);
        GOverTime = curve("GREEN_OVERTIME", 1.0 / 255);
        BOverTime = curve("BLUE_OVERTIME", 1.0 / 255);
    } else {
        ROverTime = getAttr(node, "RED_OVERTIME", 1.0 / 255);
        GOverTime = getAttr(node, "GREEN_OVERTIME", 1.0 / 255);
        BOverTime = getAttr(node, "BLUE_OVERTIME", 1.0 / 255);
    }
    motionOverTime = getAttr(node, "DIRECTION_VARIATIONOT", 1);
    frameRateOverTime = getAttr(node, "FRAMERATE_OVERTIME", 1);

    // What the steps cannot do without: a missing one would stop the layer at its first use.
    struct Required {
        const char* element;
        const std::optional<plat::LinearKeys>* keys;
        bool needed;
    };
    // With uniform set the Y elements may be absent, because initScript copies the X scale and
    // renderScript uses the X list for both axes. The table points at the members, so it sees what
    // was loaded above.
    const Required required[] = {
        {"LIFE", &life, true},
        {"LIFE_VARIATION", &lifeVar, true},
        {"AMOUNT", &amount, true},
        {"BASE_SPEED", &baseSpeed, true},
        {"BASE_SIZE_X", &baseSizeX, true},
        {"BASE_SIZE_Y", &baseSizeY, !uniform},
        {"SIZE_Y_VARIATION", &sizeYVar, !uniform},
        {"ALPHA_OVERTIME", &alphaOverTime, true},
        {"SCALE_X_OVERTIME", &sizeXOverTime, true},
        {"SCALE_Y_OVERTIME", &sizeYOverTime, !uniform},
        {"RED_OVERTIME", &ROverTime, true},
        {"GREEN_OVERTIME", &GOverTime, true},
        {"BLUE_OVERTIME", &BOverTime, true},
    };
    // An element that is present but holds no keys counts as missing. The check stops at the first
    // failure, so one message is logged even if several are absent.
    for (const Required& r : required) {
        if (r.needed && (!*r.keys || (*r.keys)->empty())) {
            Logger::error("effect library:", w, "lacks the required element", r.element,
                          "; the layer is skipped");
            return false;
        }
    }
    // An absent WEIGHT_OVERTIME is accepted, and renderScript then adds no weight; only a present
    // but empty one rejects the layer.
    if (weightOverTime && weightOverTime->empty()) {
        Logger::error("effect library:", w, "has WEIGHT_OVERTIME without keys; the layer is skipped");
        return false;
    }
    return true;
}

// The particle steps are installed only after the shape and the keys have passed their checks, so
// a rejected layer never gets them, though its settings and perhaps its texture have been changed
// by then.
bool EffectParticle::createFromXmlNode(const pugi::xml_node& node, const effectXml::ShapeTable& shapes)
{
    initSettings(node);
    const std::string w = where();
    pugi::xml_node shapeIndex = node.child("SHAPE_INDEX");
    if (!shapeIndex) {
        Logger::error("effect library:", w, "lacks the required element SHAPE_INDEX; the layer is skipped");
        return false;
    }
    double shapeNo = 0;
    {
        // strtod leaves end at the start when it finds no number, while a leading number is
        // enough: 12px reads as 12. The words nan and inf do parse, which is why isfinite is
        // tested too.
        const std::string text = shapeIndex.text().as_string();
        char* end = nullptr;
        shapeNo = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str() || !std::isfinite(shapeNo)) {
            Logger::error("effect library:", w, "SHAPE_INDEX is no number:", text, "; the layer is skipped");
            return false;
        }
    }
    // The clamp keeps the cast within int and matches the one parseShapes applies to INDEX, so
    // both sides arrive at the same key. The cast drops fractions: 3.7 looks up shape 3.
    auto it = shapes.textures.find(static_cast<int>(std::clamp(shapeNo, -1e9, 1e9)));
    const effectXml::FrameData* data =
        it == shapes.textures.end() ? nullptr : shapes.frames(it->second.get());
    if (!data) {
        Logger::error("effect library:", w, "SHAPE_INDEX", shapeNo, "names no shape; the layer is skipped");
        return false;
    }
    createTextureSheet(it->second, *data);
    if (!getKeyframes(node))
        return false;
    // The steps fix the effect's grid settings when they are built.
    if (auto e = effect.lock()) {
        m_effectName = e->name;
        m_atPoints = e->emitAtPoints;
        // Grid counts of 0 or less become 1, since the ellipse step and the area cells divide by
        // them. An arc of 360 with 12 columns gives a step of 30 degrees per particle.
        m_maxGx = e->maxGx > 0 ? e->maxGx : 1;
        m_maxGy = e->maxGy > 0 ? e->maxGy : 1;
        m_ellipseStep = e->ellipseArc / m_maxGx;
    }
    // Both steps capture a bare this, so they may run only while the layer lives; the destructor
    // therefore detaches the state.
    m_state->init = [this](plat::Particle& p) { initScript(p); };
    m_state->render = [this](plat::Particle& p, double age, double) { renderScript(p, age); };
    // create() has already run this once, but angleOffset has been read since then and the
    // emitter's angle depends on it.
    initSystem();
    if (auto e = effect.lock()) {
        // A relative layer hangs the whole system under the effect's node, so particle positions
        // are local to the effect. Otherwise only the emitter is attached, and initScript adds the
        // effect's position to the points it computes.
        if (relative)
            m_system->setParent(e->node().get());
        else
            m_emitter->setParent(e->node().get());
    }
    return true;
}

void EffectParticle::initSystem()
{
    // The life of 1 and the emitter interval set below are starting values that setGlobalAttr
    // replaces once it has sampled the curves.
    m_state->lifeMin = m_state->lifeMax = 1;
    m_system->reserveParticles(static_cast<std::size_t>(maxSprite));
    m_system->reserveStates(1);
    m_system->setState(1, m_state);
    m_emitter->setSystem(m_system);
    m_emitter->setFrequency(0.016);
    m_emitter->setAngle(0, angleOffset);
}

// Runs for a newborn particle and draws from the ranges that setGlobalAttr last wrote. It sets the
// position itself only when the effect emits at points in an ellipse or area; in other cases the
// position is left as it came.
void EffectParticle::initScript(plat::Particle& p)
{
    ScriptValues& sv = scriptV;
    p.idx = sv.idx;
    // Counted before use, so the first particle after reset() is number 1 and not 0.
    sv.count += 1;
    const bool ellipse = effectType && *effectType == "ellipse";
    const bool area = effectType && *effectType == "area";
    auto direction = [&] {
        // rot serves both as the heading and as the sprite's starting rotation; the unit vector
        // derived from it is multiplied by the speed in renderScript.
        p.rot = plat::particleRandom::range(sv.baseRotMin, sv.baseRotMax);
        p.velodx = std::cos(p.rot * DEG);
        p.velody = std::sin(p.rot * DEG);
    };
    if (m_atPoints && ellipse) {
        // Particles step round the circle and also fly outwards along the same angle. With a step
        // of 30 and a radius of 50, the third particle is at 90 degrees, which is x 0, y 50.
        p.rot = sv.count * m_ellipseStep;
        p.velodx = std::cos(p.rot * DEG);
        p.velody = std::sin(p.rot * DEG);
        p.x = p.velodx * sv.radius;
        p.y = p.velody * sv.radius;
        if (!relative)
            p.x += sv.rootX, p.y += sv.rootY;
    } else if (m_atPoints && area) {
        // Fills the grid along x first, then y, and wraps at the end. With 4 by 2 cells over 100
        // by 60, particle 6 lands in column 2, row 1, at x 50, y 30, and particle 8 is back at 0,
        // 0.
        const double n = sv.count;
        p.x = std::fmod(n, m_maxGx) * (sv.areaW / m_maxGx);
        p.y = std::fmod(std::floor(n / m_maxGx), m_maxGy) * (sv.areaH / m_maxGy);
        if (!relative)
            p.x += sv.rootX, p.y += sv.rootY;
        direction();
    } else {
        direction();
    }
    p.r = sv.r, p.g = sv.g, p.b = sv.b;
    p.spinBase = plat::particleRandom::range(sv.spinMin, sv.spinMax);
    p.velo = plat::particleRandom::range(sv.veloMin, sv.veloMax);
    p.xscl = plat::particleRandom::range(sv.xsclMin, sv.xsclMax);
    // A uniform particle reuses the drawn X scale; a second draw would distort its proportions.
    p.yscl = uniform ? p.xscl : plat::particleRandom::range(sv.ysclMin, sv.ysclMax);
    p.weight = plat::particleRandom::range(sv.weightMin, sv.weightMax);
    p.alpha = sv.alpha;
    p.life = sv.life;
}

// Computes the sprite's look and movement at one age, where age is the share of life used up:
// multiplied by p.life it gives the elapsed time.
void EffectParticle::renderScript(plat::Particle& p, double age)
{
    p.spriteRot = p.rot;
    p.spriteIdx = static_cast<int>(p.idx);
    double alpha = 1;
    if (alphaOverTime && !alphaOverTime->empty())
        alpha = overLife(*alphaOverTime, age);
    p.spriteA = static_cast<float>(alpha * p.alpha);
    // These lists are dereferenced without a test because getKeyframes rejects a layer that lacks
    // them, asking for the Y list only when uniform is off.
    const plat::LinearKeys& sx = *sizeXOverTime;
    const plat::LinearKeys& sy = uniform ? sx : *sizeYOverTime;
    p.spriteSclX = sx.at(age) * p.xscl;
    p.spriteSclY = sy.at(age) * p.yscl;
    if (spinOverTime) {
        // The turn adds up in rot on each call: a base spin of 2 with an over-life value of 0.5
        // adds 1 degree. velodx and velody stay as they were at birth, so spinning does not bend
        // the flight path.
        p.spinOverTime = spinOverTime->empty() ? p.spinBase : overLife(*spinOverTime, age) * p.spinBase;
        p.rot += p.spinOverTime;
        p.spriteRot = p.rot;
    }
    // dy is assigned afresh here, so the weight has to be added after this step or it would be
    // overwritten.
    if (velocityOverTime && !velocityOverTime->empty()) {
        p.veloOT = overLife(*velocityOverTime, age) * p.velo;
        p.dx = p.velodx * p.veloOT;
        p.dy = p.velody * p.veloOT;
    }
    if (weightOverTime && !weightOverTime->empty()) {
        p.weightOT = overLife(*weightOverTime, age);
        // The pull grows with elapsed time, like gravity. At age 0.5 of a life of 2 the time is 1,
        // so a weight of 30 with an over-life value of 1 adds 30 to dy.
        p.time = age * p.life;
        p.weightOT *= p.weight;
        p.dy += p.time * p.weightOT;
    }
    // A random colour is fixed at birth and does not change with age; otherwise the three lists
    // set the colour over the particle's life.
    if (randColor) {
        p.spriteR = static_cast<float>(p.r);
        p.spriteG = static_cast<float>(p.g);
        p.spriteB = static_cast<float>(p.b);
    } else {
        if (!ROverTime->empty())
            p.spriteR = static_cast<float>(overLife(*ROverTime, age));
        if (!GOverTime->empty())
            p.spriteG = static_cast<float>(overLife(*GOverTime, age));
        if (!BOverTime->empty())
            p.spriteB = static_cast<float>(overLife(*BOverTime, age));
    }
}

// Does nothing while a basic curve is missing, as on a layer that was created but not loaded.
// Variations are added on top of the base value, not spread around it: a base of 100 with a
// variation of 20 gives 100 to 120.
void EffectParticle::setGlobalAttr(double t, const Effect& e)
{
    if (!life || !amount || !baseSpeed || !baseSizeX)
        return;
    ScriptValues& sv = scriptV;
    // 1. Life: one life for every particle born until the next refresh.
    const double lo = life->at(t) * e.elife, hi = (life->at(t) + valueOr0(lifeVar, t)) * e.elife;
    // The full range is kept for startParticle, whose single burst hands it to the state in place
    // of the one value drawn here.
    lifeMin = lo;
    lifeMax = hi;
    const double L = plat::particleRandom::range(lo, hi);
    sv.life = L;
    m_state->lifeMin = m_state->lifeMax = L;
    // 2. Amount.
    const double a = amount->at(t) * e.eamount, b = (amount->at(t) + valueOr0(amountVar, t)) * e.eamount;
    // n is a rate and the emitter takes an interval, so 20 becomes 0.05. A rate of 0 or less turns
    // emission off; one below 1/60 keeps the previous interval, which also avoids dividing by
    // zero.
    const double n = plat::randomReal(a, b);
    m_emitter->setEmission(n > 0 ? 1 : 0);
    if (n >= 1.0 / 60)
        m_emitter->setFrequency(1 / n);
    // 3. Speed; an absent global velocity leaves the speed as it is.
    const double gv = globalVelocity ? globalVelocity->at(t) : 1.0;
    sv.veloMin = baseSpeed->at(t) * e.evelocity * gv;
    sv.veloMax = (baseSpeed->at(t) + valueOr0(veloVar, t)) * e.evelocity * gv;
    // 4. Spin, per update.
    if (angleType == "align" && lockAngle) {
        sv.spinMin = sv.spinMax = 0;
    } else {
        // The curve is divided over 60 updates, so a spin of 120 becomes 2 per update.
        const double s = valueOr0(spin, t) * e.espin, w = valueOr0(spinVar, t) * e.espin;
        sv.spinMin = s * (1.0 / 60);
        sv.spinMax = (s + w) * (1.0 / 60);
    }
    // 5. Start frame.
    if (randomStartFrame)
        sv.idx = static_cast<double>(plat::random::range(1, std::max(1, frames)));
    // 6. Size.
    const double x = baseSizeX->at(t) * e.esizeX, xw = valueOr0(sizeXVar, t) * e.esizeX;
    // Turns a size into a scale of the frame: a size of 128 on a frame 64 wide gives 2.
    sv.xsclMin = x / rectW;
    sv.xsclMax = (x + xw) / rectW;
    if (!uniform && baseSizeY) {
        const double y = baseSizeY->at(t) * e.esizeY, yw = valueOr0(sizeYVar, t) * e.esizeY;
        sv.ysclMin = y / rectH;
        sv.ysclMax = (y + yw) / rectH;
    }
    // 7. Random colour.
    if (randColor) {
        // One position serves all three channels, so they form a colour that really occurs in the
        // lists. It is shared by the particles born until the next refresh.
        const double c = plat::particleRandom::range(0, 1);
        sv.r = valueOr0(ROverTime, c);
        sv.g = valueOr0(GOverTime, c);
        sv.b = valueOr0(BOverTime, c);
    }
    // 8. Opacity.
    sv.alpha = e.ealpha;
    // 9. Weight.
    if (baseWeight) {
        const double w = baseWeight->at(t) * e.eweight, v = valueOr0(weightVar, t) * e.eweight;
        sv.weightMin = w;
        sv.weightMax = w + v;
    }
    // 10. Emitter shape.
    if (e.eareaW && e.eareaH && effectType) {
        const double W = *e.eareaW, H = *e.eareaH;
        if (*effectType == "area") {
            m_emitter->setRect(-W / 2, -H / 2, W / 2, H / 2);
            sv.areaW = W;
            sv.areaH = H;
        } else if (*effectType == "line") {
            // A line is the area's rectangle flattened to no height, so H has no influence.
            m_emitter->setRect(-W / 2, 0, W / 2, 0);
        } else if (*effectType == "ellipse") {
            m_emitter->setRadius(W / 2, W / 2);
            sv.radius = W / 2;
        }
    }
    // 11. Emission angle.
    if (e.emissionType && *e.emissionType == "specified") {
        sv.baseRotMin = sv.baseRotMax = e.eangle - 90;
    } else if (useEffectEmission) {
        // An effect angle of 90 with a range of 30 gives 60 to 120, and after the shift by 90 a
        // heading of -30 to 30. r is a separate single draw that turns the system and the emitter,
        // not the particle's own heading.
        double elo = e.eangle - e.erange, ehi = e.eangle + e.erange;
        double r = plat::randomReal(elo, ehi);
        if (angleType == "random") {
            elo = -angleOffset / 2;
            ehi = angleOffset / 2;
        } else if (angleType == "align") {
            r = angleOffset + r;
        } else if (angleType == "specify") {
            r = angleOffset;
        }
        sv.baseRotMin = elo - 90;
        sv.baseRotMax = ehi - 90;
        r -= 90;
        m_system->setBaseRotation(r);
        m_emitter->setAngle(r, r);
    } else if (angleType == "random") {
        sv.baseRotMin = -angleOffset / 2;
        sv.baseRotMax = angleOffset / 2;
    }
    // 12.
    if (angleRelative)
        sv.baseRotMin = sv.baseRotMax = e.ecurAngle;
    // 13.
    if (motionVar && motionVar->at(t) > 0 && lockAngle) {
        // Comes last and so wins over both the angle steps and the speed from step 3: particles
        // leave in any direction at 5 to 20.
        sv.baseRotMin = 0;
        sv.baseRotMax = 360;
        sv.veloMin = 5;
        sv.veloMax = 20;
    }
    // 14, 15.
    m_emitter->setRot(e.ecurAngle);
    auto pos = e.getPos();
    // Stored for initScript, which needs the effect's position when the layer is not relative.
    sv.rootX = pos.first;
    sv.rootY = pos.second;
}

// Restarts the particle count, so placement on a grid or ellipse begins again at its first step. A
// one-shot single layer releases one particle per grid cell at once, 12 for a 4 by 3 grid, and the
// timed emitter is not started.
void EffectParticle::startParticle()
{
    reset();
    if (oneShot && single) {
        // These bounds come from the last setGlobalAttr; without an earlier refresh both are still
        // 1.
        m_state->lifeMin = lifeMin;
        m_state->lifeMax = lifeMax;
        const double n =
            std::clamp(m_maxGx * m_maxGy, 0.0, static_cast<double>(plat::ParticleSystem::MAX_PARTICLES));
        m_emitter->surge(static_cast<int>(n));
    } else {
        m_emitter->start();
    }
    m_system->start();
}

// Ends only the supply of new particles; the system is left running, unlike in dispose(), which
// stops both.
void EffectParticle::stopParticle()
{
    m_emitter->stop();
}

void EffectParticle::pauseParticle(bool paused)
{
    m_system->pause(paused);
    m_emitter->pause(paused);
}

void EffectParticle::dispose()
{
    m_emitter->stop();
    m_system->stop();
    DisplayObject::dispose();
}

} // namespace norva
