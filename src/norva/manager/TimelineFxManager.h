#pragma once

#include "norva/display/TimelineFxLibrary.h"

#include <map>
#include <memory>
#include <string>

namespace norva {

class TimelineFxEffect;

// The process-wide owner of the timeline effect library: it loads one library file with the
// textures of its shapes, sets the library's screen mapping and particle budget, and hands out
// effect display objects by name.
class TimelineFxManager {
public:
    static TimelineFxManager& get();
    explicit TimelineFxManager(std::size_t poolSize = 5000);
    TimelineFxManager(const TimelineFxManager&) = delete;
    TimelineFxManager& operator=(const TimelineFxManager&) = delete;

    void init(std::size_t poolSize = 5000);
    // Screen size, origin at its centre, screen position (0, 0).
    void initSize(double width, double height);
    void initPoolSize(std::size_t count) { m_library->setPoolSize(count); }
    std::size_t getParticlesUsage() const { return m_library->particlesUsage(); }
    void setCountFactor(double factor) { m_library->setCountFactor(factor); }
    // Both paths are required; the third argument is not used (the library always builds every
    // effect at load). False (logged) when the library does not load.
    [[nodiscard]] bool loadFromEff(const std::string& path, const std::string& textureRoot,
                                   bool unused = false);
    static std::string getTextureName(const std::string& shapeName)
    {
        return EffectTimelineFX::fileNameOf(shapeName);
    }
    // A new wrapper around a copy of the named effect; nothing, with the warning "copy eff is
    // nil!" and the name, when there is none.
    std::shared_ptr<TimelineFxEffect> createEffectByName(const std::string& name);
    // The one shared wrapper around the library's own effect of that name.
    std::shared_ptr<TimelineFxEffect> getEffect(const std::string& name);
    void dispose();

    TimelineFxLibrary& library() { return *m_library; }
    // A fresh library and an empty cache (tests).

private:
    std::unique_ptr<TimelineFxLibrary> m_library;
    std::map<std::string, std::shared_ptr<TimelineFxEffect>> m_effects;
};

} // namespace norva
