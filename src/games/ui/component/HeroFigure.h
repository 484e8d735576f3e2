#pragma once

// What every hero card and cell shares: the pooled stand figure and the star row.
//
// The figure rule: a card holds at most one figure from the driver pool, attached to its anchor
// child. The pool hands figures out visible, at scale 1 and untinted, so a card gives its figure
// back in that state (then detached, then put) before it takes another and before its widget's
// disposal takes the children. A figure taken while another card still holds it is logged and
// refused, and the number of figures held by cards is kept, so tests and benchmarks can see the
// pool balanced.

#include "games/factory/AniDriver.h"
#include "norva/core/Value.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/event/hammer/Hammer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace velkin::heroFigure {

// The most stars a hero row carries; a record asking for more is clamped to it.
inline constexpr int MAX_STARS = 7;

// Attaches a driver just taken from the pool to the anchor at (0, 0) on the layer and plays it
// looping; nothing (the driver given back) when it holds no player or is already held.
std::shared_ptr<AniDriver> attach(std::shared_ptr<AniDriver> driver, const std::shared_ptr<norva::Group>& anchor,
                                  const std::shared_ptr<norva::Layer>& layer);
// The "StandF" figure of a view row or a hero data id, attached (nothing when the pool has none;
// the getters log the missing row).
std::shared_ptr<AniDriver> takeByView(const norva::Value& viewId, const std::shared_ptr<norva::Group>& anchor,
                                      const std::shared_ptr<norva::Layer>& layer);
std::shared_ptr<AniDriver> takeByHero(const norva::Value& heroId, const std::shared_ptr<norva::Group>& anchor,
                                      const std::shared_ptr<norva::Layer>& layer);
// Gives the figure back as the pool hands figures out (visible, scale 1, white, at its place),
// detached, then put; the holder's pointer is cleared. Nothing for no figure.
void giveBack(std::shared_ptr<AniDriver>& player);

// Figures held by cards now (taken and not given back).
std::size_t held();
bool isHeld(const AniDriver* driver);

void tint(const std::shared_ptr<AniDriver>& player, double r, double g, double b, double a = 1);
void scale(const std::shared_ptr<AniDriver>& player, double s);
void place(const std::shared_ptr<AniDriver>& player, double x, double y);
// Started and stopped at once: the figure stands on its first frame.
void standStill(const std::shared_ptr<AniDriver>& player);

// A star count as a card draws it: a number (or a text reading as one), whole, 0 to MAX_STARS.
int starCount(const norva::Value& star);
// Empties the row and fills it with one picture per star, side by side from x = 0 ("ico_star1.png"
// from SUPER_TOWER_STAR on, else "ico_star.png"); the row is sized to its stars. With a width
// the row is centred in it from x0.
void fillStars(norva::Group& row, const norva::Value& star, double size, double gap);
void centreStars(norva::Group& row, double x0, double y, double width);
// "games/r/ico/pro/<n>.png", the profession's icon.
std::string professionPicture(double profession);
// A card's one gesture recogniser: attaching replaces the one held (the handler registered for
// each of the names); detaching ends every gesture, whatever the names.
void attachGestures(std::shared_ptr<norva::hammer::Hammer>& hammer, norva::EventCallback& callBack,
                    const std::shared_ptr<norva::EventDispatcher>& card, const std::string& names,
                    norva::EventCallback handler);
void detachGestures(std::shared_ptr<norva::hammer::Hammer>& hammer, norva::EventCallback& callBack,
                    const std::string& names);

// The star picture every star of that count shows.
std::string starPicture(int stars);

} // namespace velkin::heroFigure
