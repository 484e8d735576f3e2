#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/EffectXml.h"
#include "norva/display/ParticleEffect.h"
#include "norva/display/TextureDrawable.h"
#include "platform/ParticleSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace plat {
class Timer;
}

namespace norva {

class EffectParticle;

// One effect of an effect library on screen: its settings and curves, one particle layer per
// PARTICLE element, and its own 1/45 s timer that samples the curves at the effect's time,
// refreshes a fifth of the layers per tick, pauses every layer while the effect stands outside
// its window bounds and starts the effect's time again after its length.
class Effect : public DisplayObject, public TextureDrawable, public ParticleEffect {
public:
    std::string className() const override { return "Effect"; }
    static std::shared_ptr<Effect> create(int maxSprite = 32);
    ~Effect() override;

    // False (logged, naming the effect and element) when EFFECT_LENGTH or a required curve is
    // missing; layers lacking what they need are skipped and the rest are kept.
    [[nodiscard]] bool createFromXmlNode(const pugi::xml_node& node, const effectXml::ShapeTable& shapes);
    void setStep(double seconds) { step = seconds; }
    void setWndBounds(double xMin, double yMin, double xMax, double yMax);
    bool outScreenEffect() const;
    bool checkPause();
    void onTimer();
    void startParticle() override;
    void stopParticle() override;
    void setStopCallback(std::function<void()> callback) { stopCallback = std::move(callback); }
    void setLayer(const std::shared_ptr<Layer>& layer) override;
    void setPriority(std::optional<double> priority) override;
    const std::vector<std::shared_ptr<DisplayObject>>* childList() const override
    {
        return &m_sortedChildren;
    }
    void dispose() override;

    const std::shared_ptr<plat::Timer>& timer() const { return m_timer; }
    // The effect's time in milliseconds that the next tick samples.
    double effectTime() const;
    // The positions (from 1) of `particles` that the last tick refreshed.
    const std::vector<int>& lastRefreshed() const { return m_lastRefreshed; }
    // The particle budget every layer's system draws from (none: unlimited).
    void setBudget(const std::shared_ptr<plat::ParticleBudget>& budget);
    // Live particles over every layer.
    std::size_t liveParticles() const;

    int maxSprite = 32;
    bool running = false, paused = false;
    double boundsXMin = -999999, boundsYMin = -999999, boundsXMax = 999999, boundsYMax = 999999;
    double step = 1.0 / 45;
    int stepsForFullUpdate = 5;
    std::vector<std::shared_ptr<EffectParticle>> particles;
    std::vector<std::shared_ptr<EffectParticle>> particlesSorted;
    std::optional<int> startIdx;

    std::optional<std::string> type, emissionType;
    bool emitAtPoints = false;
    double maxGx = 1, maxGy = 1, ellipseArc = 0;
    std::optional<double> effectLength;
    std::string name;
    std::string uniform, endBehaviour;
    bool handleCenter = false, traverseEdge = false, distanceSetByLife = false, reverseSpawnDirection = false;
    std::optional<double> handleX, handleY;

    std::optional<plat::LinearKeys> angle, emisstionAngle, emisstionRange, areaWidth, areaHeight, amount,
        life, sizeX, sizeY, velocity, weight, spin, alpha;
    double ecurAngle = 0, ealpha = 1, espin = 1, eweight = 1, evelocity = 1, esizeX = 1, esizeY = 1,
           eamount = 1, elife = 1, erange = 0, eangle = 0;
    std::optional<double> eareaW, eareaH;

    std::function<void()> stopCallback;

protected:
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>&) override {}

private:
    bool initSettings(const pugi::xml_node& node);
    bool initAttributes(const pugi::xml_node& node);
    void createParticles(const pugi::xml_node& node, const effectXml::ShapeTable& shapes);
    void sample(double t);
    void makeTimer();
    void restartTimer();

    std::shared_ptr<plat::Timer> m_timer;
    std::vector<std::shared_ptr<DisplayObject>> m_sortedChildren;
    std::vector<int> m_lastRefreshed;
};

} // namespace norva
