// The skill actions, event, battle and hero skill effects played through their drivers by
// animation id at key frames, on contact-sheet pages written to
// build/test-output/contact_effects_N.png; the sampled pixels check that each effect draws at its
// stated centre on a frame where it is shown and nothing on a frame where it is hidden.

#include "support/ContactSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testing_support;

namespace {

struct EffectCell {
    long long anim;
    const char* what;
    int frame;
    double fps;
    bool shown;
    double cx, cy, tolerance; // the centre of the drawing from the origin
    int x0, y0, x1, y1;       // a box that holds the drawing
};

// Key frames of the families' effects, with the centres their tables give.
const EffectCell kCells[] = {
    {950001, "jinbitexiao coin", 0, 16, true, 0, -21, 6, -40, -60, 40, 20},
    {950011, "zuanshi diamond", 0, 16, true, 0, -22, 5, -30, -50, 30, 10},
    {950021, "nengliangqiou energy ball", 0, 16, true, 0, -30, 5, -40, -70, 40, 10},
    {950003, "baoxiang chest light, hidden", 2, 16, false, 0, 0, 0, -70, -110, 60, 20},
    {950003, "baoxiang chest light", 6, 16, true, -6, -45, 5, -70, -110, 60, 20},
    {901053, "guaiwusiwang smoke", 3, 16, true, 0, -31, 5, -60, -90, 60, 30},
    {950031, "lianhuatexiao idle", 1, 16, true, 6, -58, 5, -30, -90, 40, -20},
    {950032, "lianhuatexiao hit, hidden", 1, 16, false, 0, 0, 0, -50, -110, 50, -10},
    {950032, "lianhuatexiao hit", 5, 16, true, 0, -61, 6, -50, -110, 50, -10},
    {930102, "lianhuafuhuo revival", 4, 16, true, 7, -62, 7, -80, -170, 90, 40},
    {930102, "lianhuafuhuo revival, last frame", 11, 16, false, 0, 0, 0, -80, -170, 90, 40},
    {901272, "jinengbiankuanglizi skill frame", 0, 16, true, 0, 0, 5, -70, -70, 70, 70},
    {950004, "chuansongmen portal", 0, 16, true, 0, -67, 5, -60, -150, 60, 20},
    {901253, "guanqiabiaoshi level marker", 0, 16, true, -2, -6, 5, -70, -50, 70, 40},
    {950041, "daodantexiao missile flash", 0, 16, true, 139, 16, 5, 80, -40, 200, 70},
    {950042, "daodantexiao turned", 0, 16, true, -139, 16, 5, -200, -40, -80, 70},
    {950051, "shengjitexiao upgrade light", 0, 16, true, 0, -88, 5, -40, -180, 40, 10},
    {940000, "shengli victory", 4, 16, true, 0, -4, 14, -170, -140, 170, 140},
    {901275, "begin count-down", 5, 16, true, 0, -30, 5, -90, -120, 90, 60},
    {901274, "shouzhidianji finger", 1, 16, true, 0, 0, 6, -80, -100, 50, 60},
    {900711, "light", 0, 16, true, 1, -1, 5, -100, -100, 100, 100},
    {950141, "item pickup", 0, 24, true, 1, -17, 5, -30, -45, 30, 10},
    {901257, "chouzhongxiyou banner", 1, 16, true, 0, 0, 5, -240, -70, 240, 70},
    {951992, "ardenmk craters, hidden", 1, 16, false, 0, 0, 0, -190, -130, 190, 130},
    {951992, "ardenmk craters", 5, 16, true, 0, 0, 8, -190, -130, 190, 130},
    {950121, "actionBuffTop emblem", 0, 16, true, 0, 0, 5, -45, -80, 45, 25},
};

class ContactEffects : public ContactSheetRun {};

} // namespace

TEST_F(ContactEffects, EachEffectDrawsAtItsCentreWhereShownAndNothingWhereHidden)
{
    std::vector<ContactCell> cells;
    for (const EffectCell& e : kCells)
        cells.push_back({e.anim, e.frame, e.fps, e.x0, e.y0, e.x1, e.y1, e.what});
    const auto placed = layoutContactCells(cells);
    const int pages = placed.back().page + 1;
    for (int page = 0; page < pages; ++page) {
        std::string why;
        ASSERT_TRUE(renderPage(placed, page, "contact_effects", why)) << why;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].page != page)
                continue;
            const EffectCell& e = kCells[i];
            const PlacedCell& p = placed[i];
            SCOPED_TRACE(e.what);
            int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
            for (int y = p.oy + e.y0; y < p.oy + e.y1; ++y)
                for (int x = p.ox + e.x0; x < p.ox + e.x1; ++x)
                    if (!empty(x, y)) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            if (!e.shown) {
                EXPECT_LT(x1, 0) << "draws nothing";
                continue;
            }
            ASSERT_GE(x1, 0) << "draws something";
            EXPECT_NEAR((x0 + x1 + 1) / 2.0 - p.ox, e.cx, e.tolerance);
            EXPECT_NEAR((y0 + y1 + 1) / 2.0 - p.oy, e.cy, e.tolerance);
        }
    }
}
