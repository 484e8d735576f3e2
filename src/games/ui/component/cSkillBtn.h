#pragma once

#include "games/factory/AniDriver.h"
#include "games/system/battle/World.h"
#include "games/ui/component/TutorialIdentity.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// One consumable-skill button: its icon, a count badge ("+" on the buy badge at 0 or below, the
// number on the other) and a selection mark the battle world switches. Every tap sends
// MSG_SKILL_CLICK at once with {name, btn, count (absent before the first setCount), id}; the
// count never disables the button.
class cSkillBtn : public norva::ButtonEx, public SkillButton, public TutorialIdentity {
public:
    static constexpr double SIZE = 86;
    static constexpr double ICON_SIZE = 64;
    static constexpr double BADGE_SIZE = 30;
    static constexpr double MARK_X = 43;
    static constexpr double MARK_Y = 43;
    static constexpr int MARK_ANIM = 901272;
    static constexpr const char* BADGE_BUY = "skill_count_bg.png";
    static constexpr const char* BADGE_COUNT = "skill_count_bg2.png";

    std::string className() const override { return "cSkillBtn"; }
    static std::shared_ptr<cSkillBtn> create(const norva::Params& params = nullptr) { return make<cSkillBtn>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setIcon(const std::string& path);
    void setId(double itemId) { id = itemId; }
    void setCount(std::optional<double> n);
    void setSelected(bool flag) override;
    bool isSelected() const { return m_selected; }
    void setUID(std::optional<std::string> uid) { m_uid = std::move(uid); }
    std::optional<std::string> getUID() const override { return m_uid; }
    // The badge's text as drawn (markup included).
    const std::string& countText() const;
    std::string badgePicture() const { return m_badge; }
    // What a tap sends.
    void sendClick();
    void dispose() override;

    double id = 0;
    std::optional<double> count;
    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Sprite> countNumBg;
    std::shared_ptr<norva::TextLabel> countNum;
    std::shared_ptr<AniDriver> selectMark;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void showBadge(const std::string& picture, const std::string& text);
    bool m_selected = false;
    std::optional<std::string> m_uid;
    std::string m_badge;
};

} // namespace velkin
