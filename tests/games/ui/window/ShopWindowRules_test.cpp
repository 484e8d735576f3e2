/*
 * Checks two pure rules of the shop windows: where each card of a multiple draw is placed on a 960
 * x 640 view, and how a captured code image is named from a Unix time in the local zone.
 */
#include "games/ui/window/ShopWindowRules.h"

#include "games/globals/GlobalVars.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velkin::shopWindows;

TEST(ShopWindowRules, MultiDrawCellsForTenAndAnOddCount)
{
    velkin::VIEW_W = 960;
    velkin::VIEW_H = 640;
    // Ten: two rows of five, 160 apart, centred: left = 480 - 60 - 325 = 95, top = 320 - 15 - 130.
    struct Case {
        int k, n;
        double x, y;
    };
    // Seven cards split into four over three, and each row is centred by itself: 480 - 60 - 245 =
    // 175 and 480 - 60 - 165 = 255. Indices outside 1..n give the view's centre.
    const Case cases[] = {
        {1, 10, 95, 175},  {5, 10, 735, 175}, {6, 10, 95, 335}, {10, 10, 735, 335},
        {1, 7, 175, 175},  {4, 7, 655, 175},  {5, 7, 255, 335}, {7, 7, 575, 335},
        {1, 1, 415, 175},  {0, 10, 480, 320}, {11, 10, 480, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.n));
        Point p = comboCardCell(c.k, c.n);
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

TEST(ShopWindowRules, TheCaptureIsNamedFromTheLocalTime)
{
    const char* tz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ.
    tzset();
    EXPECT_EQ(cdkeyCaptureName(1767283141), "/velkin-CDKEY-2026-01-01-15-59-01.png");
    setenv("TZ", "CST-8", 1); // UTC+8, in the POSIX form that needs no zone files
    tzset();
    EXPECT_EQ(cdkeyCaptureName(1767283141), "/velkin-CDKEY-2026-01-01-23-59-01.png");
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
