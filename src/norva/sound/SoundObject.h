#pragma once

#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace norva {

// One sound of a back end, made once per file path by the sound manager.
class SoundObject : public plat::Object {
public:
    std::string className() const override { return "SoundObject"; }
    virtual void load(const std::string& path, bool music, bool sfx) = 0;
    // 0 to 1; applied when the sound plays.
    virtual void setVolume(double volume) = 0;
    virtual void setLooping(bool on) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void dispose() = 0;

    double volume() const { return m_volume; }
    bool looping() const { return m_looping; }

protected:
    double m_volume = 1;
    bool m_looping = false;
};

// A back-end class as the sound manager sees it: how to make its sound objects and its
// class-wide operations. An operation left empty is one the class does not have.
struct SoundClass {
    std::string name;
    std::function<std::shared_ptr<SoundObject>()> create;
    std::function<void()> initialize;
    std::function<void(bool)> setBGMEnabled;
    std::function<void(bool)> setSFXEnabled;
    std::function<bool()> getBGMEnabled;
    std::function<bool()> getSFXEnabled;
};

} // namespace norva
