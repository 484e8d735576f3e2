#include "platform/TextBox.h"

#include "platform/Action.h"
#include "platform/Hex.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace plat {

namespace {

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

bool isCJK(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Where the punctuation below lives: ASCII, the middle dot, general punctuation to katakana, full
// width forms.
bool maybePunctuation(char32_t c)
{
    return c < 0x80 || c == 0xB7 || (c >= 0x2010 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFF5E);
}

// Punctuation that never starts a line.
bool isClosing(char32_t c)
{
    static const std::u32string closing =
        U",.;:!?)]}%'\"，。、；：？！）》」』】〕〉〗｝］’”…—～·％ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return maybePunctuation(c) && closing.find(c) != std::u32string::npos;
}

// Punctuation that never ends a line.
bool isOpening(char32_t c)
{
    static const std::u32string opening = U"([{（《「『【〔〈〖｛［‘“";
    return maybePunctuation(c) && opening.find(c) != std::u32string::npos;
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Each markup problem is logged once per process (the same text is often set every frame).
void warnOnce(const std::string& text)
{
    static std::set<std::string> seen;
    if (seen.size() >= 256 || !seen.insert(text).second)
        return;
    logWarn(text);
}

std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

class TextSpool : public Action {
public:
    std::string className() const override { return "TextSpool"; }
    std::weak_ptr<TextBox> box;

protected:
    void onStart() override { m_done = false; }
    void onUpdate(double dt) override
    {
        auto b = box.lock();
        m_done = !b || b->advanceSpool(dt);
    }
    bool isDone() const override { return m_done; }

private:
    bool m_done = false;
};

TextBox::TextBox()
{
    setTextureList(GlyphAtlas::get().textureList());
}

TextBox::~TextBox()
{
    if (m_spool)
        m_spool->stop();
}

void TextBox::markDirty()
{
    m_dirty = true;
}

void TextBox::setRect(double x0, double y0, double x1, double y1)
{
    std::array<double, 4> r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    if (r == m_rect)
        return;
    m_rect = r;
    markDirty();
}

void TextBox::setString(std::string_view text)
{
    if (text == m_text)
        return;
    m_text.assign(text);
    m_page = 0;
    m_reveal = -1;
    if (m_spool)
        m_spool->stop();
    markDirty();
}

void TextBox::setStyle(std::shared_ptr<TextStyle> style)
{
    m_style = std::move(style);
    m_font.reset();
    m_size.reset();
    markDirty();
}

void TextBox::setFont(std::shared_ptr<Font> font)
{
    m_font = std::move(font);
    markDirty();
}

std::shared_ptr<Font> TextBox::getFont() const
{
    if (m_font)
        return m_font;
    if (m_style && m_style->getFont())
        return m_style->getFont();
    return Font::systemFont();
}

void TextBox::setTextSize(double points, double dpi)
{
    m_size = std::make_pair(std::isfinite(points) ? points : DEFAULT_POINTS,
                            dpi > 0 && std::isfinite(dpi) ? dpi : 72.0);
    markDirty();
}

std::pair<double, double> TextBox::getTextSize() const
{
    if (m_size)
        return *m_size;
    if (m_style && m_style->getSize())
        return {*m_style->getSize(), m_style->getDpi()};
    return {DEFAULT_POINTS, 72.0};
}

void TextBox::setAlignment(TextAlign h, TextAlign v)
{
    if (h == m_hAlign && v == m_vAlign)
        return;
    m_hAlign = h;
    m_vAlign = v;
    markDirty();
}

void TextBox::setWordBreak(WordBreak mode)
{
    if (mode == m_break)
        return;
    m_break = mode;
    markDirty();
}

void TextBox::setLineSpacing(double px)
{
    m_lineSpacing = std::isfinite(px) ? px : 0;
    markDirty();
}

void TextBox::setCharSpacing(double px)
{
    m_charSpacing = std::isfinite(px) ? px : 0;
    markDirty();
}

void TextBox::ensureLayout() const
{
    auto& atlas = GlyphAtlas::get();
    if (m_dirty || m_atlasEpoch != atlas.epoch() || m_styleRevision != TextStyle::revision()) {
        layout();
        return;
    }
    if (m_placeDirty)
        placePage();
}

void TextBox::layout() const
{
    m_styleRevision = TextStyle::revision();
    parse();
    breakLines();
    paginate();
    m_page = std::clamp(m_page, 0, std::max(0, static_cast<int>(m_pages.size()) - 1));
    placePage();
    m_dirty = false;
    m_atlasEpoch = GlyphAtlas::get().epoch();
}

int TextBox::runFor(const std::shared_ptr<TextStyle>& style) const
{
    for (std::size_t i = 1; i < m_runs.size(); ++i)
        if (m_runs[i].source == style.get())
            return static_cast<int>(i);
    const Run& base = m_runs[0];
    Run r;
    r.source = style.get();
    r.font = style->getFont() ? style->getFont() : base.font;
    r.px = style->getSize() ? Font::pixelSize(*style->getSize(), style->getDpi()) : base.px;
    r.metrics = r.font->metrics(r.px);
    r.color = style->getColor();
    r.second = style->getSecondColor();
    m_runs.push_back(std::move(r));
    return static_cast<int>(m_runs.size() - 1);
}

void TextBox::parse() const
{
    m_runs.clear();
    m_chars.clear();
    Run base;
    base.font = getFont();
    auto [points, dpi] = getTextSize();
    base.px = Font::pixelSize(points, dpi);
    base.metrics = base.font->metrics(base.px);
    if (m_style) {
        base.color = m_style->getColor();
        base.second = m_style->getSecondColor();
    }
    m_runs.push_back(std::move(base));

    std::vector<int>& open = m_open;
    open.assign(1, 0);
    const std::string& s = m_text;
    std::size_t literalStart = 0;
    auto flush = [&](std::size_t end) {
        if (end <= literalStart)
            return;
        const int run = open.back();
        forEachCodePoint(std::string_view(s).substr(literalStart, end - literalStart), [&](char32_t c) {
            LaidChar lc;
            lc.code = c;
            lc.run = run;
            m_chars.push_back(lc);
        });
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        if (s.compare(i, 3, "</>") == 0) {
            flush(i);
            if (open.size() > 1)
                open.pop_back();
            else
                warnOnce("text: \"</>\" with no style open in \"" + s + "\"");
            i += 3;
            literalStart = i;
            continue;
        }
        if (s.compare(i, 3, "<c:") == 0) {
            // "<c:RRGGBB>" (or RRGGBBAA): the current run in another colour, up to its "</>".
            const std::size_t end = s.find('>', i + 3);
            const std::size_t digits = end == std::string::npos ? 0 : end - (i + 3);
            std::array<float, 4> colour{1, 1, 1, 1};
            bool ok = digits == 6 || digits == 8;
            for (std::size_t k = 0; ok && k < digits; k += 2) {
                int v = 0;
                for (std::size_t d = 0; d < 2; ++d) {
                    const char c = s[i + 3 + k + d];
                    const int h = hexDigit(c);
                    if (h < 0)
                        ok = false;
                    v = v * 16 + h;
                }
                colour[k / 2] = static_cast<float>(v) / 255.0f;
            }
            if (ok) {
                flush(i);
                Run tinted = m_runs[static_cast<std::size_t>(open.back())];
                tinted.color = colour;
                tinted.source = nullptr;
                m_runs.push_back(std::move(tinted));
                open.push_back(static_cast<int>(m_runs.size() - 1));
                i = end + 1;
                literalStart = i;
                continue;
            }
        }
        std::size_t j = i + 1;
        while (j < s.size() && isNameChar(s[j]))
            ++j;
        if (j == i + 1 || j >= s.size() || s[j] != '>') {
            ++i;
            continue;
        }
        flush(i);
        const std::string name = s.substr(i + 1, j - i - 1);
        if (auto style = StyleRegistry::get().find(name)) {
            open.push_back(runFor(style));
        } else {
            warnOnce("text: no text style named \"" + name + "\"; the text shows in the current style");
            open.push_back(open.back());
        }
        i = j + 1;
        literalStart = i;
    }
    flush(s.size());
    if (open.size() > 1)
        warnOnce("text: a style is still open at the end of \"" + s + "\"");

    for (LaidChar& c : m_chars) {
        if (c.code == '\n' || isControl(c.code))
            continue;
        const Run& run = m_runs[c.run];
        const char32_t shown = c.code == '\t' ? U' ' : c.code;
        Font::Resolved r = Font::resolve(run.font.get(), shown, run.px);
        c.font = r.font;
        c.glyph = r.glyph;
        c.scale = r.scale;
        c.advance = r.glyph ? r.glyph->advance * r.scale : 0;
    }
}

bool TextBox::canBreakBefore(int i) const
{
    const char32_t prev = m_chars[i - 1].code, cur = m_chars[i].code;
    if (isSpace(cur))
        return false;
    if (isSpace(prev))
        return true;
    if (isClosing(cur) || isOpening(prev))
        return false;
    if (m_break == WordBreak::Char)
        return true;
    return isCJK(cur) || isCJK(prev);
}

double TextBox::lineWidth(int first, int end) const
{
    // Trailing spaces and the line break hang outside the line.
    while (end > first && (isSpace(m_chars[end - 1].code) || m_chars[end - 1].code == '\n'))
        --end;
    double w = 0;
    for (int i = first; i < end; ++i)
        w += m_chars[i].advance + (i > first ? m_charSpacing : 0);
    return w;
}

void TextBox::breakLines() const
{
    m_lines.clear();
    const int n = static_cast<int>(m_chars.size());
    const double width = m_rect[2] - m_rect[0];
    auto addLine = [&](int first, int end) {
        LineInfo l;
        l.first = first;
        l.count = end - first;
        l.width = lineWidth(first, end);
        for (int i = first; i < end; ++i) {
            const FontMetrics& m = m_runs[m_chars[i].run].metrics;
            l.ascent = std::max(l.ascent, m.ascent);
            l.descent = std::max(l.descent, m.descent);
        }
        if (l.count == 0) {
            l.ascent = m_runs[0].metrics.ascent;
            l.descent = m_runs[0].metrics.descent;
        }
        m_lines.push_back(l);
    };
    int i = 0;
    while (i < n) {
        const int lineStart = i;
        int lastBreak = -1;
        double pen = 0;
        int end = -1;
        for (int j = lineStart; j < n; ++j) {
            const LaidChar& c = m_chars[j];
            if (c.code == '\n') {
                end = j + 1;
                break;
            }
            if (j > lineStart && canBreakBefore(j))
                lastBreak = j;
            const double gap = j > lineStart ? m_charSpacing : 0;
            if (width > 0 && j > lineStart && !isSpace(c.code) && c.advance > 0 &&
                pen + gap + c.advance > width + 1e-6) {
                end = lastBreak > lineStart ? lastBreak : j;
                break;
            }
            pen += gap + c.advance;
        }
        if (end < 0)
            end = n;
        addLine(lineStart, end);
        i = end;
    }
    for (LineInfo& l : m_lines)
        ++l.first;
}

void TextBox::paginate() const
{
    m_pages.clear();
    const double height = m_rect[3] - m_rect[1];
    const int n = static_cast<int>(m_lines.size());
    int li = 0;
    while (li < n) {
        Page p;
        p.firstLine = li;
        double used = 0;
        while (li < n) {
            const double h = m_lines[li].ascent + m_lines[li].descent;
            const double need = (li > p.firstLine ? m_lineSpacing : 0) + h;
            if (li > p.firstLine && height > 0 && used + need > height + 1e-6)
                break;
            used += need;
            ++li;
        }
        p.endLine = li;
        m_pages.push_back(p);
    }
    if (m_pages.empty())
        m_pages.push_back(Page{});
    for (std::size_t k = 0; k < m_pages.size(); ++k) {
        Page& p = m_pages[k];
        p.firstChar = p.firstLine < p.endLine ? m_lines[p.firstLine].first - 1 : 0;
        p.endChar =
            p.firstLine < p.endLine ? m_lines[p.endLine - 1].first - 1 + m_lines[p.endLine - 1].count : 0;
        for (int l = p.firstLine; l < p.endLine; ++l)
            m_lines[l].page = static_cast<int>(k) + 1;
    }
}

void TextBox::placePage() const
{
    m_placed.clear();
    m_slots.clear();
    m_placeDirty = false;
    if (m_pages.empty())
        return;
    const Page& page = m_pages[m_page];
    const double width = m_rect[2] - m_rect[0];
    const double height = m_rect[3] - m_rect[1];
    double block = 0;
    for (int l = page.firstLine; l < page.endLine; ++l)
        block += (l > page.firstLine ? m_lineSpacing : 0) + m_lines[l].ascent + m_lines[l].descent;
    double top = 0;
    if (m_vAlign == TextAlign::Center)
        top = std::round((height - block) / 2);
    else if (m_vAlign == TextAlign::Max)
        top = std::round(height - block);
    auto useSlot = [&](int slot) {
        if (slot > 0 && std::find(m_slots.begin(), m_slots.end(), slot) == m_slots.end())
            m_slots.push_back(slot);
    };
    for (int l = page.firstLine; l < page.endLine; ++l) {
        const LineInfo& line = m_lines[l];
        if (l > page.firstLine)
            top += m_lineSpacing;
        double x = 0;
        if (m_hAlign == TextAlign::Center)
            x = std::round((width - line.width) / 2);
        else if (m_hAlign == TextAlign::Max)
            x = std::round(width - line.width);
        const double lineTop = m_rect[1] + top;
        const double baseline = lineTop + line.ascent;
        double pen = m_rect[0] + x;
        const int first = line.first - 1;
        const int end = first + line.count;
        for (int i = first; i < end; ++i) {
            const LaidChar& c = m_chars[i];
            if (i > first)
                pen += m_charSpacing;
            PlacedChar& p = m_placed.emplace_back();
            p.index = i + 1;
            p.code = c.code;
            p.line = l + 1;
            const double penX = std::round(pen - m_rect[0]) + m_rect[0];
            p.cellX0 = penX;
            p.cellX1 = std::round(pen + c.advance - m_rect[0]) + m_rect[0];
            p.cellY0 = lineTop;
            p.cellY1 = lineTop + line.ascent + line.descent;
            p.font = c.font;
            const Run& run = m_runs[c.run];
            p.color = run.color;
            Glyph* g = c.glyph;
            if (g && g->width > 0 && g->height > 0 && GlyphAtlas::get().valid(g->fill)) {
                const double s = c.scale;
                p.drawn = true;
                p.x0 = penX + g->left * s;
                p.y0 = baseline - g->top * s;
                p.x1 = p.x0 + g->width * s;
                p.y1 = p.y0 + g->height * s;
                p.u0 = g->fill.u0;
                p.v0 = g->fill.v0;
                p.u1 = g->fill.u1;
                p.v1 = g->fill.v1;
                p.slot = g->fill.slot;
                useSlot(p.slot);
                if (run.second) {
                    p.outlined = true;
                    p.second = *run.second;
                    if (c.font && c.font->kind() != Font::Kind::BitmapFont && c.font->outline(*g) &&
                        GlyphAtlas::get().valid(g->outline)) {
                        p.ox0 = p.x0 - s;
                        p.oy0 = p.y0 - s;
                        p.ox1 = p.x1 + s;
                        p.oy1 = p.y1 + s;
                        p.ou0 = g->outline.u0;
                        p.ov0 = g->outline.v0;
                        p.ou1 = g->outline.u1;
                        p.ov1 = g->outline.v1;
                        p.oslot = g->outline.slot;
                        useSlot(p.oslot);
                    } else {
                        p.outlineCopies = true;
                    }
                }
            }
            if (c.code == '\n' || isControl(c.code))
                p.cellX1 = p.cellX0;
            pen += c.advance;
        }
        // Spaces that hang past the line's end take no room.
        for (int i = end - 1; i >= first; --i) {
            PlacedChar& p = m_placed[static_cast<std::size_t>(i - page.firstChar)];
            if (!isSpace(p.code) && p.code != '\n')
                break;
            p.cellX1 = p.cellX0;
        }
        top += line.ascent + line.descent;
    }
}

int TextBox::pageCharCount() const
{
    if (m_pages.empty())
        return 0;
    return m_pages[m_page].endChar - m_pages[m_page].firstChar;
}

std::optional<std::array<double, 4>> TextBox::getStringBounds(int first, int last)
{
    ensureLayout();
    std::optional<std::array<double, 4>> b;
    for (const PlacedChar& p : m_placed) {
        if (p.index < first || p.index > last || p.cellX1 <= p.cellX0)
            continue;
        if (!b) {
            b = std::array<double, 4>{p.cellX0, p.cellY0, p.cellX1, p.cellY1};
            continue;
        }
        (*b)[0] = std::min((*b)[0], p.cellX0);
        (*b)[1] = std::min((*b)[1], p.cellY0);
        (*b)[2] = std::max((*b)[2], p.cellX1);
        (*b)[3] = std::max((*b)[3], p.cellY1);
    }
    if (b)
        *b = {std::floor((*b)[0]), std::floor((*b)[1]), std::ceil((*b)[2]), std::ceil((*b)[3])};
    return b;
}

void TextBox::setSpeed(double cps)
{
    m_speed = std::isfinite(cps) && cps > 0 ? cps : DEFAULT_SPEED;
}

std::shared_ptr<Action> TextBox::spool()
{
    ensureLayout();
    if (!m_spool) {
        auto s = std::make_shared<TextSpool>();
        s->box = std::static_pointer_cast<TextBox>(shared_from_this());
        m_spool = s;
    }
    m_spool->stop();
    m_reveal = 0;
    m_spoolChars = 0;
    m_spool->start();
    return m_spool;
}

bool TextBox::advanceSpool(double dt)
{
    ensureLayout();
    const int total = pageCharCount();
    m_spoolChars += m_speed * dt;
    m_reveal = std::min(total, static_cast<int>(std::floor(m_spoolChars + 1e-9)));
    return m_reveal >= total;
}

void TextBox::revealAll()
{
    if (m_spool)
        m_spool->stop();
    m_reveal = -1;
}

void TextBox::setReveal(int count)
{
    m_reveal = std::max(count, 0);
    m_spoolChars = m_reveal;
}

int TextBox::getReveal()
{
    ensureLayout();
    const int total = pageCharCount();
    return m_reveal < 0 ? total : std::min(m_reveal, total);
}

bool TextBox::isBusy() const
{
    return m_spool && m_spool->isBusy();
}

void TextBox::stop()
{
    if (m_spool)
        m_spool->stop();
}

bool TextBox::more()
{
    ensureLayout();
    return m_page + 1 < static_cast<int>(m_pages.size());
}

bool TextBox::nextPage(bool reveal)
{
    if (!more())
        return false;
    ++m_page;
    m_reveal = reveal ? -1 : 0;
    m_spoolChars = 0;
    placePage();
    return true;
}

int TextBox::pageCount()
{
    ensureLayout();
    return static_cast<int>(m_pages.size());
}

const std::vector<TextBox::PlacedChar>& TextBox::placedChars()
{
    ensureLayout();
    return m_placed;
}

const std::vector<TextBox::LineInfo>& TextBox::lines()
{
    ensureLayout();
    return m_lines;
}

int TextBox::charCount()
{
    ensureLayout();
    return static_cast<int>(m_chars.size());
}

std::optional<Bounds> TextBox::getBounds(int index) const
{
    if (index < 1)
        return std::nullopt;
    return Bounds{m_rect[0], m_rect[1], 0, m_rect[2], m_rect[3], 0};
}

void TextBox::emit(EmitContext& ctx, int index) const
{
    if (index < 1)
        return;
    ensureLayout();
    auto& atlas = GlyphAtlas::get();
    for (int slot : m_slots)
        atlas.touch(slot);
    const std::size_t shown =
        m_reveal < 0 ? m_placed.size() : std::min(m_placed.size(), static_cast<std::size_t>(m_reveal));
    const auto saved = ctx.color;
    auto tint = [&](const std::array<float, 4>& c) {
        const float r = ctx.colorF[0] * c[0], g = ctx.colorF[1] * c[1], b = ctx.colorF[2] * c[2],
                    a = ctx.colorF[3] * c[3];
        ctx.color = {toByte(r * a), toByte(g * a), toByte(b * a), toByte(a)};
    };
    auto slotOf = [&](int slot) { return ctx.slots ? static_cast<float>(slot) : 0.0f; };
    // Outlines first, so that no outline covers a neighbouring glyph.
    for (std::size_t i = 0; i < shown; ++i) {
        const PlacedChar& p = m_placed[i];
        if (!p.outlined)
            continue;
        tint(p.second);
        if (!p.outlineCopies) {
            ctx.quad(p.ox0, p.oy0, p.ox1, p.oy1, p.ou0, p.ov0, p.ou1, p.ov1, slotOf(p.oslot));
            continue;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy)
                    ctx.quad(p.x0 + dx, p.y0 + dy, p.x1 + dx, p.y1 + dy, p.u0, p.v0, p.u1, p.v1,
                             slotOf(p.slot));
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const PlacedChar& p = m_placed[i];
        if (!p.drawn)
            continue;
        tint(p.color);
        ctx.quad(p.x0, p.y0, p.x1, p.y1, p.u0, p.v0, p.u1, p.v1, slotOf(p.slot));
    }
    ctx.color = saved;
}

} // namespace plat
