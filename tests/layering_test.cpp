// The include graph of src/ runs downward only: platform < norva < norvaExt < the game, and inside
// norva by the folder ranks of docs/ARCHITECTURE.md (sideways inside one rank is allowed). The
// ranks are read from that table, so the map and the check cannot drift apart.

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

// Folder ranks and the modules ranked apart from their folder, by their path under src/norva.
struct Ranks {
    std::map<std::string, int> folders;
    std::map<std::string, int> modules;
};

struct Include {
    std::string from; // path under src/, e.g. "norva/core/Value.cpp"
    std::string to;   // path under src/
};

// The rank table: rows "| N | `folder`, ... | `module`, ... |" under the heading that holds
// "folder ranks", up to the next heading of the same level.
Ranks parseRanks(std::istream& doc)
{
    Ranks ranks;
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|([^|]*)\|)");
    const std::regex name("`([^`]+)`");
    bool inSection = false;
    std::string line;
    while (std::getline(doc, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line.find("folder ranks") != std::string::npos;
            continue;
        }
        std::smatch m;
        if (!inSection || !std::regex_search(line, m, row))
            continue;
        const int rank = std::stoi(m[1]);
        auto take = [&](const std::string& cell, std::map<std::string, int>& into) {
            for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
                into[(*it)[1]] = rank;
        };
        take(m[2], ranks.folders);
        take(m[3], ranks.modules);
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

// A norva file's rank: its module's own, else its nearest ranked folder's.
std::optional<int> rankOf(const Ranks& ranks, const std::string& path)
{
    const std::string module = withoutExtension(path.substr(std::string("norva/").size()));
    if (auto it = ranks.modules.find(module); it != ranks.modules.end())
        return it->second;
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

Ranks projectRanks()
{
    std::ifstream doc(fs::path(VELKIN_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
    return parseRanks(doc);
}

} // namespace

TEST(Layering, EveryIncludeOfSrcRunsDownward)
{
    const Ranks ranks = projectRanks();
    ASSERT_FALSE(ranks.folders.empty()) << "docs/ARCHITECTURE.md has no folder rank table";
    const auto includes = includesOf(fs::path(VELKIN_SOURCE_DIR) / "src");
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    const auto faults = layeringFaults(ranks, includes);
    std::string listed;
    for (const auto& f : faults)
        listed += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << "upward includes:\n" << listed;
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
    const Ranks ranks = parseRanks(doc);
    EXPECT_EQ(ranks.folders.count("ignored"), 0u) << "only the rank section is read";

    struct Case {
        Include include;
        bool fault;
    };
    const Case cases[] = {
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
    };
    for (const Case& c : cases) {
        const auto faults = layeringFaults(ranks, {c.include});
        EXPECT_EQ(!faults.empty(), c.fault) << c.include.from << " -> " << c.include.to;
        if (c.fault && !faults.empty()) {
            EXPECT_NE(faults[0].find(c.include.from), std::string::npos) << "the fault names the edge";
        }
    }
}
