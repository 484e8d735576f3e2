/*
 * Tests the `sPlayerSprite` pool context, which turns a content file into a shared library object,
 * and then runs the generated content through the same loaders. The path of the file is the pool
 * key: the first take reads the file as a `FlipSprite` or an `AniLib` according to the type
 * argument, and later takes return that object until the pools are collected. The first tests use
 * small files in a temporary working directory, while the content test needs the run-time root as
 * its working directory. The last test runs the generator again and compares its output with the
 * build's.
 */
#include "games/factory/PlayerSprite.h"
#include "norva/core/Table.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniLib.h"
#include "norva/factory/FlipSprite.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"
#include "util/JsonParser.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace norva;
using velkin::playerSpriteContext;

namespace {

// A small flip-book with one animation, `StandSE`, of 2 ticks: `frames` has one entry per tick,
// and both show sprite 1.
const char* kFlipBook =
    R"(return { source = { fps = 16, textures = { "a.png" }, uvRects = { 1, 0, 0, 1, 1, 0 } },
    anim = { { name = "StandSE", length = 2, spriteDeck = { quads = { 1, 4, 0, 0, 1, 1 }, prims = { 1, 1 },
               sprites = { 1, 1 } }, frames = { 0, 1 } } } })";
const char* kTweened = R"(return { fps = 16, texture = "png/a.png", brushDeck = {},
    anim = { { name = "gold", length = 2, layers = {} } } })";

// Initialises the pools with the framework's contexts only and adds `sPlayerSprite` by hand, so
// these tests do not depend on the game's own pool configuration.
class PoolSetup {
public:
    PoolSetup()
    {
        auto c = PoolConfig::create()->getConfig();
        PoolManager::get().init(c.limits, c.registration);
        const PoolContextDef def = playerSpriteContext();
        PoolManager::get().register_("sPlayerSprite", def.creator, def.initer, def.resetter, def.destroyer,
                                     def.shared);
    }
    ~PoolSetup()
    {
        // Runs whatever the test left in the main queue now, so that it does not run during a
        // later test.
        plat::mainQueue::flush();
    }
    // `file` selects the sub-pool; `texpath` and `type` are passed along as extra arguments and
    // matter only when the object is first created.
    ObjectPtr take(const std::string& file, const std::string& texpath, const std::string& type)
    {
        return PoolManager::get().getEx("sPlayerSprite", Value(file), {Value(texpath), Value(type)});
    }
};

class PlayerSpriteContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old directory is remembered before the change, because the loaders are given
        // relative paths and the process-wide working directory has to be restored for later
        // tests.
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        dir.write("games/r/ani/hero001.dat", kFlipBook);
        dir.write("games/r/ani/coin.dat", kTweened);
    }
    void TearDown() override
    {
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    // Members are destroyed in reverse order: `pools` flushes the main queue while `log` still
    // captures, and the folder goes last, after `TearDown` has left it.
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    PoolSetup pools;
    std::string m_oldCwd;
};

// The rows of a generated data table, by id.
TablePtr tableRows(const std::string& path)
{
    Value t = velkin::JsonParser::parseJsonFile(path, velkin::JsonParser::parseTwoDimension);
    return t.isTable() ? t.asTable() : nullptr;
}

// Treats warnings like errors and hands back the first such line, so that a failing check can
// print it.
bool hasErrorLines(const testing_support::LogCapture& log, std::string* first)
{
    for (const auto& line : log.lines())
        if (line.text.find("[error]") != std::string::npos || line.text.find("[warn]") != std::string::npos) {
            *first = line.text;
            return true;
        }
    return false;
}

} // namespace

TEST_F(PlayerSpriteContext, OneSharedObjectPerFileReadOnceWhileItIsCached)
{
    auto first = pools.take("games/r/ani/coin.dat", "games/r/ani/", "cTweened");
    auto lib = std::dynamic_pointer_cast<AniLib>(first);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->getFilePath(), std::make_pair(std::string("games/r/ani/"), std::string("games/r/ani/")));
    // Breaks the file on disk while its library is cached. A take that read it again would now
    // fail, so getting `first` back proves that it did not. The different texture path in that
    // take is ignored as well.
    dir.write("games/r/ani/coin.dat", "return { this is no longer readable");
    auto second = pools.take("games/r/ani/coin.dat", "other/", "cTweened");
    EXPECT_EQ(second, first) << "the file is read once; later takes share the library";

    auto sheet =
        std::dynamic_pointer_cast<FlipSprite>(pools.take("games/r/ani/hero001.dat", "tex/", "cFlipBook"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->getCurve("StandSE"));
    EXPECT_NE(ObjectPtr(sheet), first);

    // The library was taken twice, so it is put back twice; only then does nothing hold it.
    PoolManager::get().put(first);
    PoolManager::get().put(second);
    PoolManager::get().update();
    PoolManager::get().gc();
    // `lib` still points at the object, so the failed lookup shows that its contents were
    // disposed, not merely that the pool forgot it.
    EXPECT_FALSE(lib->findAnim("gold")) << "a library nothing holds is disposed when the pools are collected";
    EXPECT_FALSE(pools.take("games/r/ani/coin.dat", "games/r/ani/", "cTweened")) << "read again, now broken";
}

TEST_F(PlayerSpriteContext, AMissingOrRefusedFileGivesNothingWithALog)
{
    EXPECT_FALSE(pools.take("games/r/ani/none.dat", "games/r/ani/", "cTweened"));
    EXPECT_TRUE(log.contains("cannot read the content file as a table: games/r/ani/none.dat"));
    EXPECT_FALSE(pools.take("games/r/ani/none.dat", "games/r/ani/", "cFlipBook"));
    // This file reads as a table but is turned down for its content, so its message differs from
    // the one for an unreadable file.
    dir.write("games/r/ani/bad.dat", "return { ver = 7 }");
    EXPECT_FALSE(pools.take("games/r/ani/bad.dat", "games/r/ani/", "cTweened"));
    EXPECT_TRUE(log.contains("content file refused: games/r/ani/bad.dat"));
    EXPECT_FALSE(pools.take("../outside.dat", "games/r/ani/", "cTweened"));
}

// The generated content in the run-time root: every source row loads, every animation row
// finds its animation, every texture decodes and every nested reference resolves, with no
// error or warning on the way.
TEST(GeneratedContent, EveryRowResolvesThroughTheLoaders)
{
    // Declared before the pools are set up, so warnings from the setup count as well.
    testing_support::LogCapture log;
    PoolSetup pools;
    testing_support::renewService("ResourceManager");
    auto sources = tableRows("games/r/cfg/PlayerSrcData.json");
    auto anims = tableRows("games/r/cfg/AnimData.json");
    ASSERT_TRUE(sources && anims) << "contentgen writes both tables into the run-time root";
    // Rows can sit in the keyed part or in the list part of a table, so both sizes are added.
    ASSERT_GE(sources->keyedSize() + sources->length(), 4u);

    std::map<double, ObjectPtr> content;
    // An `ASSERT` inside this callback ends only the current row; the remaining rows are still
    // visited. The loaded objects are kept in `content` under their source id for the animation
    // rows below.
    sources->forEach([&](const Value& id, const Value& row) {
        const std::string file = row.get("file").asString(), texpath = row.get("texpath").asString();
        const std::string type = row.get("pType").asString();
        ObjectPtr object = pools.take(file, texpath, type);
        ASSERT_TRUE(object) << file;
        content[id.asNumber()] = object;
        std::vector<std::string> textures;
        if (auto sheet = std::dynamic_pointer_cast<FlipSprite>(object)) {
            EXPECT_EQ(type, "cFlipBook");
            for (const Value& n : sheet->getFlashData().get("source").get("textures").asTable()->listPart())
                textures.push_back(n.asString());
        } else if (auto lib = std::dynamic_pointer_cast<AniLib>(object)) {
            EXPECT_EQ(type, "cTweened");
            textures = lib->textureNames();
            for (const auto& [group, byName] : lib->getAnims())
                for (const auto& [name, anim] : byName)
                    for (const FlashLayer& layer : anim.FlashLayers)
                        for (int pos = 1; layer.nestedPair(pos); pos += 2) {
                            auto [nestedFile, nestedAnim] = *layer.nestedPair(pos);
                            // The nested name is resolved against the folder of the library that
                            // refers to it, and gives nothing if the name is refused.
                            auto path = AniHelper::nestedFilePath(nestedFile, lib->getFilePath().first);
                            ASSERT_TRUE(path);
                            auto nested =
                                std::dynamic_pointer_cast<AniLib>(pools.take(*path, texpath, "cTweened"));
                            ASSERT_TRUE(nested) << *path;
                            EXPECT_TRUE(nested->findAnim(nestedAnim, "T")) << *path << " " << nestedAnim;
                        }
        }
        ASSERT_FALSE(textures.empty()) << file;
        for (const std::string& t : textures) {
            auto bytes = plat::fs::readFile(texpath + t);
            ASSERT_TRUE(bytes) << texpath + t;
            auto image = plat::decodeImage(*bytes, t);
            ASSERT_TRUE(image) << texpath + t;
            EXPECT_GT(image->width, 16);
        }
    });

    anims->forEach([&](const Value& id, const Value& row) {
        // For an id whose source did not load, `operator[]` inserts a null entry, which the next
        // line reports for this row.
        ObjectPtr object = content[row.get("srcID").asNumber()];
        ASSERT_TRUE(object) << toText(id);
        const std::string name = row.get("name").asString();
        std::string group = row.get("layerGroup").asString();
        // Rows may leave the group empty, which stands for the default group. It matters only for
        // tweened libraries; a flip-book is searched by name alone.
        if (group.empty())
            group = AniLib::DEFAULT_GROUP;
        if (auto sheet = std::dynamic_pointer_cast<FlipSprite>(object))
            EXPECT_TRUE(sheet->getCurve(name)) << toText(id) << " " << name;
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<AniLib>(object)->findAnim(name, group))
                << toText(id) << " " << name;
        EXPECT_GT(row.get("scale").asNumber(), 0);
    });
    std::string first;
    EXPECT_FALSE(hasErrorLines(log, &first)) << first;
}

TEST(GeneratedContent, TheGeneratorIsDeterministicAndTheBuildRanIt)
{
    const std::string tool =
        (std::filesystem::path(VELKIN_BINARY).parent_path() / "tools" / "contentgen").string();
    const std::string description = std::string(VELKIN_SOURCE_DIR) + "/tools/contentgen/content.json";
    testing_support::TempDir a, b;
    // Two runs of the generator with the same description into separate folders. The single quotes
    // keep paths with spaces in one piece for the shell.
    for (const auto* d : {&a, &b}) {
        const std::string cmd =
            "'" + tool + "' '" + description + "' '" + d->path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(a.path())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // The path relative to the first folder finds the matching file both in the second run's
        // folder and in the build's output, and the bytes must agree in both.
        const auto rel = std::filesystem::relative(entry.path(), a.path()).string();
        const std::string bytes = testing_support::readFileBytes(entry.path().string());
        EXPECT_EQ(bytes, testing_support::readFileBytes(b.file(rel))) << rel;
        EXPECT_EQ(bytes, testing_support::readFileBytes(std::string(VELKIN_RES_DIR) + "/" + rel))
            << rel << " differs from what the build generated";
    }
    // Guards against an empty run, in which the loop would compare nothing and pass.
    EXPECT_GE(files, 10u);
}
