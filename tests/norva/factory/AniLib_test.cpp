/*
 * Loads animation tables written as text in both formats and checks the curves, brushes and events
 * that come out. Row and v2File build format 2 text, kV1 is a fixed format 1 file, and the
 * fixture's load creates an AniLib from either. A layer becomes eight curves. In the deck curve,
 * entry 0 is the brush (-1 hidden, -2 nested), 1 the nested position, 2 the matrix flag and 3 the
 * start tick. Keys, brushes and nested positions count from 1. The last tests replace the
 * AniHelper hooks or change the working directory.
 */
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniLib.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "support/AnimFixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace norva;
using anim_fixtures::corners;
using anim_fixtures::literal;
using plat::Ease;

namespace {

// One tick at the 16 frames per second of the fixtures. 1/16 is exact in binary, so whole
// multiples of it carry no rounding.
constexpr double STEP = 1.0 / 16;

// One format 2 frame row of 29 columns (30 with an event name).
struct Row {
    Row(double startTick = 0, std::string brushCell = "1", double left = 0)
        : start(startTick), brush(std::move(brushCell)), x(left)
    {
    }
    double start;
    // Goes into the cell as it stands: a brush number, -1 for a hidden row, or a quoted reference
    // to a nested animation.
    std::string brush;
    double x, y = 0;
    double sx = 1, sy = 1;
    // The quotes belong to the value, so that an unquoted nil can leave the name out.
    std::string blend = "\"normal\"";
    std::array<double, 4> offset{0, 0, 0, 0};
    // The identity by default; the last two entries are the translation.
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    std::string event;
    // Cells taken off the end, to make rows that are too short.
    int dropColumns = 0;

    std::string text() const
    {
        std::vector<std::string> c;
        auto n = [](double v) {
            std::ostringstream s;
            // 17 digits bring a double back unchanged from its text, which the 1e-12 matrix check
            // needs.
            s.precision(17);
            s << v;
            return s.str();
        };
        // 19 cells here, then 4 offsets and 6 matrix entries make 29; an event name is the 30th.
        c = {n(start), "1", brush, n(x), n(y), "0", "0", "0", "0",  n(sx),
             n(sy),    "1", "1",   "1",  "1",  "1", "0", "0", blend};
        for (double o : offset)
            c.push_back(n(o));
        for (double m : matrix)
            c.push_back(n(m));
        if (!event.empty())
            c.push_back(event);
        c.resize(c.size() - dropColumns);
        std::string out = "{";
        for (std::size_t i = 0; i < c.size(); ++i)
            out += (i ? "," : "") + c[i];
        return out + "}";
    }
};

// A table literal allows the comma left after the last row.
std::string layerOf(const std::vector<Row>& rows)
{
    std::string out = "{ frames = {";
    for (const Row& r : rows)
        out += r.text() + ",";
    return out + "} }";
}

// A format 2 file: two textures, three brushes (the third on slot 2), the given layers of
// animation "a" in group "T" (length in ticks).
std::string v2File(const std::vector<std::vector<Row>>& layers, int length = 8,
                   const std::string& extraAnims = "")
{
    // A brush record is the texture slot, u and v of two corners, width, height and a flag for a
    // turned brush.
    std::string out = R"({ ver = 2, fps = 16, textures = { "png/a.png", "png/b.png" },
        brushDeck = { 1, 0, 0, 0.5, 0.5, 20, 10, 0,
                      1, 0.5, 0, 1, 0.5, 20, 10, 1,
                      2, 0, 0, 1, 1, 8, 8, 0 },
        anims = { T = { a = { length = )" +
                      std::to_string(length) + ", layers = {";
    for (const auto& l : layers)
        out += layerOf(l) + ",";
    // The first three braces close layers, a and T, so extraAnims continues the anims table and
    // must start with a comma.
    return out + "} } } " + extraAnims + "} }";
}

// Brush records have no slot here, which makes them 7 numbers. A transform is x, y, rotation, two
// scales, alpha, red, green and blue. The last frame of spin ends at tick 5 while the animation's
// length is 6, so a closing key at one can be told from a closing key at the other.
const char* kV1 = R"({ fps = 16, texture = "png/coin.png",
    brushDeck = { 0, 0, 0.5, 0.5, 20, 10, 0,
                  0.5, 0, 1, 0.5, 20, 10, 1 },
    anim = {
      { name = "spin", length = 6, layers = {
        { name = "L1", length = 6, frames = {
          { start = 0, length = 2, id = 1, ease = 0, transform = { 10, 20, 30, 2, 3, 0.5, 1, 0.5, 0.25 } },
          { start = 2, length = 1, id = -1, ease = 0 },
          { start = 3, length = 2, id = 2, ease = 0, transform = { 30, 40, 0, 1, 1, 1, 1, 1, 1 } } } } } },
      { name = "idle", length = 1, layers = {} } } })";

class AniLibTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {}

    // The library comes back even when loading failed, so a test can look at what is left; loaded
    // holds the result of the latest call.
    std::shared_ptr<AniLib> load(const std::string& text)
    {
        auto lib = AniLib::create();
        loaded = lib->LoadFromData(literal(text));
        return lib;
    }
    // i counts from 1, and at throws when the layer is absent. The result refers into lib, which
    // has to outlive it.
    static const FlashLayer& layer(const AniLib& lib, int i, const std::string& anim = "a",
                                   const std::string& group = "T")
    {
        const TweenedAnim* a = lib.findAnim(anim, group);
        EXPECT_TRUE(a);
        return a->FlashLayers.at(i - 1);
    }
    // True for a layer with nothing but its hidden closing key. A layer whose single row has a bad
    // brush number keeps that row's key too and does not pass, so those cases read the first key
    // instead.
    static bool hidden(const FlashLayer& l)
    {
        return l.CurveDeck->getKeyCount() == 1 && l.CurveDeck->getKey(1)->value[0] == -1;
    }

    testing_support::LogCapture log;
    bool loaded = false;
};

} // namespace

TEST_F(AniLibTest, FormatOneLoadsWithoutOrWithVerOneAndAnUnknownVerLoadsNothing)
{
    // Later substr(1) drops the opening brace, so that a ver entry can be put in front of the
    // rest.
    std::string v1 = kV1;
    struct Case {
        std::string text;
        bool loads;
    } cases[] = {
        {v1, true},
        {"{ ver = 1, " + v1.substr(1), true},
        {"{ ver = 3, " + v1.substr(1), false},
    };
    for (const Case& c : cases) {
        auto lib = load(c.text);
        EXPECT_EQ(loaded, c.loads) << c.text.substr(0, 12);
        EXPECT_EQ(lib->findAnim("spin") != nullptr, c.loads);
        // 15 is the rate a library reports when nothing was loaded.
        EXPECT_EQ(lib->fps(), c.loads ? 16 : 15);
    }
    EXPECT_TRUE(log.contains("unknown ver"));
}

TEST_F(AniLibTest, FormatOneKeysSlideLinearlyAcrossHiddenFramesAndBrushChanges)
{
    auto lib = load(kV1);
    ASSERT_TRUE(loaded);
    EXPECT_DOUBLE_EQ(lib->step(), STEP);
    EXPECT_EQ(lib->textureNames(), std::vector<std::string>{"png/coin.png"});
    ASSERT_TRUE(lib->findAnim("idle")) << "both animations of the list are kept, in group T";
    const TweenedAnim* spin = lib->findAnim("spin");
    ASSERT_TRUE(spin);
    EXPECT_DOUBLE_EQ(spin->length, 6 * STEP);
    const FlashLayer& l = spin->FlashLayers.at(0);
    ASSERT_EQ(l.CurveDeck->getKeyCount(), 4u) << "one key per frame and the closing key";

    // The frames start at ticks 0, 2 and 3. The last one is 2 ticks long, so the closing key lies
    // at 5 and repeats brush 2.
    const double times[] = {0, 2 * STEP, 3 * STEP, 5 * STEP};
    const double brushes[] = {1, -1, 2, 2};
    for (std::size_t k = 1; k <= 4; ++k) {
        EXPECT_DOUBLE_EQ(l.CurveDeck->getKey(k)->time, times[k - 1]);
        // The zeros mean no nested position and no drawing through a matrix; format 1 does not key
        // the start tick either.
        EXPECT_EQ(l.CurveDeck->getKey(k)->value, (plat::AnimCurveQuat::Values{brushes[k - 1], 0, 0, 0}));
        EXPECT_EQ(l.CurveDeck->getKey(k)->mode, Ease::Flat);
        EXPECT_EQ(l.CurveTrans->getKey(k)->mode, Ease::Linear);
    }
    // Alpha stands before the colours in the transform but last in the curve: 0.5, 1, 0.5, 0.25
    // becomes 1, 0.5, 0.25, 0.5.
    EXPECT_EQ(l.CurveRGBA->getKey(1)->value, (plat::AnimCurveQuat::Values{1, 0.5, 0.25, 0.5}));
    EXPECT_EQ(l.CurveRot->getKey(1)->value, (plat::AnimCurveVec::Values{0, 0, 30}));
    EXPECT_EQ(l.CurveScale->getKey(1)->value, (plat::AnimCurveVec::Values{2, 3, 1}));
    EXPECT_EQ(l.CurveTrans->getKey(2)->value, (plat::AnimCurveVec::Values{10, 20, 0}))
        << "a hidden frame repeats the previous values";
    // Format 1 frames carry neither colour offsets nor a matrix, so these keys hold defaults.
    EXPECT_EQ(l.CurveORGBA->getKey(3)->value, (plat::AnimCurveQuat::Values{0, 0, 0, 0}));
    EXPECT_EQ(l.CurveMat1->getKey(3)->value, (plat::AnimCurveVec::Values{1, 0, 0}));
    EXPECT_EQ(l.CurveTrans->getKey(4)->value, l.CurveTrans->getKey(3)->value);

    // Tick 2.5 is halfway between (10, 20) at tick 2 and (30, 40) at tick 3.
    auto mid = l.CurveTrans->getValueAtTime(2.5 * STEP);
    EXPECT_DOUBLE_EQ(mid[0], 20) << "the location slides from the hidden frame into the next brush";
    EXPECT_DOUBLE_EQ(mid[1], 30);
    // Just before tick 3 the layer is still hidden, because the deck curve holds its value until
    // the next key. A sliding one would pass through numbers that are no brush.
    EXPECT_EQ(l.CurveDeck->getValueAtTime(2.9 * STEP)[0], -1);
    EXPECT_TRUE(l.NestedList.empty());
    EXPECT_EQ(l.BlendCfg.name, "normal");
    EXPECT_FALSE(l.BlendCfg.blend);
}

TEST_F(AniLibTest, BrushesAreCentredWithTheFormatOneHalfPointOffsetsOnly)
{
    auto v1 = load(kV1);
    auto plain = corners(*v1->getDeck(), 1);
    ASSERT_EQ(plain.size(), 4u);
    // A 20 by 10 brush centred on 0 spans -10 to 10 and -5 to 5. Format 1 puts its first corner
    // half a point further out and leaves the opposite one alone.
    EXPECT_DOUBLE_EQ(plain[0].x, -10.5);
    EXPECT_DOUBLE_EQ(plain[0].y, -5.5);
    EXPECT_DOUBLE_EQ(plain[2].x, 10);
    EXPECT_DOUBLE_EQ(plain[2].y, 5);
    EXPECT_FLOAT_EQ(plain[2].u, 0.5f);
    // With no slot in a format 1 record, the brush uses slot 1.
    EXPECT_FLOAT_EQ(plain[0].slot, 1);
    auto turned = corners(*v1->getDeck(), 2);
    ASSERT_EQ(turned.size(), 4u);
    // x and y of the four corners in turn. The turned brush is 10 wide and 20 high, and again just
    // the first corner shifts by half a point, from (5, 10) to (4.5, 9.5).
    const double expectV1[8] = {4.5, 9.5, 5, -10, -5, -10, -5, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(turned[k].x, expectV1[2 * k]) << k;
        EXPECT_DOUBLE_EQ(turned[k].y, expectV1[2 * k + 1]) << k;
    }
    EXPECT_FLOAT_EQ(turned[0].u, 0.5f) << "the region's first corner goes to the quad's first corner";
    EXPECT_FLOAT_EQ(turned[0].v, 0.0f);

    // The brush deck loads even when the animation has no layers.
    auto v2 = load(v2File({}));
    auto plain2 = corners(*v2->getDeck(), 1);
    EXPECT_DOUBLE_EQ(plain2[0].x, -10);
    EXPECT_DOUBLE_EQ(plain2[0].y, -5);
    auto turned2 = corners(*v2->getDeck(), 2);
    const double expectV2[8] = {5, 10, 5, -10, -5, -10, -5, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(turned2[k].x, expectV2[2 * k]);
        EXPECT_DOUBLE_EQ(turned2[k].y, expectV2[2 * k + 1]);
    }
    EXPECT_FLOAT_EQ(corners(*v2->getDeck(), 3)[0].slot, 2) << "a format 2 brush names its texture slot";
}

TEST_F(AniLibTest, FormatTwoKeysSlideOnlyWhileTheSameBrushOrANestedAnimationStaysOn)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        // The mode expected of the first key: Linear slides towards the next row, Flat holds until
        // it.
        Ease first;
    } cases[] = {
        {"another brush follows", {{0, "1"}, {2, "2"}}, Ease::Flat},
        {"a hidden row follows", {{0, "1"}, {2, "-1"}}, Ease::Flat},
        {"nothing follows", {{0, "1"}}, Ease::Flat},
        {"the same brush follows", {{0, "1"}, {2, "1"}}, Ease::Linear},
        {"a hidden row itself", {{0, "-1"}, {2, "-1"}}, Ease::Flat},
        {"two different nested animations", {{0, "\"x/n1/a\""}, {2, "\"x/n2/b\""}}, Ease::Linear},
    };
    for (const Case& c : cases) {
        auto lib = load(v2File({c.rows}));
        ASSERT_TRUE(loaded) << c.what;
        const FlashLayer& l = layer(*lib, 1);
        EXPECT_EQ(l.CurveTrans->getKey(1)->mode, c.first) << c.what;
        EXPECT_EQ(l.CurveMat1->getKey(1)->mode, c.first) << c.what;
        EXPECT_EQ(l.CurveDeck->getKey(1)->mode, Ease::Flat) << c.what;
        // The closing key comes last whatever the number of rows, and has nothing to slide to.
        const auto& closing = *l.CurveTrans->getKey(l.CurveTrans->getKeyCount());
        EXPECT_EQ(closing.mode, Ease::Flat) << c.what;
        EXPECT_DOUBLE_EQ(closing.time, 8 * STEP) << "the closing key lies at the animation's length";
    }
    // 0 to 40 over 4 ticks gives 20 at tick 2. With another brush at tick 4 the value stays 0
    // right up to it.
    auto slide = load(v2File({{{0, "1", 0}, {4, "1", 40}}}));
    EXPECT_DOUBLE_EQ(layer(*slide, 1).CurveTrans->getValueAtTime(2 * STEP)[0], 20);
    auto jump = load(v2File({{{0, "1", 0}, {4, "2", 40}}}));
    EXPECT_DOUBLE_EQ(layer(*jump, 1).CurveTrans->getValueAtTime(3.9 * STEP)[0], 0)
        << "nothing slides into a new brush";
}

TEST_F(AniLibTest, NestedPairsKeepOnePositionEachAndMalformedReferencesShowNothing)
{
    // Of three parts the last two form the pair, so a/fx/one and b/fx/one share one entry. In
    // x//p/q/r/s the first three adjoining parts that are not empty are p, q and r, and the pair
    // is q and r.
    auto lib = load(v2File({{{0, "\"a/fx/one\""},
                             {1, "\"b/fx/one\""},
                             {2, "\"a/fx/two\""},
                             {3, "\"justone\""},
                             {4, "\"a/../x\""},
                             {5, "\"x//p/q/r/s\""}}}));
    ASSERT_TRUE(loaded);
    const FlashLayer& l = layer(*lib, 1);
    EXPECT_EQ(l.NestedList, (std::vector<std::string>{"fx", "one", "fx", "two", "q", "r"}));
    // The pairs lie flat in NestedList, two entries each, so they start at 1, 3 and 5. A 0 marks a
    // reference that was not accepted.
    const double positions[] = {1, 1, 3, 0, 0, 5};
    for (std::size_t k = 1; k <= 6; ++k) {
        // A malformed reference still gets its key, marked as nested, so the keys after it keep
        // their numbers.
        EXPECT_EQ(l.CurveDeck->getKey(k)->value[0], -2) << k;
        EXPECT_EQ(l.CurveDeck->getKey(k)->value[1], positions[k - 1]) << k;
    }
    EXPECT_EQ(l.nestedPair(3), std::make_pair(std::string("fx"), std::string("two")));
    // 2 is the middle of a pair, and 7 lies past the six entries.
    EXPECT_FALSE(l.nestedPair(2));
    EXPECT_FALSE(l.nestedPair(7));
    EXPECT_TRUE(log.contains("without three parts"));
    EXPECT_TRUE(log.contains("nested animation refused"));
}

TEST_F(AniLibTest, ALayersBlendComesFromItsLastShownRow)
{
    Row add{0, "1"};
    add.blend = "\"add\"";
    // This row and the next differ in the brush cell alone, so the different results of the first
    // two layers come from being hidden or shown.
    Row hiddenNormal{2, "-1"};
    Row shownNormal{2, "1"};
    Row weird{0, "1"};
    weird.blend = "\"sparkle\"";
    auto lib = load(v2File({{add, hiddenNormal}, {add, shownNormal}, {weird}}));
    ASSERT_TRUE(loaded);
    const auto& first = layer(*lib, 1).BlendCfg;
    EXPECT_EQ(first.name, "add") << "a hidden row's blend name is ignored";
    ASSERT_TRUE(first.blend);
    EXPECT_EQ(*first.blend,
              (plat::Blend{plat::BlendFactor::One, plat::BlendFactor::One, plat::BlendEquation::Add}));
    EXPECT_EQ(layer(*lib, 2).BlendCfg.name, "normal");
    // The normal blend is known by its name and carries no factors.
    EXPECT_FALSE(layer(*lib, 2).BlendCfg.blend);
    EXPECT_EQ(layer(*lib, 3).BlendCfg.name, "normal") << "an unknown name counts as normal";
}

TEST_F(AniLibTest, ColourOffsetsAreKeyedAndAnAbsentBlendNameDropsThem)
{
    Row withBlend{0, "1"};
    withBlend.offset = {0.5, 0.25, 0, 0};
    Row noBlend = withBlend;
    noBlend.start = 2;
    // An unquoted nil leaves the column empty. The row has the same offsets as the one before it,
    // yet 0.5 and 0.25 are keyed as 0.
    noBlend.blend = "nil";
    auto lib = load(v2File({{withBlend, noBlend}}));
    ASSERT_TRUE(loaded);
    const FlashLayer& l = layer(*lib, 1);
    EXPECT_EQ(l.CurveORGBA->getKey(1)->value, (plat::AnimCurveQuat::Values{0.5, 0.25, 0, 0}));
    EXPECT_EQ(l.CurveORGBA->getKey(2)->value, (plat::AnimCurveQuat::Values{0, 0, 0, 0}));
    EXPECT_EQ(l.BlendCfg.name, "normal");
}

TEST_F(AniLibTest, MatrixAnglesRecombineToTheRowsMatrixAndRatiosPastOneAreClamped)
{
    struct Case {
        double s, degrees;
    } cases[] = {{1, 0}, {1, 30}, {2.5, 120}, {0.25, -90}, {8.4, 180}, {-1.5, 45}};
    for (const Case& c : cases) {
        const double phi = c.degrees * M_PI / 180;
        Row r{0, "1"};
        r.sx = r.sy = c.s;
        // A rotation by phi scaled by s. The row's scale columns hold the same s, because the
        // angles are taken from matrix entries divided by the scale.
        r.matrix = {
            c.s * std::cos(phi), c.s * std::sin(phi), -c.s * std::sin(phi), c.s * std::cos(phi), 7, 9};
        auto lib = load(v2File({{r}}));
        ASSERT_TRUE(loaded);
        const FlashLayer& l = layer(*lib, 1);
        // Four angles are spread over two curves: three in the first, and the fourth at the head
        // of the second with the translation behind it.
        auto m1 = l.CurveMat1->getKey(1)->value;
        auto m2 = l.CurveMat2->getKey(1)->value;
        auto sc = l.CurveScale->getKey(1)->value;
        auto m = AniLib::matrixFromAngles({m1[0], m1[1], m1[2], m2[0]}, sc[0], sc[1]);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(m[i], r.matrix[i], 1e-12) << c.s << " " << c.degrees << " entry " << i;
        EXPECT_EQ(m2[1], 7) << "the matrix's own translation is carried";
        EXPECT_EQ(m2[2], 9);
        EXPECT_EQ(l.CurveDeck->getKey(1)->value[2], 1) << "format 2 draws through the matrix";
    }

    // The smallest double above 1, such as rounding in the division by the scale can leave. acos
    // and asin give NaN for it unless it is clamped first.
    const double past = std::nextafter(1.0, 2.0);
    auto clamped = AniLib::matrixAngles(past, past, -past, past, 1, 1);
    for (double a : clamped)
        EXPECT_FALSE(std::isnan(a));
    auto back = AniLib::matrixFromAngles(clamped, 1, 1);
    EXPECT_DOUBLE_EQ(back[0], 1);
    EXPECT_DOUBLE_EQ(back[1], 1) << "asin of a clamped 1";
    EXPECT_DOUBLE_EQ(back[2], -1);
    // The scales are 0 and 2. The first two angles would divide by the 0 and come out as 0, while
    // the fourth divides 0.5 by 2 and keeps a real value.
    auto zero = AniLib::matrixAngles(0.5, 0.5, 0.5, 0.5, 0, 2);
    EXPECT_EQ(zero[0], 0) << "a zero scale component gives 0 for the angles it divides";
    EXPECT_EQ(zero[1], 0);
    EXPECT_NE(zero[3], 0);
}

TEST_F(AniLibTest, UserEventsRegisterUnderTheirRowsStartTickOnce)
{
    Row boom{0, "1"};
    boom.event = "\"boom\"";
    Row hit{4, "1"};
    hit.event = "\"hit\"";
    Row boom4 = hit;
    boom4.start = 4;
    boom4.event = "\"boom\"";
    // Without quotes the cell holds a number, which does not count as an event name.
    Row number{5, "1"};
    number.event = "5";
    auto lib = load(v2File({{boom, hit, number}, {boom, boom4}}));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(lib->eventsAt(0));
    // Both layers name boom at tick 0 and it is kept once. At tick 4 the first layer's hit comes
    // before the second layer's boom, which may register again because the tick is another one.
    EXPECT_EQ(*lib->eventsAt(0), std::vector<std::string>{"boom"});
    EXPECT_EQ(*lib->eventsAt(4), (std::vector<std::string>{"hit", "boom"}));
    EXPECT_FALSE(lib->eventsAt(5));
    EXPECT_EQ(layer(*lib, 1).CurveDeck->getKey(2)->value[3], 4) << "the deck keys the row's start tick";
    EXPECT_TRUE(log.contains("not a text"));
    lib->reset();
    EXPECT_TRUE(lib->getEvents().empty());
}

TEST_F(AniLibTest, GroupsKeepTheirOwnAnimationsOfOneName)
{
    // Adds a group B beside T, with an animation of the same name but its own length of 3 ticks
    // and one layer without rows.
    auto lib = load(v2File({{{0, "1"}}}, 8, ", B = { a = { length = 3, layers = { { frames = {} } } } }"));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(lib->findAnim("a", "B"));
    EXPECT_DOUBLE_EQ(lib->findAnim("a", "B")->length, 3 * STEP);
    const FlashLayer& empty = layer(*lib, 1, "a", "B");
    EXPECT_TRUE(hidden(empty)) << "a layer without frames gets only its closing key, hidden";
    // The closing key follows the length of B's own animation, not the 8 ticks of the one in T.
    EXPECT_DOUBLE_EQ(empty.CurveDeck->getKey(1)->time, 3 * STEP);
    EXPECT_EQ(lib->findAnim("a", "T")->FlashLayers.size(), 1u);
}

TEST_F(AniLibTest, BadInputIsRefusedOrShowsNothingWithALog)
{
    std::string v1 = kV1;
    Row shortRow{0, "1"};
    shortRow.dropColumns = 1;
    // The blend cell holds two columns, which would make 30. Dropping one leaves the required 29,
    // with a text in the first offset column, so the length check passes and the cell check has to
    // catch it.
    Row textCell{0, "1"};
    textCell.blend = "\"normal\", \"oops\"";
    textCell.dropColumns = 1;
    struct Case {
        const char* what;
        std::string text;
        // Errors in the frame rate, the shape of the brush deck or the outer table refuse the
        // whole file. Errors inside a layer, a brush or one animation leave the rest loaded and
        // show nothing in that place.
        bool loads;
        const char* logged;
        // Null where nothing loads. It runs after a successful load alone, since it reads layers
        // and brushes that a refused file does not have.
        std::function<void(const AniLib&)> check;
    } cases[] = {
        {"format 1 brush deck not whole records",
         R"({ fps = 16, texture = "a.png", brushDeck = { 0, 0, 1, 1, 2, 2, 0, 1 }, anim = {} })", false,
         "records of 7", nullptr},
        {"format 2 brush deck not whole records",
         R"({ ver = 2, fps = 16, textures = { "a.png" }, brushDeck = { 1, 0, 0, 1, 1, 2, 2, 0, 1 }, anims = {} })",
         false, "records of 8", nullptr},
        {"a brush deck holding a text",
         R"({ fps = 16, texture = "a.png", brushDeck = { 0, 0, 1, 1, 2, 2, "x" }, anim = {} })", false,
         "records of 7", nullptr},
        {"a frame rate of 0", R"({ fps = 0, texture = "a.png", brushDeck = {}, anim = {} })", false, "fps",
         nullptr},
        {"a frame rate as text", R"({ fps = "16", texture = "a.png", brushDeck = {}, anim = {} })", false,
         "fps", nullptr},
        {"a row shorter than 29 columns", v2File({{shortRow}}), true, "shorter than 29",
         [](const AniLib& lib) { EXPECT_TRUE(hidden(layer(lib, 1))); }},
        {"format 2 rows out of order", v2File({{{2, "1"}, {1, "1"}}}), true, "out of order",
         [](const AniLib& lib) { EXPECT_TRUE(hidden(layer(lib, 1))); }},
        {"a text where a number belongs", v2File({{textCell}}), true, "malformed",
         [](const AniLib& lib) { EXPECT_TRUE(hidden(layer(lib, 1))); }},
        {"a brush index past the deck", v2File({{{0, "4"}}}), true, "brush index out of range",
         [](const AniLib& lib) { EXPECT_EQ(layer(lib, 1).CurveDeck->getKey(1)->value[0], -1); }},
        {"a brush index of 0", v2File({{{0, "0"}}}), true, "brush index out of range",
         [](const AniLib& lib) { EXPECT_EQ(layer(lib, 1).CurveDeck->getKey(1)->value[0], -1); }},
        {"format 1 frames out of order",
         R"({ fps = 16, texture = "a.png", brushDeck = {}, anim = { { name = "x", length = 2, layers = {
             { frames = { { start = 1, length = 1, id = -1 }, { start = 0, length = 1, id = -1 } } } } } } })",
         true, "out of order", [](const AniLib& lib) { EXPECT_TRUE(hidden(layer(lib, 1, "x"))); }},
        {"a format 1 transform of five numbers",
         R"({ fps = 16, texture = "a.png", brushDeck = {}, anim = { { name = "x", length = 2, layers = {
             { frames = { { start = 0, length = 1, id = -1, transform = { 1, 2, 3, 4, 5 } } } } } } } })",
         true, "malformed", [](const AniLib& lib) { EXPECT_TRUE(hidden(layer(lib, 1, "x"))); }},
        {"an animation without a name",
         R"({ fps = 16, texture = "a.png", brushDeck = {}, anim = { { length = 2, layers = {} },
             { name = "kept", length = 1, layers = {} } } })",
         true, "without a name", [](const AniLib& lib) { EXPECT_TRUE(lib.findAnim("kept")); }},
        {"a brush naming a texture slot past the list",
         R"({ ver = 2, fps = 16, textures = { "a.png" }, brushDeck = { 2, 0, 0, 1, 1, 4, 4, 0 }, anims = {} })",
         true, "texture slot out of range",
         [](const AniLib& lib) { EXPECT_TRUE(corners(*lib.getDeck(), 1).empty()); }},
        {"no table", "7", false, "without a table", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared so that a message from an earlier case cannot satisfy this one.
        log.clear();
        auto lib = load(c.text);
        EXPECT_EQ(loaded, c.loads) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        if (c.check && loaded)
            c.check(*lib);
    }
}

TEST_F(AniLibTest, EveryPlatformObjectComesThroughTheHooksAndGoesBackOnDispose)
{
    std::map<std::string, int> made;
    std::vector<ObjectPtr> returned;
    // Keeps the deck reachable after dispose, so that its emptying can be seen.
    std::shared_ptr<plat::QuadListDeck> deck;
    // Both hooks go in before load, because it creates the library as well as its curves.
    AniHelper::setCreator([&](const std::string& kind) -> ObjectPtr {
        ++made[kind];
        if (kind == "cExDeck")
            return deck = plat::QuadListDeck::create();
        if (kind == "cCurveVec")
            return plat::AnimCurveVec::create();
        if (kind == "cCurveQuat")
            return plat::AnimCurveQuat::create();
        return nullptr;
    });
    AniHelper::setDestroyer([&](const ObjectPtr& o) { returned.push_back(o); });
    auto lib = load(v2File({{{0, "1"}}, {{0, "2"}}}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(made["cExDeck"], 1);
    // Per layer there are five vector curves (location, rotation, scale and two for the matrix)
    // and three quaternion curves (deck, colour and colour offset).
    EXPECT_EQ(made["cCurveVec"], 2 * 5);
    EXPECT_EQ(made["cCurveQuat"], 2 * 3);
    // One pair for each of the three brushes v2File writes.
    EXPECT_EQ(deck->pairCount(), 3u);
    lib->dispose();
    EXPECT_EQ(returned.size(), 1u + 2 * 8) << "the deck and every curve";
    EXPECT_EQ(deck->pairCount(), 0u);
    EXPECT_EQ(deck->uvCount(), 0u);
    EXPECT_FALSE(lib->findAnim("a"));
    EXPECT_FALSE(lib->getDeck());
    EXPECT_FALSE(lib->LoadFromData(literal(v2File({})))) << "a disposed library has no deck";
}

TEST_F(AniLibTest, ACurveTheHookCannotMakeLeavesTheLibraryEmptyAndGivesBackWhatWasMade)
{
    int curves = 0, back = 0;
    AniHelper::setCreator([&](const std::string& kind) -> ObjectPtr {
        if (kind == "cExDeck")
            return plat::QuadListDeck::create();
        // Two layers need 16 curves, so the eleventh request fails when more than one layer's
        // worth of eight has already been made. The deck is not counted.
        if (++curves > 10)
            return nullptr;
        if (kind == "cCurveVec")
            return plat::AnimCurveVec::create();
        return plat::AnimCurveQuat::create();
    });
    AniHelper::setDestroyer([&](const ObjectPtr& o) {
        // Counts real objects, so a null handed over for the failed curve would not change the
        // total.
        if (o)
            ++back;
    });
    auto lib = load(v2File({{{0, "1"}}, {{0, "2"}}}));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(lib->findAnim("a"));
    // Ten curves and no deck: had the deck gone back as well, the count would be 11.
    EXPECT_EQ(back, 10);
    EXPECT_TRUE(log.contains("could not be made"));
}

TEST_F(AniLibTest, LoadFileSetsTheFolderAndRefusesMissingOrEscapingFiles)
{
    testing_support::TempDir dir;
    // The working directory belongs to the whole process, so it is noted here and put back at the
    // end.
    const std::string oldCwd = plat::fs::workingDirectory();
    ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    // Renewed after the change of directory, so that the service in use is one made under the
    // temporary root.
    testing_support::renewService("ResourceManager");
    // The file is a chunk that returns its table, hence the return in front of the literal.
    dir.write("games/r/eff/fx.dat", "return " + v2File({{{0, "1"}}}));

    auto lib = AniLib::loadFile("games/r/eff/fx", "games/r/eff/");
    ASSERT_TRUE(lib);
    // The prefix passed in equals the file's folder here, so both halves of the pair read the
    // same.
    EXPECT_EQ(lib->getFilePath(), std::make_pair(std::string("games/r/eff/"), std::string("games/r/eff/")));
    EXPECT_TRUE(lib->findAnim("a"));
    EXPECT_TRUE(AniLib::loadFile("games/r/eff/fx.dat", "p/")) << "the extension may be given";
    EXPECT_FALSE(AniLib::loadFile("games/r/eff/missing", "p/"));
    EXPECT_TRUE(log.contains("cannot read the content file"));
    // An upward and an absolute path fail because of where they lead, with another log message
    // than a missing file.
    EXPECT_FALSE(AniLib::loadFile("../fx", "p/"));
    EXPECT_FALSE(AniLib::loadFile("/etc/fx", "p/"));
    EXPECT_TRUE(log.contains("leaves the working root"));

    testing_support::renewService("ResourceManager");
    EXPECT_TRUE(plat::fs::setWorkingDirectory(oldCwd));
}
