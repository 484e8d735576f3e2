/*
 * Shows a reward in two stages: buildUI lays out the tip, an empty item row, a time line and the
 * claim button, and setRewardInfo later fills the row and the time. The second call can be
 * repeated, since it removes the buttons of the previous one first. After dispose it finds the
 * members null and changes nothing on screen.
 */
#include "games/ui/window/wReward.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

void wReward::initInternal()
{
    wDialog::initInternal();
    _titlePng = "frm_empty.png";
    bottomHeight = 5;
}

std::string wReward::timeText(double seconds)
{
    // The finite test comes first because clamp would let NaN through, and casting NaN to an
    // integer is undefined. The upper bound keeps the cast within long long. So 90.7 gives 90,
    // while -3 and infinity give 0.
    const double s = std::isfinite(seconds) ? std::clamp(std::floor(seconds), 0.0, 1e12) : 0.0;
    return std::string(TIME_PREFIX) + gFormatTimeBySec(static_cast<long long>(s));
}

void wReward::buildUI(const Args&)
{
    wDialog::buildUI();
    constexpr double pad = 5, lineH = 50, rowH = 130, buttonW = 120, buttonH = 60;
    const auto [pw, ph] = panelCenter->getSize();
    double y = pad;
    labelTip = addLabel(*panelCenter, TIP_TEXT, 24, pad, y, pw - 2 * pad, lineH, "left", "center");
    labelTip->setName("labelTip");
    y += lineH + pad;
    componentItem = addComponent(*panelCenter, pad, y, pw - 2 * pad, rowH);
    componentItem->setName("componentItem");
    y += rowH + pad;
    labelTime = addLabel(*panelCenter, timeText(0), 24, pad, y, pw - 2 * pad, lineH, "center", "center");
    labelTime->setName("labelTime");
    buttonClaim = addButton(*panelCenter, "Button", "", std::floor((pw - buttonW) / 2), ph - pad - buttonH, buttonW,
                            buttonH);
    buttonClaim->setText(Value(CLAIM_TEXT));
    buttonClaim->setEventListener(norva::Component::EVENT_CLICK,
                                  onWindowClick([](wFrame&, norva::Event&) { componentKit::playClickSound(); }));
    openningWindow();
}

void wReward::setRewardInfo(const Value& info)
{
    const TablePtr& t = info.asTable();
    const Value time = t ? t->get("time") : Value();
    if (!time.isNumber())
        Log::w("wReward: the reward has no time; 00:00 is shown");
    if (labelTime)
        labelTime->setText(Value(timeText(time.asNumber(0))));
    // The old buttons are children of componentItem, so each is disposed of before its pointer is
    // dropped; clearing the vector alone would not take them out of the row.
    for (auto& b : itemButtons)
        if (b)
            b->dispose();
    itemButtons.clear();
    if (!componentItem)
        return;
    const TablePtr items = t ? t->table("items") : TablePtr();
    if (!items)
        return;
    // Centres the buttons in the row: with a height of 130, y is (130 - 100) / 2 = 15, and x runs
    // 10, 120, 230.
    const double y = std::floor((componentItem->getSize().second - ITEM) / 2);
    double x = ITEM_PAD;
    // Table lists count from 1. The loop uses just the number of items, not their content.
    for (std::size_t i = 1; i <= items->length(); ++i) {
        auto b = addButton(*componentItem, "Button", "", x, y, ITEM, ITEM);
        b->setEventListener(norva::Component::EVENT_CLICK,
                            onWindowClick([](wFrame&, norva::Event&) { componentKit::playClickSound(); }));
        itemButtons.push_back(b);
        x += ITEM + ITEM_PAD;
    }
}

void wReward::dispose()
{
    if (isDisposed())
        return;
    labelTip.reset();
    componentItem.reset();
    labelTime.reset();
    buttonClaim.reset();
    itemButtons.clear();
    wDialog::dispose();
}

} // namespace velkin
