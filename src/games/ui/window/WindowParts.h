#pragma once

// What the window bases build their frames from: rectangles placed by a parent's anchors as the
// relative layout places them, panels, skin pictures and the close bar (top strip, close
// button's backing, close button) that the full-screen frame, the dialog and the tab window share.

#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/event/Event.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velkin::windowParts {

// An offset and a size.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// Places a widget by its top-left corner at that size.
void place(norva::DisplayObject& o, double x, double y, double w, double h);
// Where a child of size (w, h) goes in a parent of size (pw, ph) at one of the nine anchors
// ("leftTop", "top", "rightTop", "left", "center", "right", "leftBottom", "bottom",
// "rightBottom") moved by (dx, dy); centred positions are rounded down as the relative layout
// rounds them.
std::pair<double, double> anchored(double pw, double ph, double w, double h, std::string_view anchor,
                                   double dx, double dy);
void placeAnchored(norva::DisplayObject& o, const norva::DisplayObject& parent, std::string_view anchor,
                   const Box& box);

std::shared_ptr<norva::Panel> addPanel(norva::DisplayObject& parent, const std::string& theme, double x,
                                       double y, double w, double h);
std::shared_ptr<norva::Component> addComponent(norva::DisplayObject& parent, double x, double y, double w,
                                               double h);
// The skin picture (gSkinPath + name) at the anchored box; a missing picture keeps the box.
std::shared_ptr<norva::Sprite> addSkinSprite(norva::DisplayObject& parent, const std::string& name,
                                             std::string_view anchor, const Box& box);
std::shared_ptr<norva::ButtonEx> addButton(norva::DisplayObject& parent, const std::string& theme,
                                           const std::string& contentTexture, double x, double y, double w,
                                           double h);

// A text label (markup allowed) at that rectangle: text size, the two alignments ("left",
// "center", "right" / "top", "center", "bottom"), lines broken at any character.
std::shared_ptr<norva::TextLabel> addLabel(norva::DisplayObject& parent, const std::string& text,
                                           double textSize, double x, double y, double w, double h,
                                           std::string_view hAlign = "left",
                                           std::string_view vAlign = "center");
// The text of a text table id; a missing id logs it with the window's name and gives "".
std::string windowText(const char* windowClass, int textId);

struct CloseBar {
    std::shared_ptr<norva::Sprite> strip;
    std::shared_ptr<norva::Sprite> closeBg;
    std::shared_ptr<norva::ButtonEx> close;
};
// "pnl_bg_top.png" at the strip anchor, then "btn_bg_close.png" and the "ButtonClose" button at
// the close anchor, in that order; the button's click calls onClose.
CloseBar addCloseBar(norva::DisplayObject& parent, std::string_view stripAnchor, const Box& strip,
                     std::string_view closeAnchor, const Box& closeBg, const Box& close,
                     const norva::EventCallback& onClose);

} // namespace velkin::windowParts
