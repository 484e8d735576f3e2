#pragma once

#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace norva {

// The label of the game's bitmap digit strips (numbers on cards, bars, counters and pop-ups).
// Its font draws in the strip's own colours: the label's colour stays white, and it draws with
// the platform's standard textured-quad drawing (no shader of its own; the renderer's program
// multiplies the strip's pixels by the white colour, so they show as they are).
class TextLabelBmp : public TextLabel {
public:
    std::string className() const override { return "TextLabelBmp"; }
    static std::shared_ptr<TextLabelBmp> create(const Params& params = nullptr)
    {
        return make<TextLabelBmp>(params);
    }
    static std::shared_ptr<TextLabelBmp> create(const std::string& text);

    // Adds "bitmapFont" {image path, size, character codes, flagA, flagB}.
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    using TextLabel::setFont;
    // The label's font, then the colour white and the standard textured-quad drawing.
    void setFont(const std::shared_ptr<plat::Font>& font) override;
    // The strip from the font manager (path, size, codes, no dpi, flagA, flagB: the reader's
    // monospace and separated flags; the screens pass false and true with size 1), set as the
    // font, with the text size `size`. When the image cannot be read as a strip the font
    // manager's fallback shows the digits at the default text size instead, so they stay
    // readable.
    void setBitmapFont(const std::string& path, double size, const std::string& charCodes,
                       const Value& flagA = Value(false), const Value& flagB = Value());
};

} // namespace norva
