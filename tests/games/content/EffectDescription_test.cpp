// Bad descriptions of the effect families, the world map and the skin stop the generator with the
// file and the reason; a JPEG tile that cannot be written stops it with its path.

#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// exitCode holds the raw result of std::system, which on POSIX is a wait status (an exit with 1
// reads as 256), so the tests only ask whether it is zero.
struct ToolRun {
    int exitCode;
    std::string output;
};

// Writes the description as content.json in the temporary folder, runs the generator with "root"
// under it as the output folder, and hands back the status with whatever the tool printed.
ToolRun generate(const testing_support::TempDir& dir, const Json& description)
{
    std::string error;
    EXPECT_TRUE(plat::fs::writeFileAtomic(dir.file("content.json"), description.dump(), &error));
    const std::string tool =
        (std::filesystem::path(VELKIN_BINARY).parent_path() / "tools" / "contentgen").string();
    // The quotes keep a path with spaces one argument. The redirects must stay in this order: with
    // 2>&1 ahead of the file, the error messages the tests search for would miss out.txt.
    const std::string cmd = "'" + tool + "' '" + dir.file("content.json") + "' '" + dir.file("root") + "' > '" +
                            dir.file("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return {rc, plat::fs::readFile(dir.file("out.txt")).value_or("")};
}

// Builds the smallest tweened effect: one 16 x 16 picture, one group and one animation of 8 ticks
// whose single layer holds the given keys.
Json effect(const Json& keys, const Json& extra = Json::object())
{
    // A braced list made up of pairs that start with a string becomes a JSON object, so the lists
    // in here are spelled Json::array.
    Json d = {{"file", "games/r/eff/sk/bad"},
              {"srcID", 1},
              {"format", 2},
              {"fps", 16},
              {"atlasWidth", 64},
              {"images", {{"spark", {{"draw", "spark"}, {"w", 16}, {"h", 16}}}}},
              {"groups", {{"T", {{"aria_NO", {{"length", 8}, {"layers", Json::array({{{"keys", keys}}})}}}}}}}};
    // update adds or replaces whole top-level entries without merging into them: extra "images"
    // would drop "spark".
    d.update(extra);
    return {{"tweened", Json::array({d})}};
}

// A valid map of 2 x 1 tiles of 32, so a 64 x 32 picture; the points (10, 10) and (40, 20) lie on
// it.
Json worldMap()
{
    return {{"worldMap",
             {{"file", "games/r/map/w/world"},
              {"tileFolder", "games/r/map/w/map/"},
              {"columns", 2},
              {"rows", 1},
              {"tileSize", 32},
              {"background", "bg.png"},
              {"chapters", Json::array({{{"name", "8000001"}, {"x", 10}, {"y", 10}}})},
              {"effects", Json::array({{{"name", "900711"}, {"x", 40}, {"y", 20}}})}}}};
}

} // namespace

TEST(EffectDescription, ABadDescriptionStopsTheGeneratorNamingFileAndReason)
{
    const Json zeroScale = effect(Json::array({{{"tick", 0}, {"brush", "spark"}, {"scale", 0}}}));
    // The first key gives no turn and the second 120 degrees, past the quarter of 90.
    const Json bigTurn =
        effect(Json::array({{{"tick", 0}, {"brush", "spark"}}, {{"tick", 4}, {"brush", "spark"}, {"rot", 120}}}));
    // Both ticks lie inside the length of 8, so only their order is wrong.
    const Json outOfOrder =
        effect(Json::array({{{"tick", 4}, {"brush", "spark"}}, {{"tick", 2}, {"brush", "spark"}}}));
    // The texture is wide enough, but its height of 8 cannot take the 16 high picture.
    const Json smallTexture = effect(Json::array({{{"tick", 0}, {"brush", "spark"}}}),
                                     {{"textures", Json::array({{{"name", "png/t.png"}, {"w", 64}, {"h", 8}}})}});
    const Json noAtlas = effect(Json::array({{{"tick", 0}, {"brush", "spark"}}}), {{"atlas", "nowhere"}});
    Json badClass;
    badClass["theme"]["file"] = "games/r/ui/skins/default/Theme";
    badClass["theme"]["entries"]["Button"]["normal"]["skinClass"] = "Button";
    Json offMap = worldMap();
    offMap["worldMap"]["chapters"][0]["x"] = 5000;
    const struct {
        const char* name;
        Json description;
        const char* expected;
    } cases[] = {
        {"a scale of 0", zeroScale, "games/r/eff/sk/bad: a scale of 0 cannot be stored (T aria_NO layer 1 tick 0)"},
        {"a turn past a quarter", bigTurn, "games/r/eff/sk/bad: a turn of more than a quarter between two keys"},
        {"keys out of order", outOfOrder, "games/r/eff/sk/bad: keys run in order inside the length"},
        {"a texture too small", smallTexture, "games/r/eff/sk/bad: the pictures of png/t.png need 64 x"},
        {"an unknown atlas", noAtlas, "games/r/eff/sk/bad: no atlas nowhere"},
        {"a class that is none", badClass, "skinClass names no display class (Sprite or NinePatch)"},
        {"a point off the picture", offMap, "games/r/map/w/world: chapter point 8000001 lies off the picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const ToolRun r = generate(dir, c.description);
        EXPECT_NE(r.exitCode, 0);
        // The expected texts are searched for as parts of the output, as some stop short of the
        // message's end.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

TEST(EffectDescription, AJpegTileThatCannotBeWrittenStopsTheGeneratorWithItsPath)
{
    testing_support::TempDir dir;
    // A folder where the second tile should go.
    std::filesystem::create_directories(dir.path() / "root/games/r/map/w/map/map_2_1.jpg");
    const ToolRun r = generate(dir, worldMap());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("cannot write " + dir.file("root") + "/games/r/map/w/map/map_2_1.jpg"), std::string::npos)
        << r.output;
    // The first tile shows that the run got as far as writing tiles and failed at the blocked one.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "root/games/r/map/w/map/map_1_1.jpg"));

    // The same description succeeds in an empty folder, so the failure above comes from the
    // blocked path alone.
    testing_support::TempDir good;
    ASSERT_EQ(generate(good, worldMap()).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(good.path() / "root/games/r/map/w/world.dat"));
}
