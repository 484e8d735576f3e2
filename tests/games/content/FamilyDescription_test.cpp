// A broken content family stops the generator with a message naming the entry, and the build
// with it (the stamp is touched only after a run that succeeded).

#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The records of the committed family file by key.
Json record(const std::string& key)
{
    // The record is taken from the source tree, so the cases start from real content; changing
    // lianhuahit or lianhua001 there can change the messages expected below.
    const auto text = plat::fs::readFile(std::string(VELKIN_SOURCE_DIR) + "/tools/contentgen/families/units.json");
    const Json family = Json::parse(*text);
    for (const Json& r : family.at("records"))
        if (r.at("key") == key)
            return r;
    // ADD_FAILURE marks the test failed but does not leave the function, so an empty object goes
    // back and the caller carries on.
    ADD_FAILURE() << "no record " << key;
    return Json::object();
}

// A small family over the "object" view set (the lotus hit), changed by the case, beside the
// committed data set; the generator's exit code and output.
std::pair<int, std::string> generate(const testing_support::TempDir& dir, const std::function<void(Json&)>& change)
{
    // The data set is copied next to content.json, which names it and the family by bare relative
    // names. The copy does not descend into subfolders, so the data folder has to stay flat.
    const fs::path data = fs::path(VELKIN_SOURCE_DIR) / "tools" / "contentgen" / "data";
    fs::create_directories(dir.path() / "data");
    for (const auto& entry : fs::directory_iterator(data))
        fs::copy_file(entry.path(), dir.path() / "data" / entry.path().filename(), fs::copy_options::overwrite_existing);
    // The parts refer to each other by name: "covers" picks the view set, the unit "lotus hit"
    // picks its record and that view set, and the view map turns the view "Play" into the
    // animation "hit".
    Json family{{"covers", {"object"}},
                {"viewMaps", {{"object", {{"Play", "hit"}}}}},
                {"units", {{"lotus hit", {{"record", "lianhuahit"}, {"views", "object"}}}}},
                {"records", {record("lianhuahit")}}};
    // The change runs on a newly built family before it is written, so no case sees another's
    // damage.
    change(family);
    std::string error;
    EXPECT_TRUE(plat::fs::writeFileAtomic(dir.file("family.json"), family.dump(1), &error));
    EXPECT_TRUE(plat::fs::writeFileAtomic(dir.file("content.json"), R"({"gameData": "data", "families": ["family.json"]})",
                                          &error));
    const std::string tool = (fs::path(VELKIN_BINARY).parent_path() / "tools" / "contentgen").string();
    const std::string cmd = "'" + tool + "' '" + dir.file("content.json") + "' '" + dir.file("root") + "' > '" +
                            dir.file("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return {rc, plat::fs::readFile(dir.file("out.txt")).value_or("")};
}

// Each case breaks one link of a family that is otherwise whole, and the message must name the
// entry at fault, by its index where it is a record.
TEST(FamilyDescription, ABrokenFamilyStopsTheGeneratorNamingTheEntry)
{
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::string expected;
    };
    // Records are numbered from 0 in the messages: the base family has only records[0], so an
    // appended record is reported as records[1]. Animation names are matched by case, which is why
    // "Hit" is lacking where "hit" exists.
    const Case cases[] = {
        {"a duplicate source id",
         [](Json& f) {
             // Key and file are changed and the source id is kept, so the id 953006 is the only
             // thing the two records fight over.
             Json copy = f["records"][0];
             copy["key"] = "lianhuahit2";
             copy["file"] = "games/r/ani/map/lianhuahit2";
             f["records"].push_back(copy);
         },
         "family.json records[1] (lianhuahit2): the source id 953006 is taken by family.json records[0] (lianhuahit)"},
        {"a duplicate key", [](Json& f) { f["records"].push_back(f["records"][0]); },
         "family.json records[1] (lianhuahit): the key lianhuahit is taken by family.json records[0] (lianhuahit)"},
        {"an animation its file lacks", [](Json& f) { f["viewMaps"]["object"]["Play"] = "Hit"; },
         "family.json: planned id 930700 (lotus hit Play) plays Hit, which games/r/ani/map/lianhuahit.dat lacks"},
        {"a sheet that cannot fit its texture",
         [](Json& f) {
             // The sheet table in SheetTable.h gives this sheet a texture of 424 x 166, far more
             // than the 100 x 100 asked for here.
             Json lotus = record("lianhua001");
             lotus["texture"] = {100, 100};
             f["records"].push_back(lotus);
         },
         "family.json records[1] (lianhua001): its images cannot fit a 100 x 100 texture"},
        {"one file given two texpaths",
         [](Json& f) {
             // Here the file is kept while key and source id are made new, so neither duplicate
             // check can answer first and the two texture paths for one file are what stops the
             // run.
             Json copy = f["records"][0];
             copy["key"] = "lianhuahit2";
             copy["srcID"] = 953099;
             copy["texpath"] = "games/r/ani/map/other/";
             f["records"].push_back(copy);
         },
         "family.json records[1] (lianhuahit2): games/r/ani/map/lianhuahit.dat is given the texpath "
         "games/r/ani/map/other/, but family.json records[0] (lianhuahit) gives it games/r/ani/map/"},
        {"a planned unit no record draws", [](Json& f) { f["covers"].push_back("end"); },
         "family.json: planned id 930100 (lianhua StandF): no record draws the unit lianhua"},
        {"a planned view the map lacks", [](Json& f) { f["viewMaps"]["object"].erase("Play"); },
         "family.json: planned id 930700 (lotus hit Play): the view map object does not map the view Play"},
        {"a fixed id the plan lacks", [](Json& f) { f["fixed"] = {{"901999", "lianhuahit/hit"}}; },
         "family.json fixed: 901999 is no fixed id of the plan"},
    };
    // A new folder for each case keeps the output of an earlier run from standing in for this one.
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const auto [rc, output] = generate(dir, c.change);
        EXPECT_NE(rc, 0) << c.name;
        // A nonzero status alone could come from another failure, such as a tool that does not
        // start, so the text is checked too.
        EXPECT_NE(output.find(c.expected), std::string::npos) << c.name << ": " << output;
    }
}

} // namespace
