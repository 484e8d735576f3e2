#pragma once

#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Font;

// How a run of text looks: a font, a size in points (with its dpi), a colour and an optional
// second colour. The second colour draws a one-pixel outline around every glyph (the glyph's
// coverage grown by one pixel, drawn under the text), which is how the game's styles pair white
// text with black. Colours are straight RGBA, 0..1.
//
// Anything left unset (font, size) is taken from the text box's default style when the style is
// used for markup; an unset colour is white.
class TextStyle : public Object {
public:
    static std::shared_ptr<TextStyle> create() { return std::make_shared<TextStyle>(); }
    std::string className() const override { return "TextStyle"; }

    void setFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& getFont() const { return m_font; }
    void setSize(double points, double dpi = 72);
    std::optional<double> getSize() const { return m_points; }
    double getDpi() const { return m_dpi; }
    void setColor(double r, double g, double b, double a = 1);
    const std::array<float, 4>& getColor() const { return m_color; }
    void setSecondColor(double r, double g, double b, double a = 1);
    void clearSecondColor();
    const std::optional<std::array<float, 4>>& getSecondColor() const { return m_second; }

    // Changes with every change of any style and of the registry, so text boxes know when to
    // lay out again.
    static std::uint64_t revision();
    static void bumpRevision();

private:
    std::shared_ptr<Font> m_font;
    std::optional<double> m_points;
    double m_dpi = 72;
    std::array<float, 4> m_color{1, 1, 1, 1};
    std::optional<std::array<float, 4>> m_second;
};

// The process-wide named styles that markup refers to ("<name>…</>").
class StyleRegistry {
public:
    static StyleRegistry& get();
    // A null style removes the name.
    void set(const std::string& name, std::shared_ptr<TextStyle> style);
    [[nodiscard]] std::shared_ptr<TextStyle> find(std::string_view name) const;
    std::vector<std::string> names() const;
    void clear();

private:
    std::map<std::string, std::shared_ptr<TextStyle>, std::less<>> m_styles;
};

} // namespace plat
