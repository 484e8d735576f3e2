/*
 * Checks how a parsed style table turns into named entries of the shared style registry. The
 * fixture moves the process into a temporary directory holding one real font and one JSON table,
 * so the relative paths in the tests and rows resolve there. The first test parses that table from
 * disk and checks each row's font, size and colours; the second builds a table in memory to check
 * unusable and sparse rows. Both read the results back through StyleRegistry and the returned
 * setup record.
 */
#include "games/manager/TextStyles.h"
#include "norva/display/TextLabel.h"
#include "norva/manager/FontManager.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextFixtures.h"
#include "util/JsonParser.h"

#include <gtest/gtest.h>

using plat::StyleRegistry;

namespace {

// The text style table as the data designers write it: rows keyed by style name.
const char* const TEXT_STYLE_JSON = R"({
  "fields": ["name", "font", "size", "r", "g", "b", "a", "br", "bg", "bb", "ba"],
  "types":  ["S", "S", "I", "I", "I", "I", "I", "I", "I", "I", "I"],
  "values": [
    ["default",  "",                "-1", "255", "255", "255", "255", "0",  "0",  "0",  "255"],
    ["tip",      "",                "20", "255", "204", "0",   "255", "-1", "0",  "0",  "255"],
    ["story",    "fonts/latin.ttf", "22", "51",  "102", "153", "128", "10", "20", "30", "64"],
    ["number12", "fonts/none.ttf",  "12", "0",   "0",   "0",   "255", "0",  "0",  "-1", "0"]
  ]
})";

class TextStylesTest : public ::testing::Test {
protected:
    // The old directory is saved before the change so that TearDown can go back to it. The DejaVu
    // font has to exist at its system path: the copy is what lets the story row load a real
    // TrueType file.
    void SetUp() override
    {
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        norva::ResourceManager::get().initialize();
        dir.write("fonts/latin.ttf", *plat::fs::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        dir.write("games/r/cfg/text_style.json", TEXT_STYLE_JSON);
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // directory by the time dir goes away.
    void TearDown() override
    {
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    testing_support::TextScope scope;
    testing_support::TempDir dir;
    std::string m_oldCwd;
};

// Expected channels are written as 0 to 255 while styles hold 0 to 1, so 51 has to come back as
// 0.2. The division is done in double and then narrowed, and EXPECT_FLOAT_EQ allows for rounding
// in the last bits.
void expectColour(const std::array<float, 4>& got, std::array<double, 4> want255)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(got[i], static_cast<float>(want255[i] / 255.0)) << "channel " << i;
}

} // namespace

TEST_F(TextStylesTest, RowsOfTheTableBecomeNamedStyles)
{
    norva::Value rows = velkin::JsonParser::parseJsonFile("games/r/cfg/text_style.json",
                                                          velkin::JsonParser::parseTwoDimension);
    ASSERT_TRUE(rows.isTable());
    testing_support::LogCapture log;
    velkin::TextStyleSetup setup = velkin::registerTextStyles(*rows.asTable());
    EXPECT_EQ(setup.registered, 4);
    auto& reg = StyleRegistry::get();

    auto def = reg.find("default");
    ASSERT_TRUE(def);
    EXPECT_EQ(setup.defaultStyle, def);
    EXPECT_EQ(norva::TextLabel::DEFAULT_TEXT_STYLE, def) << "the style labels made from now on start with";
    EXPECT_EQ(def->getSize(), 24.0) << "a negative size is 24";
    EXPECT_EQ(def->getFont(), plat::Font::systemFont()) << "no font is the system font";
    expectColour(def->getColor(), {255, 255, 255, 255});
    ASSERT_TRUE(def->getSecondColor());
    expectColour(*def->getSecondColor(), {0, 0, 0, 255});

    auto tip = reg.find("tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getSize(), 20.0);
    expectColour(tip->getColor(), {255, 204, 0, 255});
    EXPECT_FALSE(tip->getSecondColor()) << "br is negative";

    auto story = reg.find("story");
    ASSERT_TRUE(story);
    EXPECT_EQ(story->getFont()->path(), "fonts/latin.ttf");
    EXPECT_EQ(story->getFont()->kind(), plat::Font::Kind::TrueType);
    expectColour(story->getColor(), {51, 102, 153, 128});
    expectColour(*story->getSecondColor(), {10, 20, 30, 64});

    // Neither problem in this row stops it from being registered. The font falls back with a log
    // line, and one negative channel drops the whole second colour, although br and bg are both 0
    // here.
    auto num = reg.find("number12");
    ASSERT_TRUE(num);
    EXPECT_EQ(num->getFont(), plat::Font::systemFont()) << "an unreadable font file";
    EXPECT_FALSE(num->getSecondColor()) << "bb is negative";
    EXPECT_TRUE(log.contains("cannot read \"fonts/none.ttf\""));
}

TEST_F(TextStylesTest, RowsThatAreNotRecordsAreSkipped)
{
    auto rows = norva::Table::make();
    rows->set("plain", norva::Value("not a row"));
    auto ok = norva::Table::make();
    ok->set("size", 30);
    rows->set("fine", norva::Value(ok));
    testing_support::LogCapture log;
    auto setup = velkin::registerTextStyles(*rows);
    // Two rows go in but only the record counts. No row is called default, so the setup carries no
    // default style.
    EXPECT_EQ(setup.registered, 1);
    EXPECT_FALSE(setup.defaultStyle);
    EXPECT_FALSE(StyleRegistry::get().find("plain"));
    auto fine = StyleRegistry::get().find("fine");
    ASSERT_TRUE(fine);
    // Absent colour channels are 0, an absent alpha opaque.
    expectColour(fine->getColor(), {0, 0, 0, 255});
    EXPECT_TRUE(log.contains("the row of style plain is not a record"));
}
