/*
 * Wraps a platform particle system as a display object and, for pex text, assembles the parts that
 * drive it. fromPex resolves and reads the path, then fromPexText parses the text and connects
 * state, emitter and timer to the system made in createNode. A plain create leaves emitter, timer
 * and plug-in empty, so startParticle and stopParticle then do nothing. Otherwise they control the
 * emission, and the timer ends it by calling back into stopParticle.
 */
#include "norva/display/Particles.h"

#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "platform/Timer.h"

namespace norva {

std::shared_ptr<Particles> Particles::create(const std::string& texture)
{
    return make<Particles>(Table::record({{"texture", texture}}));
}

const PropertyTable& Particles::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        TextureDrawable::addProperties(t);
        return t;
    }();
    return table;
}

Particles::~Particles()
{
    if (m_timer)
        m_timer->stop();
}

std::shared_ptr<plat::Node> Particles::createNode()
{
    m_system = plat::ParticleSystem::create();
    // One unit quad: a sprite's scale is its size in points.
    m_system->setFrames({{-0.5, -0.5, 0.5, 0.5, 0, 0, 1, 1}});
    return m_system;
}

void Particles::init(const Params& params)
{
    DisplayObject::init(nullptr);
    copyParams(params);
}

void Particles::applyTexture(const std::shared_ptr<plat::Texture>& texture)
{
    m_system->setTexture(texture);
}

std::shared_ptr<Particles> Particles::fromPex(const std::string& rawPath)
{
    const std::string path = ResourceManager::get().getPath(rawPath);
    auto text = ResourceManager::get().readFile(path);
    if (!text) {
        Logger::error("Particles.fromPex: cannot read", path);
        return nullptr;
    }
    return fromPexText(*text, path);
}

std::shared_ptr<Particles> Particles::fromPexText(const std::string& text, const std::string& what)
{
    auto plugin = plat::PexPlugin::parse(text, what);
    if (!plugin)
        return nullptr;
    auto texture = plat::pexTexturePath(plugin->textureName());
    auto p = texture ? create(*texture) : create();
    p->m_system->reserveParticles(plugin->maxParticles());
    p->m_system->reserveStates(1);
    const plat::Blend blend = plugin->blend();
    p->m_system->setBlendMode(blend.src, blend.dst);
    p->m_state = plugin->makeState();
    p->m_system->setState(1, p->m_state);
    p->m_emitter = plat::ParticleEmitter::create();
    p->m_emitter->setSystem(p->m_system);
    p->m_emitter->setEmission(plugin->emissionCount());
    p->m_emitter->setFrequency(plugin->emissionInterval());
    const auto r = plugin->emitterRect();
    p->m_emitter->setRect(r[0], r[1], r[2], r[3]);
    p->m_timer = plat::Timer::create();
    p->m_timer->setMode(plat::Timer::Mode::Normal);
    p->m_timer->setSpan(plugin->duration());
    // The object owns the timer, so a strong pointer in the timer's listener would form a cycle
    // and neither would be freed.
    std::weak_ptr<Particles> weak = p;
    p->m_timer->setStopListener([weak](plat::Action&) {
        if (auto self = weak.lock())
            self->stopParticle();
    });
    // Moved last because the calls above still read the plug-in.
    p->m_plugin = std::move(plugin);
    return p;
}

void Particles::startParticle()
{
    if (!m_emitter)
        return;
    // A duration of -1 leaves the timer unused and the emission endless; a duration of 2 makes it
    // run for a span of 2.
    const bool timed = m_plugin && m_plugin->duration() > -1 && m_timer;
    // A timer still running from an earlier start ends first, so its stop cannot end this one.
    if (timed)
        m_timer->stop();
    m_emitter->start();
    m_system->start();
    if (timed) {
        m_timer->setTime(0);
        m_timer->start();
    }
}

void Particles::stopParticle()
{
    if (!m_emitter)
        return;
    // Only the emitter stops here; the system keeps running so that particles already out can live
    // on.
    m_emitter->stop();
    // The busy check limits the stop to a timer still running, since stopping it calls this method
    // again through the listener.
    if (m_plugin && m_plugin->duration() > -1 && m_timer && m_timer->isBusy())
        m_timer->stop();
}

void Particles::dispose()
{
    if (m_timer)
        m_timer->stop();
    if (m_emitter)
        m_emitter->stop();
    // Unlike stopParticle, disposal stops the system as well as the emission.
    m_system->stop();
    DisplayObject::dispose();
}

} // namespace norva
