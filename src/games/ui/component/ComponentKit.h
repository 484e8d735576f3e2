#pragma once

// What the game's components share: their bitmap digit labels, skin pictures, the click sound,
// the bars' own fill rule and the formatting of a text table row with one number.

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Component.h"
#include "norva/gui/ProgressBar.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin::componentKit {

// A bitmap label in the digit strip that the component's theme names (`textPng`, `charCodes`)
// at text size 1; a theme without `textPng` gives nothing.
std::shared_ptr<norva::TextLabelBmp> makeDigitLabel(const norva::Component& themed);
// A bitmap label in a strip named directly.
std::shared_ptr<norva::TextLabelBmp> makeDigitLabel(const std::string& strip, const std::string& codes);
bool hasDigitStrip(const norva::Component& themed);

// The skin folder's picture of that name (gSkinPath + name).
std::string skinFile(const std::string& name);
// A sprite of the skin picture at that size and top-left corner; a missing picture leaves an
// empty sprite of the same size (the texture loader logs it), so layouts stay as they are.
std::shared_ptr<norva::Sprite> skinSprite(const std::string& name, double w, double h, double x = 0, double y = 0);
void setSkinPicture(norva::Sprite& sprite, const std::string& name, double w, double h);

// ID_SRC_SOUND_BTN_CLICK through the game's sound player (nothing before the boot made one).
void playClickSound();

// The value text of a bar: as wide as the bar, max(20, height) high, centred vertically.
void placeBarText(const norva::ProgressBar& bar, norva::TextLabel& text);

// A number, or a text that reads as one (records read back from files hold texts); nothing else.
std::optional<double> numberOf(const norva::Value& v);

// The text of the id from the text table formatted with one number ("" when the row is absent).
std::string textWithNumber(int textId, double n);
// The text of the id formatted with one value of any kind ("" when the row is absent).
std::string textWith(int textId, const norva::Value& arg);

} // namespace velkin::componentKit
