/*
 * Builds effect documents in memory as ordered lists of names and values, then prints them as XML
 * text. Two independent formats live here: effect libraries, where effects hold layers and both
 * carry attributes and curves, and pex descriptions, a flat list of elements. The basic functions
 * return a filled-in default, and callers change it through setters that return the object for
 * chaining. The text functions print in stored order and do not check that a layer's shape index
 * exists.
 */
#include "EffectLibWriter.h"

#include <charconv>

namespace efxwriter {

namespace {

// Gives the shortest text that reads back as the same double, with a point in any locale. The
// shorter notation wins, so 0.2 stays 0.2 while 100000 becomes 1e+05. The longest result has 24
// characters, so the buffer is large enough.
std::string num(double v)
{
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

// Serves both attribute values in double quotes and element text. Input is taken as raw text, so a
// ready-made entity gets its ampersand escaped again.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Overwrites an existing key in place, so a name set twice appears once and keeps its first
// position; a repeated attribute in one tag would make the XML malformed.
void setAttr(Attrs& attrs, const std::string& key, const std::string& value)
{
    for (auto& [k, v] : attrs)
        if (k == key) {
            v = value;
            return;
        }
    attrs.emplace_back(key, value);
}

void setCurve(std::vector<Curve>& curves, const std::string& element,
              std::vector<std::pair<double, double>> keys)
{
    for (auto it = curves.begin(); it != curves.end(); ++it)
        if (it->element == element) {
            // Erasing invalidates the iterator, so the loop must not go on; the return below sees
            // to that.
            if (keys.empty())
                curves.erase(it);
            else
                it->keys = std::move(keys);
            return;
        }
    // Empty keys for an element that has no curve leave the list as it was.
    if (!keys.empty())
        curves.push_back({element, std::move(keys)});
}

std::string attrText(const Attrs& attrs)
{
    std::string out;
    for (const auto& [k, v] : attrs)
        out += " " + k + "=\"" + escaped(v) + "\"";
    return out;
}

// Prints one element per key, not per curve: ALPHA_OVERTIME with keys (0, 1) and (1, 0.2) gives
// two ALPHA_OVERTIME lines, in the order the keys were given.
std::string curvesText(const std::vector<Curve>& curves, const std::string& indent)
{
    std::string out;
    for (const Curve& c : curves)
        for (const auto& [frame, value] : c.keys)
            out +=
                indent + "<" + c.element + " FRAME=\"" + num(frame) + "\" VALUE=\"" + num(value) + "\"/>\n";
    return out;
}

} // namespace

Layer& Layer::set(const std::string& key, const std::string& value)
{
    setAttr(attrs, key, value);
    return *this;
}

Layer& Layer::curve(const std::string& element, std::vector<std::pair<double, double>> keys)
{
    setCurve(curves, element, std::move(keys));
    return *this;
}

Effect& Effect::set(const std::string& key, const std::string& value)
{
    setAttr(attrs, key, value);
    return *this;
}

Effect& Effect::curve(const std::string& element, std::vector<std::pair<double, double>> keys)
{
    setCurve(curves, element, std::move(keys));
    return *this;
}

// Each constant is a curve with a single key at frame 0, so a later constant or curve call for the
// same element replaces the default instead of adding to it.
Effect basicEffect(const std::string& name, int type)
{
    Effect e;
    e.set("NAME", name).set("TYPE", num(type)).set("EFFECT_LENGTH", "1000");
    for (const char* one : {"AMOUNT", "LIFE", "SIZEX", "SIZEY", "VELOCITY", "WEIGHT", "SPIN", "ALPHA"})
        e.constant(one, 1);
    e.constant("EMISSIONANGLE", 0).constant("EMISSIONRANGE", 0);
    return e;
}

Layer basicLayer(const std::string& name)
{
    Layer l;
    l.set("NAME", name).set("HANDLE_CENTERED", "1").set("UNIFORM", "1").set("ANGLE_TYPE", "1");
    l.constant("LIFE", 500).constant("LIFE_VARIATION", 0).constant("AMOUNT", 30).constant("BASE_SPEED", 0);
    l.constant("BASE_SIZE_X", 16).constant("ALPHA_OVERTIME", 1).constant("SCALE_X_OVERTIME", 1);
    l.constant("RED_OVERTIME", 255).constant("GREEN_OVERTIME", 255).constant("BLUE_OVERTIME", 255);
    return l;
}

std::string effectText(const Effect& effect)
{
    std::string out = "  <EFFECT" + attrText(effect.attrs) + ">\n" + curvesText(effect.curves, "    ");
    for (const Layer& l : effect.layers) {
        out += "    <PARTICLE" + attrText(l.attrs) + ">\n";
        // An empty shape index drops the element altogether, while an untouched layer writes 1.
        if (!l.shapeIndex.empty())
            out += "      <SHAPE_INDEX>" + escaped(l.shapeIndex) + "</SHAPE_INDEX>\n";
        out += curvesText(l.curves, "      ") + "    </PARTICLE>\n";
    }
    return out + "  </EFFECT>\n";
}

// Folders are printed before the loose effects, and the shapes before both.
std::string libraryText(const std::vector<Shape>& shapes, const std::vector<Folder>& folders,
                        const std::vector<Effect>& effects)
{
    std::string out = "<?xml version=\"1.0\"?>\n<EFFECTS>\n <SHAPES>\n";
    for (const Shape& s : shapes)
        out += "  <IMAGE URL=\"" + escaped(s.url) + "\" INDEX=\"" + num(s.index) + "\" FRAMES=\"" +
               num(s.frames) + "\" WIDTH=\"" + num(s.width) + "\" HEIGHT=\"" + num(s.height) + "\"/>\n";
    out += " </SHAPES>\n";
    for (const Folder& f : folders) {
        out += " <FOLDER NAME=\"" + escaped(f.name) + "\">\n";
        for (const Effect& e : f.effects)
            out += effectText(e);
        out += " </FOLDER>\n";
    }
    for (const Effect& e : effects)
        out += effectText(e);
    return out + "</EFFECTS>\n";
}

} // namespace efxwriter

namespace pexwriter {

namespace {

std::string num(double v)
{
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

} // namespace

// Replaces the attributes of the first element with this name, or appends a new one. Setting speed
// on a basicPex result changes the entry where it stands, while speedVariance, absent there, goes
// to the end.
Pex& Pex::value(const std::string& element, double v)
{
    for (auto& [name, attrs] : elements)
        if (name == element) {
            attrs = {{"value", num(v)}};
            return *this;
        }
    elements.push_back({element, {{"value", num(v)}}});
    return *this;
}

Pex& Pex::pair(const std::string& element, double x, double y)
{
    elements.push_back({element, {{"x", num(x)}, {"y", num(y)}}});
    return *this;
}

Pex& Pex::colour(const std::string& element, double r, double g, double b, double a)
{
    elements.push_back({element, {{"red", num(r)}, {"green", num(g)}, {"blue", num(b)}, {"alpha", num(a)}}});
    return *this;
}

Pex& Pex::texture(const std::string& name)
{
    elements.push_back({"texture", {{"name", name}}});
    return *this;
}

// Elements are stored in the order of these calls, texture first. The parameters fill texture,
// maxParticles, particleLifeSpan and duration; the rest are fixed starting values.
Pex basicPex(const std::string& texture, int max, double life, double duration)
{
    Pex p;
    p.texture(texture)
        .pair("sourcePosition", 0, 0)
        .pair("sourcePositionVariance", 0, 0)
        .value("speed", 0)
        .value("particleLifeSpan", life)
        .value("angle", 90)
        .pair("gravity", 0, 0)
        .colour("startColor", 1, 1, 1, 1)
        .colour("finishColor", 1, 1, 1, 1)
        .value("maxParticles", max)
        .value("startParticleSize", 16)
        .value("finishParticleSize", 16)
        .value("duration", duration)
        .value("emitterType", 0)
        .value("blendFuncSource", 1)
        .value("blendFuncDestination", 1);
    return p;
}

std::string pexText(const Pex& pex)
{
    std::string out = "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n";
    for (const auto& [name, attrs] : pex.elements) {
        out += "  <" + name;
        for (const auto& [k, v] : attrs)
            out += " " + k + "=\"" + v + "\"";
        out += "/>\n";
    }
    return out + "</particleEmitterConfig>\n";
}

} // namespace pexwriter
