/*
 * Turns the rows of a style table into text styles, stores each in the style registry under its
 * key and counts them. Colour channels are scaled from 0..255 down to fractions on the way. The
 * style of the "default" row is held back until the walk over the rows is over, then made the
 * label default.
 */
#include "games/manager/TextStyles.h"

#include "norva/display/TextLabel.h"
#include "norva/manager/FontManager.h"
#include "norva/util/Logger.h"
#include "platform/TextStyle.h"

namespace velkin {

namespace {
// The default is on the 0..255 scale too, as it goes through the same division: 51 gives 0.2 and a
// missing alpha of 255 gives 1.0. Nothing is clamped.
double channel(const norva::Table& row, const char* key, double def)
{
    const norva::Value& v = row.get(key);
    return (v.isNumber() ? v.asNumber() : def) / 255.0;
}
} // namespace

TextStyleSetup registerTextStyles(const norva::Table& rows)
{
    TextStyleSetup out;
    rows.forEach([&](const norva::Value& key, const norva::Value& value) {
        const std::string name = norva::toText(key);
        auto row = value.asTable();
        if (!row) {
            norva::Logger::warn("TextStyles", "registerTextStyles()", "the row of style", name,
                                "is not a record");
            return;
        }
        auto style = plat::TextStyle::create();
        style->setColor(channel(*row, "r", 0), channel(*row, "g", 0), channel(*row, "b", 0),
                        channel(*row, "a", 255));
        const norva::Value &br = row->get("br"), &bg = row->get("bg"), &bb = row->get("bb");
        if (br.isNumber() && bg.isNumber() && bb.isNumber() && br.asNumber() >= 0 && bg.asNumber() >= 0 &&
            bb.asNumber() >= 0)
            style->setSecondColor(br.asNumber() / 255.0, bg.asNumber() / 255.0, bb.asNumber() / 255.0,
                                  channel(*row, "ba", 255));
        const norva::Value& font = row->get("font");
        if (font.isString() && !font.asString().empty())
            style->setFont(norva::FontManager::get().request(font.asString()));
        else
            style->setFont(norva::FontManager::get().getSystemFont());
        const norva::Value& size = row->get("size");
        // Zero counts as a given size and is kept; only a negative or non-number falls back.
        style->setSize(size.isNumber() && size.asNumber() >= 0 ? size.asNumber() : 24.0);
        plat::StyleRegistry::get().set(name, style);
        ++out.registered;
        if (name == "default")
            out.defaultStyle = style;
    });
    // Without a "default" row the label default stays as it was.
    if (out.defaultStyle)
        norva::TextLabel::DEFAULT_TEXT_STYLE = out.defaultStyle;
    return out;
}

} // namespace velkin
