// The local game server stands apart from the client: its sources include the protocol, the data
// reader, the record store and the layers below the game, never a client header. A remote server
// would share nothing else with the client, so neither may this one.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a server source may include, by path under src/: a folder (ending in '/') or one header.
const char* const SERVER_MAY_INCLUDE[] = {
    "games/server/",   "games/protocol/", "games/globals/_GVar.h", "games/globals/GameConst.h",
    "games/data/UnlockLevelConfig.h", "util/RecordStore.h", "util/Utils.h", "network/",
    "norva/", "norvaExt/", "platform/",
};

bool allowed(const std::string& target)
{
    for (const std::string rule : SERVER_MAY_INCLUDE)
        if (rule.back() == '/' ? target.rfind(rule, 0) == 0 : target == rule)
            return true;
    return false;
}

// "file includes header" for every quoted include of a source under the folder that names a file
// of src/ the server may not include.
std::vector<std::string> clientIncludes(const fs::path& src, const fs::path& folder)
{
    std::vector<std::string> faults;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include) && fs::exists(src / m[1].str()) && !allowed(m[1].str()))
                faults.push_back(fs::relative(entry.path(), src).generic_string() + " includes " + m[1].str() +
                                 ", a client header");
        }
    }
    return faults;
}

} // namespace

TEST(ServerIncludes, NoServerSourceIncludesAClientHeader)
{
    const fs::path src = fs::path(VELKIN_SOURCE_DIR) / "src";
    std::vector<std::string> faults = clientIncludes(src, src / "games" / "server");
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(ServerIncludes, TheRuleNamesTheOffendingInclude)
{
    const fs::path src = fs::path(VELKIN_SOURCE_DIR) / "src";
    const fs::path scratch = fs::temp_directory_path() / ("server_includes_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "Forged.cpp") << "#include \"games/server/VelkinUser.h\"\n"
                                             "#include \"games/sdk/SdkBridge.h\"\n"
                                             "#include \"games/protocol/GameProtocol.h\"\n";
    auto faults = clientIncludes(src, scratch);
    fs::remove_all(scratch);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("includes games/sdk/SdkBridge.h, a client header"), std::string::npos) << faults[0];
}
