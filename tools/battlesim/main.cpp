// battlesim: one seeded, headless battle of a mission, printed as a JSON summary; with --log the
// battle's events as JSON lines. Log lines of the game go to standard error.

#include "battlesim/BattleSim.h"

#include "norva/core/Services.h"
#include "norva/util/Logger.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    std::string res = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--res" && i + 1 < argc) {
            res = argv[++i];
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(battlesim::usage().c_str(), stdout);
            return 0;
        }
        args.push_back(a);
    }
    std::string error;
    auto options = battlesim::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "battlesim: %s\n%s", error.c_str(), battlesim::usage().c_str());
        return 2;
    }
    if (chdir(res.c_str()) != 0) {
        std::fprintf(stderr, "battlesim: cannot enter %s\n", res.c_str());
        return 2;
    }
    norva::Logger::setTarget([](int, std::span<const norva::Value> pieces) {
        std::fprintf(stderr, "%s\n", norva::Logger::lineText(pieces).c_str());
    });
    int code = 0;
    {
        battlesim::BattleSim sim(*options);
        if (!sim.run())
            code = 1;
        std::fputs(sim.summaryJson().c_str(), stdout);
    }
    norva::Services::shutdown();
    return code;
}
