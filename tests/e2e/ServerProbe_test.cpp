/*
 * Runs the server probe as a separate process on short text scripts and checks its exit code, its
 * replies and the record file it leaves. Replies are read from standard output as texts starting
 * with "<< " and the command id, while standard error gathers in log.txt. Probes of one test share
 * a TempDir, so a later run starts from what an earlier one saved; that is how restarts and
 * crashes are tested.
 */
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// Runs the probe on a script in the run-time root; standard output only (logs go to a file).
RunResult probe(const TempDir& dir, const std::string& script, const std::string& name = "s.txt")
{
    std::string path = dir.file(name);
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before the probe starts.
    std::ofstream(path) << script;
    // A fixed clock and seed make runs repeatable. The log is opened for append, so it also keeps
    // the output of earlier probes of the same test.
    return runCommand("cd " + shellQuote(VELKIN_RES_DIR) + " && " + shellQuote(VELKIN_SERVER_PROBE) + " --store " +
                      shellQuote(dir.path().string()) + " --now 1767225600 --seed 3 --script " + shellQuote(path) +
                      " 2>>" + shellQuote(dir.file("log.txt")));
}

std::string logOf(const TempDir& dir)
{
    std::ifstream f(dir.file("log.txt"));
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The record store's file in the folder, or "".
std::string storeFile(const TempDir& dir)
{
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("RMS_VELKIN", 0) == 0 && name.find(".tmp") == std::string::npos)
            return e.path().string();
    }
    return "";
}

bool storeExists(const TempDir& dir)
{
    return !storeFile(dir).empty();
}

// Counts occurrences anywhere in the text, without overlap. The prefix must not be empty, since
// the position moves on by its length.
int countLines(const std::string& out, const std::string& prefix)
{
    int n = 0;
    std::size_t at = 0;
    while ((at = out.find(prefix, at)) != std::string::npos) {
        ++n;
        at += prefix.size();
    }
    return n;
}

} // namespace

TEST(ServerProbe, ANewPlayerIsAnsweredAndSavedOnlyAfterTheFirstSuccess)
{
    TempDir dir;
    auto r = probe(dir, "send 0x1070 {\"Type\":1}\ntick 3\nexpect\n");
    ASSERT_EQ(r.exitCode, 0) << r.output << logOf(dir);
    EXPECT_EQ(r.output, "") << "an unknown command gets no reply";
    EXPECT_NE(logOf(dir).find("VelkinServer.onDoMsg unknow cmd : 0x1070"), std::string::npos);
    EXPECT_FALSE(storeExists(dir)) << "nothing saved before the first success";

    r = probe(dir, "send 0x1020\nexpect 0x1021\nrestart\nsend 0x1020\nexpect 0x1021\n");
    ASSERT_EQ(r.exitCode, 0) << r.output << logOf(dir);
    ASSERT_EQ(countLines(r.output, "<< 0x1021 "), 2) << r.output;
    auto first = r.output.substr(0, r.output.find('\n'));
    auto second = r.output.substr(r.output.find('\n') + 1);
    second = second.substr(0, second.find('\n'));
    EXPECT_EQ(first, second) << "a restart from the file gives the same base info";
    EXPECT_TRUE(storeExists(dir));
}

TEST(ServerProbe, ACrashBeforeTheSaveFrameKeepsTheLastGoodRecord)
{
    TempDir dir;
    ASSERT_EQ(probe(dir, "send 0x1020\nexpect 0x1021\n").exitCode, 0);
    // A dirty success (the new day's power regeneration) then a crash before its save frame.
    auto r = probe(dir, "clock +3600\nsend 0x1020\ntick 2\ncrash\n");
    EXPECT_EQ(r.exitCode, 0);
    auto again = probe(dir, "send 0x1020\nexpect 0x1021\n");
    ASSERT_EQ(again.exitCode, 0) << logOf(dir);
    EXPECT_EQ(countLines(again.output, "<< 0x1021 "), 1);
    // A temp file left by a cut write is not taken for the record.
    ASSERT_TRUE(storeExists(dir));
    // The record must exist by now: with an empty storeFile the garbage would land outside the
    // folder.
    std::ofstream(storeFile(dir) + ".tmp") << "garbage";
    auto third = probe(dir, "send 0x1020\nexpect 0x1021\n");
    EXPECT_EQ(third.exitCode, 0) << logOf(dir);
}

// A frame starts with a little-endian length that counts the bytes after it: 08000000 is 8, two
// words, the second of which, 20100000, is command 0x1020; 0b000000 is 11, those 8 and three body
// bytes. The last frame comes in two pieces, 010000 and then 00 20100000, and is answered once it
// is whole.
TEST(ServerProbe, MalformedTransfersAreLoggedAndLaterFramesAnswered)
{
    TempDir dir;
    // L 1; L 5 then a valid frame; a body that is not JSON then a valid frame; a negative Cmd.
    const char* script = "raw 01000000 78\n"
                         "expect\n"
                         "raw 05000000 6162636465 08000000 01000000 20100000\n"
                         "expect 0x1021\n"
                         "raw 0b000000 01000000 20100000 7b6e6f 08000000 01000000 20100000\n"
                         "expect 0x1021\n"
                         "raw 08000000 01000000 fbffffff\n"
                         "expect\n"
                         "raw 08000000 010000\n"
                         "expect\n"
                         "raw 00 20100000\n"
                         "expect 0x1021\n";
    auto r = probe(dir, script);
    EXPECT_EQ(r.exitCode, 0) << r.output << logOf(dir);
    std::string log = logOf(dir);
    EXPECT_NE(log.find("invalid msg len = "), std::string::npos);
    EXPECT_NE(log.find("call decodeFunc err"), std::string::npos);
    EXPECT_NE(log.find("VelkinServer.onDoMsg unknow cmd : 0xfffffffb"), std::string::npos);
}

// Shows that expect can fail: 0x1020 is answered with 0x1021, so waiting for 0x1055 must give exit
// code 1.
TEST(ServerProbe, AMismatchedExpectationFails)
{
    TempDir dir;
    auto r = probe(dir, "send 0x1020\nexpect 0x1055\n");
    EXPECT_EQ(r.exitCode, 1);
}
