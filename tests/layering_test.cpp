// The include graph of src/ runs downward only: platform < norva < norvaExt < the game, and inside
// norva and inside the game by the folder ranks of docs/ARCHITECTURE.md (sideways inside one rank
// is allowed). The ranks are read from those tables, so the map and the check cannot drift apart.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folder ranks and the modules ranked apart from their folder, by their path under src/norva
// (the framework's table) or src/ (the game's). A module name ending in "*" names every module
// whose path begins with the rest. An apart folder stands beside the ladder: it includes only
// itself and what its row lists, and only the ladder's top rank (the composition root) includes it.
struct Ranks {
    std::map<std::string, int> folders;
    std::map<std::string, int> modules;
    std::map<std::string, std::vector<std::string>> apart;
};

struct Include {
    std::string from; // path under src/, e.g. "norva/core/Value.cpp"
    std::string to;   // path under src/
};

const char* const NORVA_SECTION = "Layers and folder ranks";
const char* const GAME_SECTION = "The game's folder ranks";

// A rank table: rows "| N | `folder`, ... | `module`, ... |" (or "| apart | `folder` | `what it
// includes`, ... |") under the heading that holds the section's name, up to the next heading of
// the same level.
Ranks parseRanks(std::istream& doc, const std::string& section)
{
    Ranks ranks;
    const std::regex row(R"(^\|\s*(\d+|apart)\s*\|([^|]*)\|([^|]*)\|)");
    const std::regex name("`([^`]+)`");
    bool inSection = false;
    std::string line;
    while (std::getline(doc, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line.find(section) != std::string::npos;
            continue;
        }
        std::smatch m;
        if (!inSection || !std::regex_search(line, m, row))
            continue;
        auto names = [&](const std::string& cell) {
            std::vector<std::string> out;
            for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
                out.push_back((*it)[1]);
            return out;
        };
        if (m[1] == "apart") {
            for (const std::string& folder : names(m[2]))
                ranks.apart[folder] = names(m[3]);
            continue;
        }
        const int rank = std::stoi(m[1]);
        for (const std::string& folder : names(m[2]))
            ranks.folders[folder] = rank;
        for (const std::string& module : names(m[3]))
            ranks.modules[module] = rank;
    }
    return ranks;
}

// 0 platform, 1 norva, 2 norvaExt, 3 the game (games, util, network, patcher, updater, the root).
int layerOf(const std::string& path)
{
    const std::string top = path.substr(0, path.find('/'));
    if (top == "platform")
        return 0;
    if (top == "norva")
        return 1;
    if (top == "norvaExt")
        return 2;
    return 3;
}

std::string withoutExtension(const std::string& path)
{
    return path.substr(0, path.rfind('.'));
}

std::optional<int> moduleRank(const Ranks& ranks, const std::string& module)
{
    if (auto it = ranks.modules.find(module); it != ranks.modules.end())
        return it->second;
    for (const auto& [name, rank] : ranks.modules)
        if (!name.empty() && name.back() == '*' && module.rfind(name.substr(0, name.size() - 1), 0) == 0)
            return rank;
    return std::nullopt;
}

// A norva file's rank: its module's own, else its nearest ranked folder's.
std::optional<int> rankOf(const Ranks& ranks, const std::string& path)
{
    const std::string module = withoutExtension(path.substr(std::string("norva/").size()));
    if (auto rank = moduleRank(ranks, module))
        return rank;
    for (std::string folder = module; !folder.empty();) {
        const auto cut = folder.rfind('/');
        folder = cut == std::string::npos ? "" : folder.substr(0, cut);
        if (auto it = ranks.folders.find(folder); it != ranks.folders.end() && !folder.empty())
            return it->second;
    }
    return std::nullopt;
}

// Every include that runs upward, and every norva file without a rank, as readable lines.
std::vector<std::string> layeringFaults(const Ranks& ranks, const std::vector<Include>& includes)
{
    std::vector<std::string> faults;
    std::map<std::string, bool> unranked;
    for (const Include& inc : includes) {
        const int fromLayer = layerOf(inc.from), toLayer = layerOf(inc.to);
        if (toLayer > fromLayer) {
            faults.push_back(inc.from + " includes " + inc.to + ": an upper layer");
            continue;
        }
        if (fromLayer != 1 || toLayer != 1)
            continue;
        const auto fromRank = rankOf(ranks, inc.from), toRank = rankOf(ranks, inc.to);
        for (const auto& [path, rank] : {std::pair{inc.from, fromRank}, std::pair{inc.to, toRank}})
            if (!rank && !unranked[path]) {
                unranked[path] = true;
                faults.push_back(path + " has no rank in docs/ARCHITECTURE.md");
            }
        if (fromRank && toRank && *toRank > *fromRank)
            faults.push_back(inc.from + " (rank " + std::to_string(*fromRank) + ") includes " + inc.to +
                             " (rank " + std::to_string(*toRank) + ")");
    }
    return faults;
}

// Where a game file stands: a rank of the ladder, or the apart folder it lies in.
struct GamePlace {
    std::optional<int> rank;
    std::string apart;
    bool known() const { return rank || !apart.empty(); }
};

GamePlace gamePlaceOf(const Ranks& ranks, const std::string& path)
{
    const std::string module = withoutExtension(path);
    if (auto rank = moduleRank(ranks, module))
        return {rank, ""};
    for (std::string folder = module; !folder.empty();) {
        const auto cut = folder.rfind('/');
        folder = cut == std::string::npos ? "" : folder.substr(0, cut);
        if (ranks.apart.count(folder))
            return {std::nullopt, folder};
        if (auto it = ranks.folders.find(folder); it != ranks.folders.end())
            return {it->second, ""};
    }
    return {};
}

// Whether the module of the path is one of the names or lies in one of them.
bool listed(const std::vector<std::string>& names, const std::string& path)
{
    const std::string module = withoutExtension(path);
    for (const std::string& n : names)
        if (module == n || module.rfind(n + "/", 0) == 0)
            return true;
    return false;
}

// Every include between two game files (layer 3) that the game's table refuses, and every game
// file without a place, as readable lines.
std::vector<std::string> gameLayeringFaults(const Ranks& ranks, const std::vector<Include>& includes)
{
    std::vector<std::string> faults;
    std::map<std::string, bool> unplaced;
    int top = 0;
    for (const auto& [folder, rank] : ranks.folders)
        top = std::max(top, rank);
    for (const auto& [module, rank] : ranks.modules)
        top = std::max(top, rank);
    for (const Include& inc : includes) {
        if (layerOf(inc.from) != 3 || layerOf(inc.to) != 3)
            continue;
        const GamePlace from = gamePlaceOf(ranks, inc.from), to = gamePlaceOf(ranks, inc.to);
        for (const auto& [path, place] : {std::pair{inc.from, from}, std::pair{inc.to, to}})
            if (!place.known() && !unplaced[path]) {
                unplaced[path] = true;
                faults.push_back(path + " has no rank in docs/ARCHITECTURE.md");
            }
        if (!from.known() || !to.known())
            continue;
        if (!from.apart.empty()) {
            if (to.apart != from.apart && !listed(ranks.apart.at(from.apart), inc.to))
                faults.push_back(inc.from + " (apart) includes " + inc.to + ", which its row does not list");
        } else if (!to.apart.empty()) {
            if (*from.rank != top)
                faults.push_back(inc.from + " (rank " + std::to_string(*from.rank) + ") includes " + inc.to +
                                 ", which stands apart: only the top rank includes it");
        } else if (*to.rank > *from.rank) {
            faults.push_back(inc.from + " (rank " + std::to_string(*from.rank) + ") includes " + inc.to +
                             " (rank " + std::to_string(*to.rank) + ")");
        }
    }
    return faults;
}

// The quoted includes of every source file under src/ that name a file under src/.
std::vector<Include> includesOf(const fs::path& src)
{
    std::vector<Include> out;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include) && fs::exists(src / m[1].str()))
                out.push_back({from, m[1].str()});
        }
    }
    return out;
}

Ranks projectRanks(const std::string& section = NORVA_SECTION)
{
    std::ifstream doc(fs::path(VELKIN_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
    return parseRanks(doc, section);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += "  " + l + "\n";
    return out;
}

// A table of edges and whether the check names each as a fault (naming its edge).
struct EdgeCase {
    Include include;
    bool fault;
};

template <class Check>
void expectFaults(const Ranks& ranks, std::initializer_list<EdgeCase> cases, Check check)
{
    for (const EdgeCase& c : cases) {
        const auto faults = check(ranks, std::vector<Include>{c.include});
        EXPECT_EQ(!faults.empty(), c.fault) << c.include.from << " -> " << c.include.to;
        if (c.fault && !faults.empty()) {
            EXPECT_NE(faults[0].find(c.include.from), std::string::npos) << "the fault names the edge";
        }
    }
}

} // namespace

TEST(Layering, EveryIncludeOfSrcRunsDownward)
{
    const Ranks ranks = projectRanks();
    ASSERT_FALSE(ranks.folders.empty()) << "docs/ARCHITECTURE.md has no folder rank table";
    const auto includes = includesOf(fs::path(VELKIN_SOURCE_DIR) / "src");
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    const auto faults = layeringFaults(ranks, includes);
    EXPECT_TRUE(faults.empty()) << "upward includes:\n" << joined(faults);
}

TEST(Layering, EveryIncludeOfTheGameRunsDownTheGameRanks)
{
    const Ranks ranks = projectRanks(GAME_SECTION);
    ASSERT_FALSE(ranks.folders.empty()) << "docs/ARCHITECTURE.md has no rank table of the game";
    const auto includes = includesOf(fs::path(VELKIN_SOURCE_DIR) / "src");
    const auto faults = gameLayeringFaults(ranks, includes);
    EXPECT_TRUE(faults.empty()) << "includes against the game's ranks:\n" << joined(faults);
}

TEST(Layering, EveryGameFileHasAPlace)
{
    const Ranks ranks = projectRanks(GAME_SECTION);
    const fs::path src = fs::path(VELKIN_SOURCE_DIR) / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string path = fs::relative(entry.path(), src).generic_string();
        if (layerOf(path) == 3) {
            EXPECT_TRUE(gamePlaceOf(ranks, path).known()) << path << " has no rank";
        }
    }
}

TEST(Layering, EveryNorvaFolderHasARank)
{
    const Ranks ranks = projectRanks();
    const fs::path norva = fs::path(VELKIN_SOURCE_DIR) / "src" / "norva";
    for (const auto& entry : fs::recursive_directory_iterator(norva)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path =
            fs::relative(entry.path(), fs::path(VELKIN_SOURCE_DIR) / "src").generic_string();
        EXPECT_TRUE(rankOf(ranks, path).has_value()) << path << " has no rank";
    }
}

TEST(Layering, TheCheckNamesUpwardEdgesOnly)
{
    std::istringstream doc("## Layers and folder ranks\n"
                           "| rank | folders | modules ranked on their own |\n"
                           "|---|---|---|\n"
                           "| 1 | `core` | `gui/ext/Leaf` |\n"
                           "| 2 | `lang`, `util` | |\n"
                           "| 3 | `gui` | `util/High` |\n"
                           "| 4 | `gui/ext` | |\n"
                           "## Next\n"
                           "| 9 | `ignored` | |\n");
    const Ranks ranks = parseRanks(doc, NORVA_SECTION);
    EXPECT_EQ(ranks.folders.count("ignored"), 0u) << "only the rank section is read";

    expectFaults(
        ranks,
        {
            {{"norva/gui/Button.cpp", "norva/core/Value.h"}, false},
            {{"norva/core/Value.cpp", "norva/gui/Button.h"}, true},
            {{"norva/lang/string.cpp", "norva/util/Logger.h"}, false}, // sideways in one rank
            {{"norva/gui/Panel.cpp", "norva/gui/ext/Radio.h"}, true},  // a subfolder ranks apart
            {{"norva/gui/Tree.cpp", "norva/gui/ext/Leaf.h"}, false},   // a module ranked on its own
            {{"norva/util/High.cpp", "norva/gui/Panel.h"}, false},
            {{"norva/util/Low.cpp", "norva/util/High.h"}, true},
            {{"norva/gui/ext/deeper/X.cpp", "norva/gui/ext/Y.h"}, false}, // the nearest ranked folder
            {{"norva/core/Value.cpp", "platform/Log.h"}, false},
            {{"platform/Log.cpp", "norva/core/Value.h"}, true},
            {{"norva/gui/Button.cpp", "games/model/Sound.h"}, true},
            {{"norva/gui/Button.cpp", "norvaExt/norvaExtenders.h"}, true},
            {{"games/model/Sound.cpp", "norvaExt/norvaExtenders.h"}, false},
            {{"norva/unknown/X.cpp", "norva/core/Value.h"}, true}, // no rank
        },
        layeringFaults);
}

TEST(Layering, TheGameCheckNamesUpwardEdgesAndKeepsTheApartFolderApart)
{
    std::istringstream doc(
        "## The game's folder ranks\n"
        "| rank | folders | modules ranked on their own |\n"
        "|---|---|---|\n"
        "| 1 | `util`, `config` | |\n"
        "| 2 | `games/globals` | `games/data/Leaf` |\n"
        "| 3 | `games/system/battle` | |\n"
        "| 4 | `games/ui/window` | `games/manager/mgrUI` |\n"
        "| 5 | `games` | `entry`, `games/patch/Scene*` |\n"
        "| apart | `games/server` | `util`, `games/globals`, `games/system/netmsg/MessageFuncs` |\n"
        "## Layers and folder ranks\n"
        "| 9 | `games/ignored` | |\n");
    const Ranks ranks = parseRanks(doc, GAME_SECTION);
    EXPECT_EQ(ranks.folders.count("games/ignored"), 0u) << "only the game's section is read";

    expectFaults(
        ranks,
        {
            {{"games/system/battle/World.cpp", "games/globals/GameConst.h"}, false},
            {{"games/system/battle/World.cpp", "games/ui/window/wBase.h"},
             true},                                                             // a battle file and a window
            {{"games/system/battle/World.cpp", "games/manager/mgrUI.h"}, true}, // a module above its folder
            {{"games/globals/UserData.cpp", "games/data/Leaf.h"}, false},       // a module beside its folder
            {{"elsewhere/Other.cpp", "games/globals/GameConst.h"}, true},       // no rank
            {{"games/SceneInit.cpp", "games/patch/SceneA.h"}, false},           // a prefix of modules
            {{"games/patch/SceneA.cpp", "games/SceneInit.h"}, false},
            {{"games/system/battle/World.cpp", "games/server/VelkinServer.h"}, true}, // apart: the top only
            {{"games/services.cpp", "games/server/VelkinServer.h"}, false},
            {{"games/server/Mission.cpp", "games/server/VelkinUser.h"}, false},
            {{"games/server/Mission.cpp", "games/globals/_GVar.h"}, false},
            {{"games/server/Mission.cpp", "games/system/netmsg/MessageFuncs.h"}, false},
            {{"games/server/Mission.cpp", "games/system/battle/World.h"}, true}, // not listed
            {{"games/server/Mission.cpp", "norva/core/Value.h"}, false},         // a lower layer
            {{"util/Utils.cpp", "games/globals/GameConst.h"}, true},
            {{"entry.cpp", "games/server/ServerWiring.h"}, false},
        },
        gameLayeringFaults);
}
