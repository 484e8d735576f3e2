/*
 * Stores how text runs look, plus a process-wide table of named looks. Every setter and table
 * change raises one shared counter, even when the value is the same; a reader compares
 * `revision()` with the number it saved to learn that something changed, though not what.
 */
#include "platform/TextStyle.h"

#include "platform/Font.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
std::uint64_t g_revision = 1;

// NaN and both infinities give 0, so positive infinity does not clamp to 1.
float unit(double v)
{
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f;
}
} // namespace

std::uint64_t TextStyle::revision()
{
    return g_revision;
}

void TextStyle::bumpRevision()
{
    ++g_revision;
}

void TextStyle::setFont(std::shared_ptr<Font> font)
{
    m_font = std::move(font);
    bumpRevision();
}

void TextStyle::setSize(double points, double dpi)
{
    // Zero and negative points are kept as given; only a non-finite size falls back to 24.
    m_points = std::isfinite(points) ? points : 24.0;
    m_dpi = dpi > 0 && std::isfinite(dpi) ? dpi : 72.0;
    bumpRevision();
}

void TextStyle::setColor(double r, double g, double b, double a)
{
    m_color = {unit(r), unit(g), unit(b), unit(a)};
    bumpRevision();
}

void TextStyle::setSecondColor(double r, double g, double b, double a)
{
    m_second = std::array<float, 4>{unit(r), unit(g), unit(b), unit(a)};
    bumpRevision();
}

void TextStyle::clearSecondColor()
{
    m_second.reset();
    bumpRevision();
}

StyleRegistry& StyleRegistry::get()
{
    // Allocated once and never deleted, so the reference stays valid during static destruction at
    // exit.
    static StyleRegistry* r = new StyleRegistry();
    return *r;
}

void StyleRegistry::set(const std::string& name, std::shared_ptr<TextStyle> style)
{
    if (style)
        m_styles[name] = std::move(style);
    else
        m_styles.erase(name);
    TextStyle::bumpRevision();
}

std::shared_ptr<TextStyle> StyleRegistry::find(std::string_view name) const
{
    auto it = m_styles.find(name);
    return it == m_styles.end() ? nullptr : it->second;
}

std::vector<std::string> StyleRegistry::names() const
{
    std::vector<std::string> out;
    for (const auto& [k, v] : m_styles)
        out.push_back(k);
    return out;
}

void StyleRegistry::clear()
{
    m_styles.clear();
    TextStyle::bumpRevision();
}

} // namespace plat
