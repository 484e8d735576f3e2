#pragma once

#include "norva/core/Value.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace norva {

class Component;
class DisplayClass;
class DisplayObject;

// Typed reads of a widget's styles (Component::getStyle) and the making of its skin parts. A
// style that is absent gives nothing quietly; a style of the wrong kind gives nothing too, and is
// logged with the widget's theme name and the key, so the widget falls back to its default look.
namespace style {

// A list of red, green, blue and alpha from 0 to 1 (a missing alpha is 1).
std::optional<std::array<double, 4>> colour(const Component& c, std::string_view key,
                                            std::optional<std::string_view> state = std::nullopt);
// Four numbers, such as the paddings left, top, right and bottom (missing ones are 0).
std::optional<std::array<double, 4>> four(const Component& c, std::string_view key,
                                          std::optional<std::string_view> state = std::nullopt);
// Three numbers, such as a scale x, y, z (missing ones are 1).
std::optional<std::array<double, 3>> scale(const Component& c, std::string_view key,
                                           std::optional<std::string_view> state = std::nullopt);
// Two numbers, such as a width and a height.
std::optional<std::pair<double, double>> size(const Component& c, std::string_view key,
                                              std::optional<std::string_view> state = std::nullopt);
std::optional<double> number(const Component& c, std::string_view key,
                             std::optional<std::string_view> state = std::nullopt);
std::optional<bool> flag(const Component& c, std::string_view key,
                         std::optional<std::string_view> state = std::nullopt);
std::optional<std::string> text(const Component& c, std::string_view key,
                                std::optional<std::string_view> state = std::nullopt);
// Two names, such as a horizontal and a vertical alignment.
std::optional<std::pair<std::string, std::string>>
twoNames(const Component& c, std::string_view key, std::optional<std::string_view> state = std::nullopt);
// The drawable class a class key names. A name or value that is no drawable class is logged.
std::shared_ptr<DisplayClass> drawableClass(const Component& c, std::string_view key,
                                            std::optional<std::string_view> state = std::nullopt);

// The texture path and colour format that a texture key and its format key give.
struct Texture {
    std::string path;
    std::optional<std::string> format;
    friend bool operator==(const Texture&, const Texture&) = default;
};
std::optional<Texture> texture(const Component& c, std::string_view key, std::string_view formatKey,
                               std::optional<std::string_view> state = std::nullopt);

// A new drawable of the class showing the texture (none: no texture yet).
std::shared_ptr<DisplayObject> makePart(const DisplayClass& cls, const std::optional<Texture>& tex);
// The texture of a drawable part; nothing for parts that take none.
void setPartTexture(DisplayObject& part, const Texture& tex, bool forceResize = false);
// The size of a part that can be sized, keeping its top-left corner.
void setPartSize(DisplayObject& part, double width, double height);
// The colour, or white when there is none.
void setPartColour(DisplayObject& part, const std::optional<std::array<double, 4>>& colour);

} // namespace style
} // namespace norva
