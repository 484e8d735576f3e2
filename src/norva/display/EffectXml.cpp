/*
 * Turns attribute text of effect library nodes into flags, numbers, bounded choices and key lists.
 * number() and keys() share one strict parser and choice() builds on number(), so these three
 * agree on what counts as a number. Bad text gives an empty result or a left-out key, with an
 * error logged under the caller's `where`. flag() only compares text and logs nothing.
 */
#include "norva/display/EffectXml.h"

#include "norva/util/Logger.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace norva::effectXml {

namespace {

std::optional<double> parse(const char* text)
{
    const char* end = text + std::strlen(text);
    while (text < end && (*text == ' ' || *text == '\t'))
        ++text;
    while (end > text && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // from_chars takes a leading minus but no plus, so "+5" is read from the 5 on.
    if (text < end && *text == '+')
        ++text;
    double v = 0;
    auto [ptr, ec] = std::from_chars(text, end, v);
    // The whole text must be used up, so "1.5px" is refused; from_chars also reads "inf" and
    // "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

bool flag(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.attribute(name).as_string(), "1") == 0;
}

std::optional<double> number(const pugi::xml_node& node, const char* name, const std::string& where)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    auto v = parse(a.value());
    if (!v)
        Logger::error("effect library:", where, "attribute", name, "is no finite number:", a.value());
    return v;
}

std::optional<int> choice(const pugi::xml_node& node, const char* name, int lo, int hi,
                          const std::string& where)
{
    auto v = number(node, name, where);
    if (!v)
        return std::nullopt;
    // Checked as a double: a cast of a number outside int's range is undefined.
    if (!(*v > lo - 1.0 && *v < hi + 1.0)) {
        Logger::error("effect library:", where, "attribute", name, "is out of its range", lo, "to", hi, ":",
                      node.attribute(name).value());
        return std::nullopt;
    }
    // With lo 0 and hi 3, 3.9 becomes 3 and -0.5 becomes 0, while 4 has been refused above.
    return static_cast<int>(*v);
}

std::optional<plat::LinearKeys> keys(const pugi::xml_node& node, const char* element, double scale,
                                     const std::string& where)
{
    pugi::xml_node first = node.child(element);
    if (!first)
        return std::nullopt;
    plat::LinearKeys out;
    for (pugi::xml_node k = first; k; k = k.next_sibling(element)) {
        // A missing attribute reads as empty text, which is no number, so a key without FRAME or
        // VALUE is skipped too.
        auto t = parse(k.attribute("FRAME").as_string());
        auto v = parse(k.attribute("VALUE").as_string());
        if (!t || !v) {
            Logger::error("effect library:", where, element, "has a key that is no finite number; skipped");
            continue;
        }
        out.keys.emplace_back(*t, *v * scale);
    }
    // May hold no keys at all when each was skipped; that differs from nothing, which means no
    // such child.
    return out;
}

} // namespace norva::effectXml
