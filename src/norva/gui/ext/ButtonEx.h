#pragma once

#include "norva/display/Animation.h"
#include "norva/display/Sprite.h"
#include "norva/gui/Button.h"
#include "norva/gui/ListItem.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Shader;
}

namespace norva {

class ButtonEx;

// A button animation theme: what a press, a release and a cancel play, each a new, unplayed
// animation of the button's scale made for that button (ButtonAnimThemes holds the two themes).
// A missing maker, or one that answers nothing, plays nothing for that phase.
class ButtonAnimTheme : public plat::Object {
public:
    using Maker = std::function<AnimationPtr(ButtonEx& button)>;
    std::string className() const override { return "ButtonAnimTheme"; }
    Maker down;
    Maker up;
    Maker cancel;
};
using ButtonAnimThemePtr = std::shared_ptr<const ButtonAnimTheme>;

// The game's button: a Button with a press animation (the animation theme's down, up and cancel
// animations), a content image centred on the button, per-state skins set in code, a label
// alignment from the theme, label geometry rounded down to even numbers, a pivot kept at the
// centre so that it scales around its middle, and an optional shader per state (the style
// `shader`: a shader name and its uniform values, taken from the shader pool).
//
// The label is the background's size rounded down to even numbers; on every resize each text
// padding is rounded down to an even number, the label takes the button's size less the
// paddings (rounded down to even numbers again) at the rounded left and top paddings.
class ButtonEx : public Button, public ListItem {
public:
    std::string className() const override { return "ButtonEx"; }
    static std::shared_ptr<ButtonEx> create(const Params& params = nullptr) { return make<ButtonEx>(params); }

    // Keys: those of Button and "animTheme", "soundEnabled", "clickSound", "normalTexture",
    // "selectedTexture", "disabledTexture", "contentTexture" (a path, or {path, colour format,
    // force-new-size flag}), "contentDisable", "contentFillParent".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // The class-wide theme that buttons built afterwards take: ButtonAnimThemes::bubble() until
    // changed (none: buttons built afterwards play nothing).
    static void setDefaultAnimTheme(ButtonAnimThemePtr theme);
    static const ButtonAnimThemePtr& getDefaultAnimTheme();
    // The default theme back to bubble.
    static void resetState();

    // None: no animations.
    void setAnimTheme(ButtonAnimThemePtr theme) { m_animTheme = std::move(theme); }
    const ButtonAnimThemePtr& getAnimTheme() const { return m_animTheme; }
    void setSoundEnabled(bool on) { m_soundEnabled = on; }
    void setClickSound(std::optional<std::string> sound) { m_clickSound = std::move(sound); }
    const std::optional<std::string>& getClickSound() const { return m_clickSound; }

    // Custom skins of a state, taking precedence over the styles.
    void setNormalTexture(const std::string& path) { setCustomSkin(STATE_NORMAL, path); }
    void setSelectedTexture(const std::string& path) { setCustomSkin(STATE_SELECTED, path); }
    void setDisabledTexture(const std::string& path) { setCustomSkin(STATE_DISABLED, path); }

    // Stores the content image's texture and hands it to the content sprite, making the sprite
    // when there is none.
    void setContentTexture(const std::string& path, std::optional<std::string> colorFormat = std::nullopt,
                           bool forceNewSize = false);
    // True: the content image takes no touches.
    void setContentDisable(bool disable);
    // True: the content image takes the button's size.
    void setContentFillParent(bool fill);
    // Makes the content sprite when a content texture is set and there is none yet.
    void createContentSprite();
    const std::shared_ptr<Sprite>& getContentSprite() const { return m_content; }

    // "skin" answers the state's custom skin first.
    Value getStyle(std::string_view key, std::optional<std::string_view> state = std::nullopt) const override;

    void doDownButton() override;
    void doUpButton() override;
    // The release of a cancelled press: the base release and the cancel animation.
    void doCancelButton();
    // Stops the running animation and plays this one as the running one.
    void playAnim(const AnimationPtr& animation);
    // Stops the running animation and puts the scale back to 1, 1, 1.
    void resetScl();
    void onSlotRebound() override { resetScl(); }
    // The animation played last (it may have ended since); none after a stop.
    const AnimationPtr& getRunningAnim() const { return m_runningAnim; }

    void updateDisplay() override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;
    // A press that disabling ends gets no release: the button plays its cancel animation, so
    // that it does not stay scaled up.
    void enabledChangedHandler(Event& e) override;
    // Stops the running animation and gives the pooled shader back first.
    void dispose() override;

protected:
    void initInternal() override;
    void createChildren() override;
    std::shared_ptr<TextLabel> makeLabel(double width, double height) override;
    void placeChildren() override;

private:
    void setCustomSkin(const char* state, const std::string& path);
    void centreContent();
    void applyShader();
    void stopRunningAnim();
    void play(const ButtonAnimTheme::Maker ButtonAnimTheme::*phase);

    ButtonAnimThemePtr m_animTheme;
    AnimationPtr m_runningAnim;
    std::map<std::string, std::string, std::less<>> m_customSkins;
    std::optional<std::string> m_contentPath;
    std::optional<std::string> m_contentFormat;
    bool m_contentForceNewSize = false;
    std::shared_ptr<Sprite> m_content;
    std::optional<bool> m_contentDisable;
    std::optional<bool> m_contentFillParent;
    std::optional<bool> m_soundEnabled;
    std::optional<std::string> m_clickSound;
    bool m_hasShaderStyle = false;
    std::shared_ptr<plat::Shader> m_shader;
    Value m_shaderStyle;
};

using ButtonExPtr = std::shared_ptr<ButtonEx>;

} // namespace norva
