/*
 * Computes where the cards of a multi-draw lie and how a gift-code capture is named, from the
 * arguments and the view size alone.
 */
#include "games/ui/window/ShopWindowRules.h"

#include "games/globals/GlobalVars.h"

#include <ctime>

namespace velkin::shopWindows {

Point comboCardCell(int k, int n)
{
    if (n < 1 || k < 1 || k > n)
        return {VIEW_W / 2, VIEW_H / 2};
    const int first = (n + 1) / 2;
    const int row = k <= first ? 0 : 1;
    const int inRow = row == 0 ? first : n - first;
    const int column = row == 0 ? k : k - first;
    // For n = 5 the rows hold 3 and 2 cards: the first starts 30 + 195 = 225 left of the centre,
    // the second 15 + 130 = 145.
    const double left = VIEW_W / 2 - COMBO_GAP * (inRow - 1) / 2 - COMBO_CELL * inRow / 2;
    const double top = VIEW_H / 2 - COMBO_GAP / 2 - COMBO_CELL;
    return {left + (column - 1) * (COMBO_CELL + COMBO_GAP), top + row * (COMBO_CELL + COMBO_GAP)};
}

std::string cdkeyCaptureName(std::int64_t unixSeconds)
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "/velkin-CDKEY-%Y-%m-%d-%H-%M-%S.png", &local);
    return name;
}

} // namespace velkin::shopWindows
