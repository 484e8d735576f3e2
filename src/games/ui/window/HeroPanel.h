#pragma once
// The hero panel of the roster and the hero info window: on the left the hero's stand figure
// over its shadow, profession, stars, name plate, four value lines and (roster only) the
// experience bar; on the right the description, the skill and the combination row. It holds at
// most one pooled figure (games/ui/component/HeroFigure) and one playing shout; the owner gives
// the figure back before its children go.
#include "games/factory/AniDriver.h"
#include "games/ui/component/cExpBar.h"
#include "games/ui/component/cSkillIcon.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/sound/SoundObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

class HeroPanel {
public:
    // What the panel shows of one hero (an owned hero or a hero data row).
    struct View {
        norva::Value viewID, soundID, star, profession, name, atk, shotInterval, atkRange, level, desc, group;
        norva::Value skillIcon, skillName, skillDesc;
        double exp = 0;
        double nextExp = 0;
    };
    using OnCombination = std::function<void(long long id, const norva::Value& star)>;

    static constexpr double FIGURE_X = 210;
    static constexpr double FIGURE_Y = 236;
    static constexpr double COMBINATION_SIZE = 130;
    static constexpr double COMBINATION_GAP = 12;

    // Builds the panel ("PanelTowerBg", 960 x 500) into the parent with the back button at its
    // top right; the bar only when asked.
    void build(norva::DisplayObject& parent, const char* windowClass, bool withBar);
    // Fills the panel for the hero and plays its shout when its sound set differs from the last
    // one played; the previous figure goes back to the pool first.
    void show(const View& hero, const std::shared_ptr<norva::Layer>& layer, const OnCombination& onCombination);
    // Gives the figure back (detached first); nothing without one.
    void releaseFigure();
    void dispose();

    std::shared_ptr<norva::Panel> panel;
    std::shared_ptr<norva::ButtonEx> buttonBack;
    std::shared_ptr<norva::Sprite> spriteShadow;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Sprite> spritePro;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<norva::TextLabel> labelName;
    std::vector<std::shared_ptr<norva::TextLabel>> labelValues; // attack, speed, range, level
    std::shared_ptr<cExpBar> expBar;
    std::shared_ptr<norva::Panel> panelInfo;
    std::shared_ptr<norva::TextLabel> labelDescTitle, labelDesc, labelSkillTitle, labelSkill, labelCombinedTitle;
    std::shared_ptr<cSkillIcon> skillIcon;
    std::shared_ptr<norva::Component> componentCombined;
    std::vector<std::shared_ptr<cSkillIcon>> combinationIcons;
    std::shared_ptr<AniDriver> player;
    std::optional<double> lastSoundId;
    std::shared_ptr<norva::SoundObject> shout;
    // Shouts started by this panel (tests and the benchmark read it).
    int shoutsPlayed = 0;

private:
    void fillCombinations(const View& hero, const OnCombination& onCombination);
    const char* m_class = "HeroPanel";
};

} // namespace velkin
