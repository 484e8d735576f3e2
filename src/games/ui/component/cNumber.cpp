/*
 * Shows a number, or a number over a maximum, and can roll toward a new value. setValue stores the
 * target and the maximum, then either jumps to the target or starts a timer whose firings call
 * step; both ways draw through showValue. The number on show is kept apart from the target, and
 * step closes the gap. setText writes to the label alone, so its text lasts until showValue next
 * runs.
 */
#include "games/ui/component/cNumber.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/factory/PlayerTimer.h"
#include "norva/gui/StyleUtil.h"
#include "norva/gui/ProgressBar.h"
#include "norva/util/PropertyUtil.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using norva::Value;

const norva::PropertyTable& cNumber::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cNumber>("setText", [](cNumber& n, const norva::SetterArgs& a) { n.setText(a.value(0)); })
            .on<cNumber>("setValue",
                         [](cNumber& n, const norva::SetterArgs& a) {
                             // The third argument may be left out; the number is then shown
                             // without a maximum.
                             n.setValue(a.flag(0), a.number(1), a.optNumber(2));
                         })
            .on<cNumber>("dispose", [](cNumber& n, const norva::SetterArgs&) { n.dispose(); });
        return t;
    }();
    return table;
}

void cNumber::initInternal()
{
    Component::initInternal();
    setThemeName("NumberGold");
}

void cNumber::createChildren()
{
    Component::createChildren();
    auto panelTheme = norva::style::text(*this, "panelThemeName").value_or("PanelNumber");
    panel = norva::Panel::create(norva::Table::record({{"themeName", Value(panelTheme)}}));
    addChild(panel);
    const auto iconSize = norva::style::size(*this, "iconSize").value_or(std::pair<double, double>{48, 48});
    icon = norva::Sprite::create(norva::style::text(*this, "iconTexture").value_or(""));
    addChild(icon);
    icon->setSize(iconSize.first, iconSize.second);
    // The helper may give no label; a plain bitmap label then takes its place, so the calls below
    // have an object to work on.
    labelContent = componentKit::makeDigitLabel(*this);
    if (!labelContent)
        labelContent = norva::TextLabelBmp::create();
    addChild(labelContent);
    labelContent->setAlign("center", "center");
}

void cNumber::updateLayout()
{
    Component::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    if (panel) {
        panel->setSize(w, h);
        panel->setPos(0, 0);
    }
    if (icon)
        icon->setPos(-ICON_OUTSET, (h - icon->getHeight()) / 2);
    if (labelContent) {
        // At a width of 200 the label starts at 40 and is 160 - 8 = 152 wide, so it ends at 192.
        labelContent->setSize(w * 4 / 5 - LABEL_RIGHT_INSET, h);
        labelContent->setPos(w / 5, 0);
    }
}

void cNumber::setText(const Value& text)
{
    // With no label, before the children are made or after dispose, the text is dropped.
    if (labelContent)
        labelContent->setText(Value(norva::toText(text)));
}

const std::string& cNumber::shownText() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return labelContent ? labelContent->getText() : none;
}

void cNumber::setValue(bool immediate, double value, std::optional<double> max)
{
    value1 = value;
    value2 = max;
    if (immediate) {
        viewValue = value;
        if (timer)
            timer->stop();
    } else if (!viewValue) {
        // The first value has nothing to roll from, so it is shown at once even in a rolling set.
        viewValue = value;
    } else {
        startRolling();
    }
    showValue();
}

void cNumber::showValue()
{
    const double shown = viewValue.value_or(value1);
    if (value2)
        setText(Value(norva::formatValueText("%d/%d", {shown, *value2})));
    else
        setText(Value(shown));
}

bool cNumber::isRolling() const
{
    return timer && timer->isBusy();
}

void cNumber::startRolling()
{
    if (!timer) {
        timer = norva::playerTimer::take(STEP_SECONDS);
        // The number holds the timer and the timer holds the listener; a strong pointer here would
        // close the circle and keep the number alive.
        std::weak_ptr<cNumber> weak = std::static_pointer_cast<cNumber>(shared_from_this());
        timer->setSpanListener([weak](plat::Timer&, double) {
            if (auto self = weak.lock())
                self->step();
        });
    }
    // A new target during a roll needs no restart, as step reads value1 at each firing.
    if (!timer->isBusy())
        timer->start();
}

void cNumber::step()
{
    const double target = value1;
    const double shown = viewValue.value_or(target);
    const double d = target - shown;
    if (d == 0)
        return;
    // From 0 to 100 the first steps are 20, 16 and 12, showing 20, 36 and 48. Below a distance of
    // 5 the fifth rounds down to 0, so without the minimum of 2 the roll would stall; from 97 it
    // shows 99, then 100.
    const double size = std::max(2.0, std::floor(std::abs(d) / 5));
    viewValue = d > 0 ? std::min(target, shown + size) : std::max(target, shown - size);
    showValue();
}

void cNumber::releaseTimer()
{
    norva::playerTimer::giveBack(timer);
}

void cNumber::dispose()
{
    if (isDisposed())
        return;
    releaseTimer();
    panel.reset();
    icon.reset();
    labelContent.reset();
    Component::dispose();
}

} // namespace velkin
