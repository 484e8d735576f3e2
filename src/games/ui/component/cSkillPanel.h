#pragma once

#include "games/ui/component/cSkillBtn.h"
#include "norva/gui/Panel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The strip of the four consumable-skill buttons, left to right "skill1" to "skill4" for the
// item kinds drop_ITEM_SK_ELE, _FIRE, _ICE and _TRANCE (ids from the constant tables), each with
// the icon of its item row.
class cSkillPanel : public norva::Component {
public:
    static constexpr double GAP = 8;
    static constexpr double PAD = 6;
    static constexpr const char* KINDS[4] = {"drop_ITEM_SK_ELE", "drop_ITEM_SK_FIRE", "drop_ITEM_SK_ICE",
                                              "drop_ITEM_SK_TRANCE"};

    std::string className() const override { return "cSkillPanel"; }
    static std::shared_ptr<cSkillPanel> create(const norva::Params& params = nullptr)
    {
        return make<cSkillPanel>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // The `icon` column of the item row; "" (logged) without a row.
    static std::string getSkillIcon(double itemId);
    static double skillId(int index);
    void setSkillCount(std::optional<double> ele, std::optional<double> fire, std::optional<double> ice,
                       std::optional<double> trance);
    void setUID();
    const std::shared_ptr<cSkillBtn>& button(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
    void dispose() override;

    std::shared_ptr<norva::Panel> strip;

protected:
    void createChildren() override;

private:
    std::array<std::shared_ptr<cSkillBtn>, 4> m_buttons;
};

} // namespace velkin
