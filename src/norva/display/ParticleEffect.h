#pragma once

namespace norva {

// What the effect cursor asks of an effect object besides its display-object operations:
// effect nodes, pex particle systems and timeline effect wrappers all offer it.
class ParticleEffect {
public:
    virtual ~ParticleEffect() = default;
    virtual void startParticle() = 0;
    virtual void stopParticle() = 0;
};

} // namespace norva
