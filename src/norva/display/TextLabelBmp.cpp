/*
 * Extends the text label with bitmap strip fonts, requested through the font manager and drawn in
 * plain white without a shader. The colour reset sits in the font setter, which the base class
 * also reaches when a font is set by name.
 */
#include "norva/display/TextLabelBmp.h"

#include "norva/core/Table.h"
#include "norva/manager/FontManager.h"
#include "norva/util/Logger.h"

namespace norva {

std::shared_ptr<TextLabelBmp> TextLabelBmp::create(const std::string& text)
{
    return make<TextLabelBmp>(Table::record({{"text", text}}));
}

const PropertyTable& TextLabelBmp::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&TextLabel::properties());
        using B = TextLabelBmp;
        t.on<B>("setBitmapFont", [](B& b, const SetterArgs& a) {
            const auto path = a.optText(0);
            const auto codes = a.optText(2);
            if (!path)
                a.fail(0, "an image path");
            if (!codes)
                a.fail(2, "the character codes");
            // The size defaults to 1, while path and codes are required; an absent fourth argument
            // becomes false, as in the method's own default.
            b.setBitmapFont(*path, a.number(1, 1), *codes, a.has(3) ? a.value(3) : Value(false), a.value(4));
        });
        return t;
    }();
    return table;
}

// A colour or shader set earlier is lost here, so a caller who wants another one must set it after
// the font.
void TextLabelBmp::setFont(const std::shared_ptr<plat::Font>& font)
{
    TextLabel::setFont(font);
    setRGBA(255, 255, 255, 1);
    setShader(nullptr);
}

void TextLabelBmp::setBitmapFont(const std::string& path, double size, const std::string& charCodes,
                                 const Value& flagA, const Value& flagB)
{
    auto font = FontManager::get().request(path, size, charCodes, std::nullopt, flagA, flagB);
    setFont(font);
    // A null font also takes the warning path; setFont has put the system font in place by then.
    if (font && font->isBitmap()) {
        setTextSize(size);
        return;
    }
    Logger::warn("TextLabelBmp", "setBitmapFont()",
                 "no bitmap font in " + path + "; the digits show in the fallback font at size",
                 DEFAULT_TEXT_SIZE);
    setTextSize(DEFAULT_TEXT_SIZE);
}

} // namespace norva
