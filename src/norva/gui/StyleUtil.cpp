/*
 * Stands between the loosely typed style values and the widgets: a reader fetches a value with
 * getStyle, checks its kind and returns it typed, or returns nothing. Lists of numbers run through
 * numberStyle and numbers, which share the length check and the filling in of defaults, while
 * other kinds are checked in their own readers. The part helpers apply such results to display
 * objects and use dynamic_cast to find out whether a part takes a texture or a size. Nothing is
 * cached here, so each call asks the widget again.
 */
#include "norva/gui/StyleUtil.h"

#include "norva/display/DisplayClass.h"
#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "norva/display/TextureDrawable.h"
#include "norva/gui/Component.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace norva::style {

namespace {

void wrongKind(const Component& c, std::string_view key, const char* wanted, const Value& v)
{
    Logger::warn(c.getThemeName() + ":", "style " + std::string(key), "is not " + std::string(wanted) + ":",
                 toText(v));
}

// The numbers of a list, at least `min` of them and at most `max` read; nothing when an entry
// that is read is no finite number.
std::optional<std::array<double, 4>> numbers(const Value& v, std::size_t min, std::size_t max,
                                             std::array<double, 4> defaults)
{
    const TablePtr& t = v.asTable();
    if (!v.isTable() || !t || t->length() < min)
        return std::nullopt;
    // List positions start at 1 and array slots at 0, hence the shift. The defaults double as the
    // result, so slots past the end of a short list keep theirs. Entries beyond `max` are neither
    // read nor checked.
    for (std::size_t i = 1; i <= max && i <= t->length(); ++i) {
        const Value& n = t->at(i);
        if (!n.isNumber() || !std::isfinite(n.asNumber()))
            return std::nullopt;
        defaults[i - 1] = n.asNumber();
    }
    return defaults;
}

// A style that is a list of numbers, read as `numbers` does; a value of another kind is
// logged as not being `wanted`.
std::optional<std::array<double, 4>> numberStyle(const Component& c, std::string_view key,
                                                 std::optional<std::string_view> state, std::size_t min,
                                                 std::size_t max, std::array<double, 4> defaults,
                                                 const char* wanted)
{
    const Value v = c.getStyle(key, state);
    // An absent style leaves before the check, so only a value that is present but unusable gets
    // logged.
    if (v.isNil())
        return std::nullopt;
    auto out = numbers(v, min, max, defaults);
    if (!out)
        wrongKind(c, key, wanted, v);
    return out;
}

} // namespace

// A list {1, 0, 0} gives {1, 0, 0, 1}, the alpha coming from the defaults; two numbers are too few
// and are logged.
std::optional<std::array<double, 4>> colour(const Component& c, std::string_view key,
                                            std::optional<std::string_view> state)
{
    return numberStyle(c, key, state, 3, 4, {1, 1, 1, 1}, "a colour");
}

// One number is enough but is not spread over the others: {10} gives {10, 0, 0, 0}. An empty list
// is refused.
std::optional<std::array<double, 4>> four(const Component& c, std::string_view key,
                                          std::optional<std::string_view> state)
{
    return numberStyle(c, key, state, 1, 4, {0, 0, 0, 0}, "a list of four numbers");
}

std::optional<std::array<double, 3>> scale(const Component& c, std::string_view key,
                                           std::optional<std::string_view> state)
{
    auto out = numberStyle(c, key, state, 2, 3, {1, 1, 1, 1}, "a scale");
    if (!out)
        return std::nullopt;
    // The fourth slot only fills out the shared array type and is dropped; {2, 3} gives {2, 3, 1}.
    return std::array<double, 3>{(*out)[0], (*out)[1], (*out)[2]};
}

std::optional<std::pair<double, double>> size(const Component& c, std::string_view key,
                                              std::optional<std::string_view> state)
{
    // Both numbers are required, so the zeros passed as defaults never reach the caller.
    auto out = numberStyle(c, key, state, 2, 2, {0, 0, 0, 0}, "a size");
    if (!out)
        return std::nullopt;
    return std::pair<double, double>{(*out)[0], (*out)[1]};
}

std::optional<double> number(const Component& c, std::string_view key, std::optional<std::string_view> state)
{
    const Value v = c.getStyle(key, state);
    if (v.isNil())
        return std::nullopt;
    if (!v.isNumber() || !std::isfinite(v.asNumber())) {
        wrongKind(c, key, "a number", v);
        return std::nullopt;
    }
    return v.asNumber();
}

// An absent flag and a flag set to false are different results: the optional is empty in the first
// case and holds false in the second. Callers must test for presence before they test the value.
std::optional<bool> flag(const Component& c, std::string_view key, std::optional<std::string_view> state)
{
    const Value v = c.getStyle(key, state);
    if (v.isNil())
        return std::nullopt;
    if (!v.isBool()) {
        wrongKind(c, key, "a flag", v);
        return std::nullopt;
    }
    return v.asBool();
}

std::optional<std::string> text(const Component& c, std::string_view key,
                                std::optional<std::string_view> state)
{
    const Value v = c.getStyle(key, state);
    if (v.isNil())
        return std::nullopt;
    if (!v.isString()) {
        wrongKind(c, key, "a text", v);
        return std::nullopt;
    }
    return v.asString();
}

std::optional<std::pair<std::string, std::string>> twoNames(const Component& c, std::string_view key,
                                                            std::optional<std::string_view> state)
{
    const Value v = c.getStyle(key, state);
    if (v.isNil())
        return std::nullopt;
    const TablePtr& t = v.asTable();
    // The order of the tests matters: the entries are looked at only once the value is known to be
    // a table that exists.
    if (!v.isTable() || !t || !t->at(1).isString() || !t->at(2).isString()) {
        wrongKind(c, key, "two names", v);
        return std::nullopt;
    }
    return std::pair<std::string, std::string>{t->at(1).asString(), t->at(2).asString()};
}

std::shared_ptr<DisplayClass> drawableClass(const Component& c, std::string_view key,
                                            std::optional<std::string_view> state)
{
    const Value v = c.getStyle(key, state);
    if (v.isNil())
        return nullptr;
    auto cls = DisplayClass::fromValue(v);
    if (!cls)
        wrongKind(c, key, "a drawable class", v);
    return cls;
}

std::optional<Texture> texture(const Component& c, std::string_view key, std::string_view formatKey,
                               std::optional<std::string_view> state)
{
    auto path = text(c, key, state);
    if (!path)
        return std::nullopt;
    // The path alone decides whether there is a texture. A format that is absent or of the wrong
    // kind leaves `format` empty and the path is still used.
    return Texture{*path, text(c, formatKey, state)};
}

std::shared_ptr<DisplayObject> makePart(const DisplayClass& cls, const std::optional<Texture>& tex)
{
    // A class that creates nothing makes the result null, which callers must expect.
    auto part = cls.create();
    if (part && tex)
        setPartTexture(*part, *tex);
    return part;
}

void setPartTexture(DisplayObject& part, const Texture& tex, bool forceResize)
{
    if (auto* d = dynamic_cast<TextureDrawable*>(&part))
        d->setTexture(tex.path, forceResize, tex.format);
}

void setPartSize(DisplayObject& part, double width, double height)
{
    // Negative sizes become 0, as when paddings exceed the room: a width of 10 less 15 arrives as
    // -5 and is set as 0.
    if (auto* r = dynamic_cast<Resizable*>(&part))
        r->setSize(std::max(0.0, width), std::max(0.0, height));
}

void setPartColour(DisplayObject& part, const std::optional<std::array<double, 4>>& colour)
{
    // A colour is written even when the style is absent, so a tint from an earlier state does not
    // linger on the part.
    const auto c = colour.value_or(std::array<double, 4>{1, 1, 1, 1});
    part.setColor(c[0], c[1], c[2], c[3]);
}

} // namespace norva::style
