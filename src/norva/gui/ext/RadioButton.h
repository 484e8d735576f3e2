#pragma once

#include "norva/gui/ext/ButtonEx.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace norva {

// An animated button with an active flag and an active skin. In radio mode it belongs to a radio
// group (a number), and activating it deactivates every other button of that group; in check
// mode each release toggles it. A release always dispatches "click" after the active change.
//
// The active skin is a drawable of the style activeSkinClass showing activeSkin, made at
// construction when activeInBase is true, else the first time the button shows itself active;
// it lies between the background and the content image and is visible exactly while the button
// is active and visible. While active, the background and the content image take
// activeSkinColor and the label activeTextColor.
class RadioButton : public ButtonEx {
public:
    static constexpr double MODE_RADIO = 1;
    static constexpr double MODE_CHECK = 2;
    static constexpr const char* EVENT_ACTIVE_CHANGED = "onActiveChanged";

    std::string className() const override { return "RadioButton"; }
    static std::shared_ptr<RadioButton> create(const Params& params = nullptr)
    {
        return make<RadioButton>(params);
    }

    // Keys: those of ButtonEx and "mode" (read first), "groupId" and "actived". A radio-mode
    // button built without "groupId" takes the id of its nearest ancestor panel that hands ids
    // out (from its "parent"); without one it logs "RadioButton groupId not found!" and takes a
    // fresh id from the counter.
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Radio or check; the button leaves its group's list and, in radio mode, joins it again.
    void setMode(double mode);
    double getMode() const { return m_mode; }
    // In radio mode the button moves from the list of its present group to the new one.
    void setGroupId(double groupId);
    double getGroupId() const { return m_groupId; }
    // Radio mode: an activation dispatches "onActiveChanged" (while the group's other buttons
    // are still active) and then deactivates the others; a deactivation dispatches nothing.
    // Check mode: "onActiveChanged" on every change. The display follows at once.
    void setActived(bool active);
    void onListCancelActived() override { setActived(false); }
    bool isActived() const { return m_active; }
    // activeSkinColor while active, else skinColor.
    std::optional<std::array<double, 4>> getSkinColor() const;
    const std::shared_ptr<DisplayObject>& getActiveSkin() const { return m_activeSkin; }

    void updateDisplay() override;
    void setVisible(bool visible) override;
    void touchUpHandler(Event& e) override;
    void dispose() override;

protected:
    void initInternal() override;
    void initComponent(const Params& params) override;
    void createChildren() override;
    void placeChildren() override;

    // The hooks of the active look, which a subclass may draw its own way: making the active
    // skin (run once, the first time the button shows itself active, or at construction with
    // activeInBase), placing it, and showing the active state (run on every redraw and
    // visibility change; `visible` is the button's own visibility).
    virtual void createActiveComponent();
    virtual void placeActiveComponent();
    virtual void updateActiveDisplay(bool visible);
    // The active skin a subclass made, remembered as the button's.
    void setActiveSkin(std::shared_ptr<DisplayObject> skin) { m_activeSkin = std::move(skin); }
    // Whether making the active skin failed once (logged), so it is not tried again.
    bool activeSkinFailed() const { return m_activeSkinFailed; }
    void setActiveSkinFailed() { m_activeSkinFailed = true; }

private:
    std::shared_ptr<RadioButton> self();

    double m_mode = MODE_RADIO;
    double m_groupId = 0;
    bool m_active = false;
    std::shared_ptr<DisplayObject> m_activeSkin;
    // Set once making the active skin has failed (logged), so it is not tried again.
    bool m_activeSkinFailed = false;
};

using RadioButtonPtr = std::shared_ptr<RadioButton>;

} // namespace norva
