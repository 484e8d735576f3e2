// The generated skill actions, event, battle and hero skill effects: their files as the content
// tables give them, the shared atlases copied into every member, the fixed ids, and how they play
// and draw through the drivers.

#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniPlayer.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/util/DataLiteral.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/GamePools.h"
#include "support/DisplayFixture.h"
#include "util/JsonParser.h"
#include "support/Services.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace velkin;
using norva::DisplayObject;
using norva::PoolManager;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Loads one content table by its path without the extension. A missing file, text that does not
// parse and a root value that is not a table give the same nullptr, so an ASSERT on the result
// covers the three cases at once. The paths used here are relative, so the tests depend on the
// working directory holding the games folder.
TablePtr contentFile(const std::string& path)
{
    auto text = plat::fs::readFile(path + ".dat");
    if (!text)
        return nullptr;
    auto v = norva::parseDataFile(*text);
    return v && v->isTable() ? v->asTable() : nullptr;
}

// Width and height come from decoding the image, not from any table. A file that is absent or
// cannot be decoded gives {0, 0}, which is why callers can test for a width above 0 to prove that
// the picture is there and readable.
std::pair<int, int> pngSize(const std::string& path)
{
    auto bytes = plat::fs::readFile(path);
    if (!bytes)
        return {0, 0};
    auto image = plat::decodeImage(*bytes, path);
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
}

// Turns a value into its written form so that whole tables can be compared by content with one
// string comparison. Two separately parsed tables are different objects, so comparing their
// pointers would say nothing about their rows. "?" stands in when the writer gives no text.
std::string text(const Value& v)
{
    return norva::writeDataValue(v).value_or("?");
}

constexpr const char* SK = "games/r/eff/sk/";
constexpr const char* EVT = "games/r/eff/evt/";

// The 14 battle effects and 43 hero skill effects on the shared effect atlas.
const std::vector<std::string>& atlasMembers()
{
    // The order matters: the atlas test takes the front entry as its reference and the first 14
    // entries as the battle effects. A new battle effect has to go into the first block and the 14
    // used there has to follow. The sum is 14 + 8 heroes x 3 levels + 8 + 11 = 57 names, which
    // that test asserts.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"jinbitexiao", "zuanshi", "nengliangqiou", "baoxiang", "guaiwusiwang",
                                   "jijiadengchang", "jijiaxiaoshi", "lianhuatexiao", "shengli", "shibai",
                                   "chuansongmen", "guanqiabiaoshi", "daodantexiao", "shengjitexiao"};
        for (const char* hero : {"arden", "brisk", "corvo", "dalia", "kestr", "lumi", "orin", "sable"})
            for (int level = 1; level <= 3; ++level)
                n.push_back(hero + std::to_string(level));
        for (const char* level : {"galen1", "galen3", "pavo1", "pavo2", "quill1", "quill3", "rhea1", "rhea2"})
            n.push_back(level);
        for (const char* mecha : {"briskmk", "corvomk", "daliamk1hao", "eldenmk", "fenrimk", "galenmk", "hestatitan",
                                  "ivormk", "junomk", "kestrmk", "daliamk2hao"})
            n.push_back(mecha);
        return n;
    }();
    return names;
}

// Adds up the rows in the frames tables over each group, animation and layer. This counts stored
// rows, not the animation's length: two layers of 5 and 7 rows give 12 whatever the length says.
// It reads "anims", so it suits version 2 files only.
int rowCount(const TablePtr& file)
{
    int rows = 0;
    file->get("anims").asTable()->forEach([&](const Value&, const Value& group) {
        group.asTable()->forEach([&](const Value&, const Value& anim) {
            for (const Value& layer : anim.get("layers").asTable()->listPart())
                rows += static_cast<int>(layer.get("frames").asTable()->length());
        });
    });
    return rows;
}

} // namespace

// The families' fixed tables: frame rate, group, animation, frames, layers, brushes and texture sizes.
TEST(EffectContent, EveryFileHoldsWhatItsTableGives)
{
    // A row checks only what it fixes: 0 brushes skips the brush count, an empty texture list
    // skips names and sizes, and a 0 width still requires the image to decode but leaves its size
    // open.
    struct Case {
        std::string file;
        int fps;
        const char* group; // "" for format 1 and flip-book files
        const char* anim;
        int frames, layers, brushes;
        std::vector<std::tuple<std::string, int, int>> textures; // name and size, 0 where no size is fixed
    };
    const std::string SA = "games/r/ani/sk/a/";
    const std::vector<Case> cases = {
        {SA + "actionBuffTop/001", 16, "", "NODIR", 22, 5, 20, {{"png/skill_001.png", 256, 256}}},
        {SA + "actionBullet/001", 16, "", "fly", 16, 2, 20, {{"png/skill_001.png", 256, 256}}},
        {std::string(EVT) + "begin", 16, "T", "begin", 61, 1, 4, {{"png/begin.png", 390, 258}}},
        {std::string(EVT) + "birth_001", 16, "", "create", 9, 1, 5, {{"png/birth_001.png", 512, 256}}},
        {std::string(EVT) + "chouzhongxiyou", 16, "T", "aria_NO", 22, 4, 9, {{"png/yj.png", 492, 440}}},
        {std::string(EVT) + "egg1", 12, "T", "egg_ShakeOpen", 22, 5, 7, {{"png/egg1.png", 508, 306}}},
        {std::string(EVT) + "egg2", 10, "B", "egg_light", 18, 2, 2, {{"png/egg2.png", 172, 122}}},
        {std::string(EVT) + "flag", 24, "T", "hit_NO", 27, 1, 1, {{"png/flag.png", 94, 72}}},
        {std::string(EVT) + "velkinqianghua", 16, "T", "aria_NO", 22, 4, 9, {{"png/yj.png", 492, 440}}},
        {std::string(EVT) + "level", 16, "", "create", 11, 1, 6, {{"png/level.png", 256, 256}}},
        {std::string(EVT) + "levelup", 16, "", "create", 9, 1, 9, {{"png/levelup.png", 1024, 512}}},
        {std::string(EVT) + "light", 16, "T", "light", 40, 1, 1, {{"png/light.png", 180, 180}}},
        {std::string(EVT) + "item/item", 24, "T", "nodir", 1, 1, 1, {{"png/bianbian.png", 48, 48}}},
        {std::string(EVT) + "shouzhidianji", 16, "T", "dianji", 16, 4, 3, {{"png/szdj.png", 170, 182}}},
        {std::string(SK) + "jinbitexiao", 16, "T", "aria_NO", 6, 2, 230, {}},
        {std::string(SK) + "zuanshi", 16, "T", "aria_NO", 6, 2, 230, {}},
        {std::string(SK) + "nengliangqiou", 16, "T", "aria_NO", 6, 3, 230, {}},
        {std::string(SK) + "baoxiang", 16, "T", "aria_NO", 11, 1, 230, {}},
        {std::string(SK) + "guaiwusiwang", 16, "T", "aria_NO", 8, 1, 230, {}},
        {std::string(SK) + "jijiaxiaoshi", 16, "T", "aria_NO", 9, 1, 230, {}},
        {std::string(SK) + "lianhuatexiao", 16, "T", "aria_NO", 8, 1, 230, {}},
        {std::string(SK) + "lianhuatexiao", 16, "T", "hit_NO", 12, 1, 230, {}},
        {std::string(SK) + "lianhuafuhuo", 16, "T", "aria_NO", 12, 1, 64, {}},
        {std::string(SK) + "jinengbiankuanglizi", 16, "T", "aria_NO", 16, 1, 64, {}},
        {std::string(SK) + "chuansongmen", 16, "T", "aria_NO", 9, 1, 230, {}},
        {std::string(SK) + "guanqiabiaoshi", 16, "B", "aria_NO", 11, 1, 230, {}},
        {std::string(SK) + "daodantexiao", 16, "T", "aria_NO", 7, 1, 230, {}},
        {std::string(SK) + "shengjitexiao", 16, "T", "aria_NO", 9, 1, 230, {}},
        {std::string(SK) + "BingDongJianSu", 12, "T", "Dead", 30, 3, 56,
         {{"png/BingDongJianSu_01.png", 0, 0}, {"png/BingDongJianSu_02.png", 0, 0}}},
        {std::string(SK) + "ShanDianQunYun", 18, "T", "MoveF", 16, 1, 0,
         {{"png/ShanDianQunYun_01.png", 0, 0}, {"png/ShanDianQunYun_02.png", 0, 0}}},
        {std::string(SK) + "YunShiHuoYan", 18, "T", "Create", 12, 1, 0,
         {{"png/YunShiHuoYan01.png", 0, 0}, {"png/YunShiHuoYan02.png", 0, 0}}},
        {std::string(SK) + "ardenmk", 16, "T", "aria_NO", 12, 1, 19, {{"png/ardenmk.png", 0, 0}}},
        {std::string(SK) + "ardenmk", 16, "T", "hit_NO", 11, 4, 19, {{"png/ardenmk.png", 0, 0}}},
        {std::string(SK) + "ardenmk", 16, "B", "hit_NO", 16, 3, 19, {{"png/ardenmk.png", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.anim);
        auto file = contentFile(c.file);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->get("fps").asNumber(), c.fps);
        // The presence of a numeric "ver" selects the layout. Version 2 nests animations by group
        // and name, lists several textures and spends 8 numbers on a brush, the first being its
        // texture number. The older layout has a plain list of named animations, a single texture
        // and 7 numbers for a brush.
        const bool v2 = file->get("ver").isNumber();
        // Keeps the trailing slash, so "games/r/eff/evt/item/item" gives "games/r/eff/evt/item/"
        // and the texture name can be appended directly.
        const std::string folder = c.file.substr(0, c.file.rfind('/') + 1);
        // The skill actions are the exception to textures lying beside their file: both actions
        // sit in folders of their own but name a picture one level up, so "png/skill_001.png"
        // resolves to "games/r/ani/sk/a/png/skill_001.png".
        const std::string texpath = c.file.rfind("games/r/ani/sk/a/", 0) == 0 ? "games/r/ani/sk/a/" : folder;
        Value anim;
        if (v2) {
            EXPECT_EQ(file->get("ver").asNumber(), 2);
            anim = file->get("anims").get(c.group).get(c.anim);
        } else {
            EXPECT_STREQ(c.group, "");
            // The older layout has no key to look up, so the list is searched by name. If no entry
            // matches, anim stays unset and the table assertion below stops the test before its
            // fields are read.
            for (const Value& a : file->get("anim").asTable()->listPart())
                if (a.get("name").asString() == c.anim)
                    anim = a;
        }
        ASSERT_TRUE(anim.isTable());
        EXPECT_EQ(anim.get("length").asNumber(), c.frames);
        EXPECT_EQ(anim.get("layers").asTable()->length(), static_cast<std::size_t>(c.layers));
        const std::size_t perBrush = v2 ? 8 : 7;
        // The deck is one flat list of numbers, so the brush count is its length divided by the
        // numbers for one brush: 1840 numbers at 8 each make 230 brushes.
        const std::size_t brushes = file->get("brushDeck").asTable()->length() / perBrush;
        if (c.brushes > 0) {
            EXPECT_EQ(brushes, static_cast<std::size_t>(c.brushes));
        }
        std::vector<std::string> names;
        if (v2)
            for (const Value& t : file->get("textures").asTable()->listPart())
                names.push_back(t.asString());
        else
            names.push_back(file->get("texture").asString());
        if (!c.textures.empty()) {
            // Has to be fatal, because the loop below uses the same index for both lists.
            ASSERT_EQ(names.size(), c.textures.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                const auto& [name, w, h] = c.textures[i];
                EXPECT_EQ(names[i], name);
                const auto size = pngSize(texpath + name);
                EXPECT_GT(size.first, 0) << texpath + name;
                if (w > 0) {
                    EXPECT_EQ(size, std::pair(w, h)) << name;
                }
            }
        }
    }
}

// Walks the flat brush decks in whole-brush steps and counts two things: brushes on the first
// texture, and brushes whose last number is 1, the turned ones. For BingDongJianSu the figures are
// 30 on texture 1 out of 56, which leaves 26 on its other texture.
TEST(EffectContent, TheUserSkillDecksAndHeroOnesMechaTextureAreLaidOutAsFixed)
{
    struct Case {
        std::string file;
        int firstTexture; // brushes on texture 1
        int total;        // 0: not fixed
        int turned;       // -1: not fixed
    } cases[] = {{std::string(SK) + "BingDongJianSu", 30, 56, -1},
                 {std::string(SK) + "ShanDianQunYun", 40, 0, -1},
                 {std::string(SK) + "YunShiHuoYan", 41, 0, -1},
                 {std::string(SK) + "ardenmk", 19, 19, 8},
                 {"games/r/ani/sk/a/actionBullet/001", 20, 20, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = contentFile(c.file);
        ASSERT_TRUE(file);
        const bool v2 = file->get("ver").isNumber();
        const auto deck = file->get("brushDeck").asTable()->listPart();
        const std::size_t per = v2 ? 8 : 7;
        int first = 0, turned = 0;
        // Tests the end of the brush rather than its start, so the reads at i and i + per - 1 stay
        // inside the deck.
        for (std::size_t i = 0; i + per <= deck.size(); i += per) {
            // The older layout has no texture number and a single texture, so there each brush
            // counts as being on texture 1.
            if (!v2 || deck[i].asNumber() == 1)
                ++first;
            turned += deck[i + per - 1].asNumber() == 1 ? 1 : 0;
        }
        EXPECT_EQ(first, c.firstTexture);
        if (c.total > 0) {
            EXPECT_EQ(static_cast<int>(deck.size() / per), c.total);
        }
        if (c.turned >= 0) {
            EXPECT_EQ(turned, c.turned);
        }
    }
    // The decks live in separate files, so a change to one has to be made in the other too. The
    // written text is compared to catch any differing number.
    EXPECT_EQ(text(contentFile("games/r/ani/sk/a/actionBullet/001")->get("brushDeck")),
              text(contentFile("games/r/ani/sk/a/actionBuffTop/001")->get("brushDeck")))
        << "both skill actions hold the same 20 brushes";
}

// Each member carries its own full copy of the texture list and brush deck. The first member's
// copy is checked in detail, then the other copies are compared with it as text, so a difference
// in a single number shows up under that member's name. The animations' rows are checked in the
// same pass and their counts kept for the size comparisons that follow.
TEST(EffectContent, EveryAtlasMemberCarriesTheAtlasRowForRow)
{
    ASSERT_EQ(atlasMembers().size(), 57u);
    auto first = contentFile(std::string(SK) + atlasMembers().front());
    ASSERT_TRUE(first);
    const std::string textures = text(first->get("textures")), deck = text(first->get("brushDeck"));
    const std::vector<std::string> expected{"png/baozao.png",   "png/daoguang.png", "png/guangquan.png",
                                            "png/guangxian.png", "png/guangxiao.png", "png/lizi.png",
                                            "png/shiwu.png",     "png/yuansu.png",   "png/yuansu2.png"};
    std::vector<std::string> names;
    for (const Value& t : first->get("textures").asTable()->listPart())
        names.push_back(t.asString());
    // The order is part of the check, since a brush names its texture by its 1-based position in
    // this list. Swapping two names would make brushes cut from the wrong picture.
    EXPECT_EQ(names, expected);
    // Brushes 1-25 on texture 1, 26-35 on texture 2, then on in texture order, 230 in all.
    const auto rows = first->get("brushDeck").asTable()->listPart();
    // Guards the indexing below, which reads up to rows[229 * 8].
    ASSERT_EQ(rows.size(), 230u * 8);
    int last = 0;
    for (std::size_t b = 0; b < 230; ++b) {
        // b counts from 0 and brush numbers from 1: b = 24 is brush 25, the last on texture 1, and
        // b = 35 is brush 36, the first on texture 3. Requiring that t never falls below last
        // keeps the brushes grouped in texture order.
        const int t = static_cast<int>(rows[b * 8].asNumber());
        EXPECT_GE(t, last) << "brush " << b + 1;
        last = t;
        if (b < 25) {
            EXPECT_EQ(t, 1) << "brush " << b + 1;
        } else if (b < 35) {
            EXPECT_EQ(t, 2) << "brush " << b + 1;
        } else if (b == 35) {
            EXPECT_EQ(t, 3);
        }
    }
    // The final brush lies on the ninth texture, matching the nine names above.
    EXPECT_EQ(last, 9);

    // Relies on the 14 battle effects coming first in atlasMembers().
    const std::set<std::string> battle(atlasMembers().begin(), atlasMembers().begin() + 14);
    // Filled while the members are walked and read after the loop, where the hero skill effects
    // are compared with each other and with hero 1's mecha form.
    std::map<std::string, int> rowsOf;
    for (const std::string& name : atlasMembers()) {
        SCOPED_TRACE(name);
        auto file = contentFile(std::string(SK) + name);
        ASSERT_TRUE(file);
        EXPECT_EQ(text(file->get("textures")), textures);
        EXPECT_EQ(text(file->get("brushDeck")), deck);
        rowsOf[name] = rowCount(file);
        // Battle effects draw from brushes 1-158; every row has 29 columns, offsets only brighten.
        file->get("anims").asTable()->forEach([&](const Value&, const Value& group) {
            group.asTable()->forEach([&](const Value&, const Value& anim) {
                for (const Value& layer : anim.get("layers").asTable()->listPart()) {
                    const auto frames = layer.get("frames").asTable()->listPart();
                    // Protects frames.back() below. Inside a lambda a fatal assertion returns from
                    // that lambda only, so the remaining layers of this animation are skipped
                    // while the walk goes on to the next animation.
                    ASSERT_FALSE(frames.empty());
                    for (const Value& row : frames) {
                        EXPECT_EQ(row.asTable()->length(), 29u);
                        // Columns are read through get and count from 1, unlike the vectors from
                        // listPart, which count from 0. Column 3 is the brush, and -1 there marks
                        // a hidden row, so only positive values are held to the upper limit.
                        const double brush = row.get(3).asNumber();
                        if (battle.count(name) && brush > 0) {
                            EXPECT_LE(brush, 158);
                        }
                        for (int c = 20; c <= 23; ++c) {
                            EXPECT_GE(row.get(c).asNumber(), 0);
                        }
                    }
                    // The last row decides what a layer leaves behind when the effect ends. It may
                    // hide the layer with brush -1 or keep a brush with 0 in column 16, its
                    // opacity; either leaves nothing visible.
                    const Value& end = frames.back();
                    if (!battle.count(name)) {
                        EXPECT_TRUE(end.get(3).asNumber() == -1 || end.get(16).asNumber() == 0)
                            << "every layer of a hero skill effect ends hidden or transparent";
                    }
                }
            });
        });
    }
    // The hero skill effects' tables, against hero 1's mecha form.
    const int mecha1 = rowCount(contentFile(std::string(SK) + "ardenmk"));
    for (const auto& [name, rows2] : rowsOf) {
        if (battle.count(name))
            continue;
        EXPECT_GE(rows2, mecha1 / 3 - 1) << name;
        EXPECT_LE(rows2, 2 * mecha1 + 4) << name;
    }
    // A third plus or minus a sixth lets arden1 have between one sixth and one half of the mecha
    // form's rows.
    EXPECT_NEAR(rowsOf["arden1"], mecha1 / 3.0, mecha1 / 6.0);
    // Near the top of the range: the tolerance is 6 rows, but the general limit above already
    // stops it at 4 rows over double.
    EXPECT_NEAR(rowsOf["corvomk"], 2.0 * mecha1, 6);
    for (const char* hero : {"arden", "brisk", "corvo", "dalia", "kestr", "lumi", "orin", "sable"}) {
        const int a = rowsOf[hero + std::string("1")], c = rowsOf[hero + std::string("3")];
        // The allowance grows with the effect but never drops under 4 rows: 40 rows at level 1
        // allow a difference of 10, while 12 rows allow 4 rather than 3.
        EXPECT_LE(std::abs(a - c), std::max(4, a / 4)) << hero << "'s three levels are near equal";
    }

    // The skill-frame atlas: four textures, 14 + 15 + 22 + 13 brushes, its members draw 52-64.
    auto frame = contentFile(std::string(SK) + "jinengbiankuanglizi"),
         revive = contentFile(std::string(SK) + "lianhuafuhuo");
    ASSERT_TRUE(frame && revive);
    // Compared with the exact text the writer gives, so both the names and their order are fixed.
    EXPECT_EQ(text(frame->get("textures")), R"({"png/bing.png", "png/dian.png", "png/huo.png", "png/ui.png"})");
    EXPECT_EQ(text(frame->get("textures")), text(revive->get("textures")));
    EXPECT_EQ(text(frame->get("brushDeck")), text(revive->get("brushDeck")));
    std::map<int, int> perTexture;
    const auto sf = frame->get("brushDeck").asTable()->listPart();
    // Takes the first number of each 8-number brush, its texture, and tallies it.
    for (std::size_t i = 0; i < sf.size(); i += 8)
        ++perTexture[static_cast<int>(sf[i].asNumber())];
    EXPECT_EQ(perTexture, (std::map<int, int>{{1, 14}, {2, 15}, {3, 22}, {4, 13}}));
    for (const auto& f : {frame, revive})
        for (const Value& layer : f->get("anims").get("T").get("aria_NO").get("layers").asTable()->listPart())
            for (const Value& row : layer.get("frames").asTable()->listPart())
                if (row.get(3).asNumber() > 0) {
                    // With the deck in texture order, the first three textures take 14 + 15 + 22 =
                    // 51 brushes, so 52 to 64 are the 13 brushes of png/ui.png. Hidden rows do not
                    // count.
                    EXPECT_GE(row.get(3).asNumber(), 52);
                    EXPECT_LE(row.get(3).asNumber(), 64);
                }

    // item's one row carries the empty 30th column.
    auto item = contentFile(std::string(EVT) + "item/item");
    ASSERT_TRUE(item);
    // Both get(1) calls are 1-based and pick the first layer and its first row.
    const Value row = item->get("anims").get("T").get("nodir").get("layers").get(1).get("frames").get(1);
    ASSERT_EQ(row.asTable()->length(), 30u);
    EXPECT_EQ(row.get(30).asString(), "");
}

namespace {

// Id under which the fixture adds its own animation row. It has to stay clear of the staged ids
// that the tests load, since setting it replaces whatever row has that key.
constexpr int DEFAULT_GROUP_MARKER = 7;

// Gives each test real drivers over the staged animation rows. Time moves only when a test calls
// frames, so the helpers can tie what is drawn to an exact step or timer tick.
class EffectDrivers : public testing_support::DisplayFixture {
protected:
    EffectDrivers()
    {
        // The services are renewed before the pools are installed, and the destructor undoes this
        // in reverse.
        testing_support::renewService("ResourceManager");
        testing_support::renewService("ShaderManager");
        testing_support::installGamePools();
        // The fixture serves images from memory: these families' textures as the build wrote them.
        for (const char* folder : {"games/r/eff", "games/r/ani/sk"})
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
                if (e.path().extension() == ".png")
                    images[e.path().generic_string()] = plat::fs::readFile(e.path().string()).value_or("");
        TablePtr anims;
        // A constructor cannot hold a fatal assertion, so failure is recorded with EXPECT and the
        // branch below avoids touching rows that were not loaded.
        const bool staged = testing_support::loadStagedAnimRows(&anims);
        EXPECT_TRUE(staged);
        if (staged) {
            // The level marker asked in the default group.
            auto marker = anims->get(901253).asTable()->deepCopy();
            marker->set("layerGroup", "");
            anims->set(DEFAULT_GROUP_MARKER, Value(marker));
        }
        // Handed over last, once the extra row is in place.
        gfInitOneDataTable(DATA_KEY_ANIM, Value(anims));
    }
    ~EffectDrivers() override
    {
        // The pools go before the resource manager is renewed, the reverse of the order in the
        // constructor.
        testing_support::releaseGamePools();
        testing_support::renewService("ResourceManager");
    }
    static std::shared_ptr<AniDriver> loaded(int id)
    {
        // A failed load is reported with its id, but the driver is still returned, so the caller
        // carries on with it.
        auto d = AniDriver::create();
        EXPECT_TRUE(d->load(Value(id))) << id;
        return d;
    }
    static std::shared_ptr<norva::AniPlayer> tweened(AniDriver& d)
    {
        // The cast gives null when the driver's real player is not an AniPlayer.
        return std::dynamic_pointer_cast<norva::AniPlayer>(d.getRealPlayer());
    }
    // The frame (of 60 a second) on which a once run's listener ran, or -1.
    int completionFrame(AniDriver& d, int limit = 400)
    {
        // The listener copies frame at the moment it runs. The loop sets frame before stepping, so
        // the value is the number of the step in progress, counted from 1. The loop stops as soon
        // as at is set; the default limit of 400 leaves room for the longest case here, which
        // needs 233 steps.
        int frame = 0, at = -1;
        d.setCompleteListener([&](const std::shared_ptr<DisplayObject>&, const std::string&) { at = frame; });
        d.play(ANIM_MODE_NORMAL);
        for (frame = 1; frame <= limit && at < 0; ++frame)
            frames(1);
        return at;
    }
    // Steps until the player's timer has run tick k.
    void untilTick(const norva::AniPlayer& p, int k)
    {
        // A tick is one animation frame, so at 16 frames a second tick 4 falls at 0.25 s, 15
        // display steps after the start. The 1e-9 accepts a time that rounding left just short of
        // the tick, which would otherwise cost an extra step, and the guard ends the loop if the
        // timer is not advancing.
        const double span = p.getTimer()->getSpan();
        for (int guard = 0; guard < 10000 && p.getTimer()->getTime() + 1e-9 < k * span; ++guard)
            frames(1);
    }
    static plat::Prop& prop(const norva::AniPlayer& p, std::size_t layer = 1)
    {
        // Layers are numbered from 1 here and the list from 0. An out-of-range layer makes at()
        // throw. The result is a reference into the player's own prop, so it is read fresh after
        // each step.
        return *p.getProps().at(layer - 1).prop->prop();
    }
    static bool draws(const norva::AniPlayer& p)
    {
        // A layer counts as drawing only with both a deck and an opacity above 0, so hidden layers
        // and fully transparent ones are treated alike.
        for (std::size_t i = 1; i <= p.getProps().size(); ++i)
            if (prop(p, i).getDeck() && prop(p, i).getColor()[3] > 0)
                return true;
        return false;
    }
};

} // namespace

// A once run of n frames at f fps completes at the first step past its length: n + 1 spans.
TEST_F(EffectDrivers, OnceRunsCompleteAtTheFirstStepPastTheirLength)
{
    struct Case {
        int id;
        const char* what;
        int frames, fps;
    } cases[] = {{901275, "count-down", 61, 16},        {901253, "level marker in B", 11, 16},
                 {950031, "lotus idle", 8, 16},         {950032, "lotus hit", 12, 16},
                 {950003, "chest light", 11, 16},       {930102, "lotus revival", 12, 16},
                 {951991, "hero 1 mecha T hit_NO", 11, 16}, {951992, "hero 1 mecha B hit_NO", 16, 16},
                 {951993, "hero 1 mecha aria_NO", 12, 16},  {901254, "lottery light", 18, 10},
                 {901257, "rare hero banner", 22, 16},  {901258, "level-up banner", 22, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = loaded(c.id);
        ASSERT_TRUE(d->player());
        // Converts the length into display steps. The 61-frame count-down gives 62 * 60 / 16 =
        // 232.5, so step 233; the 18 frames at 10 a second give exactly 114. Subtracting 1e-9
        // keeps rounding noise on such exact results from pushing ceil up to the next step.
        const int expected = static_cast<int>(std::ceil((c.frames + 1) * 60.0 / c.fps - 1e-9));
        EXPECT_EQ(completionFrame(*d), expected);
    }
}

TEST_F(EffectDrivers, TheFixedIdsPlayTheirEffectsWithoutAWarning)
{
    // Drops what the fixture's setup logged, so the scan after the loop sees only lines from these
    // loads.
    log.clear();
    struct Case {
        int id;
        const char* file;
        const char* group;
    } cases[] = {{901275, "eff/evt/begin.dat", "T"},
                 {901274, "eff/evt/shouzhidianji.dat", "T"},
                 {901258, "eff/evt/velkinqianghua.dat", "T"},
                 {901257, "eff/evt/chouzhongxiyou.dat", "T"},
                 {901254, "eff/evt/egg2.dat", "B"},
                 {901253, "eff/sk/guanqiabiaoshi.dat", "B"},
                 {901272, "eff/sk/jinengbiankuanglizi.dat", "T"},
                 {901263, "eff/sk/ShanDianQunYun.dat", "T"},
                 {901266, "eff/sk/YunShiHuoYan.dat", "T"},
                 {901269, "eff/sk/BingDongJianSu.dat", "T"},
                 {901053, "eff/sk/guaiwusiwang.dat", "T"},
                 {900711, "eff/evt/light.dat", "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Uses the game's own lookup instead of the loaded helper, and recycles each driver after
        // its checks.
        auto d = gfGetAniDriverByAnimID(Value(c.id));
        ASSERT_TRUE(d && d->player());
        // The player's pool name ends in the content path, so it shows which file an id resolved
        // to, for example "cGamePlayergames/r/eff/evt/begin.dat" for 901275.
        EXPECT_EQ(d->player()->poolName(), std::string("cGamePlayergames/r/") + c.file);
        EXPECT_EQ(tweened(*d)->getCurGroup(), c.group);
        d->recycle();
    }
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("[warn]"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("[error]"), std::string::npos) << line.text;
    }

    // Comes after the log scan, because this load is meant to fail and to write a message.
    auto wrongGroup = AniDriver::create();
    EXPECT_FALSE(wrongGroup->load(Value(DEFAULT_GROUP_MARKER)));
    EXPECT_TRUE(log.contains("no such anim: aria_NO")) << "the level marker has nothing in the default group";
}

TEST_F(EffectDrivers, TheEffectsDrawWhereAndWhenTheirPartsSay)
{
    // The lotus answers both animations from one shared object.
    auto idle = loaded(950031), hit = loaded(950032);
    // Compares the library objects themselves, not their contents: two equal copies would fail.
    EXPECT_EQ(tweened(*idle)->getAniLib(), tweened(*hit)->getAniLib());

    // The chest light draws nothing for 4 frames, then adds.
    auto chest = loaded(950003);
    auto cp = tweened(*chest);
    chest->play(ANIM_MODE_NORMAL);
    // Ticks 0 to 3 are the four empty frames; the first picture is due at tick 4.
    for (int tick = 0; tick < 4; ++tick) {
        untilTick(*cp, tick);
        EXPECT_FALSE(draws(*cp)) << "tick " << tick;
    }
    untilTick(*cp, 4);
    ASSERT_TRUE(draws(*cp));
    // Fatal because the next lines read through the blend. One and One add the source to what is
    // already on screen, with no scaling of either.
    ASSERT_TRUE(prop(*cp).blend());
    EXPECT_EQ(prop(*cp).blend()->src, plat::BlendFactor::One);
    EXPECT_EQ(prop(*cp).blend()->dst, plat::BlendFactor::One);
    EXPECT_NEAR(prop(*cp).getLoc()[0], -6, 1e-9);
    EXPECT_NEAR(prop(*cp).getLoc()[1], -45, 1e-9);

    // The lotus revival draws nothing on its last frame.
    auto revive = loaded(930102);
    auto rp = tweened(*revive);
    revive->play(ANIM_MODE_NORMAL);
    untilTick(*rp, 5);
    EXPECT_TRUE(draws(*rp));
    // Ticks count from 0, so tick 11 is the last of the 12 frames. The check at tick 5 shows that
    // the effect did draw earlier, so an effect that never appears cannot pass.
    untilTick(*rp, 11);
    EXPECT_FALSE(draws(*rp));

    // The skill frame repeats every 16 frames: one second, 60 display frames.
    auto frame = loaded(901272);
    auto fp = tweened(*frame);
    frame->play(ANIM_MODE_LOOP);
    // What each tick of the cycle shows, over three cycles: one picture per tick of the 16, the
    // same every time round. The first span, from time 0, is left out: a loop runs from one span
    // to the length (the closing key, tick 16) and wraps back by the length.
    std::map<int, std::set<int>> byTick;
    std::set<int> pictures;
    for (int f = 0; f < 180; ++f) {
        const double t = fp->getTimer()->getTime();
        if (t > 1.0 / 16 - 1e-6) {
            // The remainder folds the closing key onto tick 0: t = 1.0 gives 16 % 16 = 0, which is
            // how tick 0 gets a sample although the first span is skipped. The 1e-6 keeps a time
            // such as 0.4999999999 in tick 8 instead of tick 7.
            byTick[static_cast<int>(std::floor(t * 16 + 1e-6)) % 16].insert(prop(*fp).getIndex());
            pictures.insert(prop(*fp).getIndex());
        }
        frames(1);
    }
    // Confirms that no tick went unsampled, since the loop below only looks at ticks that have an
    // entry.
    EXPECT_EQ(byTick.size(), 16u);
    for (const auto& [tick, shown] : byTick)
        EXPECT_EQ(shown.size(), 1u) << "tick " << tick;
    EXPECT_EQ(pictures.size(), 8u) << "eight pictures, two frames each";

    // A turned row draws the missile flash 139 points left of its origin.
    auto flash = loaded(950042);
    auto mp = tweened(*flash);
    flash->play(ANIM_MODE_LOOP);
    frames(1);
    // The player is mirrored by a scale of -1, so the prop's own x is 139 and the place on screen
    // is 139 * -1 = -139.
    EXPECT_EQ(mp->getScl()[0], -1);
    EXPECT_NEAR(prop(*mp).getLoc()[0] * mp->getScl()[0], -139, 1e-9);
}

TEST_F(EffectDrivers, LaterMembersOfASharedTextureRequestNoTextureAgain)
{
    struct Case {
        int first, second;
        const char* what;
    } cases[] = {{950001, 950011, "two members of the effect atlas"},
                 {950021, 951991 - 0, "an atlas member and hero 1's mecha form, which has its own"},
                 {901257, 901258, "the two banners on png/yj.png"},
                 {901272, 930102, "the two skill-frame members"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both drivers are held together, so the comparison is between two live players.
        auto a = loaded(c.first), b = loaded(c.second);
        // Sharing is judged by both players holding the very same texture list. Three pairs must
        // match; the pair with 951991 must differ, which shows that the comparison can tell a
        // separate texture apart.
        const bool shared = tweened(*a)->getTextureList() == tweened(*b)->getTextureList();
        EXPECT_EQ(shared, c.second != 951991);
    }
}

// Transparent stays transparent where a picture paints nothing: no texture of these families
// holds opaque black texels (what a clear pixel painted over with a clear colour once became).
TEST(EffectContent, NoTextureHoldsOpaqueBlackWhereNothingWasPainted)
{
    int textures = 0;
    for (const char* folder : {"games/r/eff", "games/r/ani/sk", "games/r/ui/skins/default"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            // rfind with position 0 matches only at the start of the name, so pictures beginning
            // with "num_" are left out along with files that are not PNGs.
            if (e.path().extension() != ".png" || e.path().filename().string().rfind("num_", 0) == 0)
                continue;
            auto bytes = plat::fs::readFile(e.path().string());
            ASSERT_TRUE(bytes);
            auto image = plat::decodeImage(*bytes, e.path().string());
            ASSERT_TRUE(image) << e.path();
            ++textures;
            std::size_t black = 0;
            // Steps through the pixels four bytes at a time, with opacity in the fourth. (0, 0, 0,
            // 255) is counted, while (0, 0, 0, 0) and a near-black (1, 0, 0, 255) are not.
            for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4)
                black += image->pixels[i + 3] == 255 && image->pixels[i] == 0 && image->pixels[i + 1] == 0 &&
                         image->pixels[i + 2] == 0;
            EXPECT_EQ(black, 0u) << e.path();
        }
    // Keeps the test from passing on folders that hold few or no pictures.
    EXPECT_GT(textures, 40);
}
