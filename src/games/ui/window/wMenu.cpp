/*
 * Turns a configuration record into a bar of menu buttons and routes their taps to the window
 * manager. buildUI works in two passes: the first keeps the enabled entries, the second places
 * them, since the start of a centred or end-aligned bar depends on how many were kept. The entries
 * vector ties the passes to the taps: a button's callback carries only its index there.
 */
#include "games/ui/window/wMenu.h"

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

namespace {

// The set of enabled keys: key -> true, or a list of keys.
bool enabledKey(const norva::TablePtr& enabled, const std::string& key)
{
    // A missing set enables nothing, so the bar then has a panel and no buttons.
    if (!enabled)
        return false;
    // Both shapes are accepted: a record where "level" is true, or a list that holds the string
    // "level". A false value in the record still lets the list decide.
    if (enabled->get(key).truthy())
        return true;
    const auto& list = enabled->listPart();
    return std::any_of(list.begin(), list.end(),
                       [&key](const Value& v) { return v.isString() && v.asString() == key; });
}

// A number of the record or its list's first, else the default.
double numberOf(const norva::TablePtr& config, const char* key, double def)
{
    const Value& v = config->get(key);
    if (v.isNumber())
        return v.asNumber();
    if (v.isTable() && v.asTable()->length() > 0 && v.asTable()->listPart()[0].isNumber())
        return v.asTable()->listPart()[0].asNumber();
    return def;
}

} // namespace

void wMenu::buildUI(const Args& args)
{
    wBase::buildUI();
    // Clearing the children and the entries together lets a second build start afresh, with no
    // index left pointing at an old button.
    removeChildren();
    entries.clear();
    // An empty record stands in for a missing configuration, so the reads below fall back to their
    // defaults.
    const norva::TablePtr config = args.config ? args.config : Table::make();
    const std::string anchor = config->string("bgAnchor", "center");
    const double bgW = config->number("bgW", 0), bgH = config->number("bgH", 0);
    panelBg = windowParts::addPanel(*this, config->string("bgThemeName", "PanelEmpty"), 0, 0, bgW, bgH);
    windowParts::placeAnchored(*panelBg, *this, anchor,
                               {config->number("bgX", 0), config->number("bgY", 0), bgW, bgH});

    const norva::TablePtr menus = config->table("menus");
    if (!menus)
        norva::Log::w("wMenu: the configuration has no menus; the bar shows none");
    const bool vertical = config->string("layout") == "vertical";
    const double gap = config->number("gap", 0);
    const double padding = numberOf(config, "padding", 0);
    if (menus)
        for (const Value& v : menus->listPart()) {
            const norva::TablePtr entry = v.asTable();
            if (!entry || !entry->get("data").isString()) {
                norva::Log::w("wMenu: a menu entry without its key, skipped");
                continue;
            }
            const std::string key = entry->string("data");
            if (!enabledKey(args.enabled, key))
                continue;
            auto button = windowParts::addButton(*panelBg, entry->string("themeName", "Button"), "", 0, 0,
                                                 BUTTON_SIZE, BUTTON_SIZE);
            button->setName("menu_" + key);
            // Only an explicit boolean false marks an entry as not open; a missing or non-boolean
            // "open" counts as open.
            entries.push_back({key, !(entry->get("open").isBool() && !entry->get("open").asBool()), button});
        }
    // The column or row, aligned in the panel ("center" by default, else its start or end).
    const std::string align = config->string("align", "center");
    const double n = static_cast<double>(entries.size());
    // Gaps lie only between buttons: three with a gap of 10 take 3 * 100 + 2 * 10 = 320. The max
    // keeps an empty bar from getting a negative gap.
    const double length = n * BUTTON_SIZE + std::max(0.0, n - 1) * gap;
    const double along = vertical ? bgH : bgW, across = vertical ? bgW : bgH;
    // Padding counts for start and end alignment, not for the centre. In a panel 500 long with
    // padding 20, a length of 320 starts at 20, at 90 when centred, or at 500 - 20 - 320 = 160 at
    // the end.
    double start = padding;
    if (align == "center")
        start = std::floor((along - length) * 0.5);
    else if (align == "right" || align == "bottom")
        start = along - padding - length;
    const double cross = std::floor((across - BUTTON_SIZE) * 0.5);
    std::weak_ptr<wMenu> weak = std::static_pointer_cast<wMenu>(selfWindow());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double at = start + static_cast<double>(i) * (BUTTON_SIZE + gap);
        entries[i].button->setPos(vertical ? cross : at, vertical ? at : cross);
        entries[i].button->setEventListener(norva::Component::EVENT_CLICK,
                                            norva::EventCallback([weak, i](norva::Event&) {
                                                if (auto self = weak.lock(); self && !self->isDisposed())
                                                    self->onClickMenu(i);
                                            }));
    }
}

void wMenu::onClickMenu(std::size_t index)
{
    if (index >= entries.size())
        return;
    // A copy, because opening a window may dispose this one, and dispose clears the vector; a
    // reference would then dangle.
    const Entry entry = entries[index];
    componentKit::playClickSound();
    if (auto ui = gMgrUI())
        (void)ui->showMenuWindow(entry.data);
    // The window is asked for in either case; the notice is added only while this bar still exists
    // to show it.
    if (!entry.open && !isDisposed())
        showNoOpenTip(entry.button);
}

void wMenu::dispose()
{
    if (isDisposed())
        return;
    entries.clear();
    panelBg.reset();
    wBase::dispose();
}

} // namespace velkin
