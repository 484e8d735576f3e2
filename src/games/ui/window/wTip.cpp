/*
 * Turns each MSG_ADD_TIP message into a label that animates and then removes itself. Messages
 * registered in init reach onAddTip, which passes the text on to addTip. There the label and its
 * animation join tipTexts, the rows are placed again and the animation starts; its last step calls
 * lineEnded. An entry leaves tipTexts that way, by overflow or in dispose, and the last two stop
 * the animation first.
 */
#include "games/ui/window/wTip.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wTip::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wTip>(selfWindow());
    setListeners({{MSG_ADD_TIP, norva::MsgHandler::method(self, &wTip::onAddTip)}});
}

void wTip::buildUI(const Args&)
{
    wBase::buildUI();
    startProcMsg();
    if (gIsDemo) {
        spriteDemo = addSkinSprite(*this, "demo.png", "center", {0, 0, 397, 165});
        spriteDemo->setPos((VIEW_W - 397) / 2, (VIEW_H - 165) / 2);
        labelDemo = addLabel(*this, "GameDemo", 22, VIEW_W - 150, VIEW_H - 50, 150, 50, "right", "bottom");
    }
}

Value wTip::onAddTip(norva::Args args)
{
    addTip(args.empty() ? Value() : args[0]);
    return Value();
}

void wTip::addTip(const Value& text)
{
    if (isDisposed())
        return;
    if (text.isNil()) {
        norva::Log::w("wTip: a tip without a text, skipped");
        return;
    }
    if (tipTexts.size() >= MAX_LINES) {
        // The copy shares ownership of the label and the animation, so both can still be stopped
        // and disposed once their entry is erased.
        Line oldest = tipTexts.front();
        tipTexts.erase(tipTexts.begin());
        oldest.anim->stop();
        oldest.label->dispose();
    }
    const std::string shown = text.isString() ? text.asString() : norva::toText(text);
    auto label = addLabel(*this, "<tip>" + shown + "</>", 20, 0, 0, VIEW_W, LINE_H, "center", "center");
    label->setScl(0, 0);
    auto target = std::static_pointer_cast<norva::DisplayObject>(label);
    auto anim = norva::Animation::create(target);
    anim->setScl(0, 0)
        .seekScl(1.5, 1.5, 1, 0.2, plat::Ease::EaseIn)
        .seekScl(1, 1, 1, 0.1, plat::Ease::EaseOut)
        .seekColor(1, 1, 1, 1, 4, plat::Ease::Linear)
        .seekColor(0, 0, 0, 0, 2, plat::Ease::EaseOut);
    // The window owns the animation through tipTexts, so a strong pointer in the callback would
    // close a cycle and keep the window alive.
    std::weak_ptr<wTip> weak = std::static_pointer_cast<wTip>(selfWindow());
    std::weak_ptr<norva::TextLabel> weakLabel = label;
    anim->callFunc([weak, weakLabel](norva::Animation&) {
        auto self = weak.lock();
        auto l = weakLabel.lock();
        if (self && l)
            self->lineEnded(l);
    });
    // The entry has to be in the list before placeLines runs: the rows are reckoned from the
    // count, and the new label still sits at 0, 0.
    tipTexts.push_back({label, anim});
    placeLines();
    anim->play();
}

void wTip::lineEnded(const std::shared_ptr<norva::TextLabel>& label)
{
    // Lines of one length end in the order they came: the first entry is this line.
    if (!tipTexts.empty() && tipTexts.front().label != label)
        norva::Log::w("wTip: a line ended before an older one");
    auto it = std::find_if(tipTexts.begin(), tipTexts.end(), [&](const Line& l) { return l.label == label; });
    if (it != tipTexts.end()) {
        // The animation is inside its own last step: it is let go on the next frame.
        norva::Executors::callLater([keep = it->anim] {});
        tipTexts.erase(it);
    }
    // The callback's own pointer keeps the label alive here, even though the list has just dropped
    // its entry.
    label->dispose();
}

void wTip::placeLines()
{
    // Gathered at the band's bottom, the newest lowest.
    const double bottom = BAND_TOP + BAND_H;
    const double n = double(tipTexts.size());
    for (std::size_t i = 0; i < tipTexts.size(); ++i) {
        // With two lines the bottom is 160, so the tops are 90 and 125 and the centres 107.5 and
        // 142.5. Six lines fill the band exactly, the oldest from -50 to -15.
        const double top = bottom - LINE_H * (n - double(i));
        tipTexts[i].label->setLoc(VIEW_W / 2, top + LINE_H / 2);
    }
}

void wTip::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    for (auto& line : tipTexts) {
        line.anim->stop();
        line.label->dispose();
    }
    tipTexts.clear();
    spriteDemo.reset();
    labelDemo.reset();
    wBase::dispose();
}

} // namespace velkin
