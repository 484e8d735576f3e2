/*
 * Checks the font cache against files on disk: what a request's key looks like, which requests
 * share one font object, and what comes back for TrueType files, bitmap descriptions, glyph strips
 * and unreadable paths. The fixture makes a temporary directory the working directory, so the
 * relative paths in the requests name files that the tests write there. Tests compare font
 * pointers, because one key must lead to one object, the cached fallback included. The last test
 * leaves the temporary directory and loads the game's own digit strips.
 */
#include "norva/manager/FontManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"
#include "platform/GlyphAtlas.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextFixtures.h"

#include <gtest/gtest.h>

using namespace norva;
using plat::Font;

namespace {

class FontManagerTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so a machine without the DejaVu file reports that
    // instead of odd font results. TearDown still runs, which is why the old directory is saved
    // before anything can fail.
    void SetUp() override
    {
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        ResourceManager::get().initialize();
        TextureManager::get().initialize();
        auto ttf = plat::fs::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(ttf);
        dir.write("fonts/latin.ttf", *ttf);
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the process has already left the temporary
        // directory when dir goes away.
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    static FontManager& fm() { return FontManager::get(); }

    testing_support::TextScope scope;
    testing_support::TempDir dir;
    std::string m_oldCwd;
};

} // namespace

TEST_F(FontManagerTest, CacheKeysJoinTheRequestParts)
{
    struct Case {
        std::string path;
        std::optional<double> size;
        std::optional<std::string> codes;
        std::optional<double> dpi;
        // Joined straight onto the dpi without a separator: 144 and "x" end the key as "144x".
        // Absent parts keep their $, so a bare path still ends in three of them.
        Value fifth;
        std::string key;
    } cases[] = {
        {"games/r/fonts/a.ttf", std::nullopt, std::nullopt, std::nullopt, Value(), "games/r/fonts/a.ttf$$$"},
        {"a.ttf", 24, std::string("ABC"), 72, Value(), "a.ttf$24$ABC$72"},
        {"n.png", 1, std::string("0123456789-+"), std::nullopt, Value(false), "n.png$1$0123456789-+$false"},
        {"a.ttf", 10.5, std::string(""), 144, Value("x"), "a.ttf$10.5$$144x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontManager::cacheKey(c.path, c.size, c.codes, c.dpi, c.fifth), c.key);
}

TEST_F(FontManagerTest, OneFontPerKey)
{
    auto a = fm().request("fonts/latin.ttf", 24, std::string("ABC"), std::nullopt);
    auto b = fm().request("fonts/latin.ttf", 24, std::string("ABC"), std::nullopt);
    EXPECT_EQ(a, b);
    EXPECT_EQ(fm().madeCount(), 1);
    // Only the size differs, which is enough for a new key and a second font.
    auto c = fm().request("fonts/latin.ttf", 30, std::string("ABC"), std::nullopt);
    EXPECT_NE(a, c);
    EXPECT_EQ(fm().madeCount(), 2);
    EXPECT_EQ(a->kind(), Font::Kind::TrueType);
    EXPECT_EQ(a->path(), "fonts/latin.ttf");
    // Size and character set given: the glyphs are made with the font.
    const auto placed = plat::GlyphAtlas::get().placementCount();
    // The placement count was read just before, so a glyph first made during this lookup would
    // raise it.
    EXPECT_TRUE(a->find(U'B', 24));
    EXPECT_EQ(plat::GlyphAtlas::get().placementCount(), placed);
}

TEST_F(FontManagerTest, SystemAndUnreadableFontsGiveTheSystemFont)
{
    testing_support::LogCapture log;
    EXPECT_EQ(fm().request("SYSTEM"), Font::systemFont());
    EXPECT_EQ(fm().request("SYSTEM", 30, std::string("AB")), Font::systemFont());
    EXPECT_EQ(fm().getSystemFont(), Font::systemFont());
    auto missing = fm().request("fonts/none.ttf", 24);
    EXPECT_EQ(missing, Font::systemFont());
    // Nothing was made, yet one entry is cached: the missing path's. The SYSTEM requests before it
    // leave no entry.
    EXPECT_EQ(fm().madeCount(), 0);
    EXPECT_EQ(fm().cacheSize(), 1u) << "the fallback stays cached under its key";
    // The resource library and the platform's loader say so; the manager itself adds nothing.
    EXPECT_TRUE(log.contains("cannot read \"fonts/none.ttf\"; the system font stands in"));
    for (const auto& line : log.lines())
        EXPECT_TRUE(line.text.find("file not found") != std::string::npos ||
                    line.text.find("font: cannot read") != std::string::npos)
            << line.text;
    // Path and size repeat the failed request, so the key finds the cached fallback although the
    // file is now readable.
    dir.write("fonts/none.ttf", *plat::fs::readFile("fonts/latin.ttf"));
    EXPECT_EQ(fm().request("fonts/none.ttf", 24), Font::systemFont())
        << "a file that appears later is not read";
    EXPECT_EQ(fm().request("../outside.ttf"), Font::systemFont()) << "the resource library confines paths";
}

TEST_F(FontManagerTest, DescriptionTakesThePngOfTheSamePathAsItsPage)
{
    plat::Image page;
    page.width = 32;
    page.height = 16;
    page.pixels.assign(32 * 16 * 4, 255);
    // The description names no page file, so the image has to be found from the .fnt path itself.
    // Character 49 is '1', the only one requested.
    dir.write("fonts/x.fnt", "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
                             "char id=49 x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0\n");
    ASSERT_TRUE(plat::writePng(page, dir.file("fonts/x.png")));
    auto f = fm().request("fonts/x.fnt", 24, std::string("1"), std::nullopt);
    ASSERT_EQ(f->kind(), Font::Kind::BitmapFont);
    EXPECT_EQ(f->path(), "fonts/x.fnt");
    auto g = f->find(U'1', 16);
    ASSERT_TRUE(g);
    // Comparing the glyph's texture with the one TextureManager returns for x.png proves which
    // image became the page.
    EXPECT_EQ(plat::GlyphAtlas::get().textureList()->getTexture(g->glyph->fill.slot),
              TextureManager::request("fonts/x.png"));

    testing_support::LogCapture log;
    dir.write("fonts/bad.fnt", "this is not a description");
    // Unlike a missing file, a malformed description yields a font that keeps its own path and
    // merely stays unloaded.
    auto bad = fm().request("fonts/bad.fnt");
    EXPECT_FALSE(bad->isLoaded()) << "drawn through the system font";
    EXPECT_EQ(bad->path(), "fonts/bad.fnt");
    EXPECT_TRUE(log.contains("not a bitmap-font description"));
}

TEST_F(FontManagerTest, GlyphPageIsAStripReadWithTheTwoFlags)
{
    dir.write("num.png", testing_support::stripPng({6, 7, 8}, 10, true));
    auto f = fm().request("num.png", 1, std::string("123"), std::nullopt, Value(false), Value(true));
    ASSERT_EQ(f->kind(), Font::Kind::GlyphStrip);
    EXPECT_EQ(f->find(U'3', 1)->glyph->width, 8);
    EXPECT_EQ(f->find(U'3', 1)->glyph->advance, 8);
    auto mono = fm().request("num.png", 1, std::string("123"), std::nullopt, Value(true), Value(true));
    EXPECT_NE(mono, f);
    // With the fifth argument true, '1' advances by 8, the widest glyph's width, although its own
    // is 6.
    EXPECT_EQ(mono->find(U'1', 1)->glyph->advance, 8);
    testing_support::LogCapture log;
    // cacheKey takes no sixth part, so the fifth value must differ as well, or the key would equal
    // an earlier one. 23 divided by 3 leaves 2 columns over.
    auto equalCells = fm().request("num.png", 1, std::string("123"), std::nullopt, Value("x"), Value(false));
    EXPECT_FALSE(equalCells->isLoaded()) << "23 columns do not cut into 3 equal cells";
}

TEST_F(FontManagerTest, TheGameDigitStripsLoad)
{
    EXPECT_TRUE(plat::fs::setWorkingDirectory(VELKIN_RES_DIR));
    // Entry i - 1 holds the characters of num_i.png in strip order, so num_1 pairs with
    // "0123456789-+".
    const char* codes[] = {"0123456789-+", "0123456789./:", "0123456789", "0123456789", "0123456789"};
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "games/r/ui/skins/default/num_" + std::to_string(i) + ".png";
        auto f = fm().request(path, 1, std::string(codes[i - 1]), std::nullopt, Value(false), Value(true));
        ASSERT_EQ(f->kind(), Font::Kind::GlyphStrip) << path;
        for (char c : std::string(codes[i - 1])) {
            auto g = f->find(static_cast<unsigned char>(c), 1);
            ASSERT_TRUE(g) << path << " " << c;
            EXPECT_GT(g->glyph->width, 4);
            EXPECT_GT(g->glyph->height, 15);
        }
    }
}
