#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <vector>

namespace velkin {

// The multi-draw reveal: the heroes of a ten-draw are dealt one every 0.1 s from the view's
// centre to a grid of two rows (games/ui/window/ShopWindowRules), each card growing from half
// scale as it flies for 1 s. Taps are ignored until the last card is dealt; then a tap closes
// the window at once.
class wComboLotter : public wBase {
public:
    std::string className() const override { return "wComboLotter"; }
    static std::shared_ptr<wComboLotter> create(const norva::Params& params = nullptr)
    {
        return make<wComboLotter>(params);
    }

    using Args = wComboLotterArgs;
    void buildUI(const Args& args);
    void onClickPanel();
    void closeView() override;
    void dispose() override;

    // Dealing until the last card is out.
    bool isDealing() const { return m_dealing; }
    const std::vector<std::shared_ptr<norva::Component>>& cards() const { return m_cards; }

private:
    // Deals the next card; true once every card is out (the timer stops).
    bool dealNext();
    std::shared_ptr<norva::Component> makeCard(const norva::Value& heroId);

    std::shared_ptr<norva::Panel> m_panel;
    std::vector<norva::Value> m_heroes;
    std::vector<std::shared_ptr<norva::Component>> m_cards;
    bool m_dealing = false;
    bool m_closed = false;
};

} // namespace velkin
