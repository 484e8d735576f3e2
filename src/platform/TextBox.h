#pragma once

#include "platform/Deck.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Action;

// The three justifications of either axis: the first edge (left, top), the centre, the last
// edge (right, bottom).
enum class TextAlign : std::uint8_t { Min, Center, Max };
// Where lines may break: between words (and between any two Chinese or Japanese characters),
// or between any two characters.
enum class WordBreak : std::uint8_t { Word, Char };

// A text box: a deck that lays out a string with style markup inside its rectangle and draws
// it as textured quads from the glyph atlas (all boxes share the atlas's texture list, so a
// screen of texts batches into few draw calls). Its bounds are its rectangle. A prop's colour
// multiplies every style colour; the prop needs no texture or shader of its own.
//
// Markup: "<name>" opens a run in the registered style of that name, "</>" goes back to the
// style before it; runs nest. "<c:RRGGBB>" (or "<c:RRGGBBAA>", hexadecimal) opens a run of the
// current style in that colour. A name that is not registered, a "</>" with nothing open and a
// run still open at the end are logged once each; the text still shows (in the style that was
// current). Anything else with "<" is plain text. Markup takes no room in the character
// indexes: indexes (from 1) count the code points of the text without its tags, line breaks
// included.
//
// The default style (unmarked text) is the box's style with the box's own font and text size
// over it, when set: `setFont` and `setTextSize` change this box only and never the style,
// which may be shared. `setStyle` puts a new style in and drops the box's own font and size.
// Nothing set: the system font at 24 points in white.
//
// Layout: lines break at the rectangle's width (no width: no breaking) by the break mode; a
// "\n" always breaks. Spaces at a line's end hang outside it; closing punctuation ("，。！？）"
// and the like) never starts a line and opening punctuation never ends one. Letter spacing is
// added between characters of a line, line spacing between lines (both in pixels, negative
// allowed). Each line is as tall as its tallest run (ascent + descent). Lines fill pages of the
// rectangle's height (every page takes at least one line; no height: one page); only the
// current page is drawn. Glyphs stand on whole pixels relative to the rectangle's corner.
//
// The second colour of a style draws a one-pixel outline under its glyphs (glyphs of a
// bitmap-font description, which draw straight from their page, get eight copies shifted by one
// pixel instead).
class TextBox : public Deck {
public:
    static std::shared_ptr<TextBox> create() { return std::make_shared<TextBox>(); }
    TextBox();
    ~TextBox() override;
    std::string className() const override { return "TextBox"; }

    static constexpr double DEFAULT_POINTS = 24;
    static constexpr double DEFAULT_SPEED = 24;

    void setRect(double x0, double y0, double x1, double y1);
    std::array<double, 4> getRect() const { return m_rect; }
    // The same text again changes nothing; a new text shows its first page, all revealed.
    void setString(std::string_view text);
    const std::string& getString() const { return m_text; }
    void setStyle(std::shared_ptr<TextStyle> style);
    const std::shared_ptr<TextStyle>& getStyle() const { return m_style; }
    void setFont(std::shared_ptr<Font> font);
    // The font unmarked text uses.
    std::shared_ptr<Font> getFont() const;
    void setTextSize(double points, double dpi = 72);
    // The size unmarked text uses: points and dpi.
    std::pair<double, double> getTextSize() const;
    void setAlignment(TextAlign horizontal, TextAlign vertical = TextAlign::Min);
    TextAlign getHorizontalAlign() const { return m_hAlign; }
    TextAlign getVerticalAlign() const { return m_vAlign; }
    void setWordBreak(WordBreak mode);
    WordBreak getWordBreak() const { return m_break; }
    void setLineSpacing(double pixels);
    double getLineSpacing() const { return m_lineSpacing; }
    void setCharSpacing(double pixels);
    double getCharSpacing() const { return m_charSpacing; }

    // The whole-pixel box (x min, y min, x max, y max) of characters first to last (from 1, both
    // included) on the current page: each character's cell runs from its pen position over its
    // advance and over its line's height. Nothing when none of them has a cell there.
    std::optional<std::array<double, 4>> getStringBounds(int first, int last);

    // Progressive reveal of the current page's characters. `spool` starts revealing from none
    // at the speed (characters per second) as an action of the current action root and gives
    // it; `revealAll` stops it and shows everything; `setReveal` shows the first n.
    void setSpeed(double charsPerSecond);
    double getSpeed() const { return m_speed; }
    std::shared_ptr<Action> spool();
    void revealAll();
    void setReveal(int count);
    // The number of the current page's characters shown.
    int getReveal();
    bool isBusy() const;
    void stop();
    // Whether pages follow the current one.
    bool more();
    // Goes to the next page, all revealed or (reveal false) none yet; false on the last page.
    bool nextPage(bool reveal = true);
    int getPage() const { return m_page + 1; }
    int pageCount();

    // The laid-out text, for labels and tests.
    struct PlacedChar {
        int index = 0; // from 1
        char32_t code = 0;
        int line = 0; // from 1, over all pages
        // The cell (pen position over the advance, line top to bottom) and the drawn quad.
        double cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;
        bool drawn = false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int slot = 0;
        std::array<float, 4> color{1, 1, 1, 1};
        // The font whose glyph shows (a fallback when the run's font lacks it).
        const Font* font = nullptr;
        // Outline: the quad of the grown glyph, or eight shifted copies of the glyph.
        bool outlined = false;
        bool outlineCopies = false;
        double ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
        float ou0 = 0, ov0 = 0, ou1 = 0, ov1 = 0;
        int oslot = 0;
        std::array<float, 4> second{0, 0, 0, 1};
    };
    struct LineInfo {
        int first = 0; // first character index (from 1)
        int count = 0;
        int page = 0; // from 1
        double width = 0;
        int ascent = 0, descent = 0;
    };
    // The current page's characters.
    const std::vector<PlacedChar>& placedChars();
    const std::vector<LineInfo>& lines();
    int charCount();

    std::optional<Bounds> getBounds(int index) const override;
    void emit(EmitContext& ctx, int index) const override;

private:
    friend class TextSpool;
    struct Run {
        std::shared_ptr<Font> font;
        int px = 24;
        FontMetrics metrics;
        std::array<float, 4> color{1, 1, 1, 1};
        std::optional<std::array<float, 4>> second;
        const TextStyle* source = nullptr;
    };
    struct LaidChar {
        char32_t code = 0;
        int run = 0;
        float advance = 0;
        Font* font = nullptr;
        Glyph* glyph = nullptr;
        float scale = 1;
    };
    struct Page {
        int firstLine = 0, endLine = 0;
        int firstChar = 0, endChar = 0;
    };

    void markDirty();
    void ensureLayout() const;
    void layout() const;
    void parse() const;
    int runFor(const std::shared_ptr<TextStyle>& style) const;
    void breakLines() const;
    void paginate() const;
    void placePage() const;
    double lineWidth(int first, int end) const;
    bool canBreakBefore(int i) const;
    bool advanceSpool(double dt);
    int pageCharCount() const;

    std::array<double, 4> m_rect{0, 0, 0, 0};
    std::string m_text;
    std::shared_ptr<TextStyle> m_style;
    std::shared_ptr<Font> m_font;
    std::optional<std::pair<double, double>> m_size;
    TextAlign m_hAlign = TextAlign::Min;
    TextAlign m_vAlign = TextAlign::Min;
    WordBreak m_break = WordBreak::Word;
    double m_lineSpacing = 0;
    double m_charSpacing = 0;
    double m_speed = DEFAULT_SPEED;
    int m_reveal = -1;
    double m_spoolChars = 0;
    std::shared_ptr<Action> m_spool;

    mutable bool m_dirty = true;
    mutable bool m_placeDirty = true;
    mutable std::uint64_t m_atlasEpoch = 0;
    mutable std::uint64_t m_styleRevision = 0;
    mutable int m_page = 0;
    mutable std::vector<Run> m_runs;
    mutable std::vector<LaidChar> m_chars;
    mutable std::vector<LineInfo> m_lines;
    mutable std::vector<Page> m_pages;
    mutable std::vector<PlacedChar> m_placed;
    mutable std::vector<int> m_slots;
    mutable std::vector<int> m_open;
};

} // namespace plat
