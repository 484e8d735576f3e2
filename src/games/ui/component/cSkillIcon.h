#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A skill icon on its background picture; the empty picture until set. As a panel it reports
// clicks; the windows that use it as a button keep their own fields on it.
class cSkillIcon : public norva::Panel {
public:
    static constexpr double SIZE = 80;
    static constexpr double ICON_SIZE = 64;

    std::string className() const override { return "cSkillIcon"; }
    static std::shared_ptr<cSkillIcon> create(const norva::Params& params = nullptr)
    {
        return make<cSkillIcon>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setIcon(const std::string& path);
    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteIcon;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
