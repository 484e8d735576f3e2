/*
 * Builds the scale animations of the two button themes from short lists of steps. A theme holds
 * one maker each for press, release and cancel; a maker keeps its step list and turns it into a
 * fresh animation for the button it is given. The themes themselves are made on first use and
 * shared by all callers.
 */
#include "norva/gui/ext/ButtonAnimThemes.h"

#include "norva/display/Animation.h"
#include "norva/gui/ext/EaseType.h"

#include <vector>

namespace norva {

namespace {

struct Step {
    double scale;
    double seconds;
    const char* ease;
};

ButtonAnimTheme::Maker scaleSteps(std::vector<Step> steps)
{
    return [steps = std::move(steps)](ButtonEx& button) {
        auto animation =
            Animation::create(std::static_pointer_cast<DisplayObject>(button.shared_from_this()));
        // Bubble's release, for example, goes to 0.9, then 1.05, then 1, and takes 0.1 + 0.075 +
        // 0.03 = 0.205 seconds; ending on 1 restores the normal size.
        for (const Step& s : steps)
            animation->seekScl(s.scale, s.scale, 1, s.seconds, EaseType::byName(s.ease));
        return animation;
    };
}

ButtonAnimThemePtr makeTheme(std::vector<Step> down, std::vector<Step> up, std::vector<Step> cancel)
{
    auto theme = std::make_shared<ButtonAnimTheme>();
    theme->down = scaleSteps(std::move(down));
    theme->up = scaleSteps(std::move(up));
    theme->cancel = scaleSteps(std::move(cancel));
    return theme;
}

} // namespace

const ButtonAnimThemePtr& ButtonAnimThemes::bubble()
{
    static const ButtonAnimThemePtr theme =
        makeTheme({{1.15, 0.1, "ein"}}, {{0.9, 0.1, "ein"}, {1.05, 0.075, "linear"}, {1, 0.03, "linear"}},
                  {{0.95, 0.15, "smooth"}, {1, 0.1, "out"}});
    return theme;
}

const ButtonAnimThemePtr& ButtonAnimThemes::antiBubble()
{
    static const ButtonAnimThemePtr theme =
        makeTheme({{0.85, 0.1, "ein"}},
                  {{1.15, 0.2, "smooth"}, {0.925, 0.15, "out"}, {1.05, 0.1, "smooth"}, {1, 0.05, "out"}},
                  {{1.05, 0.15, "smooth"}, {1, 0.1, "out"}});
    return theme;
}

} // namespace norva
