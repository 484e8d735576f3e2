#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// A menu bar built from a configuration record: a background panel and one button per enabled
// entry, in a column or a row. A tap asks for the entry's window by its menu key; an entry not
// open yet also floats the not-open notice. Nothing in the game opens it.
class wMenu : public wBase {
public:
    static constexpr double BUTTON_SIZE = 100;

    using Args = wMenuArgs;
    std::string className() const override { return "wMenu"; }
    static std::shared_ptr<wMenu> create(const norva::Params& params = nullptr)
    {
        return make<wMenu>(params);
    }

    void buildUI(const Args& args);
    void onClickMenu(std::size_t index);
    void dispose() override;

    struct Entry {
        std::string data;
        bool open = true;
        std::shared_ptr<norva::ButtonEx> button;
    };
    std::vector<Entry> entries;
    std::shared_ptr<norva::Panel> panelBg;
};

} // namespace velkin
