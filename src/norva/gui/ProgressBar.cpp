/*
 * Shows a value against a maximum by resizing, clipping or covering drawables. createChildren
 * builds the parts from the theme, updateDisplay works out the bar's rectangle from size and
 * padding, and setValue stores the numbers and passes them on to the mask or the fill, the cursor
 * and the text. Since the filled width depends on that rectangle, updateDisplay ends by running
 * setValue again. The flags m_barVisible, m_maskVisible and m_cursorVisible remember what the
 * present value hides, so that setVisible can restore it after the base class has shown the
 * children.
 */
#include "norva/gui/ProgressBar.h"

#include "norva/display/DisplayClass.h"
#include "norva/display/TextureDrawable.h"
#include "norva/gui/StyleUtil.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace norva {

namespace {

// The conversion letters of a format in order ('%%' takes no value).
std::vector<char> conversions(std::string_view format)
{
    std::vector<char> out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            // Moves past the second percent sign; otherwise "%%d" would be read as a conversion
            // 'd'.
            i = j;
            continue;
        }
        // Skips flags, width and precision, so "%05.1f" yields 'f'. A '%' with nothing after it
        // yields no letter.
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j]))
            ++j;
        if (j < format.size())
            out.push_back(format[j]);
        i = j;
    }
    return out;
}

} // namespace

std::string formatValueText(const std::string& format, std::initializer_list<double> values)
{
    const auto kinds = conversions(format);
    std::vector<Value> args;
    std::size_t k = 0;
    for (double v : values) {
        // Replaced before the rounding and formatting below, so neither sees a NaN or an infinity.
        if (!std::isfinite(v))
            v = 0;
        // A value beyond the last conversion counts as 's' and so is not rounded.
        const char kind = k < kinds.size() ? kinds[k] : 's';
        if (std::strchr("diucoxX", kind))
            v = std::floor(v);
        args.emplace_back(v);
        ++k;
    }
    auto text = lstring::format(format, Args(args.data(), args.size()));
    return text ? *text : format;
}

const PropertyTable& ProgressBar::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using P = ProgressBar;
        // The present maximum is passed as the fallback for the second argument.
        t.on<P>("setValue", [](P& p, const SetterArgs& a) {
             p.setValue(a.number(0), a.number(1, p.getMaxValue()));
         }).on<P>("setTextFormatCallback", [](P& p, const SetterArgs& a) {
            // Anything but a function clears the callback, which brings the theme's format back.
            const Value fn = a.value(0);
            if (!fn.isFunction()) {
                p.setTextFormatCallback(nullptr);
                return;
            }
            // The function value is captured by copy, because the callback outlives this setter
            // call.
            p.setTextFormatCallback([fn](double v, double m) { return toText(fn(v, m)); });
        });
        return t;
    }();
    return table;
}

void ProgressBar::initInternal()
{
    Component::initInternal();
    setThemeName("ProgressBar");
    // 0 of 1 gives an empty bar without a division by zero.
    m_value = 0;
    m_max = 1;
    m_textFormatCallback = nullptr;
    m_barX = m_barY = m_barW = m_barH = 0;
    m_barVisible = m_maskVisible = m_cursorVisible = true;
}

void ProgressBar::createChildren()
{
    Component::createChildren();
    const std::string_view N = STATE_NORMAL;
    if (auto cls = style::drawableClass(*this, "backgroundSkinClass", N)) {
        m_background =
            style::makePart(*cls, style::texture(*this, "backgroundSkin", "backgroundSkinColorFormat", N));
        // The parts stay out of the layout because updateDisplay and the update methods place them
        // by hand.
        m_background->setIncludeLayout(false);
        addChild(m_background);
    }

    auto barClass = style::drawableClass(*this, "barSkinClass", N);
    // The bar is the one skin part that must exist: updateDisplay, updateFillMode and setVisible
    // use m_bar without a null check. The warning appears when the style is nil; a style that is
    // set but gives no class falls back silently.
    if (!barClass) {
        if (getStyle("barSkinClass", N).isNil())
            Logger::warn(getThemeName() + ":",
                         "the theme names no barSkinClass; the nine-patch class stands in");
        barClass = DisplayClass::ninePatch();
    }
    m_bar = style::makePart(*barClass, style::texture(*this, "barSkin", "barSkinColorFormat", N));
    m_bar->setIncludeLayout(false);
    style::setPartColour(*m_bar, style::colour(*this, "barColor", N));
    addChild(m_bar);
    // The order is left, top, right, bottom, as updateDisplay reads it.
    m_barPadding = style::four(*this, "barPadding", N).value_or(std::array<double, 4>{0, 0, 0, 0});
    m_clipMode = style::flag(*this, "barClipMode", N).value_or(false);

    if (auto cls = style::drawableClass(*this, "maskSkinClass", N)) {
        m_mask = style::makePart(*cls, style::texture(*this, "maskSkin", "maskSkinColorFormat", N));
        m_mask->setIncludeLayout(false);
        style::setPartColour(*m_mask, style::colour(*this, "maskColor", N));
        addChild(m_mask);
    }

    if (auto cls = style::drawableClass(*this, "cursorSkinClass", N)) {
        m_cursor = style::makePart(*cls, style::texture(*this, "cursorSkin", "cursorSkinColorFormat", N));
        m_cursor->setIncludeLayout(false);
        style::setPartColour(*m_cursor, style::colour(*this, "cursorColor", N));
        if (auto scl = style::scale(*this, "cursorScl", N))
            m_cursor->setScl((*scl)[0], (*scl)[1], (*scl)[2]);
        if (auto size = style::size(*this, "cursorSize", N)) {
            style::setPartSize(*m_cursor, size->first, size->second);
            // A size given by the theme wins over the size of a picture that loads later.
            m_cursorSized = true;
        }
        // The full size is kept apart from the drawable because updateCursor may narrow the
        // drawable; reading the width back from it would shrink the cursor further with every
        // update.
        m_cursorWidth = m_cursor->getWidth();
        m_cursorHeight = m_cursor->getHeight();
        // A cursor picture that arrives later gives the cursor its size then.
        m_cursor->addEventListener(
            TextureDrawable::EVENT_TEXTURE_LOADED,
            EventCallback::bind(std::static_pointer_cast<ProgressBar>(shared_from_this()),
                                [](ProgressBar& p, Event&) {
                                    if (p.m_cursorSized || !p.m_cursor)
                                        return;
                                    p.m_cursorWidth = p.m_cursor->getWidth();
                                    p.m_cursorHeight = p.m_cursor->getHeight();
                                }));
        addChild(m_cursor);
    }

    if (style::flag(*this, "textEnabled", N).value_or(false)) {
        m_textFormat = style::text(*this, "textFormat", N).value_or(DEFAULT_TEXT_FORMAT);
        m_label = TextLabel::create();
        m_label->setAlign("center", "center");
        // A placeholder until updateText runs.
        m_label->setText("0/0");
        addChild(m_label);
    }
}

void ProgressBar::updateDisplay()
{
    Component::updateDisplay();
    const double w = getStoredWidth(), h = getStoredHeight();
    if (m_background) {
        style::setPartSize(*m_background, w, h);
        m_background->setPos(0, 0);
    }
    // A width of 200 with 4 left and 6 right leaves a bar 190 wide at x 4. Padding larger than the
    // widget gives 0, never a negative size, which filled() relies on for its clamp.
    m_barX = m_barPadding[0];
    m_barY = m_barPadding[1];
    m_barW = std::max(0.0, w - m_barPadding[0] - m_barPadding[2]);
    m_barH = std::max(0.0, h - m_barPadding[1] - m_barPadding[3]);
    // Clip and mask mode do not resize the bar by value, so it gets its full rectangle here; fill
    // mode shrinks it again in setValue.
    style::setPartSize(*m_bar, m_barW, m_barH);
    m_bar->setPos(m_barX, m_barY);
    setValue(m_value, m_max);
    if (m_label) {
        // The label is at least 24 high and centred over the widget: for a height of 10 it starts
        // at y -7.
        const double th = std::max(24.0, h);
        m_label->setSize(w, th);
        m_label->setPos(0, std::floor((h - th) / 2));
    }
}

void ProgressBar::setValue(double value, double maximum)
{
    // A NaN would pass through std::clamp unchanged and end up as a part's size.
    if (!std::isfinite(value) || !std::isfinite(maximum)) {
        Logger::warn("ProgressBar:setValue, a value that is not a finite number counts as 0:", value,
                     maximum);
        if (!std::isfinite(value))
            value = 0;
        if (!std::isfinite(maximum))
            maximum = 0;
    }
    // Stored without limiting: 150 of 100 draws a full bar, while the text still gets 150 and 100.
    m_value = value;
    m_max = maximum;
    // With a mask the bar keeps its full width and updateFillMode is not called, so a subclass's
    // override has no effect there.
    if (m_mask)
        updateMaskMode();
    else
        updateFillMode();
    updateCursor();
    updateText();
}

void ProgressBar::setTextFormatCallback(TextFormatCallback callback)
{
    m_textFormatCallback = std::move(callback);
    updateText();
}

// The width of the filled part in whole steps: 30 of 80 on a bar 190 wide is 71.25, so 71.
// Negative results become 0 and those past the maximum become the bar width.
double ProgressBar::filled() const
{
    if (m_max == 0)
        return 0;
    return std::clamp(std::floor(m_value / m_max * m_barW), 0.0, m_barW);
}

void ProgressBar::showPart(DisplayObject& part, bool shown)
{
    // The caller's flag keeps the wish even while the widget is hidden, so the part can come back
    // later.
    part.setVisible(shown && getVisible());
}

void ProgressBar::updateFillMode()
{
    const double f = filled();
    m_barVisible = f != 0;
    showPart(*m_bar, m_barVisible);
    // An empty bar is hidden and keeps its last size or clip.
    if (!m_barVisible)
        return;
    if (m_clipMode) {
        // The clip starts at the bar's own corner, so the padding is not added.
        m_bar->setClip(0, 0, f, m_barH);
    } else {
        style::setPartSize(*m_bar, f, m_barH);
        m_bar->setPos(m_barX, m_barY);
    }
}

void ProgressBar::updateMaskMode()
{
    if (!m_mask)
        return;
    // The unfilled part is rounded down by itself: 30 of 80 on a width of 190 covers 118 and
    // leaves 72 open, one more than filled() gives. A maximum of 0 covers the whole bar.
    const double masked =
        m_max == 0 ? m_barW : std::clamp(std::floor((1 - m_value / m_max) * m_barW), 0.0, m_barW);
    m_maskVisible = masked != 0;
    showPart(*m_mask, m_maskVisible);
    if (!m_maskVisible)
        return;
    style::setPartSize(*m_mask, masked, m_barH);
    m_mask->setPos(m_barX + m_barW - masked, m_barY);
}

void ProgressBar::updateCursor()
{
    if (!m_cursor)
        return;
    const double f = filled();
    m_cursorVisible = f != 0;
    showPart(*m_cursor, m_cursorVisible);
    if (!m_cursorVisible)
        return;
    // The cursor's right edge sits at the end of the fill.
    const double x = m_barX + f - m_cursorWidth;
    const double y = m_barY + std::floor((m_barH - m_cursorHeight) / 2);
    // Near the left edge of the widget the cursor is narrowed instead of sticking out. With the
    // bar at 4, a fill of 10 and a cursor 20 wide, x is -6, so it is drawn 14 wide at 0 and still
    // ends at 14.
    if (x < 0) {
        style::setPartSize(*m_cursor, m_cursorWidth + x, m_cursorHeight);
        m_cursor->setPos(0, y);
    } else {
        // Gives back the full width after an earlier narrowing.
        style::setPartSize(*m_cursor, m_cursorWidth, m_cursorHeight);
        m_cursor->setPos(x, y);
    }
}

void ProgressBar::updateText()
{
    if (!m_label)
        return;
    // The callback gets the stored values, not rounded down as integer conversions would have
    // them.
    m_label->setText(m_textFormatCallback ? m_textFormatCallback(m_value, m_max)
                                          : formatValueText(m_textFormat, {m_value, m_max}));
}

void ProgressBar::setVisible(bool visible)
{
    // The base call comes first because it shows the children; the parts that the value hides are
    // then hidden again.
    Component::setVisible(visible);
    if (!visible)
        return;
    if (!m_barVisible)
        m_bar->setVisible(false);
    if (m_mask && !m_maskVisible)
        m_mask->setVisible(false);
    if (m_cursor && !m_cursorVisible)
        m_cursor->setVisible(false);
}

} // namespace norva
