/*
 * Builds the pieces of window frames: a widget is created, attached to its parent, then sized and
 * positioned, and the close bar combines three such pieces. Anchored places come from plain
 * arithmetic on the parent's size at the time of the call. Nothing here repeats that after the
 * parent is resized, so the parent needs its final size first.
 */
#include "games/ui/window/WindowParts.h"

#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "norva/core/Table.h"
#include "norva/display/Resizable.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin::windowParts {

using norva::Table;
using norva::Value;

void place(norva::DisplayObject& o, double x, double y, double w, double h)
{
    // A widget that is not Resizable keeps its own size and is only moved.
    if (auto* sized = dynamic_cast<norva::Resizable*>(&o))
        sized->setSize(w, h);
    o.setPos(x, y);
}

std::pair<double, double> anchored(double pw, double ph, double w, double h, std::string_view anchor,
                                   double dx, double dy)
{
    // Names are matched by their two ends: "leftTop" starts with "left" and ends with "Top", while
    // plain "top" and "bottom" are compared whole. "center" matches none of the four, so it is
    // centred on both axes, as an unknown name would be.
    const bool left = anchor.starts_with("left");
    const bool right = anchor.starts_with("right");
    const bool top = anchor == "top" || anchor.ends_with("Top");
    const bool bottom = anchor == "bottom" || anchor.ends_with("Bottom");
    const double x = left ? 0 : right ? pw - w : std::floor((pw - w) * 0.5);
    const double y = top ? 0 : bottom ? ph - h : std::floor((ph - h) * 0.5);
    // The offset is added after rounding and keeps its sign at every anchor, so a margin from the
    // right or bottom edge needs a negative value. A child 50 wide in a parent 101 wide sits at 25
    // when centred, and at 51 - 10 = 41 at the right with dx -10.
    return {x + dx, y + dy};
}

void placeAnchored(norva::DisplayObject& o, const norva::DisplayObject& parent, std::string_view anchor,
                   const Box& box)
{
    const auto [pw, ph] = parent.getSize();
    // The x and y of the box are offsets from the anchor here, not a position in the parent.
    const auto [x, y] = anchored(pw, ph, box.w, box.h, anchor, box.x, box.y);
    place(o, x, y, box.w, box.h);
}

namespace {

void adopt(norva::DisplayObject& parent, const std::shared_ptr<norva::DisplayObject>& child)
{
    // A parent that is not a group takes no child: the new widget is still sized, placed and
    // returned, but it hangs in no tree and lives only as long as the caller keeps it.
    if (auto* group = dynamic_cast<norva::Group*>(&parent))
        group->addChild(child);
}

} // namespace

std::shared_ptr<norva::Panel> addPanel(norva::DisplayObject& parent, const std::string& theme, double x,
                                       double y, double w, double h)
{
    auto p = norva::Panel::create(Table::record({{"themeName", Value(theme)}}));
    adopt(parent, p);
    place(*p, x, y, w, h);
    return p;
}

std::shared_ptr<norva::Component> addComponent(norva::DisplayObject& parent, double x, double y, double w,
                                               double h)
{
    auto c = norva::Component::create();
    adopt(parent, c);
    place(*c, x, y, w, h);
    return c;
}

std::shared_ptr<norva::Sprite> addSkinSprite(norva::DisplayObject& parent, const std::string& name,
                                             std::string_view anchor, const Box& box)
{
    auto s = norva::Sprite::create(gSkinPath + name);
    adopt(parent, s);
    placeAnchored(*s, parent, anchor, box);
    return s;
}

std::shared_ptr<norva::ButtonEx> addButton(norva::DisplayObject& parent, const std::string& theme,
                                           const std::string& contentTexture, double x, double y, double w,
                                           double h)
{
    auto params = Table::record({{"themeName", Value(theme)}});
    // An empty name leaves the key out, so the button receives no "contentTexture" at all instead
    // of an empty one.
    if (!contentTexture.empty())
        params->set("contentTexture", Value(contentTexture));
    auto b = norva::ButtonEx::create(params);
    adopt(parent, b);
    place(*b, x, y, w, h);
    return b;
}

std::shared_ptr<norva::TextLabel> addLabel(norva::DisplayObject& parent, const std::string& text,
                                           double textSize, double x, double y, double w, double h,
                                           std::string_view hAlign, std::string_view vAlign)
{
    auto label = norva::TextLabel::create();
    adopt(parent, label);
    label->setTextSize(textSize);
    label->setWordBreak(plat::WordBreak::Char);
    label->setAlign(hAlign, vAlign);
    place(*label, x, y, w, h);
    label->setText(Value(text));
    return label;
}

std::string windowText(const char* windowClass, int textId)
{
    std::string text = gMgrText() ? gMgrText()->getText(textId) : std::string();
    // A missing text manager, a missing id and a text that is really empty all end here, so each
    // of them is logged.
    if (text.empty())
        norva::Log::e(std::string(windowClass) + ": no text", textId);
    return text;
}

CloseBar addCloseBar(norva::DisplayObject& parent, std::string_view stripAnchor, const Box& strip,
                     std::string_view closeAnchor, const Box& closeBg, const Box& close,
                     const norva::EventCallback& onClose)
{
    CloseBar bar;
    bar.strip = addSkinSprite(parent, "pnl_bg_top.png", stripAnchor, strip);
    // Added after the strip and before the button, so that the backing lies over the strip and
    // under the button where they overlap.
    bar.closeBg = addSkinSprite(parent, "btn_bg_close.png", closeAnchor, closeBg);
    // Made at 0, 0 because addButton takes plain coordinates; placeAnchored then moves it to the
    // anchor its backing uses.
    bar.close = addButton(parent, "ButtonClose", "", 0, 0, close.w, close.h);
    placeAnchored(*bar.close, parent, closeAnchor, close);
    bar.close->setEventListener(norva::Component::EVENT_CLICK, onClose);
    return bar;
}

} // namespace velkin::windowParts
