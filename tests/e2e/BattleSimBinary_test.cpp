/*
 * Runs the battlesim tool twice: a mission against the canned server that has to exit with 0,
 * print its summary and leave a log, then an argument list that has to end in exit code 2 and the
 * usage text.
 */
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string PACK = std::string(VELKIN_SOURCE_DIR) + "/tests/tools/battlesim/pack.json";

TEST(BattleSimBinary, PrintsOneSummaryAndWritesTheLog)
{
    testing_support::TempDir dir;
    const std::string log = dir.file("run.jsonl");
    auto r = testing_support::runTool(VELKIN_BATTLESIM,
                                      {"--mission", "90002", "--server", "canned", "--pack", PACK, "--log", log,
                                       "--max-frames", "2400"},
                                      VELKIN_RES_DIR);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("{\"mission\":90002,\"mode\":\"level\""), std::string::npos) << r.output;
    std::ifstream in(log);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    // rfind with position 0 matches at the very start or not at all, so the log's line must begin
    // with the frame key.
    EXPECT_EQ(first.rfind("{\"frame\":", 0), 0u) << first;
    auto bad = testing_support::runTool(VELKIN_BATTLESIM, {"--speed", "5"}, VELKIN_RES_DIR);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("usage: battlesim"), std::string::npos);
}

} // namespace
