// A particle file with a wide life variance emits at the rate its designer saw: one particle
// every mean life / maximum seconds, drawn by the GL back end.
#include "effectsdemo/EffectLibWriter.h"
#include "norva/display/Layer.h"
#include "norva/display/Particles.h"
#include "platform/Image.h"
#include "support/RenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace render_test;
using namespace norva;

namespace {

class ParticleRateRender : public ViewRenderTest {};

} // namespace

TEST_F(ParticleRateRender, AFileEmitsItsMeanLifeOverItsCountAndDraws)
{
    // 1,000 particles of 2 s ± 0.9 s: one every 2 ms, 500 in the first second (none dies before
    // 1.1 s). The greatest life would give one every 2.9 ms, 345 a second.
    auto pex = pexwriter::basicPex("none.png", 1000, 2, -1)
                   .value("particleLifespanVariance", 0.9)
                   .value("speed", 30)
                   .value("speedVariance", 25)
                   .value("angleVariance", 180)
                   .value("startParticleSize", 2)
                   .value("finishParticleSize", 2);
    auto p = Particles::fromPexText(pexwriter::pexText(pex), "rate.pex");
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->emitter()->frequency(), 0.002);
    p->setTexture(solid({255, 255, 255, 255}));
    auto layer = Layer::create();
    p->setLayer(layer);
    p->setLoc(W / 2.0, H / 2.0);
    p->startParticle();
    root.frames(60);
    const double emitted = static_cast<double>(p->system()->liveCount());
    EXPECT_NEAR(emitted, 500, 10) << "one second of emission";

    frame({layer->platLayerPtr()});
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            lit += at(x, y).r > 128;
    EXPECT_GT(lit, 300) << "the emitted particles are drawn, spread around the emitter";
    EXPECT_EQ(at(5, 5), (Pixel{0, 0, 0, 255})) << "and none beyond the distance a second takes them";
    if (const char* out = std::getenv("VELKIN_RENDER_SHOTS")) {
        plat::Image shot{W, H, m_pixels};
        EXPECT_TRUE(plat::writePng(shot, std::string(out) + "/particle_rate.png"));
    }
    p->dispose();
}
