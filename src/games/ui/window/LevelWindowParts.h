#pragma once

// What the level and pre-battle windows share: a content picture laid over a frame, a widget
// moved in front of it without moving on the screen, digit labels and the sounds of their taps.

#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"

#include <memory>
#include <string>

namespace velkin::levelWindowParts {

// The picture (a path of the run-time root) at that size, centred on the parent and in front of
// its children so far; it takes no touches.
std::shared_ptr<norva::Sprite> addPictureOver(norva::Group& parent, const std::string& path, double w,
                                              double h);
// Makes the widget the parent's last child where it stands on the screen now.
void moveInFront(norva::Group& parent, const std::shared_ptr<norva::DisplayObject>& widget);
// A label in the digit strip NUM3 at that rectangle, its text centred.
std::shared_ptr<norva::TextLabelBmp> addDigits(norva::Group& parent, double x, double y, double w, double h,
                                               const std::string& text);
// A sound of the sound-source table through the game's player (nothing before the boot made one).
void playSound(int soundId);

} // namespace velkin::levelWindowParts
