// The first mission, 70001, played by `velkin --battle 70001` on fresh documents folders, seeded
// and scripted: a new player's win (the opening story tapped through, a hero lifted and swapped
// with another during the count-down, a pause and a resume with the back key, the first-drop
// overlay's hole tapped), a loss (every hero sent back to the roster during the count-down), and
// the same battle in the simulator. The pause and result windows take every touch, so heroes are
// lifted while the count-down runs and the world does not.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const std::vector<std::pair<int, int>> BASES = {{230, 250}, {430, 360}, {540, 360}, {750, 280}};

// The opening story, tapped away from the battle field until the count-down (frame 444).
std::string storyTaps()
{
    std::string s;
    for (int f = 150; f < 440; f += 20)
        s += std::to_string(f) + " down 1 100 600\n" + std::to_string(f + 2) + " up 1 100 600\n";
    return s;
}

// During the count-down (the world is not running): base 1's hero held, dragged onto base 2 and
// released there.
constexpr int LIFT = 520;
std::string swapHeroes()
{
    std::string s = std::to_string(LIFT) + " down 1 230 250\n";
    for (int i = 1; i <= 10; ++i)
        s += std::to_string(LIFT + 38 + 2 * i) + " move 1 " + std::to_string(230 + 20 * i) + " " +
             std::to_string(250 + 11 * i) + "\n";
    return s + std::to_string(LIFT + 62) + " up 1 430 360\n";
}

// While the battle runs: the back key pauses (the pause window opens) and, 40 frames later,
// resumes.
std::string pauseAndResume()
{
    return "800 key down Escape\n801 key up Escape\n840 key down Escape\n841 key up Escape\n";
}

// During the count-down: every placed hero dropped below y 480, one after another.
std::string sendEveryoneBack()
{
    std::string s;
    int f = 480;
    for (const auto& [x, y] : BASES) {
        s += std::to_string(f) + " down 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
        for (int i = 1; i <= 5; ++i)
            s += std::to_string(f + 30 + 2 * i) + " move 1 " + std::to_string(x) + " " +
                 std::to_string(y + (560 - y) * i / 5) + "\n";
        s += std::to_string(f + 42) + " up 1 " + std::to_string(x) + " 560\n";
        f += 44;
    }
    return s;
}

struct BattleRun {
    RunResult result;
    std::string record;
};

BattleRun play(TempDir& dir, const std::string& name, const std::string& script, int frames,
               const std::vector<std::string>& more = {})
{
    BattleRun run;
    const std::string docs = dir.file(name + "-docs");
    std::vector<std::string> args{"--battle", "70001", "--seed", "7", "--frames", std::to_string(frames), "--input",
                                  dir.write(name + ".txt", script)};
    args.insert(args.end(), more.begin(), more.end());
    run.result = runVelkin(args, "VELKIN_DOCUMENTS_DIR=" + docs);
    std::FILE* f = std::fopen((docs + "/RMS_VELKIN.dat").c_str(), "rb");
    if (f) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            run.record.append(buf, n);
        std::fclose(f);
    }
    return run;
}

std::size_t at(const std::string& text, const std::string& what, std::size_t from = 0)
{
    return text.find(what, from);
}

// The rest of the first line holding the text, after it.
std::string after(const std::string& text, const std::string& what)
{
    const auto p = text.find(what);
    if (p == std::string::npos)
        return "";
    const auto from = p + what.size();
    return text.substr(from, text.find('\n', from) - from);
}

struct Hole {
    int frame = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

std::optional<Hole> holeOf(const std::string& log)
{
    const std::string line = after(log, "wGuide hole: frame ");
    Hole hole;
    std::string word;
    std::istringstream in(line);
    if (!(in >> hole.frame >> word >> hole.x >> hole.y >> hole.w >> hole.h) || word != "at")
        return std::nullopt;
    return hole;
}


// The tap on the overlay's hole, `after` frames after it opened.
std::string holeTap(const Hole& hole, int after = 24)
{
    char tap[96];
    std::snprintf(tap, sizeof tap, "%d down 1 %.0f %.0f\n%d up 1 %.0f %.0f\n", hole.frame + after,
                  hole.x + hole.w / 2, hole.y + hole.h / 2, hole.frame + after + 2, hole.x + hole.w / 2,
                  hole.y + hole.h / 2);
    return tap;
}

// The open windows' trees a --dump-ui-at wrote.
nlohmann::json treesOf(const std::string& file)
{
    const auto text = plat::fs::readFile(file);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

std::vector<std::string> classesOf(const nlohmann::json& trees)
{
    std::vector<std::string> classes;
    if (trees.is_array())
        for (const auto& w : trees)
            classes.push_back(w.value("class", ""));
    std::sort(classes.begin(), classes.end());
    return classes;
}

// The widgets whose name starts with the prefix, in every tree.
int countNamed(const nlohmann::json& node, const std::string& prefix)
{
    int n = 0;
    if (node.is_array()) {
        for (const auto& c : node)
            n += countNamed(c, prefix);
        return n;
    }
    if (!node.is_object())
        return 0;
    if (node.contains("name") && node["name"].is_string() && node["name"].get<std::string>().rfind(prefix, 0) == 0)
        ++n;
    if (node.contains("children"))
        n += countNamed(node["children"], prefix);
    return n;
}

std::string battlesim()
{
    std::string binary = VELKIN_BINARY;
    return binary.substr(0, binary.rfind('/')) + "/tools/battlesim";
}

} // namespace

TEST(BattleFirstMission, ANewPlayerWinsAfterTheStoryAMovedHeroAndTheFirstDropHole)
{
    TempDir dir;
    const std::string script = storyTaps() + swapHeroes() + pauseAndResume();
    // A first run finds where and when the first-drop overlay opens.
    BattleRun probe = play(dir, "probe", script, 1800);
    ASSERT_EQ(probe.result.exitCode, 0) << probe.result.output;
    const auto hole = holeOf(probe.result.output);
    ASSERT_TRUE(hole) << probe.result.output;
    EXPECT_EQ(at(probe.result.output, "gameWin"), std::string::npos) << "the overlay holds the battle";

    const std::string countDownShot = dir.file("count-down.png"), battleShot = dir.file("battle.png");
    const std::string paused = dir.file("paused.json"), won = dir.file("won.json");
    BattleRun wonRun = play(dir, "won", script + holeTap(*hole), 6000,
                            {"--screenshot-at", "460:" + countDownShot, "--screenshot-at", "1200:" + battleShot,
                             "--dump-ui-at", "820:" + paused, "--dump-ui-at", "5990:" + won});
    ASSERT_EQ(wonRun.result.exitCode, 0) << wonRun.result.output;
    const std::string& out = wonRun.result.output;
    const auto countDown = at(out, "battle: the count-down starts on frame");
    const auto hold = at(out, "holdTower Velkin_", countDown);
    const auto overlay = at(out, "wGuide hole: frame " + std::to_string(hole->frame), hold);
    const auto win = at(out, "battle over: win", overlay);
    const auto shown = at(out, "battle won: star=3 ", win);
    EXPECT_NE(countDown, std::string::npos) << "the story was tapped through: " << out;
    EXPECT_NE(hold, std::string::npos) << "a hold during the count-down lifts base 1's hero: " << out;
    EXPECT_NE(overlay, std::string::npos) << "the same overlay on the same frame: " << out;
    EXPECT_NE(win, std::string::npos) << "the battle resumed after the hole and was won: " << out;
    EXPECT_NE(shown, std::string::npos) << out;
    EXPECT_EQ(at(out, "failed:"), std::string::npos) << out;
    EXPECT_EQ(at(out, "mgrUI:"), std::string::npos) << "every battle window is real: " << out;

    // The back key's pause window over the HUD; at the end the victory with its three stars and
    // the banner's window (its banner long given back).
    const auto pausedTrees = treesOf(paused), wonTrees = treesOf(won);
    EXPECT_EQ(classesOf(pausedTrees), (std::vector<std::string>{"wGameHud", "wGamePause", "wTip"}));
    EXPECT_EQ(classesOf(wonTrees), (std::vector<std::string>{"wGameAnim", "wGameHud", "wGameWin", "wTip"}));
    EXPECT_EQ(countNamed(wonTrees, "bigStar"), 3);
    EXPECT_EQ(countNamed(wonTrees, "buttonConfirm"), 1);

    // The server's stars and the award's gold are saved; the swapped formation too.
    EXPECT_NE(at(wonRun.record, "Star = 3,"), std::string::npos) << wonRun.record.substr(0, 600);
    const auto gold = at(wonRun.record, "Gold = ");
    ASSERT_NE(gold, std::string::npos);
    EXPECT_GT(std::stoi(wonRun.record.substr(gold + 7)), 2500) << "the story's 500 and the win's awards";
    const std::string formation = after(wonRun.record, "battleTower = ");
    ASSERT_NE(formation.find("_2\", \"Velkin_"), std::string::npos) << formation;
    EXPECT_LT(formation.find("_2\""), formation.find("_1\"")) << "base 1 holds hero 2, base 2 hero 1: " << formation;

    // Against the bare map, drawn one to one from the view's corner: the count-down's yellow
    // figure at its start, then the heroes standing on their four bases and the first enemies
    // on the path by the entrance, below the HUD's top bar.
    const auto map = picture(std::string(VELKIN_RES_DIR) + "/games/r/map/bg/map_1_1.png");
    const auto countDownPic = picture(countDownShot), battlePic = picture(battleShot);
    ASSERT_TRUE(map && countDownPic && battlePic);
    EXPECT_EQ(pixelAt(*countDownPic, 100, 600), pixelAt(*map, 100, 600)) << "the field away from everything";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{480, 300}, {470, 228}}) {
        const Rgb figure = pixelAt(*countDownPic, x, y);
        EXPECT_TRUE(figure[0] > 200 && figure[1] > 170 && figure[2] < 120) << x << "," << y;
        EXPECT_NE(figure, pixelAt(*map, x, y));
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{230, 230}, {430, 355}, {540, 355}, {750, 290}})
        EXPECT_NE(pixelAt(*battlePic, x, y), pixelAt(*map, x, y)) << "a hero on the base at " << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 110}, {160, 95}}) {
        EXPECT_NE(pixelAt(*battlePic, x, y), pixelAt(*map, x, y)) << "an enemy on the path at " << x << "," << y;
        EXPECT_EQ(pixelAt(*countDownPic, x, y), pixelAt(*map, x, y)) << "nobody there at the count-down";
    }
    // The base badges (blue, under the heroes of bases 1 and 2) and the leading enemy's life bar
    // above it: red for the life it has, dark for what the heroes took.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{210, 282}, {250, 282}, {445, 392}}) {
        const Rgb badge = pixelAt(*battlePic, x, y);
        EXPECT_TRUE(badge[0] < 90 && badge[1] > 100 && badge[1] < 160 && badge[2] > 200)
            << "a base badge at " << x << "," << y << ": " << badge[0] << " " << badge[1] << " " << badge[2];
    }
    const Rgb life = pixelAt(*battlePic, 200, 118), lost = pixelAt(*battlePic, 230, 118);
    EXPECT_TRUE(life[0] > 200 && life[1] < 90 && life[2] < 90) << life[0] << " " << life[1] << " " << life[2];
    EXPECT_TRUE(lost[0] < 80 && lost[1] < 80 && lost[2] < 80) << lost[0] << " " << lost[1] << " " << lost[2];
    EXPECT_NE(pixelAt(*map, 200, 118), life) << "the bar, not the field";
}

TEST(BattleFirstMission, EveryHeroSentBackLosesWithPowerSpentAndNoMissionEnd)
{
    TempDir dir;
    const std::string trees = dir.file("lost.json");
    BattleRun lost = play(dir, "lost", storyTaps() + sendEveryoneBack(), 6000, {"--dump-ui-at", "5990:" + trees});
    ASSERT_EQ(lost.result.exitCode, 0) << lost.result.output;
    const std::string& out = lost.result.output;
    for (int base = 1; base <= 4; ++base)
        EXPECT_NE(at(out, "_" + std::to_string(base) + " " + std::to_string(base) + " \n"), std::string::npos)
            << "holdTower of base " << base << ": " << out;
    EXPECT_NE(at(out, "battle over: loss"), std::string::npos) << out;
    // The defeat under its banner's window, over the HUD.
    const auto lostTrees = treesOf(trees);
    EXPECT_EQ(classesOf(lostTrees), (std::vector<std::string>{"wGameAnim", "wGameHud", "wGameLose", "wTip"}));
    EXPECT_EQ(countNamed(lostTrees, "buttonAgain"), 1);
    EXPECT_EQ(at(out, "gameWin"), std::string::npos) << out;

    const auto power = at(lost.record, "PowerCur = ");
    ASSERT_NE(power, std::string::npos) << lost.record.substr(0, 600);
    EXPECT_LT(std::stoi(lost.record.substr(power + 11)), 200) << "the start spent power";
    EXPECT_EQ(at(lost.record, "Star = 1,"), std::string::npos);
    EXPECT_EQ(at(lost.record, "Star = 2,"), std::string::npos);
    EXPECT_EQ(at(lost.record, "Star = 3,"), std::string::npos) << "no mission end for a loss";
}

TEST(BattleFirstMission, TheSimulatorPlaysTheSameBattleToTheSameResultAwardsAndEndTime)
{
    TempDir dir;
    // The game's own formation (automatic) with nobody moved; the hole is only the tutorial's,
    // found by a first run of the same script. The overlay holds the world (11.53 s in) until
    // its hole is tapped while the heroes' animations run on, which the simulator does not play:
    // the end time moves with the hold's length (a tap 24 frames after the hole opened ends at
    // 61.0 s, 60 frames at 61.167 s), and a tap 32 frames after it (2 as well) ends where the
    // simulator's battle without a hold does.
    BattleRun probe = play(dir, "probe", storyTaps(), 1800);
    const auto hole = holeOf(probe.result.output);
    ASSERT_TRUE(hole) << probe.result.output;
    BattleRun game = play(dir, "game", storyTaps() + holeTap(*hole, 32), 6000);
    ASSERT_EQ(game.result.exitCode, 0) << game.result.output;
    const std::string simLog = dir.file("sim.log");
    RunResult sim = runTool(battlesim(), {"--mission", "70001", "--seed", "7", "--log", simLog}, VELKIN_RES_DIR);
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const std::string summary = "{" + after(sim.output, "{\"mission\"");
    const auto json = nlohmann::ordered_json::parse("{\"mission\"" + summary.substr(1), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << sim.output;

    ASSERT_EQ(json["result"], "win");
    const std::string winLine = after(game.result.output, "battle won: ");
    ASSERT_FALSE(winLine.empty()) << game.result.output;
    EXPECT_EQ(winLine.rfind("star=" + std::to_string(json["stars"].get<int>()) + " awards=" + json["awards"].dump() +
                                " firstAwards=" + json["firstAwards"].dump(),
                            0),
              0u)
        << winLine << "\nagainst the simulator's " << summary;

    // The same world time at the battle's end: the game's end line and the simulator's mission
    // end request (the win delay after the check is counted alike).
    const std::string over = after(game.result.output, "battle over: win world time ");
    ASSERT_FALSE(over.empty()) << game.result.output;
    std::optional<double> simEnd;
    std::FILE* f = std::fopen(simLog.c_str(), "r");
    ASSERT_TRUE(f);
    char line[512];
    while (std::fgets(line, sizeof line, f))
        if (auto event = nlohmann::json::parse(line, nullptr, false);
            !event.is_discarded() && event.value("kind", "") == "request" && event.value("name", "") == "missionEnd")
            simEnd = event["t"].get<double>();
    std::fclose(f);
    ASSERT_TRUE(simEnd);
    EXPECT_NEAR(std::stod(over), *simEnd, 1e-9) << over;
}

TEST(BattleFirstMission, TheOpeningStoryWindowShowsOverTheBattleField)
{
    TempDir dir;
    const std::string trees = dir.file("trees.json");
    auto shotAt = [&dir, &trees](int frames) -> std::optional<plat::Image> {
        const std::string shot = dir.file("f" + std::to_string(frames) + ".png");
        const std::string frame = std::to_string(frames);
        RunResult r = runVelkin({"--battle", "70001", "--seed", "7", "--frames", frame, "--screenshot", shot,
                                 "--dump-ui-at", frame + ":" + trees},
                                "VELKIN_DOCUMENTS_DIR=" + dir.file("docs" + std::to_string(frames)));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        auto bytes = plat::fs::readFile(shot);
        return bytes ? plat::decodeImage(*bytes, shot) : std::nullopt;
    };
    const auto before = shotAt(50);
    const auto story = shotAt(300);
    ASSERT_TRUE(before && story);
    // Inside the story's text box, clear of its text and the base badges: the box's flat yellow
    // over what the field showed before it.
    const std::uint8_t* p = story->pixels.data() + (static_cast<std::size_t>(385) * story->width + 650) * 4;
    const std::uint8_t* q = before->pixels.data() + (static_cast<std::size_t>(385) * before->width + 650) * 4;
    EXPECT_GT(p[0], 150);
    EXPECT_GT(p[1], 150);
    EXPECT_LT(p[2], 140);
    EXPECT_TRUE(p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) << "the field alone looked otherwise";

    // The widget trees of that frame: the story window, its left speaker in place, its line.
    const auto text = plat::fs::readFile(trees);
    ASSERT_TRUE(text);
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // The story window, and beside it only the battle's tip strip.
    ASSERT_TRUE(json.is_array()) << *text;
    std::vector<std::string> classes;
    nlohmann::json storyTree;
    for (const auto& w : json) {
        classes.push_back(w["class"]);
        if (w["class"] == "wStoryNew")
            storyTree = w;
    }
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::string>{"wStoryNew", "wTip"})) << *text;
    ASSERT_FALSE(storyTree.is_null()) << *text;
    std::vector<std::string> speakers, lines;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
        if (n["class"] == "cStory")
            speakers.push_back(n["rect"].dump());
        if (n.contains("text") && n["text"].get<std::string>().find("<story>") == 0)
            lines.push_back(n["text"]);
        for (const auto& c : n["children"])
            walk(c);
    };
    walk(storyTree);
    ASSERT_EQ(speakers.size(), 2u) << *text;
    EXPECT_EQ(speakers[0], "[90.0,280.0,180.0,180.0]");
    EXPECT_EQ(lines.size(), 1u) << *text;
}
