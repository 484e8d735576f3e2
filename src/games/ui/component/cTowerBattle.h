#pragma once

#include "games/factory/AniDriver.h"
#include "games/globals/TowerItem.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A roster card: the hero's stand figure over its shadow, the level in digits, the hub base it
// stands on, its profession and stars. It works through gestures, not clicks: its own click
// detection stays off so that a touch on it goes on to a recogniser below (the hub's, while the
// roster hands a hero over by dragging it up). The figure follows the finger upwards only.
class cTowerBattle : public norva::Panel {
public:
    static constexpr double W = 120;
    static constexpr double H = 160;
    static constexpr double ANCHOR_X = 60;
    static constexpr double ANCHOR_Y = 118;
    static constexpr double STAR_SIZE = 16;
    static constexpr double STAR_GAP = 2;
    static constexpr double STAR_Y = 122;

    std::string className() const override { return "cTowerBattle"; }
    static std::shared_ptr<cTowerBattle> create(const norva::Params& params = nullptr)
    {
        return make<cTowerBattle>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // Binds a hero record; a record without viewID (or none) is the empty roster cell.
    void setTowerInfo(const TowerItemPtr& record);
    void touch(double x, double y);
    void drag(double x, double y);
    void release();
    void back();
    void stopAnim();
    void startAnim();
    void setBattle();
    void setNormal();
    // One recogniser bound to the card, the handler registered for each gesture name.
    void onHammer(const std::string& names, norva::EventCallback handler);
    // Ends every gesture, whatever the names.
    void offHammer(const std::string& names);
    void setScene(const norva::ObjectPtr& s) { scene = s; }
    void dispose() override;

    TowerItemPtr data;
    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::hammer::Hammer> hammer;
    norva::EventCallback hammerCallBack;
    double touchY = 0;
    norva::ObjectPtr scene;

    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<norva::Sprite> spriteShadow;
    std::shared_ptr<norva::Sprite> spriteLv;
    std::shared_ptr<norva::TextLabelBmp> labelLevel;
    std::shared_ptr<norva::Sprite> spriteBaseLoc;
    std::shared_ptr<norva::TextLabel> labelBaseLoc;
    std::shared_ptr<norva::Sprite> spritePro;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    bool m_touching = false;
};

} // namespace velkin
