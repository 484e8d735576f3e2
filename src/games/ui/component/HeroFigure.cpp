/*
 * Moves pooled figures between the driver pool and the cards, and provides the star rows and
 * gesture handling that cards use. Both take functions fetch a driver and pass it to attach, which
 * records it in one process-wide set; giveBack resets it, removes it from the set and recycles it.
 * Each successful take therefore needs one giveBack, or the figure stays counted as held. The
 * tint, scale, place and standStill helpers accept an empty pointer, so a card need not test
 * whether its take succeeded.
 */
#include "games/ui/component/HeroFigure.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/display/Sprite.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace velkin::heroFigure {

namespace {

// Raw pointers serve as identities only and keep no figure alive.
std::unordered_set<const AniDriver*>& holders()
{
    static std::unordered_set<const AniDriver*> set;
    return set;
}

const char* const STAND = "StandF";

} // namespace

std::shared_ptr<AniDriver> attach(std::shared_ptr<AniDriver> driver, const std::shared_ptr<norva::Group>& anchor,
                                  const std::shared_ptr<norva::Layer>& layer)
{
    if (!driver)
        return nullptr;
    // The refused driver is not recycled here, since the card holding it still uses it.
    if (holders().count(driver.get())) {
        norva::Logger::error("heroFigure: a figure already held by a card was handed out again");
        return nullptr;
    }
    if (!driver->getRealPlayer()) {
        driver->recycle();
        return nullptr;
    }
    holders().insert(driver.get());
    driver->setParent(anchor);
    driver->setLayer(layer);
    driver->setLoc(0, 0);
    driver->play();
    return driver;
}

std::shared_ptr<AniDriver> takeByView(const norva::Value& viewId, const std::shared_ptr<norva::Group>& anchor,
                                      const std::shared_ptr<norva::Layer>& layer)
{
    if (viewId.isNil())
        return nullptr;
    return attach(gfGetAniDriverByViewID(viewId, norva::Value(STAND)), anchor, layer);
}

std::shared_ptr<AniDriver> takeByHero(const norva::Value& heroId, const std::shared_ptr<norva::Group>& anchor,
                                      const std::shared_ptr<norva::Layer>& layer)
{
    if (heroId.isNil())
        return nullptr;
    return attach(gfGetAniDriverByTowerID(heroId, norva::Value(STAND)), anchor, layer);
}

void giveBack(std::shared_ptr<AniDriver>& player)
{
    if (!player)
        return;
    // The caller's pointer is emptied first, so a second giveBack on it does nothing.
    std::shared_ptr<AniDriver> figure = std::move(player);
    player.reset();
    if (auto real = figure->getRealPlayer()) {
        real->setVisible(true);
        real->setScl(1, 1);
        real->setColor(1, 1, 1, 1);
    }
    figure->stop();
    figure->setLoc(0, 0);
    figure->setParent(nullptr);
    figure->setLayer(nullptr);
    // Erased before the recycle: a figure still in the set would be refused by attach when the
    // pool hands it out again.
    holders().erase(figure.get());
    figure->recycle();
}

std::size_t held()
{
    return holders().size();
}

bool isHeld(const AniDriver* driver)
{
    return holders().count(driver) != 0;
}

void tint(const std::shared_ptr<AniDriver>& player, double r, double g, double b, double a)
{
    if (auto real = player ? player->getRealPlayer() : nullptr)
        real->setColor(r, g, b, a);
}

void scale(const std::shared_ptr<AniDriver>& player, double s)
{
    if (auto real = player ? player->getRealPlayer() : nullptr)
        real->setScl(s, s);
}

void place(const std::shared_ptr<AniDriver>& player, double x, double y)
{
    if (player)
        player->setLoc(x, y);
}

void standStill(const std::shared_ptr<AniDriver>& player)
{
    if (!player)
        return;
    player->play();
    player->stop();
}

int starCount(const norva::Value& star)
{
    const auto n = componentKit::numberOf(star);
    if (!n || !std::isfinite(*n))
        return 0;
    // Rounds down, then clamps: 3.9 gives 3, 9 gives 7, -1 gives 0.
    return static_cast<int>(std::clamp(std::floor(*n), 0.0, double(MAX_STARS)));
}

std::string starPicture(int stars)
{
    return stars >= SUPER_TOWER_STAR ? "ico_star1.png" : "ico_star.png";
}

std::string professionPicture(double profession)
{
    // The cast drops the fraction and keeps decimals out of the file name: 2.0 gives 2.png.
    return "games/r/ico/pro/" + std::to_string(static_cast<long long>(profession)) + ".png";
}

void attachGestures(std::shared_ptr<norva::hammer::Hammer>& hammer, norva::EventCallback& callBack,
                    const std::shared_ptr<norva::EventDispatcher>& card, const std::string& names,
                    norva::EventCallback handler)
{
    detachGestures(hammer, callBack, names);
    hammer = norva::hammer::Hammer::create(card);
    // Kept by the card so that detachGestures can pass the same callback to off.
    callBack = std::move(handler);
    hammer->on(names, callBack);
}

void detachGestures(std::shared_ptr<norva::hammer::Hammer>& hammer, norva::EventCallback& callBack,
                    const std::string& names)
{
    if (!hammer)
        return;
    hammer->off(names, callBack);
    hammer->dispose();
    hammer.reset();
    callBack = nullptr;
}

void fillStars(norva::Group& row, const norva::Value& star, double size, double gap)
{
    row.removeChildren();
    const int n = starCount(star);
    const std::string picture = starPicture(n);
    for (int i = 0; i < n; ++i)
        row.addChild(cellPicture::sprite(picture, size, size, i * (size + gap), 0));
    // n stars have n - 1 gaps: 3 stars of size 20 with gap 2 sit at 0, 22 and 44, and the row is
    // 64 wide.
    row.setSize(n > 0 ? n * size + (n - 1) * gap : 0, size);
}

void centreStars(norva::Group& row, double x0, double y, double width)
{
    // Uses the row's stored width, so fillStars must run first: a row 64 wide, centred in 100 from
    // x0 = 10, lands at 28.
    row.setPos(x0 + (width - row.getStoredWidth()) / 2, y);
}

} // namespace velkin::heroFigure
