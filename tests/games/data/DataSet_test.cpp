// The game's data set as the build stages it (build/res, the working directory of the tests):
// loaded through the game's own readers, every fixed id and cross-reference resolved by the lint.

#include "games/globals/_GVar.h"
#include "games/manager/TextStyles.h"
#include "games/model/Sound.h"
#include "norva/display/TextLabel.h"
#include "norva/manager/FontManager.h"
#include "util/JsonParser.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SoundManager.h"
#include "norva/sound/SoundMixer.h"
#include "platform/FileSystem.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"
#include "support/DataSetLint.h"
#include "support/LogCapture.h"
#include "support/RecordingSound.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>

using namespace velkin;
using norva::Value;
using testing_support::LogCapture;
using testing_support::StdoutCapture;

namespace {

// The staged tables are loaded through the game's own readers and then examined from several
// sides: the log, the lint, the sound files and the text styles. A base fixture clears the global
// table state around each test, and load() returns the complaints of a load as lines. A derived
// fixture works in a temporary copy, breaks single cells there and expects the lint to name each
// one. Paths are relative, so the working directory decides which set of tables is read.
const char* const CFG = "games/r/cfg/";

class DataSet : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Runs before and after every test, because the named values and the table seams are global
    // and would otherwise carry over.
    static void reset()
    {
        norva::NamedValues::clear();
        dataTableSeams() = {};
    }
    // Loads the tables and gives the error and warning lines it logged.
    static std::vector<std::string> load()
    {
        // Two captures are needed: the log gives separate lines, while the message about an id
        // that can't be found is looked for in the text printed to the console.
        LogCapture log;
        StdoutCapture out;
        gfInitAllDataTable();
        const std::string console = out.finish();
        std::vector<std::string> bad;
        for (const auto& line : log.lines())
            if (line.text.find("[error]") != std::string::npos || line.text.find("[warn]") != std::string::npos)
                bad.push_back(line.text);
        // The whole console text is added as one entry, so the count of returned lines is not a
        // count of faults. An empty result means a load without complaints.
        if (console.find("can't find id") != std::string::npos)
            bad.push_back(console);
        return bad;
    }
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

TEST_F(DataSet, LoadsWithoutAWordOfComplaintAndEveryReferenceResolves)
{
    const auto logged = load();
    EXPECT_TRUE(logged.empty()) << joined(logged);
    // The lint takes no arguments and judges the tables currently loaded, so load() has to come
    // first.
    const auto problems = testing_support::lintDataSet();
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << joined(problems);
    // Spot checks of what the derived steps made of the rows.
    auto next = gfGetMission(70001).get("NextMission").asTable();
    ASSERT_TRUE(next);
    // Mission 70001 must lead to exactly one next mission, 70002; the length is checked because
    // at(1) alone would miss an extra entry.
    EXPECT_EQ(next->length(), 1u);
    EXPECT_EQ(next->at(1).asNumber(), 70002);
    EXPECT_TRUE(BUY_GOLD_INFO().isTable());
    EXPECT_TRUE(BUY_DIAMOND_INFO().isTable());
    EXPECT_EQ(gSignList().get("CountLimit").asNumber(), 15);
}

TEST_F(DataSet, EverySoundSourceIsAWaveThatTheGamesSoundPlays)
{
    // The tables come first, since the sound lookup set below reads from them.
    ASSERT_TRUE(load().empty());
    // The recording system takes the place of real audio output, and the sound services are
    // renewed after it is installed so that they start afresh with it.
    auto rec = testing_support::RecordingSoundSystem::install();
    testing_support::renewService("SoundManager");
    testing_support::renewService("SoundMixer");
    testing_support::renewService("Sound id cache");
    Sound::setDataLookup([](const Value& key, const Value& id) { return gfGetData(key, id); });
    auto sound = std::make_shared<Sound>();
    LogCapture log;
    int played = 0;
    gfGetData(Value(DATA_KEY_SOUND_SRC)).asTable()->forEach([&](const Value& id, const Value& row) {
        const std::string path = row.get("srcPath").asString();
        const auto bytes = plat::fs::readFile(path);
        // The size check also keeps the fixed offsets below, the highest of which is 35, inside
        // the file.
        ASSERT_TRUE(bytes && bytes->size() > 44) << path;
        // A RIFF wave of 16-bit samples, one channel at 22,050 Hz.
        EXPECT_EQ(bytes->substr(0, 4), "RIFF") << path;
        EXPECT_EQ(bytes->substr(8, 4), "WAVE") << path;
        // Joins two little-endian bytes. The sample rate takes four: 22050 is 0x5622, stored as
        // 0x22 0x56 0x00 0x00, so the lower half gives 22050 and the upper half 0.
        auto u16 = [&](std::size_t at) { return int(std::uint8_t((*bytes)[at])) | int(std::uint8_t((*bytes)[at + 1])) << 8; };
        EXPECT_EQ(u16(22), 1) << path;
        EXPECT_EQ(u16(24) | u16(26) << 16, 22050) << path;
        EXPECT_EQ(u16(34), 16) << path;
        // Ids from 2000 upwards are played as music, those below as effects.
        const bool music = id.asNumber() >= 2000;
        auto object = sound->playSound(id, music);
        EXPECT_TRUE(object) << path;
        ++played;
    });
    // Guards against a nearly empty source table, for which the loop above would check little.
    EXPECT_GE(played, 7);
    EXPECT_FALSE(log.contains("sound is not exists"));
    // The lookup, the services and the current sound system are global, so they are put back for
    // the tests that follow.
    Sound::setDataLookup(nullptr);
    testing_support::renewService("Sound id cache");
    testing_support::renewService("SoundManager");
    testing_support::renewService("SoundMixer");
    plat::SoundSystem::setCurrent(nullptr);
}

TEST_F(DataSet, EveryStyleDrawsChineseWithItsOwnFont)
{
    testing_support::renewService("FontManager");
    Value rows = JsonParser::parseJsonFile(std::string(CFG) + "text_style.json", JsonParser::parseTwoDimension);
    ASSERT_TRUE(rows.isTable());
    const auto setup = registerTextStyles(*rows.asTable());
    // The count matches the 14 names listed below; a style added to the file needs both changed.
    EXPECT_EQ(setup.registered, 14);
    ASSERT_TRUE(setup.defaultStyle);
    LogCapture log;
    const std::u32string sample = U"维金勇士守护莲花，获得金币123颗星！";
    for (const char* name : {"default", "tip", "tip_green", "black", "white", "yellow", "blue", "blue20", "red",
                             "story", "skill_num", "number12", "baseloc", "b"}) {
        auto style = plat::StyleRegistry::get().find(name);
        ASSERT_TRUE(style) << name;
        ASSERT_TRUE(style->getFont() && style->getFont()->isLoaded()) << name;
        // The glyph lookup returns the font that would draw the character. Comparing it with the
        // style's own font by address catches a character that a fallback font has to supply.
        for (char32_t c : sample)
            EXPECT_EQ(plat::Font::resolve(style->getFont().get(), c, 24).font, style->getFont().get())
                << name << " lacks U+" << std::hex << unsigned(c);
    }
    EXPECT_FALSE(log.contains("glyph")) << joined(log.texts());
    // The default style is a static member and outlives this test, so it is cleared before the
    // font service is renewed.
    norva::TextLabel::DEFAULT_TEXT_STYLE = nullptr;
    testing_support::renewService("FontManager");
}

} // namespace

namespace {

// The staged tables copied into a folder whose other content links to the staged root, so that
// one row at a time can be broken.
class BrokenDataSet : public DataSet {
protected:
    void SetUp() override
    {
        DataSet::SetUp();
        // Saved first, because both the staged paths below and the return in TearDown depend on
        // it.
        m_oldCwd = plat::fs::workingDirectory();
        namespace fs = std::filesystem;
        const fs::path staged = fs::path(m_oldCwd) / "games" / "r";
        fs::create_directories(dir.path() / "games" / "r" / "cfg");
        for (const auto& entry : fs::directory_iterator(staged)) {
            // The tables are copied instead of linked: an edit through a link would change the
            // staged files themselves.
            if (entry.path().filename() == "cfg")
                continue;
            // The target is built from the saved working directory, because a relative target
            // would be resolved from the folder that holds the link.
            fs::create_directory_symlink(entry.path(), dir.path() / "games" / "r" / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(staged / "cfg"))
            fs::copy_file(entry.path(), dir.path() / "games" / "r" / "cfg" / entry.path().filename());
        // From here on, relative paths such as games/r/cfg/ lead into the temporary copy. This
        // comes last, once the folder is complete.
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    }
    void TearDown() override
    {
        // Leaves the temporary directory before the `dir` member is destroyed and removed. EXPECT
        // is used so that the base class still cleans up after a failure.
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
        DataSet::TearDown();
    }
    // Sets one cell of the row whose leading cells are `keys`; without a value the row goes.
    static bool edit(const std::string& file, const std::vector<std::string>& keys, const std::string& column,
                     const std::optional<std::string>& value)
    {
        const std::string path = std::string(CFG) + file;
        auto j = nlohmann::ordered_json::parse(*plat::fs::readFile(path));
        auto& fields = j["fields"];
        // The column's place in `fields` is the index of the cell in every row, so `column` must
        // be a name that the file lists.
        const auto at = std::find(fields.begin(), fields.end(), column) - fields.begin();
        auto& values = j["values"];
        for (auto it = values.begin(); it != values.end(); ++it) {
            bool match = true;
            // The keys are compared with the row's first cells in order: {"520001", "MoveSE"}
            // needs both to match, which picks one view among those of the same id.
            for (std::size_t k = 0; k < keys.size(); ++k)
                match = match && (*it)[k] == keys[k];
            if (!match)
                continue;
            // Erasing makes the iterator invalid, which does no harm because the function returns
            // right after writing. At most one row, the first match, is changed.
            if (!value)
                values.erase(it);
            else
                (*it)[std::size_t(at)] = *value;
            std::string error;
            return plat::fs::writeFileAtomic(path, j.dump(), &error);
        }
        // No row matched and the file is untouched; the caller treats this as a broken test case.
        return false;
    }

    testing_support::TempDir dir;
    std::string m_oldCwd;
};

TEST_F(BrokenDataSet, TheLintNamesTableRowAndColumn)
{
    struct Case {
        std::string file;
        std::vector<std::string> keys;
        std::string column;
        std::optional<std::string> value;
        std::string expected;
    };
    // The expected line can name another row than the edited one, since the lint reports where a
    // fault shows. With chapter 8000001 cut to two missions of 3 stars each, 8000002 cannot be
    // opened: it asks for 26 and 6 are to be had. The edit to drop row 42011 appears under the
    // enemy that uses it, and Consts row 29 is reported by its name. A new case needs a row that
    // no other case touches.
    const Case cases[] = {
        {"Store.json", {"5"}, "Limit", "0", "Store row 5 column Limit"},
        {"Store.json", {"23"}, "PriceType", "4", "Store row 23 column PriceType"},
        {"Store.json", {"101"}, "ItemID", "1999001", "Store row 101 column ItemID"},
        {"Store.json", {"301"}, "Type", "4", "Store row 301 column Type: grants nothing"},
        {"Store.json", {"1002"}, "ItemID", "1011001", "Store row 1002 column Type: the first reward"},
        {"Store.json", {"1020"}, "Price", "0", "Store row 1020 column Price: the endless mode's beans"},
        {"Store.json", {"1008"}, "Page", "2", "Store row 1008 column Page"},
        {"Store.json", {"1006"}, "Price", "9", "Store row 1006 column Price: the time offer"},
        {"Store.json", {"1004"}, "Price", "11", "Store row 1004 column Price: the refresh"},
        {"GameLevelData.json", {"8000001"}, "missionGroup", "{70001, 70002}",
         "GameLevelData row 8000002 column missionGroup: opens at 26 stars, the chapters before give 6"},
        {"TowerData.json", {"1011001"}, "bulletGroup", "{3899999}", "TowerData row 1011001 column bulletGroup"},
        {"TowerData.json", {"1011010"}, "nextID", "1012001", "TowerData row 1011010 column nextID"},
        {"TowerData.json", {"1011001"}, "activeTime", "8", "TowerData row 1011001 column activeTime"},
        {"MissionData.json", {"70002"}, "preID", "{70009}", "MissionData row 70002 column preID"},
        {"MissionData.json", {"70003"}, "mastery", "{6, 3, 10}", "MissionData row 70003 column mastery"},
        {"MissionData.json", {"70004"}, "mapName", "games/r/map/bg/none.png", "MissionData row 70004 column mapName"},
        {"MissionData.json", {"70005"}, "power", "20", "MissionData row 70005 column power"},
        {"DropData.json", {"41011"}, "data1", "{10000, 1, 50, 20}", "DropData row 41011 column data1: p1 above p2"},
        {"DropData.json", {"42011"}, "data1", "{7000, 10021, 1, 2}", "EnemyData row 200101 column loots: skill points"},
        {"DropData.json", {"43001"}, "data2", "{7000, 1, 10, 20}", "DropData row 43001 column data: a lottery row"},
        {"EnemyGroupData.json", {"7000101"}, "pathID", "300099", "EnemyGroupData row 7000101 column pathID"},
        {"PathData.json", {"300011"}, "endX", "960", "PathData row 300011 column endX"},
        {"ViewData.json", {"520001", "MoveSE"}, "viewAnimID", "123", "ViewData row 520001 column MoveSE viewAnimID"},
        {"SoundSrcData.json", {"1001"}, "srcPath", "games/r/sound/none.wav", "SoundSrcData row 1001 column srcPath"},
        {"SoundData.json", {"600001", "Attack"}, "srcID", "1999", "SoundData row 600001 column Attack srcID"},
        {"TextData.json", {"105"}, "cn", "金币不足%x", "TextData row 105 column cn"},
        {"TextData.json", {"143"}, "cn", std::nullopt, "TextData row 143 column cn: a server text is missing"},
        {"text_data.json", {"50"}, "cn", "还差%d颗星", "text_data row 50 column cn: formats 1 values, the windows give 2"},
        {"Consts.json", {"29"}, "value", "10", "Consts row bag_DEFAULT_COUNT column value"},
        {"ItemData.json", {"10001"}, "viewID", "530001", "ItemData row 10001 column viewID"},
    };
    // The cases touch different rows, so one load shows them all.
    for (const Case& c : cases)
        ASSERT_TRUE(edit(c.file, c.keys, c.column, c.value)) << c.file << " " << c.keys[0];
    reset();
    {
        // load() is not used here because complaints are expected; the captures keep them out of
        // the test's output.
        LogCapture quiet;
        StdoutCapture out;
        gfInitAllDataTable();
        (void)out.finish();
    }
    // Each expected text is searched for in the joined report, so further problems that follow
    // from an edit do not fail the test.
    const std::string problems = joined(testing_support::lintDataSet());
    for (const Case& c : cases)
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.expected << "\nfound:\n" << problems;
}

} // namespace
