#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/EffectXml.h"
#include "norva/display/TextureDrawable.h"
#include "platform/ParticleSystem.h"

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace norva {

class Effect;

// The angle less 90 when shift is set (library angles point up at 0, engine angles right).
double transAngle(double angle, bool shift);

// One particle layer of an effect: a particle system drawing the frames of one shape, fed by a
// timed emitter. Its init and render steps are built from its PARTICLE element; the effect's
// timer refreshes it (setGlobalAttr) every fifth tick, writing the script values that every
// particle born until the next refresh takes.
class EffectParticle : public DisplayObject, public TextureDrawable {
public:
    static constexpr int KEY_LIMIT = 15;

    std::string className() const override { return "EffectParticle"; }
    static std::shared_ptr<EffectParticle> create(int maxSprite = 32);
    ~EffectParticle() override;

    void setEffect(const std::shared_ptr<Effect>& effect);
    // False (logged with effect, layer and element) when a required element is missing or the
    // shape is unknown: the layer is then not used.
    [[nodiscard]] bool createFromXmlNode(const pugi::xml_node& node, const effectXml::ShapeTable& shapes);
    void setGlobalAttr(double t, const Effect& effect);
    void startParticle();
    void stopParticle();
    void pauseParticle(bool paused);
    void reset() { scriptV.count = 0; }
    void dispose() override;

    const std::shared_ptr<plat::ParticleSystem>& system() const { return m_system; }
    const std::shared_ptr<plat::ParticleEmitter>& emitter() const { return m_emitter; }
    const std::shared_ptr<plat::ParticleState>& state() const { return m_state; }

    // The script values (read by the init step).
    struct ScriptValues {
        double areaW = 0, areaH = 0, radius = 0;
        double r = 1, g = 1, b = 1;
        double spinMin = 0, spinMax = 0, veloMin = 0, veloMax = 0;
        double baseRotMin = -90, baseRotMax = -90;
        double idx = 1;
        double xsclMin = 1, xsclMax = 1, ysclMin = 1, ysclMax = 1;
        double rootX = 0, rootY = 0;
        double weightMin = 0, weightMax = 0;
        double life = 1, alpha = 1;
        double count = 0;
    };
    ScriptValues scriptV;

    int maxSprite = 32;
    double rectW = 1, rectH = 1;
    int frames = 1;
    double lifeMin = 1, lifeMax = 1;
    std::weak_ptr<Effect> effect;
    std::optional<std::string> effectType;

    // Attributes.
    std::string name;
    bool handleCenter = false;
    std::optional<double> handleX, handleY;
    std::string angleType;
    double angleOffset = 0;
    bool useEffectEmission = false, uniform = false, oneShot = false, single = false;
    double layerIdx = 0;
    bool randColor = false, relative = false, lockAngle = false, angleRelative = false;
    bool randomStartFrame = false, animate = false, additive = false;

    // Curves over the effect's time in milliseconds.
    std::optional<plat::LinearKeys> life, lifeVar, amount, amountVar, baseSpeed, veloVar, globalVelocity,
        spin, spinVar, baseSizeX, sizeXVar, baseSizeY, sizeYVar, baseWeight, weightVar, motionVar;
    // Over-life lists; with randColor the colour ones are curves sampled at a random point.
    std::optional<plat::LinearKeys> alphaOverTime, sizeXOverTime, sizeYOverTime, spinOverTime,
        velocityOverTime, weightOverTime, ROverTime, GOverTime, BOverTime, motionOverTime, frameRateOverTime;

protected:
    std::shared_ptr<plat::Node> createNode() override;
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override;

private:
    std::string where() const;
    bool initSettings(const pugi::xml_node& node);
    bool createTextureSheet(const std::shared_ptr<plat::Texture>& texture, const effectXml::FrameData& data);
    bool getKeyframes(const pugi::xml_node& node);
    std::optional<plat::LinearKeys> getAttr(const pugi::xml_node& node, const char* element, double scale);
    void initSystem();
    void initScript(plat::Particle& p);
    void renderScript(plat::Particle& p, double age);

    std::shared_ptr<plat::ParticleSystem> m_system;
    std::shared_ptr<plat::ParticleEmitter> m_emitter;
    std::shared_ptr<plat::ParticleState> m_state;
    // Fixed when the steps are built.
    std::string m_effectName;
    bool m_atPoints = false;
    double m_maxGx = 1, m_maxGy = 1, m_ellipseStep = 0;
};

} // namespace norva
