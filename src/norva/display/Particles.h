#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/ParticleEffect.h"
#include "norva/display/TextureDrawable.h"
#include "platform/ParticleSystem.h"
#include "platform/PexPlugin.h"

#include <memory>
#include <optional>
#include <string>

namespace plat {
class Timer;
}

namespace norva {

// A particle system set up from a pex particle file: the file's simulation as the state's
// plug-in, a timed emitter one particle every lifespan / maximum seconds, and a timer that
// stops the emission after the file's duration (none for an endless one).
class Particles : public DisplayObject, public TextureDrawable, public ParticleEffect {
public:
    std::string className() const override { return "Particles"; }
    static std::shared_ptr<Particles> create(const Params& params = nullptr)
    {
        return make<Particles>(params);
    }
    // A text stands for {texture = text}.
    static std::shared_ptr<Particles> create(const std::string& texture);
    // Nothing (logged) when the file cannot be read or is no particle description.
    static std::shared_ptr<Particles> fromPex(const std::string& path);
    // The same from a pex file's text.
    static std::shared_ptr<Particles> fromPexText(const std::string& text, const std::string& what);
    ~Particles() override;

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void startParticle() override;
    void stopParticle() override;
    void dispose() override;

    const std::shared_ptr<plat::ParticleSystem>& system() const { return m_system; }
    const std::shared_ptr<plat::ParticleEmitter>& emitter() const { return m_emitter; }
    const std::shared_ptr<plat::ParticleState>& state() const { return m_state; }
    const std::shared_ptr<plat::Timer>& timer() const { return m_timer; }
    const std::optional<plat::PexPlugin>& plugin() const { return m_plugin; }

protected:
    std::shared_ptr<plat::Node> createNode() override;
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override;

private:
    std::shared_ptr<plat::ParticleSystem> m_system;
    std::shared_ptr<plat::ParticleEmitter> m_emitter;
    std::shared_ptr<plat::ParticleState> m_state;
    std::shared_ptr<plat::Timer> m_timer;
    std::optional<plat::PexPlugin> m_plugin;
};

} // namespace norva
