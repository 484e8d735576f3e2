/*
 * Loads flip-book sheets from table text and checks the decks, index curves and texture list that
 * come out of them. Numbers travel by one-based index: a frame names a sprite, a sprite names a
 * run of pairs, a pair joins a region to a quad, and a region names a texture slot. The fixture's
 * loader answers from memory and notes the requested paths, so texture naming is tested without
 * real assets. Later cases cover cloning, the return of parts to their pools, and input that is
 * refused or merely shows nothing.
 */
#include "norva/factory/FlipSprite.h"
#include "norva/globals/PoolConfig.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/Image.h"
#include "support/AnimFixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace norva;
using anim_fixtures::corners;
using anim_fixtures::literal;

namespace {

// A region takes six numbers: texture slot, two corners and a flag that turns the picture. The
// quad list opens with its count, and each quad with a code, 4 or 8, equal to the coordinates that
// follow it. Pairs read region then quad, so 3, 1 puts region 3 on quad 1. Sprites read first pair
// then number of pairs, so 2, 2 draws pairs 2 and 3. Frames read start tick then sprite, with -1
// for a hidden stretch.
const char* kSheet = R"({
  source = { fps = 16, textures = { "hero.png", "extra.png" },
    uvRects = { 1, 0, 0, 0.5, 0.5, 0,
                1, 0.5, 0, 1, 0.25, 1,
                2, 0, 0, 1, 1, 0 } },
  anim = {
    { name = "StandSE", length = 6,
      spriteDeck = { quads = { 2, 4, -10, -20, 10, 0, 8, 0, 0, 4, 0, 4, 4, 0, 4 },
                     prims = { 1, 1, 2, 2, 3, 1 },
                     sprites = { 1, 1, 2, 2 } },
      frames = { 0, 1, 2, 2, 4, -1 } },
    { name = "AttackNE", length = 2,
      spriteDeck = { quads = { 1, 4, 0, 0, 2, 2 }, prims = { 3, 1 }, sprites = { 1, 1 } },
      frames = { 0, 1 } } },
  avatar = { body = { 1 }, head = { 2 } } })";

// The sheet above with one animation's parts replaced.
std::string sheetWith(const std::string& quads, const std::string& prims, const std::string& sprites,
                      const std::string& frames, const std::string& uvRects = "1, 0, 0, 1, 1, 0")
{
    // The lists go between the braces as given, so a test can pass one of the wrong length. With a
    // single texture, and a single region by default, any index above 1 for either is out of
    // range.
    return R"({ source = { fps = 16, textures = { "hero.png" }, uvRects = { )" + uvRects +
           R"( } }, anim = { { name = "A", length = 4, spriteDeck = { quads = { )" + quads +
           " }, prims = { " + prims + " }, sprites = { " + sprites + " } }, frames = { " + frames +
           " } } } }";
}

// Holds the temporary folder, the captured log and the list of requested paths that the cases
// inspect after a load.
class FlipSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pools are set up before a sheet is made, because its decks, curves and texture list
        // are taken from them.
        auto c = PoolConfig::create()->getConfig();
        PoolManager::get().init(c.limits, c.registration);
        plat::Image img;
        img.width = 4;
        img.height = 2;
        // 4 by 2 pixels at four bytes each makes the 32 bytes.
        img.pixels.assign(32, 200);
        const std::string png = dir.file("a.png");
        ASSERT_TRUE(plat::writePng(img, png));
        const std::string bytes = testing_support::readFileBytes(png);
        // Paths under "tex/" receive the small image and any other prefix fails, so a test picks
        // success or failure through the prefix it loads with.
        TextureManager::setFileLoader(
            [this, bytes](const std::string& path, TextureManager::BytesCallback done) {
                // Noted before the answer is chosen, so failed requests are listed too.
                requested.push_back(path);
                if (path.starts_with("tex/"))
                    done(bytes, false);
                else
                    done(std::nullopt, true);
            });
        // Set to the opposite of the Linear filter that a sheet's textures are expected to have,
        // so the filter check cannot pass on the manager's own setting.
        TextureManager::get().setFilter(plat::TextureFilter::Nearest);
    }
    void TearDown() override
    {
    }

    // Returns the sheet even when the data is refused; the result is in loaded, which the next
    // call overwrites.
    std::shared_ptr<FlipSprite> load(const std::string& text)
    {
        auto sheet = FlipSprite::create();
        loaded = sheet->LoadFromData(literal(text), "tex/");
        return sheet;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::vector<std::string> requested;
    bool loaded = false;
};

} // namespace

TEST_F(FlipSpriteTest, DecksHoldEveryRegionAndTheAnimationsOwnGeometry)
{
    auto sheet = load(kSheet);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(sheet->getFps(), 16);
    EXPECT_EQ(sheet->getExDecks().size(), 2u);
    auto deck = sheet->getDeck("StandSE");
    ASSERT_TRUE(deck);
    // The sprites of "StandSE" and "AttackNE" use different regions, yet both decks hold all
    // three, which keeps a region's index the same in each deck.
    EXPECT_EQ(deck->uvCount(), 3u) << "every region of the file";
    EXPECT_EQ(sheet->getDeck("AttackNE")->uvCount(), 3u);
    EXPECT_EQ(deck->textureList(), sheet->getTextureList());

    auto one = corners(*deck, 1);
    ASSERT_EQ(one.size(), 4u);
    // The quad is -10, -20, 10, 0. Its low x becomes -10.5 and its low y -20.5, while the opposite
    // corner stays at 10, 0.
    EXPECT_DOUBLE_EQ(one[0].x, -10.5) << "minimum edges move out by half a point";
    EXPECT_DOUBLE_EQ(one[0].y, -20.5);
    EXPECT_DOUBLE_EQ(one[2].x, 10);
    EXPECT_DOUBLE_EQ(one[2].y, 0);
    EXPECT_FLOAT_EQ(one[2].u, 0.5f);

    auto two = corners(*deck, 2);
    // Two pairs of four corners give eight, with pair 2 in places 0 to 3 and pair 3 in places 4 to
    // 7.
    ASSERT_EQ(two.size(), 8u) << "sprite 2 draws pairs 2 and 3";
    // In a free quad only the first corner moves, from 0, 0 to -0.5, -0.5; the fourth stays at x 0
    // although that is also a lowest edge.
    const double freeQuad[8] = {-0.5, -0.5, 4, 0, 4, 4, 0, 4};
    // Region 2 spans u 0.5 to 1 and v 0 to 0.25 with its flag set, so the second corner advances
    // along v instead of u.
    const float turnedUV[8] = {0.5f, 0, 0.5f, 0.25f, 1, 0.25f, 1, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(two[k].x, freeQuad[2 * k]) << k;
        EXPECT_DOUBLE_EQ(two[k].y, freeQuad[2 * k + 1]) << k;
        EXPECT_FLOAT_EQ(two[k].u, turnedUV[2 * k]) << k;
        EXPECT_FLOAT_EQ(two[k].v, turnedUV[2 * k + 1]) << k;
    }
    // Place 4 is the first corner of pair 3, whose region 3 names slot 2, although pair 2 of the
    // same sprite draws from slot 1.
    EXPECT_FLOAT_EQ(two[4].slot, 2) << "each region draws with its own slot";
}

TEST_F(FlipSpriteTest, IndexCurvesAreFlatWithAClosingKeyAtTheLength)
{
    auto sheet = load(kSheet);
    auto curve = sheet->getCurve("StandSE");
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->getKeyCount(), 4u);
    // Ticks 0, 2 and 4 are divided by the 16 fps; the fourth key closes the curve at the length of
    // 6 ticks.
    const double times[] = {0, 2.0 / 16, 4.0 / 16, 6.0 / 16};
    // The first number is the sprite and the second is 1 while something shows. A hidden frame is
    // -1, 0, 0, and the closing key repeats the last frame.
    const plat::AnimCurveVec::Values values[] = {{1, 1, 0}, {2, 1, 0}, {-1, 0, 0}, {-1, 0, 0}};
    for (std::size_t k = 1; k <= 4; ++k) {
        EXPECT_DOUBLE_EQ(curve->getKey(k)->time, times[k - 1]);
        EXPECT_EQ(curve->getKey(k)->value, values[k - 1]) << k;
        EXPECT_EQ(curve->getKey(k)->mode, plat::Ease::Flat);
    }
    EXPECT_DOUBLE_EQ(curve->length, 6.0 / 16);
    // Tick 3 lies between the keys at 2 and 4. Flat keys hold the earlier value, so sprite 2 is
    // read and not a blend with -1.
    EXPECT_EQ(curve->getValueAtTime(3.0 / 16)[0], 2);
}

TEST_F(FlipSpriteTest, LengthsAreProductsOfTicksAndTheIntervalAsThePlayersEndTestReadsThem)
{
    auto sheet = load(R"({ source = { fps = 24, textures = {}, uvRects = {} }, anim = {
        { name = "t10", length = 10, frames = { 0, -1 } }, { name = "t11", length = 11, frames = { 0, -1 } },
        { name = "t12", length = 12, frames = { 0, -1 } }, { name = "t16", length = 16, frames = { 0, -1 } } } })");
    ASSERT_TRUE(loaded);
    const double interval = 1.0 / 24;
    for (int n : {10, 11, 12, 16}) {
        auto curve = sheet->getCurve("t" + std::to_string(n));
        ASSERT_TRUE(curve);
        // Compared exactly, since a length differing in its last bit could change the end test
        // below.
        EXPECT_EQ(curve->length, n * interval);
        // Adds the interval n times, as a player stepping through the animation would. Rounding
        // makes this sum differ from the product for some counts, which decides whether t > length
        // is already true after n steps.
        double t = 0;
        for (int k = 0; k < n; ++k)
            t += interval;
        EXPECT_EQ(t > curve->length, n == 10 || n == 11)
            << "a sum of " << n << " intervals passes the length only for the stated 10 and 11 ticks";
    }
}

TEST_F(FlipSpriteTest, TexturesArePrefixedFilteredAndSharedByEveryDeckOfTheFile)
{
    auto sheet = load(kSheet);
    // Two decks use the textures, but each path is requested once, in the order of the file.
    EXPECT_EQ(requested, (std::vector<std::string>{"tex/hero.png", "tex/extra.png"}));
    auto list = sheet->getTextureList();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->getTexture(1)->width(), 4);
    EXPECT_EQ(list->getTexture(1)->minFilter(), plat::TextureFilter::Linear);

    auto replacement = plat::Texture::create();
    // The new texture is read back through a deck, which works only while the decks share the
    // sheet's list and do not hold copies of it.
    sheet->setTexture(1, replacement);
    EXPECT_EQ(sheet->getDeck("AttackNE")->textureList()->getTexture(1), replacement);
    auto head = plat::Texture::create();
    // The avatar map gives "head" slot 2, so the single texture passed lands there.
    sheet->setAvatar("head", {head});
    EXPECT_EQ(list->getTexture(2), head) << "the i-th texture goes to the i-th slot of the part";
    sheet->setAvatar("weapon", {plat::Texture::create()});
    EXPECT_EQ(list->getTexture(2), head) << "a part the map lacks changes nothing";

    // A failed texture does not fail the load: the sheet still reports success, and the
    // 1-pixel-wide image stands in the slot.
    auto missing = FlipSprite::create();
    ASSERT_TRUE(missing->LoadFromData(literal(kSheet), "gone/"));
    EXPECT_EQ(missing->getTextureList()->getTexture(1)->width(), 1)
        << "a missing texture shows the empty image";
    EXPECT_TRUE(log.contains("texture failed to load: gone/hero.png"));

    // Slot 2 of the original holds the replaced head by now, so finding extra.png in the copy
    // shows that it was loaded from the names and not from the current slots.
    auto copy = sheet->Clone();
    ASSERT_TRUE(copy->getCurve("StandSE"));
    EXPECT_NE(copy->getTextureList(), list);
    EXPECT_EQ(copy->getTextureList()->getTexture(2),
              TextureManager::get().getTexture("tex/extra.png", std::nullopt))
        << "the copy loads the same textures through the manager";
}

TEST_F(FlipSpriteTest, ResetGivesEverythingBackToItsPoolAndTheSheetIsNotLoadedAgain)
{
    auto sheet = load(kSheet);
    sheet->reset();
    // Two animations give back one deck and one curve each, along with the one list they shared.
    EXPECT_EQ(PoolManager::get().pendingCount("cExDeck"), 2u);
    EXPECT_EQ(PoolManager::get().pendingCount("cCurveVec"), 2u);
    EXPECT_EQ(PoolManager::get().pendingCount("cTextureList"), 1u);
    EXPECT_FALSE(sheet->getDeck("StandSE"));
    EXPECT_FALSE(sheet->getTextureList());
    EXPECT_TRUE(sheet->getFlashData().isNil());
    // The texture list went back to its pool, so a second load on the same object is refused;
    // loading again takes a new sheet from the pool or from create.
    EXPECT_FALSE(sheet->LoadFromData(literal(kSheet), "tex/"));
    EXPECT_TRUE(log.contains("without a texture list"));

    auto pooled = PoolManager::get().getAs<FlipSprite>("cFlipBookSprite");
    ASSERT_TRUE(pooled) << "the framework's flip-book sheet context";
    EXPECT_TRUE(pooled->LoadFromData(literal(kSheet), "tex/"));
}

TEST_F(FlipSpriteTest, BadInputIsRefusedOrShowsNothingWithALog)
{
    // For each bad text, says whether the load still succeeds, what must be logged and what the
    // sheet then shows. Broken list structure refuses the whole sheet, while a bad reference
    // between sound lists only blanks what uses it.
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        const char* logged;
        std::function<void(const FlipSprite&)> check;
    } cases[] = {
        {"an unknown geometry code", sheetWith("1, 5, 0, 0, 1, 1", "1, 1", "1, 1", "0, 1"), false,
         "unknown geometry code", nullptr},
        {"a quad count larger than its records", sheetWith("9, 4, 0, 0, 1, 1", "1, 1", "1, 1", "0, 1"), false,
         "quad count", nullptr},
        {"a record cut short", sheetWith("1, 8, 0, 0, 1, 1", "1, 1", "1, 1", "0, 1"), false, "cut short",
         nullptr},
        {"uvRects not whole records",
         sheetWith("1, 4, 0, 0, 1, 1", "1, 1", "1, 1", "0, 1", "1, 0, 0, 1, 1, 0, 1"), false, "records of 6",
         nullptr},
        {"pairs of an odd length", sheetWith("1, 4, 0, 0, 1, 1", "1, 1, 1", "1, 1", "0, 1"), false,
         "odd length", nullptr},
        {"no source", R"({ anim = {} })", false, "no source", nullptr},
        {"a frame rate of 0", R"({ source = { fps = 0 }, anim = {} })", false, "fps", nullptr},
        {"a pair naming a missing region", sheetWith("1, 4, 0, 0, 1, 1", "4, 1", "1, 1", "0, 1"), true,
         "missing region or quad",
         [](const FlipSprite& s) { EXPECT_TRUE(corners(*s.getDeck("A"), 1).empty()); }},
        {"a pair naming a missing quad", sheetWith("1, 4, 0, 0, 1, 1", "1, 2", "1, 1", "0, 1"), true,
         "missing region or quad",
         [](const FlipSprite& s) { EXPECT_TRUE(corners(*s.getDeck("A"), 1).empty()); }},
        {"a region naming a missing texture slot",
         sheetWith("1, 4, 0, 0, 1, 1", "1, 1", "1, 1", "0, 1", "3, 0, 0, 1, 1, 0"), true,
         "texture slot out of range",
         [](const FlipSprite& s) { EXPECT_TRUE(corners(*s.getDeck("A"), 1).empty()); }},
        {"a sprite past the pairs", sheetWith("1, 4, 0, 0, 1, 1", "1, 1", "1, 3", "0, 1"), true,
         "sprite past the pairs",
         [](const FlipSprite& s) { EXPECT_TRUE(corners(*s.getDeck("A"), 1).empty()); }},
        {"a frame naming a missing sprite", sheetWith("1, 4, 0, 0, 1, 1", "1, 1", "1, 1", "0, 2"), true,
         "missing sprite",
         [](const FlipSprite& s) {
             // Sprite 2 does not exist, so the key becomes the same -1, 0, 0 that a hidden frame
             // gets.
             EXPECT_EQ(s.getCurve("A")->getKey(1)->value, (plat::AnimCurveVec::Values{-1, 0, 0}));
         }},
        {"frames out of order", sheetWith("1, 4, 0, 0, 1, 1", "1, 1", "1, 1", "2, 1, 1, 1"), true,
         "out of order",
         [](const FlipSprite& s) {
             auto c = s.getCurve("A");
             // Tick 2 comes before tick 1 in the list; two keys remain, and the animation counts
             // as hidden at time 0.
             EXPECT_EQ(c->getKeyCount(), 2u);
             EXPECT_EQ(c->getValueAtTime(0)[1], 0) << "shows nothing";
         }},
        {"an animation without a name",
         R"({ source = { fps = 16, textures = {}, uvRects = {} }, anim = { { length = 1 }, { name = "kept", length = 1 } } })",
         true, "without a name", [](const FlipSprite& s) { EXPECT_EQ(s.getCurves().size(), 1u); }},
        {"a texture name leaving the root",
         R"({ source = { fps = 16, textures = { "../../secret.png" }, uvRects = {} }, anim = {} })", true,
         "texture refused",
         [](const FlipSprite& s) { EXPECT_EQ(s.getTextureList()->getTexture(1)->width(), 1); }},
    };
    for (const Case& c : cases) {
        // Two cases expect the same message, so without clearing the second could pass on the log
        // of the first.
        log.clear();
        requested.clear();
        auto sheet = load(c.text);
        EXPECT_EQ(loaded, c.loads) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        // The checks dereference the deck or curve of "A", so they run only after a successful
        // load.
        if (c.check && loaded)
            c.check(*sheet);
    }
    // The list is emptied before each case, so this looks at the last one only: the refused
    // texture name must stay at the end of the table.
    EXPECT_TRUE(requested.empty()) << "a refused texture name is never requested";
}
