// Effect libraries and pex particle files: the first byte picks the reader; a library's every
// effect is built and its layers refreshed, fed and stepped, a pex system emits and steps.
// Whatever the file holds, no pool passes its capacity.

#include "FuzzSupport.h"
#include "norva/display/Effect.h"
#include "norva/display/EffectParticle.h"
#include "norva/display/EffectTimelineFX.h"
#include "norva/display/Particles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    fuzzing::Input in(data, size);
    const std::uint8_t pick = in.byte();
    const std::string text(in.rest().substr(0, 1 << 16));
    if (pick & 1) {
        auto p = norva::Particles::fromPexText(text, "fuzz.pex");
        if (!p)
            return 0;
        p->emitter()->surge(1000);
        for (int i = 0; i < 10; ++i)
            p->system()->step(1.0 / 60);
        if (p->system()->liveCount() > p->system()->capacity())
            fuzzing::broken("a pex pool passed its capacity");
        p->dispose();
        return 0;
    }
    norva::EffectTimelineFX loader(16);
    if (!loader.loadFromText(text, "fuzz.xml", "fx", (pick & 2) != 0))
        return 0;
    int built = 0;
    for (const std::string& key : loader.effectKeys()) {
        if (++built > 8)
            break;
        auto e = loader.createEffectByName(key);
        if (!e)
            continue;
        for (double t : {0.0, 500.0, 1e9}) {
            e->onTimer();
            for (auto& layer : e->particles) {
                layer->setGlobalAttr(t, *e);
                layer->startParticle();
                layer->emitter()->surge(100);
                for (int i = 0; i < 3; ++i)
                    layer->system()->step(1.0 / 60);
                if (layer->system()->liveCount() > layer->system()->capacity())
                    fuzzing::broken("a layer's pool passed its capacity", key);
            }
        }
        e->dispose();
    }
    loader.dispose();
    return 0;
}
