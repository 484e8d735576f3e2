// The animation content the build wrote, checked as the players read it: every source row
// against its file and textures, every animation row, view and fixed id through the drivers
// without a warning, and the hero, monster and map object sheets against the numbers of
// SheetTable.h and the structural rules of their families.

#include "games/content/SheetTable.h"
#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/display/Layer.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/FlipPlayer.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/FileSystem.h"
#include "support/GamePools.h"
#include "support/ContentLint.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace velkin;
using norva::PoolManager;
using norva::Value;
using testing_support::FlipSheet;
using testing_support::TweenedV1;

namespace {

// Every fixed animation id the code plays.
constexpr int FIXED_IDS[] = {901246, 901253, 901254, 901257, 901258, 901263, 901266,
                             901269, 901272, 901274, 901275, 901053, 900711};

class ContentLint : public testing_support::DisplayFixture {
protected:
    ContentLint()
    {
        testing_support::renewService("ResourceManager");
        testing_support::renewService("ShaderManager");
        norva::NamedValues::clear();
        testing_support::installGamePools();
        testing_support::loadTexturesFromFiles();
        gfInitAllDataTable();
    }
    ~ContentLint() override
    {
        testing_support::releaseGamePools();
        norva::NamedValues::clear();
        testing_support::renewService("ResourceManager");
    }

    // The animation row of a view, its source row's file and whether it is turned.
    struct Binding {
        long long anim = 0;
        std::string file, name;
        bool turn = false;
    };
    static std::optional<Binding> animBinding(long long anim)
    {
        const Value row = gfGetData(Value(DATA_KEY_ANIM), Value(double(anim)));
        if (!row.isTable())
            return std::nullopt;
        const Value src = gfGetData(Value(DATA_KEY_PLAYER_SRC), row.asTable()->get("srcID"));
        if (!src.isTable())
            return std::nullopt;
        return Binding{anim, src.asTable()->string("file"), row.asTable()->string("name"),
                       row.asTable()->boolean("turn")};
    }
    static std::optional<Binding> viewBinding(long long view, const std::string& name)
    {
        const Value rows = gfGetView(Value(double(view)));
        if (!rows.isTable() || !rows.asTable()->get(name).isTable())
            return std::nullopt;
        return animBinding(static_cast<long long>(rows.asTable()->table(name)->number("viewAnimID")));
    }
    static std::string stemOf(const std::string& file)
    {
        const auto slash = file.rfind('/');
        return file.substr(slash + 1, file.size() - slash - 1 - 4);
    }

    // The rules every unit sheet keeps: one texture named after the file, image records on it,
    // one primitive and one sprite per key, keys rising, none hiding, the frame rate's
    // flip-book end respected.
    static void unitSheetRules(const std::string& what, const std::string& file, const FlipSheet& s)
    {
        SCOPED_TRACE(what + " " + file);
        ASSERT_EQ(s.textures.size(), 1u);
        EXPECT_EQ(s.textures[0], stemOf(file) + ".png");
        for (const FlipSheet::Region& r : s.regions)
            EXPECT_EQ(r.texture, 1);
        for (const FlipSheet::Anim& a : s.anims) {
            SCOPED_TRACE(a.name);
            ASSERT_FALSE(a.frames.empty());
            EXPECT_EQ(a.prims.size(), a.frames.size()) << "one primitive per key";
            EXPECT_EQ(a.sprites.size(), a.frames.size());
            for (std::size_t k = 0; k < a.frames.size(); ++k) {
                EXPECT_EQ(a.frames[k].second, int(k + 1)) << "key i shows sprite i";
                if (k < a.sprites.size()) {
                    EXPECT_EQ(a.sprites[k], (std::pair<int, int>{int(k + 1), 1}));
                }
                if (k > 0) {
                    EXPECT_GT(a.frames[k].first, a.frames[k - 1].first);
                }
            }
            EXPECT_EQ(a.frames.front().first, 0);
            EXPECT_LE(a.frames.back().first, a.length - 1);
            EXPECT_FALSE(s.fps == 24 && (a.length == 10 || a.length == 11))
                << "a 24 fps flip-book of 10 or 11 frames loses its closing key";
        }
    }
    static std::vector<int> keyFrames(const FlipSheet::Anim& a)
    {
        std::vector<int> out;
        for (const auto& f : a.frames)
            out.push_back(f.first);
        return out;
    }
    static std::vector<int> keyImages(const FlipSheet::Anim& a)
    {
        std::vector<int> out;
        for (std::size_t k = 0; k < a.frames.size(); ++k)
            out.push_back(a.keyImage(k) ? a.keyImage(k)->first + 1 : 0);
        return out;
    }
};

TEST_F(ContentLint, EverySourceRowMatchesItsFileAndTextures)
{
    const auto problems = testing_support::lintContentSources();
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

TEST_F(ContentLint, EveryAnimationRowViewAndFixedIdPlaysWithoutAWarning)
{
    log.clear();
    std::size_t rows = 0;
    gfGetData(Value(DATA_KEY_ANIM)).asTable()->forEach([&](const Value& id, const Value&) {
        auto d = gfGetAniDriverByAnimID(id);
        ASSERT_TRUE(d && d->getRealPlayer()) << norva::toText(id);
        PoolManager::get().put(d);
        ++rows;
    });
    gfGetData(Value(DATA_KEY_VIEW)).asTable()->forEach([&](const Value& id, const Value& byName) {
        byName.asTable()->forEach([&](const Value& name, const Value&) {
            auto d = gfGetAniDriverByViewID(id, name);
            ASSERT_TRUE(d && d->getRealPlayer()) << norva::toText(id) << " " << norva::toText(name);
            PoolManager::get().put(d);
        });
    });
    for (int id : FIXED_IDS) {
        auto d = gfGetAniDriverByAnimID(Value(id));
        ASSERT_TRUE(d && d->getRealPlayer()) << id;
        PoolManager::get().put(d);
    }
    EXPECT_GT(rows, 900u) << "the animation rows of the data set and its content";
    for (const auto& line : log.lines())
        EXPECT_TRUE(line.text.find("[error]") == std::string::npos && line.text.find("[warn]") == std::string::npos)
            << line.text;
}

TEST_F(ContentLint, HeroSheetsKeepTheirNumbersAndTheirFamilysRules)
{
    std::string hero4MechaStem;
    std::optional<FlipSheet> hero4Mecha;
    for (const content_table::HeroSheet& h : content_table::HEROES) {
        const std::string what = "hero " + std::to_string(h.hero) + (h.mecha ? " mecha" : " hero") + " form";
        SCOPED_TRACE(what);
        auto b = viewBinding(510000 + 10 * h.hero + (h.mecha ? 2 : 1), "StandSE");
        ASSERT_TRUE(b);
        const std::string folder = "games/r/ani/chr/" + std::to_string(h.hero) + "/f/";
        EXPECT_EQ(b->file.rfind(folder, 0), 0u) << b->file;
        std::string why;
        auto s = testing_support::readFlipSheet(b->file, why);
        ASSERT_TRUE(s) << why;
        unitSheetRules(what, b->file, *s);
        EXPECT_EQ(s->fps, 16);
        std::vector<std::string> names;
        for (const auto& a : s->anims)
            names.push_back(a.name);
        std::vector<std::string> want{"AttackNE", "AttackSE", "StandF", "StandNE", "StandSE"};
        if (h.mecha)
            want.erase(want.begin() + 2);
        EXPECT_EQ(names, want);
        EXPECT_EQ(int(s->regions.size()), h.images);
        // Each animation's images are a run of the records, in animation order.
        int next = 1;
        for (const auto& a : s->anims) {
            const auto shown = keyImages(a);
            const int lo = *std::min_element(shown.begin(), shown.end());
            const int hi = *std::max_element(shown.begin(), shown.end());
            EXPECT_EQ(lo, next) << a.name;
            next = hi + 1;
            // The first key at 0, the closing key at length - 1 repeating the image before it.
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(a.frames.back().first, a.length - 1) << a.name;
            EXPECT_EQ(shown.back(), shown[shown.size() - 2]) << a.name;
            EXPECT_EQ(a.prims.back(), a.prims[a.prims.size() - 2]) << a.name;
            for (std::size_t k = 0; k + 1 < a.frames.size(); ++k) {
                const int stay = a.frames[k + 1].first - a.frames[k].first + (k + 2 == a.frames.size() ? 1 : 0);
                EXPECT_TRUE(stay >= 1 && stay <= 4) << a.name << " key " << k;
            }
            std::set<std::pair<int, int>> distinct;
            for (const auto& r : a.quads)
                distinct.insert({r.x0 * 10000 + r.y0, r.x1 * 10000 + r.y1});
            EXPECT_EQ(distinct.size(), a.quads.size()) << a.name << ": images of one rectangle share it";
        }
        EXPECT_EQ(next, h.images + 1);
        const auto* attackNE = s->anim("AttackNE");
        const auto* attackSE = s->anim("AttackSE");
        const auto* standNE = s->anim("StandNE");
        const auto* standSE = s->anim("StandSE");
        ASSERT_TRUE(attackNE && attackSE && standNE && standSE);
        EXPECT_EQ(attackSE->length, h.attackFrames);
        EXPECT_EQ(int(attackSE->frames.size()), h.attackKeys);
        EXPECT_EQ(standSE->length, h.standFrames);
        EXPECT_EQ(int(standSE->frames.size()), h.standKeys);
        EXPECT_EQ(keyFrames(*attackNE), keyFrames(*attackSE)) << "NE and SE keys alike";
        EXPECT_EQ(keyFrames(*standNE), keyFrames(*standSE));
        EXPECT_EQ(attackNE->length, attackSE->length);
        EXPECT_EQ(standNE->length, standSE->length);
        if (const auto* front = s->anim("StandF")) {
            EXPECT_EQ(front->length, h.frontFrames);
            EXPECT_EQ(int(front->frames.size()), h.frontKeys);
            if (h.hero == 9) {
                EXPECT_NE(front->length, standSE->length);
                const auto shown = keyImages(*standSE);
                std::vector<int> rel;
                for (int i : shown)
                    rel.push_back(i - shown.front() + 1);
                EXPECT_EQ(rel, (std::vector<int>{1, 2, 3, 4, 3, 3}));
            } else {
                EXPECT_EQ(keyFrames(*front), keyFrames(*standSE)) << "StandF keyed as the stand views";
            }
            const FlipSheet::Rect f = front->extent();
            EXPECT_TRUE(-f.x0 >= content_table::FRONT_LEFT.min && -f.x0 <= content_table::FRONT_LEFT.max) << f.x0;
            EXPECT_TRUE(f.x1 >= content_table::FRONT_RIGHT.min && f.x1 <= content_table::FRONT_RIGHT.max) << f.x1;
            EXPECT_TRUE(-f.y0 >= content_table::FRONT_ABOVE.min && -f.y0 <= content_table::FRONT_ABOVE.max) << f.y0;
            EXPECT_TRUE(f.y1 >= content_table::FRONT_BELOW.min && f.y1 <= content_table::FRONT_BELOW.max) << f.y1;
        } else {
            EXPECT_TRUE(h.mecha);
        }
        FlipSheet::Rect u = s->anims.front().extent();
        for (const auto& a : s->anims) {
            const auto e = a.extent();
            u = {std::min(u.x0, e.x0), std::min(u.y0, e.y0), std::max(u.x1, e.x1), std::max(u.y1, e.y1)};
        }
        EXPECT_EQ((std::array<int, 4>{u.x0, u.x1, u.y0, u.y1}), (std::array<int, 4>{h.x0, h.x1, h.y0, h.y1}));
        const auto [tw, th] = testing_support::textureSize(b->file.substr(0, b->file.rfind('/') + 1) + s->textures[0]);
        EXPECT_TRUE(tw >= 450 && tw <= 1022 && th >= 236 && th <= 522 && tw % 2 == 0 && th % 2 == 0)
            << tw << " x " << th;
        EXPECT_EQ(s->avatar.at("body"), std::vector<int>{1});
        for (const char* part : {"head", "weapon", "hand", "foot"})
            EXPECT_TRUE(s->avatar.at(part).empty()) << part;
        const std::string stem = stemOf(b->file);
        if (h.hero == 4 && h.mecha) {
            hero4MechaStem = stem;
            hero4Mecha = s;
        }
        if (h.hero == 12 && h.mecha) {
            ASSERT_TRUE(hero4Mecha);
            EXPECT_EQ(stem, hero4MechaStem.substr(0, hero4MechaStem.size() - 3) + "002");
            EXPECT_EQ(hero4MechaStem.substr(hero4MechaStem.size() - 3), "001");
            ASSERT_EQ(s->anims.size(), hero4Mecha->anims.size());
            for (std::size_t i = 0; i < s->anims.size(); ++i) {
                EXPECT_EQ(keyFrames(s->anims[i]), keyFrames(hero4Mecha->anims[i]));
                ASSERT_EQ(s->anims[i].quads.size(), hero4Mecha->anims[i].quads.size());
                for (std::size_t q = 0; q < s->anims[i].quads.size(); ++q) {
                    const auto& a = s->anims[i].quads[q];
                    const auto& o = hero4Mecha->anims[i].quads[q];
                    EXPECT_TRUE(a.x0 == o.x0 && a.x1 == o.x1 && a.y0 == o.y0 + 1 && a.y1 == o.y1 + 1)
                        << "one point lower";
                }
            }
        } else {
            EXPECT_EQ(stem.substr(stem.size() - 3), "001");
        }
    }
}

TEST_F(ContentLint, MonsterSheetsKeepTheirNumbersAndTheirFamilysRules)
{
    std::string monster14Stem;
    for (const content_table::MonsterSheet& m : content_table::MONSTERS) {
        const std::string what = "monster " + std::to_string(m.monster);
        SCOPED_TRACE(what);
        // The sheet a monster's "MoveSE" plays (place 1 of its view set in the id plan).
        auto b = animBinding(920000 + 100 * m.monster + 1);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->name, "MoveSE");
        EXPECT_FALSE(b->turn);
        EXPECT_EQ(b->file.rfind("games/r/ani/chr/108/f/", 0), 0u) << b->file;
        std::string why;
        auto s = testing_support::readFlipSheet(b->file, why);
        ASSERT_TRUE(s) << why;
        unitSheetRules(what, b->file, *s);
        const std::string stem = stemOf(b->file);
        const std::string prefix = m.prefix;
        EXPECT_EQ(stem.substr(0, prefix.size()), prefix);
        if (prefix.empty()) {
            EXPECT_TRUE(stem.rfind("M_", 0) != 0 && stem.rfind("m_", 0) != 0) << stem;
        }
        const std::string word = stem.substr(0, stem.size() - 3), variant = stem.substr(stem.size() - 3);
        if (m.monster == 14)
            monster14Stem = word;
        if (m.monster == 15 || m.monster == 16) {
            EXPECT_EQ(word, monster14Stem);
            EXPECT_EQ(variant, m.monster == 15 ? "002" : "003");
        } else {
            EXPECT_EQ(variant, "001");
        }
        EXPECT_EQ(s->fps, m.fps);
        ASSERT_EQ(s->anims.size(), 1u);
        const FlipSheet::Anim& a = s->anims[0];
        const int n = m.images, l = m.frames;
        EXPECT_EQ(a.name, "MoveSE");
        EXPECT_EQ(l, 2 * n);
        EXPECT_EQ(a.length, l);
        EXPECT_EQ(int(s->regions.size()), n);
        ASSERT_EQ(int(a.frames.size()), n + 1);
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(a.frames[std::size_t(i - 1)].first, 2 * (i - 1));
        EXPECT_EQ(a.frames.back().first, l - 1);
        EXPECT_EQ(int(a.prims.size()), n + 1);
        EXPECT_EQ(a.prims[std::size_t(n)], a.prims[std::size_t(n - 1)]) << "the closing key shows image N again";
        std::vector<int> want;
        for (int i = 1; i <= n; ++i)
            want.push_back(i);
        want.push_back(n);
        EXPECT_EQ(keyImages(a), want);
        EXPECT_EQ(int(a.quads.size()), m.shared ? n - 1 : n);
        const auto e = a.extent();
        EXPECT_EQ((std::array<int, 4>{e.x0, e.x1, e.y0, e.y1}), (std::array<int, 4>{m.x0, m.x1, m.y0, m.y1}));
        EXPECT_EQ(testing_support::textureSize("games/r/ani/chr/108/f/" + s->textures[0]),
                  (std::pair<int, int>{m.textureW, m.textureH}));
        if (m.monster == 11) {
            for (const auto& [part, slots] : s->avatar)
                EXPECT_TRUE(slots.empty()) << part;
            EXPECT_EQ(a.keyImage(0)->second.y1, 43) << "the first image reaches 43 below the origin";
        } else {
            EXPECT_EQ(s->avatar.at("body"), std::vector<int>{1});
        }
        if (m.monster == 32) {
            EXPECT_EQ(a.keyImage(0)->second.y1, -25) << "the first image ends 25 above the origin";
        }
    }
}

TEST_F(ContentLint, MapObjectsKeepTheirNumbers)
{
    for (const content_table::MapSheet& m : content_table::MAP_SHEETS) {
        SCOPED_TRACE(m.file);
        std::string why;
        auto s = testing_support::readFlipSheet(m.file, why);
        ASSERT_TRUE(s) << why;
        EXPECT_EQ(s->fps, 16);
        EXPECT_EQ(int(s->regions.size()), m.images);
        EXPECT_EQ(s->textures, std::vector<std::string>{stemOf(m.file) + ".png"});
        EXPECT_EQ(testing_support::textureSize("games/r/ani/map/" + s->textures[0]),
                  (std::pair<int, int>{m.textureW, m.textureH}));
        if (m.allTurned) {
            for (const auto& r : s->regions)
                EXPECT_TRUE(r.turned);
        }
        ASSERT_EQ(int(s->anims.size()), m.animCount);
        for (int i = 0; i < m.animCount; ++i) {
            const content_table::MapAnim& want = m.anims[std::size_t(i)];
            const FlipSheet::Anim* a = s->anim(want.name);
            ASSERT_TRUE(a) << want.name;
            EXPECT_EQ(a->length, want.frames) << want.name;
            ASSERT_EQ(int(a->frames.size()), want.keyCount) << want.name;
            for (int k = 0; k < want.keyCount; ++k) {
                EXPECT_EQ(a->frames[std::size_t(k)].first, want.keys[std::size_t(k)].frame) << want.name;
                EXPECT_EQ(a->keyImage(std::size_t(k))->first + 1, want.keys[std::size_t(k)].image) << want.name;
            }
            const auto e = a->extent();
            EXPECT_EQ((std::array<int, 4>{e.x0, e.x1, e.y0, e.y1}), (std::array<int, 4>{want.x0, want.x1, want.y0, want.y1}))
                << want.name;
        }
    }
    for (const content_table::TweenedObject& o : content_table::TWEENED_OBJECTS) {
        SCOPED_TRACE(o.file);
        std::string why;
        auto t = testing_support::readTweenedV1(o.file, why);
        ASSERT_TRUE(t) << why;
        EXPECT_EQ(t->fps, o.fps);
        EXPECT_EQ(t->texture, "png/" + stemOf(o.file) + ".png");
        EXPECT_EQ(testing_support::textureSize("games/r/ani/map/" + t->texture),
                  (std::pair<int, int>{o.textureW, o.textureH}));
        // Brushes by kind, in list order.
        std::size_t b = 0;
        for (int k = 0; k < o.brushKinds; ++k)
            for (int i = 0; i < o.brushes[std::size_t(k)].count; ++i, ++b) {
                ASSERT_LT(b, t->brushes.size());
                EXPECT_EQ(t->brushes[b].w, o.brushes[std::size_t(k)].w) << "brush " << b + 1;
                EXPECT_EQ(t->brushes[b].h, o.brushes[std::size_t(k)].h) << "brush " << b + 1;
                EXPECT_EQ(t->brushes[b].turned, o.brushes[std::size_t(k)].turned) << "brush " << b + 1;
            }
        EXPECT_EQ(b, t->brushes.size());
        ASSERT_EQ(t->anims.size(), 1u);
        const TweenedV1::Anim& a = t->anims[0];
        EXPECT_EQ(a.name, o.anim);
        EXPECT_EQ(a.length, o.frames);
        EXPECT_EQ(int(a.layers.size()), o.layers);
        // Every shown entry: a full transform, rotation 0; a hidden one none. The drawing stays
        // within the extent (a point for the brushes' half-point edges).
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& layer : a.layers) {
            int last = 0;
            int previousBrush = 0;
            for (const auto& e : layer) {
                EXPECT_EQ(e.start, last) << "entries follow each other";
                last = e.start + e.length;
                if (e.id == -1) {
                    EXPECT_TRUE(e.transform.empty());
                    continue;
                }
                ASSERT_EQ(e.transform.size(), 9u);
                EXPECT_EQ(e.transform[2], 0) << "rotation";
                ASSERT_TRUE(e.id >= 1 && std::size_t(e.id) <= t->brushes.size());
                const auto& br = t->brushes[std::size_t(e.id) - 1];
                const double w = (br.turned ? br.h : br.w) * e.transform[3], h = (br.turned ? br.w : br.h) * e.transform[4];
                x0 = std::min(x0, e.transform[0] - w / 2);
                x1 = std::max(x1, e.transform[0] + w / 2);
                y0 = std::min(y0, e.transform[1] - h / 2);
                y1 = std::max(y1, e.transform[1] + h / 2);
                if (previousBrush && stemOf(o.file) != "gold") {
                    EXPECT_LT(e.id, previousBrush) << "falling brush order";
                }
                previousBrush = e.id;
            }
            EXPECT_EQ(last, a.length) << "the layer lasts the animation";
        }
        EXPECT_NEAR(x0, o.x0, 1);
        EXPECT_NEAR(x1, o.x1, 1);
        EXPECT_NEAR(y0, o.y0, 1);
        EXPECT_NEAR(y1, o.y1, 1);
    }
}

TEST_F(ContentLint, ViewsBindTheDrawingsTheGameAsksFor)
{
    // Heroes: west views mirror the east drawings; the front view is the hero form's own.
    struct ViewCase {
        long long view;
        const char* name;
        const char* anim;
        bool turn;
    };
    std::vector<ViewCase> cases;
    for (int hero = 1; hero <= 12; ++hero) {
        const long long v = 510000 + 10 * hero + 1;
        cases.push_back({v, "StandSW", "StandSE", true});
        cases.push_back({v, "StandSE", "StandSE", false});
        cases.push_back({v, "StandNW", "StandNE", true});
        cases.push_back({v, "AttackNW", "AttackNE", true});
        cases.push_back({v, "AttackSE", "AttackSE", false});
        cases.push_back({v, "StandF", "StandF", false});
        cases.push_back({v + 1, "StandSW", "StandSE", true});
        cases.push_back({v + 1, "AttackNE", "AttackNE", false});
    }
    for (int kind = 1; kind <= 9; ++kind) {
        const long long v = 520000 + kind;
        cases.push_back({v, "MoveSE", "MoveSE", false});
        cases.push_back({v, "MoveNE", "MoveSE", false});
        cases.push_back({v, "MoveSW", "MoveSE", true});
        cases.push_back({v, "MoveNW", "MoveSE", true});
    }
    cases.push_back({500002, "StandF", "StandSE", false});
    cases.push_back({500002, "HurtF", "HurtSE", false});
    for (const ViewCase& c : cases) {
        auto b = viewBinding(c.view, c.name);
        ASSERT_TRUE(b) << c.view << " " << c.name;
        EXPECT_EQ(b->name, c.anim) << c.view << " " << c.name;
        EXPECT_EQ(b->turn, c.turn) << c.view << " " << c.name;
    }
    EXPECT_EQ(viewBinding(500002, "StandF")->file, "games/r/ani/map/lianhua001.dat");
    // Every item view set holds "ItemStand"; the path-start marker plays the teleport point.
    gfGetData(Value(DATA_KEY_VIEW)).asTable()->forEach([&](const Value& id, const Value& byName) {
        if (id.asNumber() >= 540000 && id.asNumber() < 541000) {
            EXPECT_TRUE(byName.asTable()->get("ItemStand").isTable()) << norva::toText(id);
            auto b = viewBinding(static_cast<long long>(id.asNumber()), "ItemStand");
            EXPECT_TRUE(b && b->file.rfind("games/r/ani/map/", 0) == 0) << norva::toText(id);
        }
    });
    auto start = animBinding(901246);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->file, "games/r/ani/map/chuansongdian.dat");
    EXPECT_EQ(start->name, "GW_CS");
}

} // namespace

namespace {

// The image a flip-book driver shows now (from 1), 0 for none.
int shownImage(const velkin::AniDriver& d, const FlipSheet::Anim& a)
{
    const auto flip = d.player() ? d.player()->flipPlayer() : nullptr;
    if (!flip || !flip->getIndex())
        return 0;
    const int sprite = flip->getIndex();
    if (sprite < 1 || std::size_t(sprite) > a.sprites.size())
        return 0;
    return a.prims[std::size_t(a.sprites[std::size_t(sprite) - 1].first) - 1].first;
}

// The runs of one image in a row, in player steps, over `frames` frames of the 60 Hz loop.
std::vector<std::pair<int, int>> imageRuns(testing_support::ActionRootScope& root, const velkin::AniDriver& d,
                                           const FlipSheet::Anim& a, double fps, int frames)
{
    std::vector<std::pair<int, int>> runs;
    int current = shownImage(d, a), length = 1;
    for (int i = 0; i < frames; ++i) {
        root.frames(1);
        const int now = shownImage(d, a);
        if (now == current) {
            ++length;
            continue;
        }
        runs.emplace_back(current, int(std::lround(length * fps / 60)));
        current = now;
        length = 1;
    }
    return runs;
}

} // namespace

TEST_F(ContentLint, AMonsterLoopShowsItsLastImageForThreeStepsThenTheFirst)
{
    // Monster 2: 12 frames of 6 images at 16 fps.
    auto d = PoolManager::get().getExAs<AniDriver>("cAniDriver", Value(920201.0));
    ASSERT_TRUE(d && d->player());
    std::string why;
    auto s = testing_support::readFlipSheet(animBinding(920201)->file, why);
    ASSERT_TRUE(s) << why;
    ASSERT_EQ(s->anims[0].length, 12);
    d->setLayer(norva::Layer::create());
    d->play(ANIM_MODE_LOOP);
    const auto runs = imageRuns(root, *d, s->anims[0], 16, 60 * 13 * 3 / 16);
    // Skip the first, cut run; then a whole cycle: images 1 to 5 two steps each, 6 three, 1 again.
    std::vector<std::pair<int, int>> cycle;
    for (std::size_t i = 1; i < runs.size() && cycle.size() < 7; ++i)
        if (!cycle.empty() || runs[i].first == 1)
            cycle.push_back(runs[i]);
    EXPECT_EQ(cycle, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {1, 2}}));
    PoolManager::get().put(d);
}

TEST_F(ContentLint, ALoopedOneFrameAnimationHoldsItsImage)
{
    // The chest's "ItemMove" plays "CloseSE", one frame long.
    auto d = PoolManager::get().getExAs<AniDriver>("cAniDriver", Value(930401.0));
    ASSERT_TRUE(d && d->player());
    EXPECT_EQ(d->name(), "CloseSE");
    std::string why;
    auto s = testing_support::readFlipSheet("games/r/ani/map/baoxiang001.dat", why);
    ASSERT_TRUE(s) << why;
    d->setLayer(norva::Layer::create());
    d->play(ANIM_MODE_LOOP);
    for (int i = 0; i < 40; ++i) {
        root.frames(1);
        ASSERT_EQ(shownImage(*d, *s->anim("CloseSE")), 1) << "frame " << i;
    }
    PoolManager::get().put(d);
}

TEST_F(ContentLint, ANameThatDiffersOnlyInCaseFindsNothingAndLogs)
{
    // The loaded table is read-only: the forged row goes into a copy that replaces it.
    auto anims = gfGetData(Value(DATA_KEY_ANIM)).asTable()->copy();
    const Value lotus = gfGetData(Value(DATA_KEY_ANIM), Value(930100.0));
    ASSERT_TRUE(lotus.isTable());
    gfInitOneDataTable(Value(DATA_KEY_ANIM), Value(anims));
    anims->set(Value(1.0), norva::Table::record({{"srcID", lotus.asTable()->get("srcID")},
                                                 {"name", "standse"},
                                                 {"turn", false},
                                                 {"layerGroup", ""},
                                                 {"scale", 1}}));
    log.clear();
    auto d = gfGetAniDriverByAnimID(Value(1.0));
    EXPECT_FALSE(d && d->getRealPlayer());
    EXPECT_TRUE(log.contains("no such anim:"));
    EXPECT_TRUE(log.contains("AniDriver loadFromData err!"));
}
