/*
 * Builds an effect from its XML node and drives its particle layers from one looping timer.
 * createFromXmlNode reads the settings and curves, then makes the layers and last the timer, so it
 * must succeed, and a layer must be set, before startParticle can run the effect. A tick first
 * decides whether the effect is paused; if not, it turns the timer's loop count into milliseconds,
 * samples the curves into the e-prefixed fields and passes them to a share of the layers through
 * setGlobalAttr.
 */
#include "norva/display/Effect.h"

#include "norva/display/EffectParticle.h"
#include "norva/display/Layer.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "platform/Timer.h"

#include <algorithm>

namespace norva {

std::shared_ptr<Effect> Effect::create(int maxSprite)
{
    auto e = make<Effect>();
    // Zero or a negative limit becomes 1, so each layer is created with room for at least one
    // sprite.
    e->maxSprite = std::max(1, maxSprite);
    return e;
}

Effect::~Effect()
{
    // Covers an effect released without dispose(). The timer is null until createFromXmlNode has
    // succeeded.
    if (m_timer)
        m_timer->stop();
}

void Effect::init(const Params& params)
{
    DisplayObject::init(nullptr);
    setTouchEnabled(false);
    copyParams(params);
}

bool Effect::initSettings(const pugi::xml_node& node)
{
    using namespace effectXml;
    name = node.attribute("NAME").as_string();
    const std::string w = "effect " + name;
    // The -1 stands for a missing value and lands in the default branch, which leaves type unset
    // instead of failing the build.
    switch (choice(node, "TYPE", 0, 3, w).value_or(-1)) {
    case 0:
        type = "point";
        break;
    case 1:
        type = "area";
        break;
    case 2:
        type = "line";
        break;
    case 3:
        type = "ellipse";
        break;
    default:
        type.reset();
        break;
    }
    emitAtPoints = flag(node, "EMITATPOINTS");
    maxGx = number(node, "MAXGX", w).value_or(1);
    maxGy = number(node, "MAXGY", w).value_or(1);
    switch (choice(node, "EMISSION_TYPE", 0, 2, w).value_or(-1)) {
    case 0:
        emissionType = "inwards";
        break;
    case 1:
        emissionType = "outwards";
        break;
    case 2:
        emissionType = "specified";
        break;
    default:
        emissionType.reset();
        break;
    }
    ellipseArc = number(node, "ELLIPSE_ARC", w).value_or(0);
    effectLength = number(node, "EFFECT_LENGTH", w);
    uniform = node.attribute("UNIFORM").as_string();
    handleCenter = flag(node, "HANDLE_CENTER");
    handleX = number(node, "HANDLE_X", w);
    handleY = number(node, "HANDLE_Y", w);
    traverseEdge = flag(node, "TRAVERSE_EDGE");
    endBehaviour = node.attribute("END_BEHAVIOUR").as_string();
    distanceSetByLife = flag(node, "DISTANCE_SET_BY_LIFE");
    reverseSpawnDirection = flag(node, "REVERSE_SPAWN_DIRECTION");
    // The type overrides the grid read above: a point is a single cell, while a line or ellipse
    // keeps its MAXGX but has one row. An unset type matches none of these and keeps both numbers.
    if (type == "point")
        maxGx = maxGy = 1;
    else if (type == "line" || type == "ellipse")
        maxGy = 1;
    if (!effectLength) {
        Logger::error("effect library:", w,
                      "lacks the required attribute EFFECT_LENGTH; the effect is not built");
        return false;
    }
    return true;
}

bool Effect::initAttributes(const pugi::xml_node& node)
{
    const std::string w = "effect " + name;
    auto curve = [&](const char* element) { return effectXml::keys(node, element, 1, w); };
    angle = curve("ANGLE");
    emisstionAngle = curve("EMISSIONANGLE");
    emisstionRange = curve("EMISSIONRANGE");
    areaWidth = curve("AREA_WIDTH");
    areaHeight = curve("AREA_HEIGHT");
    amount = curve("AMOUNT");
    life = curve("LIFE");
    sizeX = curve("SIZEX");
    sizeY = curve("SIZEY");
    velocity = curve("VELOCITY");
    weight = curve("WEIGHT");
    spin = curve("SPIN");
    alpha = curve("ALPHA");
    // ANGLE, AREA_WIDTH and AREA_HEIGHT are left out of this list because sample() copes without
    // them. The ten curves listed are dereferenced there unchecked, so a curve may leave this list
    // only if sample() gets a fallback for it.
    const std::pair<const char*, const std::optional<plat::LinearKeys>*> required[] = {
        {"EMISSIONANGLE", &emisstionAngle},
        {"EMISSIONRANGE", &emisstionRange},
        {"AMOUNT", &amount},
        {"LIFE", &life},
        {"SIZEX", &sizeX},
        {"SIZEY", &sizeY},
        {"VELOCITY", &velocity},
        {"WEIGHT", &weight},
        {"SPIN", &spin},
        {"ALPHA", &alpha}};
    for (const auto& [element, keys] : required) {
        if (!*keys || (*keys)->empty()) {
            Logger::error("effect library:", w, "lacks the required curve", element,
                          "; the effect is not built");
            return false;
        }
    }
    return true;
}

void Effect::createParticles(const pugi::xml_node& node, const effectXml::ShapeTable& shapes)
{
    auto self = std::static_pointer_cast<Effect>(shared_from_this());
    for (pugi::xml_node p = node.child("PARTICLE"); p; p = p.next_sibling("PARTICLE")) {
        auto layer = EffectParticle::create(maxSprite);
        layer->setEffect(self);
        layer->setTouchEnabled(false);
        // A layer that can't be built is disposed and skipped. The effect itself still succeeds,
        // even if no layer is left.
        if (!layer->createFromXmlNode(p, shapes)) {
            layer->dispose();
            continue;
        }
        particles.push_back(layer);
    }
    // particles keeps the XML order, which the tick's refresh positions refer to. The sorted copy
    // orders layers by layerIdx, with equal indexes staying in XML order, and fills the list that
    // childList() returns.
    particlesSorted = particles;
    std::stable_sort(particlesSorted.begin(), particlesSorted.end(),
                     [](const auto& a, const auto& b) { return a->layerIdx < b->layerIdx; });
    m_sortedChildren.assign(particlesSorted.begin(), particlesSorted.end());
}

bool Effect::createFromXmlNode(const pugi::xml_node& node, const effectXml::ShapeTable& shapes)
{
    // The order matters: initAttributes uses the name read by initSettings in its log lines, and
    // the timer is made only once nothing can fail any more.
    if (!initSettings(node) || !initAttributes(node))
        return false;
    createParticles(node, shapes);
    makeTimer();
    return true;
}

void Effect::makeTimer()
{
    m_timer = plat::Timer::create();
    m_timer->setMode(plat::Timer::Mode::Loop);
    // The span is read once here, while effectTime() reads step on each call. setStep therefore
    // belongs before createFromXmlNode, or the two disagree.
    m_timer->setSpan(step);
    // The effect owns the timer and the timer owns the listener, so a strong pointer in the
    // listener would keep the effect alive for good.
    std::weak_ptr<Effect> weak = std::static_pointer_cast<Effect>(shared_from_this());
    m_timer->owner = weak;
    m_timer->setSpanListener([weak](plat::Timer&, double) {
        if (auto self = weak.lock())
            self->onTimer();
    });
}

void Effect::restartTimer()
{
    // The loop count, and with it the effect's time, starts from 0.
    m_timer->stop();
    m_timer->setTime(0);
    m_timer->start();
}

void Effect::setWndBounds(double xMin, double yMin, double xMax, double yMax)
{
    boundsXMin = xMin;
    boundsYMin = yMin;
    boundsXMax = xMax;
    boundsYMax = yMax;
}

bool Effect::outScreenEffect() const
{
    // Without a layer there is no window position to test, so the effect counts as outside and
    // gets paused. A position exactly on a bound is still inside.
    auto layer = getLayer();
    if (!layer)
        return true;
    auto [x, y] = getWorldLoc();
    auto [wx, wy] = layer->worldToWnd(x, y);
    return wx < boundsXMin || wx > boundsXMax || wy < boundsYMin || wy > boundsYMax;
}

bool Effect::checkPause()
{
    const bool out = outScreenEffect();
    for (auto& p : particles)
        p->pauseParticle(out);
    paused = out;
    return out;
}

double Effect::effectTime() const
{
    // Time is counted in ticks, not read from a clock: with a step of 1/45 s, 45 executed loops
    // give 1000 ms. Before the timer exists it is 0.
    return m_timer ? static_cast<double>(m_timer->getTimesExecuted()) * step * 1000 : 0;
}

void Effect::sample(double t)
{
    ecurAngle = angle ? angle->at(t) : 0;
    ealpha = alpha->at(t);
    espin = spin->at(t);
    eweight = weight->at(t);
    evelocity = velocity->at(t);
    esizeX = sizeX->at(t);
    esizeY = sizeY->at(t);
    eamount = amount->at(t);
    elife = life->at(t);
    erange = emisstionRange->at(t);
    eangle = emisstionAngle->at(t);
    // An absent area curve leaves the field empty rather than 0, so a reader can tell "no area
    // given" from an area of zero size.
    eareaW = areaWidth ? std::optional<double>(areaWidth->at(t)) : std::nullopt;
    eareaH = areaHeight ? std::optional<double>(areaHeight->at(t)) : std::nullopt;
}

void Effect::onTimer()
{
    // Cleared before the pause check, so a paused tick reports no refreshed layers. Pausing does
    // not stop the timer, so the effect's time moves on while it is outside.
    m_lastRefreshed.clear();
    if (checkPause())
        return;
    if (!alpha)
        return;
    const double t = effectTime();
    if (effectLength && *effectLength > 0 && t >= *effectLength) {
        std::weak_ptr<Effect> weak = std::static_pointer_cast<Effect>(shared_from_this());
        // The restart is deferred, so this tick still finishes with the time it has read. By the
        // time the call runs the effect may be gone or stopped, hence the weak pointer and the
        // check of running; without them a stopped effect would start ticking again.
        Executors::callLater([weak] {
            auto self = weak.lock();
            if (self && self->m_timer && self->running) {
                self->restartTimer();
            }
        });
    }
    sample(t);
    if (particles.empty())
        return;
    // Positions count from 1 and the start moves on by one per tick, wrapping after
    // stepsForFullUpdate. With 12 layers and 5 steps, the ticks refresh 1, 6, 11, then 2, 7, 12,
    // then 3, 8, then 4, 9, then 5, 10, and begin again at 1.
    int s = startIdx ? *startIdx + 1 : 1;
    if (s > stepsForFullUpdate)
        s = 1;
    for (std::size_t i = static_cast<std::size_t>(s); i <= particles.size();
         i += static_cast<std::size_t>(std::max(1, stepsForFullUpdate))) {
        // The max() in the loop step keeps i advancing when stepsForFullUpdate is 0 or negative;
        // otherwise the loop would not end.
        particles[i - 1]->setGlobalAttr(t, *this);
        m_lastRefreshed.push_back(static_cast<int>(i));
    }
    startIdx = s;
}

void Effect::startParticle()
{
    if (!getLayer()) {
        Logger::error("please setLayer before startParticle!!");
        Logger::stackTrace();
        return;
    }
    if (!m_timer)
        return;
    restartTimer();
    // One tick is run by hand so that the first group of layers has its attributes before it
    // starts.
    onTimer();
    for (auto& p : particles) {
        p->startParticle();
        // Layers start paused. The next timer tick calls checkPause, which releases them if the
        // effect is inside its bounds.
        p->pauseParticle(true);
    }
    running = true;
    paused = false;
}

void Effect::stopParticle()
{
    if (!running)
        return;
    for (auto& p : particles)
        p->stopParticle();
    if (m_timer)
        m_timer->stop();
    // Runs only for an effect that was running, because of the early return above.
    if (stopCallback)
        stopCallback();
    running = false;
}

void Effect::setLayer(const std::shared_ptr<Layer>& layer)
{
    DisplayObject::setLayer(layer);
    for (auto& p : particles)
        p->setLayer(layer);
    // A framework layer's extent is its window area (worldToWnd gives window pixels).
    if (layer)
        setWndBounds(0, 0,
                     layer->getScreenWidth().value_or(layer->getViewWidth().value_or(layer->getWidth())),
                     layer->getScreenHeight().value_or(layer->getViewHeight().value_or(layer->getHeight())));
}

void Effect::setPriority(std::optional<double> priority)
{
    DisplayObject::setPriority(priority);
    const double p = priority.value_or(0);
    // Layers sit above the effect itself in layerIdx order: with priority 10, indexes 0 and 1 get
    // 11 and 12. No priority counts as 0.
    for (auto& layer : particles)
        layer->setPriority(p + layer->layerIdx + 1);
}

void Effect::setBudget(const std::shared_ptr<plat::ParticleBudget>& budget)
{
    // Reaches only layers that already exist, so call it after createFromXmlNode.
    for (auto& p : particles)
        p->system()->setBudget(budget);
}

std::size_t Effect::liveParticles() const
{
    std::size_t n = 0;
    for (const auto& p : particles)
        n += p->system()->liveCount();
    return n;
}

void Effect::dispose()
{
    if (isDisposed())
        return;
    // Stops a running effect while its layers are still usable, which also fires stopCallback.
    stopParticle();
    for (auto& p : particles)
        p->dispose();
    // stopParticle returns early for an effect that is not running, so the timer is stopped here
    // as well.
    if (m_timer)
        m_timer->stop();
    DisplayObject::dispose();
}

} // namespace norva
