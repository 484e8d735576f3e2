/*
 * Exercises AniHelper's hooks and caches with textures served from a map in memory. The file
 * loader records the path it was asked for, and the decoded texture reaches its list slot once the
 * main queue is flushed; until then a 1 × 1 empty texture fills the slot. Hooks that make, take
 * back and nest objects are replaced by lambdas that note their calls. The caches are reached
 * through static functions, so clean marks the points where a test wants them to forget.
 */
#include "norva/factory/AniHelper.h"
#include "norva/manager/TextureManager.h"
#include "platform/Curve.h"
#include "platform/Deck.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace norva;

namespace {

class AniHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four pixels of 4 bytes make the 16 below. The width of 2 tells a loaded texture from the
        // empty one, whose width is 1.
        plat::Image img;
        img.width = 2;
        img.height = 2;
        img.pixels.assign(16, 255);
        std::string png = dir.file("x.png");
        ASSERT_TRUE(plat::writePng(img, png));
        pngBytes = testing_support::readFileBytes(png);
        // done is called before the loader returns. A path absent from the map reports failure, as
        // other/png/b.png does later.
        TextureManager::setFileLoader([this](const std::string& path, TextureManager::BytesCallback done) {
            requested.push_back(path);
            auto it = files.find(path);
            if (it == files.end())
                done(std::nullopt, true);
            else
                done(it->second, false);
        });
        files["fx/png/a.png"] = pngBytes;
        files["fx/png/b.png"] = pngBytes;
        files["other/png/a.png"] = pngBytes;
    }
    void TearDown() override
    {
        // Runs queued work while the fixture's members still exist.
        plat::mainQueue::flush();
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::string pngBytes;
    std::map<std::string, std::string> files;
    std::vector<std::string> requested;
};

// An object with nothing in it, enough for a hook to return and a test to compare by pointer.
struct Player : plat::Object {};

} // namespace

TEST_F(AniHelperTest, DefaultCreatorMakesTheKnownKindsAndReplacedHooksTakeOver)
{
    EXPECT_TRUE(AniHelper::createObjectAs<plat::AnimCurveVec>("cCurveVec"));
    EXPECT_TRUE(AniHelper::createObjectAs<plat::AnimCurveQuat>("cCurveQuat"));
    EXPECT_TRUE(AniHelper::createObjectAs<plat::QuadListDeck>("cExDeck"));
    EXPECT_TRUE(AniHelper::createObjectAs<plat::TextureList>("cTextureList"));
    EXPECT_TRUE(AniHelper::createObjectAs<plat::Timer>("cTimer"));
    EXPECT_FALSE(AniHelper::createObject_("cCurve")) << "not a kind of the library's";
    EXPECT_FALSE(AniHelper::createObject_("cSomething"));

    std::vector<std::string> asked;
    std::vector<ObjectPtr> back;
    AniHelper::setCreator([&](const std::string& kind) -> ObjectPtr {
        asked.push_back(kind);
        return std::make_shared<Player>();
    });
    AniHelper::setDestroyer([&](const ObjectPtr& o) { back.push_back(o); });
    auto o = AniHelper::createObject_("cDispObj");
    AniHelper::destroyObject_(o);
    EXPECT_EQ(asked, std::vector<std::string>{"cDispObj"});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], o);

    AniHelper::setCreator(nullptr);
    EXPECT_TRUE(AniHelper::createObjectAs<plat::Timer>("cTimer"))
        << "an empty function puts the default back";
}

TEST_F(AniHelperTest, TextureListsAreSharedByPrefixAndNamesAndFillTheirSlotsWhenLoaded)
{
    // The key is the prefix, a slash and the names run together, hence the double slash after fx.
    // The paths requested below get no such extra slash.
    EXPECT_EQ(AniHelper::getTextureListKey("fx/", {"png/a.png", "png/b.png"}), "fx//png/a.pngpng/b.png");
    auto list = AniHelper::buildTextureList({"png/a.png", "png/b.png"}, "fx/");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    auto empty = TextureManager::get().getTexture("", std::nullopt);
    EXPECT_EQ(list->getTexture(1)->width(), 1) << "the empty texture stands in while decoding";
    EXPECT_EQ(requested, (std::vector<std::string>{"fx/png/a.png", "fx/png/b.png"}));

    // The first list is still loading here and is shared all the same.
    EXPECT_EQ(AniHelper::buildTextureList({"png/a.png", "png/b.png"}, "fx/"), list);
    auto other = AniHelper::buildTextureList({"png/a.png", "png/b.png"}, "other/");
    EXPECT_NE(other, list) << "another prefix gets another list";

    // Three of the four paths are in the map, so after the flush just the second slot of the other
    // list keeps width 1.
    plat::mainQueue::flush();
    EXPECT_EQ(list->getTexture(1)->width(), 2);
    EXPECT_EQ(list->getTexture(2)->width(), 2);
    EXPECT_NE(list->getTexture(1), list->getTexture(2));
    EXPECT_EQ(other->getTexture(1)->width(), 2);
    EXPECT_EQ(other->getTexture(2)->width(), 1) << "a texture that fails keeps the empty one";
    EXPECT_TRUE(log.contains("failed to load: other/png/b.png"));
}

TEST_F(AniHelperTest, NamesThatLeaveTheWorkingRootAreNeverRequested)
{
    // A refused name still takes its slot, filled with the empty texture. Even fx/png/../../x.png,
    // which would come to x.png inside the root, is refused.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"../secret.png"}, {"/etc/passwd"}, {"png/../../x.png"}, {""}}) {
        log.clear();
        requested.clear();
        auto list = AniHelper::buildTextureList(names, "fx/");
        ASSERT_TRUE(list);
        EXPECT_TRUE(requested.empty()) << names[0];
        EXPECT_EQ(list->getTexture(1)->width(), 1) << names[0];
        EXPECT_TRUE(log.contains("texture refused")) << names[0];
    }
    auto prefixed = AniHelper::buildTextureList({"png/a.png"}, "/abs/");
    EXPECT_TRUE(log.contains("texture refused"));
    EXPECT_EQ(prefixed->getTexture(1)->width(), 1);

    log.clear();
    // Without names there is no list at all, not an empty one.
    EXPECT_FALSE(AniHelper::buildTextureList({}, "fx/"));
    EXPECT_TRUE(log.contains("texture names must be given"));
}

TEST_F(AniHelperTest, TheCacheHoldsListsWeaklyAndCleanForgetsThem)
{
    auto first = AniHelper::buildTextureList({"png/a.png"}, "fx/");
    EXPECT_EQ(AniHelper::cachedTextureListCount(), 1u);
    AniHelper::clean();
    EXPECT_EQ(AniHelper::cachedTextureListCount(), 0u);
    // first is still held, so second cannot land on its address and the pointer comparison below
    // means something.
    auto second = AniHelper::buildTextureList({"png/a.png"}, "fx/");
    EXPECT_NE(second, first) << "after clean the next build requests its textures anew";

    // Nothing flushes the queue in this test, so the pending load does not keep the list alive
    // either.
    std::weak_ptr<plat::TextureList> weak = second;
    second.reset();
    EXPECT_TRUE(weak.expired()) << "the cache alone keeps no list alive";
    EXPECT_EQ(AniHelper::cachedTextureListCount(), 0u);
    // Building under the key of an expired list makes a new one.
    EXPECT_TRUE(AniHelper::buildTextureList({"png/a.png"}, "fx/"));
}

TEST_F(AniHelperTest, NestedFilePathsStayInTheContentFolder)
{
    EXPECT_EQ(AniHelper::nestedFilePath("spark", "games/r/eff/sk/"), "games/r/eff/sk/spark.dat");
    // A name has to be a single path part, so both kinds of slash are refused.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
        log.clear();
        EXPECT_FALSE(AniHelper::nestedFilePath(bad, "games/r/eff/")) << bad;
        EXPECT_TRUE(log.contains("nested animation refused")) << bad;
    }
    // The folder is checked as well: neither an absolute nor an upward one gives a path.
    EXPECT_FALSE(AniHelper::nestedFilePath("x", "/abs/"));
    EXPECT_FALSE(AniHelper::nestedFilePath("x", "../up/"));
}

TEST_F(AniHelperTest, NestedPlayersAreCutAtTheDepthLimitAndFailedFilesAreNotAskedAgain)
{
    std::vector<std::string> asked;
    AniHelper::setNestedPlayerCreater(
        [&](const std::string& name, const std::string& folder, const std::string& prefix) -> ObjectPtr {
            // An entry here shows that the call got past AniHelper's own checks.
            asked.push_back(folder + name + "|" + prefix);
            if (name == "missing")
                return nullptr;
            return std::make_shared<Player>();
        });
    // The limit itself is still allowed and one more is cut, which ends the chain of a file that
    // nests itself.
    EXPECT_TRUE(AniHelper::createNestedPlayer("self", "fx/", "tex/", 1));
    EXPECT_TRUE(AniHelper::createNestedPlayer("self", "fx/", "tex/", AniHelper::MAX_NESTED_DEPTH));
    EXPECT_FALSE(AniHelper::createNestedPlayer("self", "fx/", "tex/", AniHelper::MAX_NESTED_DEPTH + 1));
    EXPECT_FALSE(AniHelper::createNestedPlayer("self", "fx/", "tex/", AniHelper::MAX_NESTED_DEPTH + 1));
    int cuts = 0;
    for (const auto& line : log.texts())
        if (line.find("cut at depth") != std::string::npos)
            ++cuts;
    EXPECT_EQ(cuts, 1) << "a cut is logged once per file";
    EXPECT_TRUE(AniHelper::createNestedPlayer("self", "fx/", "tex/", 2))
        << "a cut does not refuse shallower levels";
    // Depths 1, the limit and 2 reached the creator; the two cut calls did not.
    EXPECT_EQ(asked.size(), 3u);

    asked.clear();
    EXPECT_FALSE(AniHelper::createNestedPlayer("missing", "fx/", "tex/", 1));
    EXPECT_FALSE(AniHelper::createNestedPlayer("missing", "fx/", "tex/", 1));
    // Refused by its name before the creator is asked, so it leaves no entry.
    EXPECT_FALSE(AniHelper::createNestedPlayer("..", "fx/", "tex/", 1));
    EXPECT_EQ(asked, std::vector<std::string>{"fx/missing|tex/"})
        << "the creator is asked once per failing file";
    EXPECT_TRUE(log.contains("no player for the nested animation file: fx/missing"));
    AniHelper::clean();
    EXPECT_FALSE(AniHelper::createNestedPlayer("missing", "fx/", "tex/", 1));
    EXPECT_EQ(asked.size(), 2u) << "clean lets it be asked again";

    // Unlike setCreator, a null function here leaves no default to fall back on.
    AniHelper::setNestedPlayerCreater(nullptr);
    EXPECT_FALSE(AniHelper::hasNestedPlayerCreator());
    EXPECT_FALSE(AniHelper::createNestedPlayer("self", "fx/", "tex/", 1));
}
