#pragma once

#include "platform/ParticleSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace plat {
class Texture;
}

// Reading the effect library's XML form: flags, numbers, curves and key lists, each refusing
// what is not a finite number.
namespace norva::effectXml {

// True when the attribute's text is exactly "1".
bool flag(const pugi::xml_node& node, const char* name);
// A finite decimal number; nothing when absent, and nothing (logged, naming `where`) when the
// text is no finite number.
std::optional<double> number(const pugi::xml_node& node, const char* name, const std::string& where);
// A whole-number choice from lo to hi (a fraction is cut toward zero); nothing when absent, and
// nothing (logged, naming `where`) when the text is no finite number or lies outside the range.
std::optional<int> choice(const pugi::xml_node& node, const char* name, int lo, int hi,
                          const std::string& where);
// The keys of the child elements named `element` (FRAME → time, VALUE × scale), in document
// order; nothing when there is no such child. A key whose numbers are not finite is skipped.
std::optional<plat::LinearKeys> keys(const pugi::xml_node& node, const char* element, double scale,
                                     const std::string& where);

// One shape of the library: its texture and the frame data stored with that texture (two
// shapes naming one image share the texture and the later shape's frame data).
struct FrameData {
    int frames = 1;
    double rectW = 1, rectH = 1;
};
struct ShapeTable {
    std::map<int, std::shared_ptr<plat::Texture>> textures;
    std::map<const plat::Texture*, FrameData> frameData;

    const FrameData* frames(const plat::Texture* t) const
    {
        auto it = frameData.find(t);
        return it == frameData.end() ? nullptr : &it->second;
    }
};

} // namespace norva::effectXml
