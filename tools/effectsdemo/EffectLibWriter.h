#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes effect library documents in the XML form the effect loader reads: the demo's library
// and the tests' fixtures are built with it.
namespace efxwriter {

using Attrs = std::vector<std::pair<std::string, std::string>>;

struct Curve {
    std::string element;
    std::vector<std::pair<double, double>> keys; // FRAME, VALUE
};

struct Layer {
    Attrs attrs;
    std::string shapeIndex = "1";
    std::vector<Curve> curves;

    Layer& set(const std::string& key, const std::string& value);
    // Replaces (or adds) the curve of that element; no keys removes it.
    Layer& curve(const std::string& element, std::vector<std::pair<double, double>> keys);
    Layer& constant(const std::string& element, double value) { return curve(element, {{0, value}}); }
};

struct Effect {
    Attrs attrs;
    std::vector<Curve> curves;
    std::vector<Layer> layers;

    Effect& set(const std::string& key, const std::string& value);
    Effect& curve(const std::string& element, std::vector<std::pair<double, double>> keys);
    Effect& constant(const std::string& element, double value) { return curve(element, {{0, value}}); }
};

struct Shape {
    std::string url;
    int index = 1;
    int frames = 1;
    int width = 16;
    int height = 16;
};

struct Folder {
    std::string name;
    std::vector<Effect> effects;
};

// An effect of the type (0 point, 1 area, 2 line, 3 ellipse) with every required curve at a
// neutral constant (factors 1, angles 0) and EFFECT_LENGTH 1000.
Effect basicEffect(const std::string& name, int type = 0);
// A layer of shape 1 with every required curve and list: life 500 ms, amount 30 a second, speed
// 0, size 16, opaque white over its life.
Layer basicLayer(const std::string& name);

std::string libraryText(const std::vector<Shape>& shapes, const std::vector<Folder>& folders,
                        const std::vector<Effect>& effects);
std::string effectText(const Effect& effect);

} // namespace efxwriter

namespace pexwriter {

// A pex particle description: the named values, each an element with its attributes.
struct Pex {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> elements;

    Pex& value(const std::string& element, double v);
    Pex& pair(const std::string& element, double x, double y);
    Pex& colour(const std::string& element, double r, double g, double b, double a);
    Pex& texture(const std::string& name);
};

// A gravity emitter of `max` particles living `life` seconds, emitting for `duration` seconds
// (-1: endless), 16-point sprites, additive blend.
Pex basicPex(const std::string& texture, int max, double life, double duration);
std::string pexText(const Pex& pex);

} // namespace pexwriter
