/*
 * Attaches pictures, digit labels and moved widgets to a parent group, placing each one after it
 * has been added, and plays tap sounds when a sound player exists.
 */
#include "games/ui/window/LevelWindowParts.h"

#include "games/globals/GameConst.h"
#include "games/model/Sound.h"
#include "games/ui/component/ComponentKit.h"

#include <cmath>

namespace velkin::levelWindowParts {

std::shared_ptr<norva::Sprite> addPictureOver(norva::Group& parent, const std::string& path, double w,
                                              double h)
{
    auto picture = norva::Sprite::create(path);
    parent.addChild(picture);
    picture->setSize(w, h);
    const auto [pw, ph] = parent.getSize();
    // Rounded down to whole points: a picture 101 wide in a parent 200 wide goes to x 49, not
    // 49.5.
    picture->setPos(std::floor((pw - w) * 0.5), std::floor((ph - h) * 0.5));
    picture->setTouchEnabled(false);
    return picture;
}

void moveInFront(norva::Group& parent, const std::shared_ptr<norva::DisplayObject>& widget)
{
    if (!widget)
        return;
    auto old = std::dynamic_pointer_cast<norva::Group>(widget->getParent());
    auto [x, y] = widget->getPos();
    if (old) {
        // A position counts from the parent, so the distance between the two parents is added. A
        // widget at x 10 under a parent at 100 gets x 70 under a parent at 40, and stays at 110 on
        // the screen.
        const auto [ox, oy] = old->getFullPos();
        const auto [nx, ny] = parent.getFullPos();
        x += ox - nx;
        y += oy - ny;
        old->removeChild(widget);
    }
    parent.addChild(widget);
    widget->setPos(x, y);
}

std::shared_ptr<norva::TextLabelBmp> addDigits(norva::Group& parent, double x, double y, double w, double h,
                                               const std::string& text)
{
    auto label = componentKit::makeDigitLabel(NUM3_PNG, NUM3_CODES);
    parent.addChild(label);
    label->setAlign("center", "center");
    label->setSize(w, h);
    label->setPos(x, y);
    label->setText(norva::Value(text));
    return label;
}

void playSound(int soundId)
{
    if (auto& sound = gSound())
        (void)sound->playSound(norva::Value(soundId));
}

} // namespace velkin::levelWindowParts
