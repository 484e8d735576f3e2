#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "platform/Font.h"
#include "platform/TextBox.h"
#include "platform/TextStyle.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace plat {
class Action;
}

namespace norva {

// A text on the screen: a prop whose deck is the platform's text box, with a font, a text size,
// a colour, named styles through markup ("<tip>…</>"), alignment, word breaking, and the fitting
// of its size to its text. Like a sprite it is centred on its location: its bounds are the text
// box's rectangle (−width / 2, −height / 2, width / 2, height / 2), and resizing keeps the
// top-left corner.
//
// A label made while DEFAULT_TEXT_STYLE is set starts with that style, shared with every other
// such label; one made before starts with the system font at 24 points in white. Neither the
// font nor the text size of one label ever changes the shared style: the text box keeps a font
// and a size of its own over it.
//
// The parent's layout (when the parent is a widget) is invalidated when the label's size or its
// include-in-layout flag changes, measured over the whole operation: a setSize, setText or fit
// that ends at the size the label had before invalidates nothing. So a layout that sets the size
// of its children on every pass (the board layout does) settles instead of laying out again
// every frame, auto-fitting labels included: they go back to their fitted size.
class TextLabel : public DisplayObject, public Resizable {
public:
    static constexpr const char* DEFAULT_FONT = "SYSTEM";
    // The glyphs prepared when a font file is requested.
    static constexpr const char* DEFAULT_CHARCODES =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?()&/-";
    static constexpr double DEFAULT_TEXT_SIZE = 24;
    static constexpr std::array<double, 4> DEFAULT_COLOR{1, 1, 1, 1};
    // The style every label made from now on starts with; the texts manager sets it to the
    // game's "default" style (velkin::registerTextStyles).
    static inline std::shared_ptr<plat::TextStyle> DEFAULT_TEXT_STYLE;
    static constexpr std::array<std::pair<std::string_view, plat::TextAlign>, 3> HORIZOTAL_ALIGNS{{
        {"left", plat::TextAlign::Min},
        {"center", plat::TextAlign::Center},
        {"right", plat::TextAlign::Max},
    }};
    static constexpr std::array<std::pair<std::string_view, plat::TextAlign>, 3> VERTICAL_ALIGNS{{
        {"top", plat::TextAlign::Min},
        {"center", plat::TextAlign::Center},
        {"bottom", plat::TextAlign::Max},
    }};
    // The open bound of the measuring rectangle.
    static constexpr double MAX_FIT_WIDTH = 10000000;
    static constexpr double MAX_FIT_HEIGHT = 10000000;
    static constexpr double DEFAULT_FIT_PADDING = 2;
    // What a fit measures when no length is given: every character.
    static constexpr int FIT_ALL = 1000000;

    std::string className() const override { return "TextLabel"; }
    static std::shared_ptr<TextLabel> create(const Params& params = nullptr)
    {
        return make<TextLabel>(params);
    }
    // A text stands for {text = text}.
    static std::shared_ptr<TextLabel> create(const std::string& text);

    // Keys: those of every display object and "size", "width", "height", plus "text", "align"
    // {horizontal, vertical}, "alignment" {platform justifications}, "wordBreak", "textSize"
    // {points} or {points, dpi}, "lineSpacing", "charSpacing", "autoFitSize", "autoFitHeight",
    // "fitPadding" {horizontal, vertical}, "font" (a font or a name), "style" (a text style),
    // "formatText" {format, values...}, "string" and "rect" {x0, y0, x1, y1}.
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    const std::shared_ptr<plat::TextBox>& textBox() const { return m_box; }

    // Shows the value's text form (toText: a number with up to 14 significant digits and no
    // trailing point, true and false as words), then fits when auto-fit is on (auto-fit height
    // first), keeping the top-left corner.
    void setText(const Value& value);
    const std::string& getText() const { return m_box->getString(); }
    // Every value turned into text, then formatted (lstring::format) and shown. A format that
    // does not match its values is logged and the format text itself is shown.
    void setFormatText(std::string_view format, Args values);
    void setFormatText(std::string_view format, std::initializer_list<Value> values);

    // "SYSTEM" is the system font; any other name is a font file, requested from the font
    // manager with the remembered text size (or 24), DEFAULT_CHARCODES and the remembered dpi
    // (an unreadable file gives the system font).
    void setFont(std::string_view name);
    // When the current style has a font and the new one comes from another file, the label
    // first takes a new empty style of its own (keeping its text size), so a shared style never
    // follows this label. None is the system font.
    virtual void setFont(const std::shared_ptr<plat::Font>& font);
    // Remembered (for fonts requested by name) and given to this label's text box only.
    void setTextSize(double points, std::optional<double> dpi = std::nullopt);
    // The remembered points and dpi; nothing for what was never given.
    std::pair<std::optional<double>, std::optional<double>> getTextSize() const
    {
        return {m_textSizePoints, m_textSizeDpi};
    }
    // By name ("left", "center", "right"; "top", "center", "bottom"); an unknown or missing
    // name is the first edge of that axis.
    void setAlign(std::optional<std::string_view> horizontal, std::optional<std::string_view> vertical);
    void setAlignment(plat::TextAlign horizontal, plat::TextAlign vertical = plat::TextAlign::Min)
    {
        m_box->setAlignment(horizontal, vertical);
    }

    // Missing values are the current ones; keeps the top-left corner; then the auto-fits (the
    // corner kept around them too).
    void setSize(std::optional<double> width, std::optional<double> height) override;
    // Sizes the label to its first `length` characters (all by default), measured without
    // limits: the bounds plus the paddings, each made even. No text: 0 × 0. The top-left corner
    // ends at the location minus the pivot.
    void fitSize(std::optional<int> length = std::nullopt);
    // Keeps the width and fits the height of the text wrapped at it.
    void fitHeight(std::optional<int> length = std::nullopt);
    void setAutoFitSize(bool on) { m_autoFitSize = on; }
    void setAutoFitHeight(bool on) { m_autoFitHeight = on; }
    bool isAutoFitSize() const { return m_autoFitSize; }
    bool isAutoFitHeight() const { return m_autoFitHeight; }
    // Set while a fit runs, so that the fit's own resizing starts no other fit.
    bool isAutoFitting() const { return m_autoFitting; }
    // Missing values are 2.
    void setFitPadding(std::optional<double> horizontal, std::optional<double> vertical);
    std::pair<double, double> getFitPadding() const;

    // True until set to false.
    bool isIncludeLayout() const override { return !m_includeLayout || *m_includeLayout; }
    void setIncludeLayout(bool include) override;

    // The text box's own operations, for the screens and widgets (no fitting, no invalidation;
    // setStyle drops the box's own font and size).
    void setString(std::string_view text) { m_box->setString(text); }
    void setStyle(std::shared_ptr<plat::TextStyle> style) { m_box->setStyle(std::move(style)); }
    const std::shared_ptr<plat::TextStyle>& getStyle() const { return m_box->getStyle(); }
    void setWordBreak(plat::WordBreak mode) { m_box->setWordBreak(mode); }
    void setLineSpacing(double pixels) { m_box->setLineSpacing(pixels); }
    void setCharSpacing(double pixels) { m_box->setCharSpacing(pixels); }
    void setRect(double x0, double y0, double x1, double y1) { m_box->setRect(x0, y0, x1, y1); }
    std::optional<std::array<double, 4>> getStringBounds(int first, int last)
    {
        return m_box->getStringBounds(first, last);
    }
    std::shared_ptr<plat::Action> spool() { return m_box->spool(); }
    void revealAll() { m_box->revealAll(); }
    void setReveal(int count) { m_box->setReveal(count); }
    bool isBusy() const { return m_box->isBusy(); }
    void stop() { m_box->stop(); }
    bool more() { return m_box->more(); }
    bool nextPage(bool reveal = true) { return m_box->nextPage(reveal); }

protected:
    void init(const Params& params) override;
    DisplayObject& resizableObject() override { return *this; }
    void setDeckRect(double x0, double y0, double x1, double y1) override { m_box->setRect(x0, y0, x1, y1); }

private:
    // Invalidates the parent's layout when the label's size at the end of the outermost
    // operation differs from its size at the start.
    class SizeWatch {
    public:
        explicit SizeWatch(TextLabel& label);
        ~SizeWatch();
        SizeWatch(const SizeWatch&) = delete;
        SizeWatch& operator=(const SizeWatch&) = delete;

    private:
        TextLabel& m_label;
    };
    // Runs a fit with the top-left corner put back afterwards.
    template <class Fit> void fitKeepingCorner(Fit fit);
    void invalidateParentLayout();

    std::shared_ptr<plat::TextBox> m_box;
    std::optional<double> m_textSizePoints;
    std::optional<double> m_textSizeDpi;
    bool m_autoFitHeight = false;
    bool m_autoFitSize = false;
    bool m_autoFitting = false;
    std::optional<double> m_fitHorizonPadding;
    std::optional<double> m_fitVerticalPadding;
    std::optional<bool> m_includeLayout;
    int m_watchDepth = 0;
    std::pair<double, double> m_sizeBefore{0, 0};
};

using TextLabelPtr = std::shared_ptr<TextLabel>;

} // namespace norva
