#pragma once

#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// A row of icon buttons, one per complete hero combination, rebuilt whole on every setSkill; a
// tap plays the click sound and opens the combination window for the button's id and star.
class cCombined : public norva::Panel {
public:
    static constexpr double BUTTON_SIZE = 60;
    static constexpr double GAP = 20;
    static constexpr double DEFAULT_STAR = 3;

    struct Entry {
        std::shared_ptr<norva::ButtonEx> button;
        norva::Value id;
        double star = DEFAULT_STAR;
    };

    std::string className() const override { return "cCombined"; }
    static std::shared_ptr<cCombined> create(const norva::Params& params = nullptr) { return make<cCombined>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // Missing lists count as empty; a missing star is 3.
    void setSkill(const norva::TablePtr& ids, const norva::TablePtr& stars);
    const std::vector<Entry>& entries() const { return m_entries; }
    void onClickButton(std::size_t index);
    void updateLayout() override;
    void dispose() override;

protected:
    void initInternal() override;

private:
    void clearButtons();
    std::vector<Entry> m_entries;
};

} // namespace velkin
