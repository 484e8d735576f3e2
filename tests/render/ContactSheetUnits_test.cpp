// The hero, monster and map object sheets played through their drivers by animation id, at every
// key frame and in the mirrored west views, on contact-sheet pages written to
// build/test-output/contact_units_N.png; the sampled pixels check what each cell draws.

#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "norva/manager/PoolManager.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "support/ContactSheet.h"
#include "support/ContentLint.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

using namespace testing_support;
using norva::Value;

namespace {

// What a cell shows, for the checks: the drawing's file and animation, whether it is the
// mirrored row, the key's image rectangle (flip-books) and the figure's body colour.
struct Shown {
    std::string file, name, owner, plan;
    bool turn = false;
    int key = 0;
    // Relative to the origin and already flipped for a turned row; checkCell looks for the body
    // colour only when it is set.
    std::optional<FlipSheet::Rect> rect;
    Pixel body;
};

// The drawing of one cell, cut out around its origin for comparing cells.
struct Crop {
    // The corner is relative to the cell's origin and usually negative, so crops from different
    // places on the pages can be compared by the same coordinates.
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<Pixel> px;
    // Takes origin-relative coordinates and gives null outside the crop, which lets the
    // comparisons walk past either crop's edge.
    const Pixel* at(int x, int y) const
    {
        const int i = x - x0, j = y - y0;
        return i < 0 || j < 0 || i >= w || j >= h ? nullptr : &px[std::size_t(j) * w + i];
    }
};

// Exact black is taken as ground: (1, 0, 0) already counts as drawn, while a pure black pixel
// within a figure does not.
bool isBlank(const Pixel& p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// Collects cells with addFlipCells, then renderAll lays them out, draws each page, checks its
// cells and keeps a crop of each for comparisons between cells. The vectors cells, shown, placed
// and crops run in parallel: index i means the same cell in all four, so a cell and its Shown
// entry must be added together.
class ContactUnits : public ContactSheetRun {
protected:
    void SetUp() override
    {
        ContactSheetRun::SetUp();
        if (HasFatalFailure())
            return;
        // The figures' colours and plans, from the family description.
        const auto family = plat::fs::readFile(std::string(VELKIN_SOURCE_DIR) + "/tools/contentgen/families/units.json");
        // Must hold before the parse below dereferences the contents.
        ASSERT_TRUE(family);
        const auto desc = nlohmann::json::parse(*family);
        for (const auto& r : desc.at("records")) {
            if (!r.contains("figure"))
                continue;
            // The colour is "#rrggbb", cut into two-digit hex pairs after the hash: "#1a2b3c"
            // gives 26, 43, 60.
            const std::string hex = r["figure"].value("body", "#000000");
            // Keyed with the ".dat" ending because addFlipCells looks figures up by the file name
            // in the player source row.
            figures[r.at("file").get<std::string>() + ".dat"] = {
                r.at("key").get<std::string>(), r["figure"].value("plan", ""),
                Pixel{std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                      std::stoi(hex.substr(5, 2), nullptr, 16)}};
        }
    }

    struct Figure {
        std::string key, plan;
        Pixel body;
    };

    // Finds the animation id that a view row names, or nullopt when the view or the named entry
    // has no table.
    std::optional<std::pair<long long, std::string>> viewAnim(long long view, const std::string& name)
    {
        const Value rows = velkin::gfGetView(Value(double(view)));
        if (!rows.isTable() || !rows.asTable()->get(name).isTable())
            return std::nullopt;
        return std::pair<long long, std::string>{
            static_cast<long long>(rows.asTable()->table(name)->number("viewAnimID")), name};
    }

    // Cells for an animation id at every key of the flip-book animation it plays.
    void addFlipCells(long long anim, const std::string& label)
    {
        // The id leads to its animation row, whose srcID leads to the source row with the file;
        // the name and the turn flag come from the animation row.
        const Value row = velkin::gfGetData(Value(velkin::DATA_KEY_ANIM), Value(double(anim)));
        ASSERT_TRUE(row.isTable()) << anim;
        const Value src = velkin::gfGetData(Value(velkin::DATA_KEY_PLAYER_SRC), row.asTable()->get("srcID"));
        ASSERT_TRUE(src.isTable()) << anim;
        const std::string file = src.asTable()->string("file"), name = row.asTable()->string("name");
        const bool turn = row.asTable()->boolean("turn");
        // Many animations, and both directions of each, come from one file, so a sheet is read
        // once and kept.
        if (!sheets.count(file)) {
            std::string why;
            auto s = readFlipSheet(file, why);
            ASSERT_TRUE(s) << file << ": " << why;
            sheets.emplace(file, *s);
        }
        const FlipSheet& s = sheets.at(file);
        const FlipSheet::Anim* a = s.anim(name);
        ASSERT_TRUE(a) << file << " " << name;
        // Each key's cell gets the extent of the whole animation, not of that key alone, so all
        // keys of one animation have crops of equal size.
        FlipSheet::Rect e = a->extent();
        if (turn)
            e = {-e.x1, e.y0, -e.x0, e.y1};
        // Cells count keys from 1 in their label but from 0 in Shown; the frame to draw is the one
        // at which the key begins.
        for (std::size_t k = 0; k < a->frames.size(); ++k) {
            auto img = a->keyImage(k);
            ASSERT_TRUE(img);
            FlipSheet::Rect r = img->second;
            // Mirroring about the origin negates the x bounds and swaps them, so the left edge
            // stays the smaller: -10 to 30 becomes -30 to 10.
            if (turn)
                r = {-r.x1, r.y0, -r.x0, r.y1};
            cells.push_back({anim, a->frames[k].first, s.fps, e.x0, e.y0, e.x1, e.y1,
                             label + " " + name + (turn ? " turned" : "") + " key " + std::to_string(k + 1)});
            // A file that the family description gives no figure for gets an empty entry here,
            // with empty key and plan.
            const Figure& f = figures[file];
            shown.push_back({file, name, f.key, f.plan, turn, int(k), r, f.body});
        }
    }

    // Renders every page, checking each cell as it goes, and keeps each cell's crop.
    void renderAll(const std::string& stem)
    {
        placed = layoutContactCells(cells);
        crops.assign(placed.size(), {});
        // Takes the last cell to lie on the last page, and copes with an empty list, where back()
        // would not be allowed.
        const int pages = placed.empty() ? 0 : placed.back().page + 1;
        for (int page = 0; page < pages; ++page) {
            std::string why;
            ASSERT_TRUE(renderPage(placed, page, stem, why)) << why;
            for (std::size_t i = 0; i < placed.size(); ++i)
                if (placed[i].page == page)
                    checkCell(i);
        }
    }

    // Works on the pixels of the page rendered last, so it has to run before the next page is
    // drawn.
    void checkCell(std::size_t i)
    {
        const PlacedCell& p = placed[i];
        const ContactCell& c = p.cell;
        const Shown& s = shown[i];
        SCOPED_TRACE(c.label);
        // Nothing outside the extent (a point of slack for the half-point edges).
        const int margin = 6;
        for (int y = p.oy + c.y0 - margin; y < p.oy + c.y1 + margin; ++y)
            for (int x = p.ox + c.x0 - margin; x < p.ox + c.x1 + margin; ++x) {
                // The margin can reach past the window for cells at its border.
                if (x < 0 || y < 0 || x >= W || y >= H)
                    continue;
                const bool inside = x >= p.ox + c.x0 - 1 && x < p.ox + c.x1 + 1 && y >= p.oy + c.y0 - 1 &&
                                    y < p.oy + c.y1 + 1;
                if (!inside && !empty(x, y)) {
                    ADD_FAILURE() << "drawn outside the extent at " << x - p.ox << ", " << y - p.oy;
                    // One stray pixel is enough to fail the cell. Its crop then stays empty, so a
                    // mirror comparison that uses it scores 0 as well.
                    return;
                }
            }
        // The figure stands on its origin: its body colour lies on the origin's vertical.
        if (s.rect) {
            // The origin lies between two pixel columns, so the one on each side is searched, over
            // the height of this key's image.
            int hits = 0;
            for (int y = p.oy + s.rect->y0; y < p.oy + s.rect->y1; ++y)
                for (int x : {p.ox - 1, p.ox})
                    if (near(pixel(x, y), s.body, 10))
                        ++hits;
            EXPECT_GE(hits, 3) << "no body pixel on the origin's vertical";
        }
        // One pixel wider than the extent on each side, for the half-point edges. A cell from -40
        // to 40 gives columns -41 to 40, width 82.
        Crop crop{c.x0 - 1, c.y0 - 1, c.x1 - c.x0 + 2, c.y1 - c.y0 + 2, {}};
        for (int y = crop.y0; y < crop.y0 + crop.h; ++y)
            for (int x = crop.x0; x < crop.x0 + crop.w; ++x) {
                // Clamping repeats the border pixel instead of skipping it, so px always holds w *
                // h entries and at() can index it by row.
                const int px = std::clamp(p.ox + x, 0, W - 1), py = std::clamp(p.oy + y, 0, H - 1);
                crop.px.push_back(pixel(px, py));
            }
        crops[i] = std::move(crop);
    }

    // The share of the east cell's drawn pixels that its mirror shows alike.
    static double mirrorMatch(const Crop& east, const Crop& west)
    {
        // Only pixels drawn in the east cell are counted, so the ground the two cells share cannot
        // raise the score.
        int drawn = 0, same = 0;
        for (int y = east.y0; y < east.y0 + east.h; ++y)
            for (int x = east.x0; x < east.x0 + east.w; ++x) {
                const Pixel* e = east.at(x, y);
                // A pixel covers x to x + 1, so its mirror covers -x - 1 to -x: column 0 pairs
                // with -1, and column 5 with -6.
                const Pixel* w = west.at(-x - 1, y);
                if (!e || isBlank(*e))
                    continue;
                ++drawn;
                if (w && near(*e, *w, 40))
                    ++same;
            }
        // An empty east cell scores 0, so a drawing that is missing fails the comparison.
        return drawn ? double(same) / drawn : 0;
    }

    // How much two drawings' silhouettes overlap, aligned at their origins.
    static double overlap(const Crop& a, const Crop& b)
    {
        // Pixels drawn in both over pixels drawn in either, whatever their colours: 90 shared out
        // of 100 gives 0.9.
        int both = 0, either = 0;
        const int x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0);
        const int x1 = std::max(a.x0 + a.w, b.x0 + b.w), y1 = std::max(a.y0 + a.h, b.y0 + b.h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel* pa = a.at(x, y);
                const Pixel* pb = b.at(x, y);
                const bool ia = pa && !isBlank(*pa), ib = pb && !isBlank(*pb);
                both += ia && ib;
                either += ia || ib;
            }
        // Two empty drawings count as the same shape.
        return either ? double(both) / either : 1;
    }

    std::map<std::string, Figure> figures;
    std::map<std::string, FlipSheet> sheets;
    std::vector<ContactCell> cells;
    std::vector<Shown> shown;
    std::vector<PlacedCell> placed;
    std::vector<Crop> crops;
};

TEST_F(ContactUnits, EveryUnitSheetDrawsItsFigureAtItsOriginWithinItsExtentAndMirrorsToTheWest)
{
    const char* heroViews[] = {"StandSE", "StandSW", "StandNE", "StandNW", "AttackSE", "AttackSW",
                               "AttackNE", "AttackNW", "StandF"};
    for (int hero = 1; hero <= 12; ++hero)
        for (int form = 1; form <= 2; ++form)
            for (const char* v : heroViews) {
                // The second form is not asked for this view.
                if (form == 2 && std::string(v) == "StandF")
                    continue;
                // Hero 3 in its second form is view 510032.
                auto a = viewAnim(510000 + 10 * hero + form, v);
                ASSERT_TRUE(a) << hero << " " << v;
                addFlipCells(a->first, "hero " + std::to_string(hero) + (form == 1 ? " hero form" : " mecha form"));
            }
    for (int monster = 1; monster <= 43; ++monster) {
        // Monster 7 has the ids 920701 and 920700; the turn flag in each row, not the order here,
        // decides which is the mirrored one.
        addFlipCells(920000 + 100 * monster + 1, "monster " + std::to_string(monster));
        addFlipCells(920000 + 100 * monster, "monster " + std::to_string(monster));
    }
    for (const char* v : {"StandF", "HurtF"})
        addFlipCells(viewAnim(500002, v)->first, "end object " + std::string(v));
    for (long long chest = 930401; chest <= 930403; ++chest)
        addFlipCells(chest, "chest");
    renderAll("contact_units");

    // Each west cell mirrors its east cell.
    std::map<std::tuple<std::string, std::string, int>, std::size_t> east;
    // East cells are all indexed first because a west cell may come before its partner in the
    // list. The key uses the animation's name from its row, which both directions share, not the
    // view's name.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!shown[i].turn)
            east[{shown[i].file, shown[i].name, shown[i].key}] = i;
    int mirrored = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i].turn)
            continue;
        auto it = east.find({shown[i].file, shown[i].name, shown[i].key});
        ASSERT_NE(it, east.end()) << cells[i].label;
        EXPECT_GT(mirrorMatch(crops[it->second], crops[i]), 0.97) << cells[i].label;
        ++mirrored;
    }
    // Without this, a data set with no turned rows would pass the loop unchecked.
    EXPECT_GT(mirrored, 0);

    // No two heroes, nor two monsters of one body plan, share body colour and silhouette.
    std::map<std::string, std::vector<std::size_t>> byPlan;
    // One cell stands for each figure: the first key of its standing or moving east view.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!shown[i].turn && shown[i].key == 0 && (shown[i].name == "StandSE" || shown[i].name == "MoveSE") &&
            shown[i].plan != "lotus")
            byPlan[shown[i].plan == "mecha" ? "mecha" : shown[i].plan].push_back(i);
    for (const auto& [plan, members] : byPlan)
        for (std::size_t a = 0; a < members.size(); ++a)
            for (std::size_t b = a + 1; b < members.size(); ++b) {
                const Shown& x = shown[members[a]];
                const Shown& y = shown[members[b]];
                // Figures of one plan may share a colour if their shapes differ, or a shape if
                // their colours differ; heroes and mechas must differ in colour whatever the
                // shape.
                const bool sameColour = near(x.body, y.body, 6);
                const bool sameShape = overlap(crops[members[a]], crops[members[b]]) > 0.95;
                EXPECT_FALSE(sameColour && sameShape) << plan << ": " << x.owner << " and " << y.owner;
                if (plan == "hero" || plan == "mecha") {
                    EXPECT_FALSE(sameColour) << x.owner << " and " << y.owner << " share their body colour";
                }
            }
}

// The map objects' tweened files: the teleport point stands upright though its brushes lie on
// their side, and the effects that end hidden leave nothing once played.
TEST_F(ContactUnits, MapObjectEffectsStandAsDrawnAndEndHidden)
{
    // Gives the bounds of what is drawn in an area, right and bottom exclusive. With nothing drawn
    // they stay inverted at {W, H, 0, 0}, so a right edge below the left one means empty.
    auto box = [&](int x0, int y0, int x1, int y1) {
        int bx0 = W, by0 = H, bx1 = -1, by1 = -1;
        for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(W, x1); ++x)
                if (!empty(x, y)) {
                    bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x), by1 = std::max(by1, y);
                }
        return std::array<int, 4>{bx0, by0, bx1 + 1, by1 + 1};
    };
    // The path-start marker, the coin, the diamond and the energy ball at a few frames.
    const std::vector<ContactCell> list{
        {901246, 0, 20, -45, -75, 45, 75, "teleport point 0"}, {901246, 5, 20, -45, -75, 45, 75, "teleport point 5"},
        {930200, 1, 12, -88, -76, 88, 77, "coin"},           {930200, 2, 12, -88, -76, 88, 77, "coin"},
        {930300, 3, 16, -56, -58, 56, 50, "diamond"},        {930500, 4, 24, -45, -45, 45, 45, "energy ball"},
        {930400, 4, 16, -48, -104, 52, -4, "chest effect"},  {930700, 4, 16, -70, -126, 89, -4, "lotus hit"}};
    // Only page 0 is rendered below, so the whole list has to fit on one page.
    placed = layoutContactCells(list);
    std::string why;
    ASSERT_TRUE(renderPage(placed, 0, "contact_map_objects", why)) << why;
    for (const PlacedCell& p : placed) {
        SCOPED_TRACE(p.cell.label);
        // Searches 8 points beyond the stated box, so that a drawing which spills over shows up in
        // the bounds instead of being cut off.
        const auto b = box(p.ox + p.cell.x0 - 8, p.oy + p.cell.y0 - 8, p.ox + p.cell.x1 + 8, p.oy + p.cell.y1 + 8);
        if (b[2] < b[0]) {
            ADD_FAILURE() << "nothing drawn";
            continue;
        }
        EXPECT_GE(b[0], p.ox + p.cell.x0 - 1);
        EXPECT_LE(b[2], p.ox + p.cell.x1 + 1);
        EXPECT_GE(b[1], p.oy + p.cell.y0 - 1);
        EXPECT_LE(b[3], p.oy + p.cell.y1 + 1);
        if (p.cell.anim == 901246) {
            // Lying on its side it would be 150 wide and 90 high; the search area, 106 wide, would
            // still let it through as too wide and too low.
            EXPECT_NEAR(b[2] - b[0], 90, 3) << "upright: 90 wide";
            EXPECT_NEAR(b[3] - b[1], 150, 3) << "and 150 high";
        }
    }

    // Played once to their end, "createSE" and "hit" leave nothing visible.
    std::vector<std::shared_ptr<velkin::AniDriver>> drivers;
    int completed = 0;
    // At x 200 and 600 the two stated boxes come out at 152 to 252 and 530 to 689, clear of each
    // other and inside the areas searched at the end.
    for (auto [anim, x] : {std::pair<long long, int>{930400, 200}, {930700, 600}}) {
        auto d = velkin::gfGetAniDriverByAnimID(Value(double(anim)));
        ASSERT_TRUE(d) << anim;
        d->setLayer(stageLayer());
        d->setLoc(x, 400);
        d->setCompleteListener([&completed](const std::shared_ptr<norva::DisplayObject>&, const std::string&) { ++completed; });
        d->play(velkin::ANIM_MODE_NORMAL);
        drivers.push_back(d);
    }
    frames(60);
    // Shows that both played through; otherwise an empty picture could also mean an effect that
    // never ended as it should.
    EXPECT_EQ(completed, 2);
    const std::string shot = drawFrame("contact_map_objects_ended.png");
    ASSERT_TRUE(plat::Window::get().capture(shot));
    ASSERT_TRUE(plat::Window::get().readPixels(m_pixels));
    const auto left = box(100, 250, 320, 420), right = box(500, 250, 720, 420);
    EXPECT_LT(left[2], left[0]) << "the chest effect left a drawing";
    EXPECT_LT(right[2], right[0]) << "the lotus hit left a drawing";
    // The drivers go back to the pool only after the pixels are read, so the picture shows how
    // they ended and not what the pool does to them.
    for (auto& d : drivers)
        norva::PoolManager::get().put(d);
}

} // namespace
