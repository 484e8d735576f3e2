#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ext/RadioButton.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// One cell of the level grid, a radio button in its user's group: its background (a padlock
// while locked), up to three stars, the level number and the boss picture, the last two only
// while unlocked. The boss stands in front of the active look. A recycled cell: every binding
// sets its whole look again, in the order setUnlock, setText, setStar, setBoss. A tap makes an
// unlocked cell the active one of its group; a locked cell only raises its click.
class cLevel : public norva::RadioButton {
public:
    static constexpr double SIZE = 100;
    static constexpr double STAR_SIZE = 28;
    static constexpr double BOSS_SIZE = 78;
    static constexpr const char* BG_UNLOCKED = "rdo_bg_level.png";
    static constexpr const char* BG_LOCKED = "rdo_bg_level2.png";
    static constexpr const char* STAR_EARNED = "ico_star.png";
    static constexpr const char* STAR_MISSING = "ico_star2.png";

    std::string className() const override { return "cLevel"; }
    static std::shared_ptr<cLevel> create(const norva::Params& params = nullptr) { return make<cLevel>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setUnlock(bool flag);
    bool isUnlock() const { return _unlock; }
    void setText(const norva::Value& text) override;
    void setStar(double n);
    void setBoss(double n);
    void setInfo(const norva::Value& record) { info = record; }
    // The picture each star shows, the boss picture ("" for none) and the number shown.
    std::string starPicture(int i) const { return m_starPictures[static_cast<std::size_t>(i)]; }
    const std::string& bossPicture() const { return m_bossPicture; }
    std::string numberText() const;
    std::string backgroundPicture() const { return _unlock ? BG_UNLOCKED : BG_LOCKED; }

    void updateDisplay() override;
    void updateLayout() override;
    // A locked level is tapped like any (its user decides what the tap does) but never becomes
    // the group's active one, so its padlock stays in view.
    void touchUpHandler(norva::Event& e) override;
    void dispose() override;

    bool _unlock = false;
    double star = 0;
    norva::Value info;
    std::array<std::shared_ptr<norva::Sprite>, 3> stars;
    std::shared_ptr<norva::TextLabelBmp> number;
    std::shared_ptr<norva::Sprite> boss;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    std::string m_text;
    double m_boss = 0;
    std::array<std::string, 3> m_starPictures;
    std::string m_bossPicture;
    const norva::DisplayObject* m_activeSeen = nullptr;
};

} // namespace velkin
