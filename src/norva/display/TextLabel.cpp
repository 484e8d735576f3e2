/*
 * Builds a text label on a platform text box and keeps its rectangle, corner and parent layout in
 * step as the text, font or size changes. The setter table routes property keys to the same
 * methods that code calls directly. New text goes through setText, which may run a fit; a fit
 * measures in an oversized rectangle and hands the result to setSize. These resizing methods share
 * a nesting counter, so the parent hears of one net change, and m_autoFitting keeps an automatic
 * fit from starting another.
 */
#include "norva/display/TextLabel.h"

#include "norva/core/Table.h"
#include "norva/lang/string.h"
#include "norva/manager/FontManager.h"
#include "norva/util/Logger.h"

#include <cmath>
#include <vector>

namespace norva {

namespace {

plat::TextAlign alignOf(const std::array<std::pair<std::string_view, plat::TextAlign>, 3>& names,
                        std::optional<std::string_view> name)
{
    if (name)
        for (const auto& [n, a] : names)
            if (n == *name)
                return a;
    return plat::TextAlign::Min;
}

plat::TextAlign justification(const SetterArgs& a, std::size_t i)
{
    const double v = a.number(i, 0);
    // Comparing before the cast refuses 1.5 and NaN as well as 3, so the cast sees nothing but 0,
    // 1 or 2.
    if (v != 0 && v != 1 && v != 2)
        a.fail(i, "a justification 0, 1 or 2");
    return static_cast<plat::TextAlign>(static_cast<int>(v));
}

// Flags (true: by character) and the platform's break modes as numbers.
plat::WordBreak wordBreakOf(const SetterArgs& a)
{
    const Value& v = a.value(0);
    if (v.isBool())
        return v.asBool() ? plat::WordBreak::Char : plat::WordBreak::Word;
    if (v.isNumber() && (v.asNumber() == 0 || v.asNumber() == 1))
        return static_cast<plat::WordBreak>(static_cast<int>(v.asNumber()));
    // No return follows, so this function relies on fail not coming back.
    a.fail(0, "a break mode (a flag, or 0 for words and 1 for characters)");
}

// A whole odd size goes up by one: 51 becomes 52 and 52 stays. The half sizes that setSize puts
// into the rectangle are then whole numbers too.
double even(double v)
{
    return std::fmod(v, 2) != 0 ? v + 1 : v;
}

} // namespace

std::shared_ptr<TextLabel> TextLabel::create(const std::string& text)
{
    return make<TextLabel>(Table::record({{"text", text}}));
}

const PropertyTable& TextLabel::properties()
{
    // Built on the first call and shared by all labels, so the setters must take their label as an
    // argument and capture nothing.
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        Resizable::addProperties(t);
        using L = TextLabel;
        t.on<L>("setText", [](L& l, const SetterArgs& a) { l.setText(a.value(0)); })
            .on<L>("setFormatText",
                   [](L& l, const SetterArgs& a) {
                       const auto format = a.optText(0);
                       if (!format)
                           a.fail(0, "a format text");
                       // The first argument is the format and the rest are its values; a format on
                       // its own gets an empty list.
                       l.setFormatText(*format, a.size() > 1 ? a.args().subspan(1) : Args());
                   })
            .on<L>("setAlign", [](L& l, const SetterArgs& a) { l.setAlign(a.optText(0), a.optText(1)); })
            .on<L>(
                "setAlignment",
                [](L& l, const SetterArgs& a) { l.setAlignment(justification(a, 0), justification(a, 1)); })
            .on<L>("setWordBreak", [](L& l, const SetterArgs& a) { l.setWordBreak(wordBreakOf(a)); })
            .on<L>("setTextSize",
                   [](L& l, const SetterArgs& a) {
                       l.setTextSize(a.number(0, DEFAULT_TEXT_SIZE), a.optNumber(1));
                   })
            .on<L>("setLineSpacing", [](L& l, const SetterArgs& a) { l.setLineSpacing(a.number(0)); })
            .on<L>("setCharSpacing", [](L& l, const SetterArgs& a) { l.setCharSpacing(a.number(0)); })
            .on<L>("setAutoFitSize", [](L& l, const SetterArgs& a) { l.setAutoFitSize(a.flag(0)); })
            .on<L>("setAutoFitHeight", [](L& l, const SetterArgs& a) { l.setAutoFitHeight(a.flag(0)); })
            .on<L>("setFitPadding",
                   [](L& l, const SetterArgs& a) { l.setFitPadding(a.optNumber(0), a.optNumber(1)); })
            .on<L>("setFont",
                   [](L& l, const SetterArgs& a) {
                       // A string picks the overload that looks a font up by name, an object the
                       // one that takes it directly. An object of another type gives null here and
                       // fails, so it does not slip through to the system font.
                       const Value& v = a.value(0);
                       if (v.isString())
                           l.setFont(std::string_view(v.asString()));
                       else if (auto font = v.isObject() ? v.asObjectOf<plat::Font>() : nullptr)
                           l.setFont(font);
                       else
                           a.fail(0, "a font or a font name");
                   })
            .on<L>("setStyle", [](L& l, const SetterArgs& a) { l.setStyle(a.object<plat::TextStyle>(0)); })
            .on<L>("setString", [](L& l, const SetterArgs& a) { l.setString(a.optText(0).value_or("")); })
            .on<L>("setRect",
                   [](L& l, const SetterArgs& a) {
                       l.setRect(a.number(0), a.number(1), a.number(2), a.number(3));
                   })
            .on<L>("getText", [](L& l, const SetterArgs&) { return Value(l.getText()); });
        return t;
    }();
    return table;
}

void TextLabel::init(const Params& params)
{
    // The base gets no parameters, because their setters write to m_box, which does not exist
    // until the next line. They are applied at the end, over the defaults.
    DisplayObject::init(nullptr);
    m_box = plat::TextBox::create();
    prop()->setDeck(m_box);
    // With a default style the size is not remembered, so a font later requested by name asks for
    // 24 points unless setTextSize came first.
    if (DEFAULT_TEXT_STYLE) {
        m_box->setStyle(DEFAULT_TEXT_STYLE);
    } else {
        setFont(std::string_view(DEFAULT_FONT));
        setTextSize(DEFAULT_TEXT_SIZE);
        setColor(DEFAULT_COLOR[0], DEFAULT_COLOR[1], DEFAULT_COLOR[2], DEFAULT_COLOR[3]);
    }
    copyParams(params);
}

// ---- the text ----

void TextLabel::setText(const Value& value)
{
    // Opened before the text changes, so the fits below count as part of this one operation.
    SizeWatch watch(*this);
    if (value.isString())
        m_box->setString(value.asStringView());
    else
        m_box->setString(toText(value));
    // At most one fit runs here: with both flags on, the height fit wins and the width stays.
    if (m_autoFitHeight)
        fitKeepingCorner([this] { fitHeight(); });
    else if (m_autoFitSize)
        fitKeepingCorner([this] { fitSize(); });
}

void TextLabel::setFormatText(std::string_view format, Args values)
{
    std::vector<Value> texts;
    texts.reserve(values.size());
    // Values that are not strings take the same text form that setText shows, so the format
    // receives strings throughout.
    for (const Value& v : values)
        texts.emplace_back(v.isString() ? v : Value(toText(v)));
    auto text = lstring::format(format, texts);
    if (!text)
        Logger::warn("TextLabel", "setFormatText()",
                     "the format does not match its values; showing it as it is");
    setText(Value(text ? std::move(*text) : std::string(format)));
}

void TextLabel::setFormatText(std::string_view format, std::initializer_list<Value> values)
{
    // The view borrows the list's storage, which lasts for the duration of this call.
    setFormatText(format, Args(values.begin(), values.size()));
}

// ---- font, size, alignment ----

void TextLabel::setFont(std::string_view name)
{
    if (name == DEFAULT_FONT) {
        setFont(FontManager::get().getSystemFont());
        return;
    }
    // The size is read at this moment, and setTextSize requests no font again. Setting 30 points
    // and then the name asks for the font at 30; the other order asks for it at the earlier size.
    setFont(FontManager::get().request(std::string(name), m_textSizePoints.value_or(DEFAULT_TEXT_SIZE),
                                       std::string(DEFAULT_CHARCODES), m_textSizeDpi));
}

void TextLabel::setFont(const std::shared_ptr<plat::Font>& given)
{
    auto font = given;
    if (!font) {
        Logger::warn("TextLabel", "setFont()", "no font given; the system font stands in");
        font = FontManager::get().getSystemFont();
    }
    const auto& style = m_box->getStyle();
    // Fonts are compared by file path, so another font object from the same file keeps the current
    // style, as does a style without a font.
    if (style && style->getFont() && style->getFont()->path() != font->path()) {
        // The size the label shows now stays its own: the new style has none.
        const auto shown = m_box->getTextSize();
        m_box->setStyle(plat::TextStyle::create());
        // Replacing the style dropped the box's own size, so it is put back: the remembered points
        // if there are any, otherwise the pair read before the change.
        if (m_textSizePoints)
            m_box->setTextSize(*m_textSizePoints, m_textSizeDpi.value_or(72));
        else
            m_box->setTextSize(shown.first, shown.second);
    }
    m_box->setFont(std::move(font));
}

void TextLabel::setTextSize(double points, std::optional<double> dpi)
{
    if (!std::isfinite(points))
        points = DEFAULT_TEXT_SIZE;
    // An unusable dpi is treated as not given. The box then works with 72, while the remembered
    // dpi stays empty and font requests pass none.
    if (dpi && !(std::isfinite(*dpi) && *dpi > 0))
        dpi.reset();
    m_textSizePoints = points;
    m_textSizeDpi = dpi;
    m_box->setTextSize(points, dpi.value_or(72));
}

void TextLabel::setAlign(std::optional<std::string_view> horizontal, std::optional<std::string_view> vertical)
{
    m_box->setAlignment(alignOf(HORIZOTAL_ALIGNS, horizontal), alignOf(VERTICAL_ALIGNS, vertical));
}

// ---- size and fitting ----

TextLabel::SizeWatch::SizeWatch(TextLabel& label) : m_label(label)
{
    // Only the outermost watch records the size. In setText, fitSize, setSize the depth goes 1, 2,
    // 3, so the huge measuring rectangle is never compared.
    if (m_label.m_watchDepth++ == 0)
        m_label.m_sizeBefore = m_label.getSize();
}

TextLabel::SizeWatch::~SizeWatch()
{
    if (--m_label.m_watchDepth == 0 && m_label.getSize() != m_label.m_sizeBefore)
        m_label.invalidateParentLayout();
}

// Fits measure in a rectangle that starts at the location. Without a pivot, a 40 × 20 label at
// (100, 50) has its corner at (80, 40); the fit alone would leave it at (100, 50), and setPos
// brings it back. The fit itself must clear m_autoFitting when it ends.
template <class Fit> void TextLabel::fitKeepingCorner(Fit fit)
{
    const auto [left, top] = getPos();
    m_autoFitting = true;
    fit();
    setPos(left, top);
}

void TextLabel::setSize(std::optional<double> width, std::optional<double> height)
{
    SizeWatch watch(*this);
    // Negative, NaN and infinite sizes become 0.
    auto sane = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    const double w = sane(width.value_or(getWidth()));
    const double h = sane(height.value_or(getHeight()));
    const auto [left, top] = getPos();
    // A size of 50 × 20 gives (-25, -10, 25, 10). The corner shifts when the rectangle grows
    // around the location, so it is read before and restored after.
    m_box->setRect(-w / 2, -h / 2, w / 2, h / 2);
    setPos(left, top);
    // Unlike in setText, both fits can run: fitHeight clears m_autoFitting, so the second test
    // passes and fitSize decides the final size.
    if (m_autoFitHeight && !m_autoFitting)
        fitKeepingCorner([this] { fitHeight(); });
    if (m_autoFitSize && !m_autoFitting)
        fitKeepingCorner([this] { fitSize(); });
}

void TextLabel::fitSize(std::optional<int> length)
{
    SizeWatch watch(*this);
    m_box->setRect(0, 0, MAX_FIT_WIDTH, MAX_FIT_HEIGHT);
    const auto [padX, padY] = getFitPadding();
    double w = 0, h = 0;
    // The padding is added once per axis, not per side: bounds 47 wide and 20 high with padding 2
    // give 49 and 22, so the label becomes 50 × 22. Without bounds it gets no padding either.
    if (auto b = m_box->getStringBounds(1, length.value_or(FIT_ALL))) {
        w = even((*b)[2] - (*b)[0] + padX);
        h = even((*b)[3] - (*b)[1] + padY);
    }
    setSize(w, h);
    m_autoFitting = false;
}

void TextLabel::fitHeight(std::optional<int> length)
{
    SizeWatch watch(*this);
    const double width = getWidth();
    // The real width stays in the measuring rectangle so that lines wrap as they will be shown. At
    // width 120, bounds 43 high plus 2 give 45, made even as 46.
    m_box->setRect(0, 0, width, MAX_FIT_HEIGHT);
    double h = 0;
    if (auto b = m_box->getStringBounds(1, length.value_or(FIT_ALL)))
        h = even((*b)[3] - (*b)[1] + getFitPadding().second);
    setHeight(h);
    m_autoFitting = false;
}

void TextLabel::setFitPadding(std::optional<double> horizontal, std::optional<double> vertical)
{
    m_fitHorizonPadding = horizontal;
    m_fitVerticalPadding = vertical;
}

std::pair<double, double> TextLabel::getFitPadding() const
{
    return {m_fitHorizonPadding.value_or(DEFAULT_FIT_PADDING),
            m_fitVerticalPadding.value_or(DEFAULT_FIT_PADDING)};
}

// ---- layout ----

void TextLabel::setIncludeLayout(bool include)
{
    const bool before = isIncludeLayout();
    m_includeLayout = include;
    // A flag never set already counts as true, so a first call with true invalidates nothing.
    if (isIncludeLayout() != before)
        invalidateParentLayout();
}

void TextLabel::invalidateParentLayout()
{
    // Looks at the direct parent alone; a parent that is no component ends it here, without
    // searching further up.
    if (auto p = getParent(); p && p->isComponent())
        p->invalidateLayout();
}

} // namespace norva
