/*
 * Starts the real binary in fresh runs and judges it from outside, by its exit code, its printed
 * text and the size of the PNG it leaves behind.
 */
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(Startup, HeadlessRunWritesAScreenshotOfTheView)
{
    TempDir dir;
    std::string shot = dir.file("f.png");
    RunResult r = runVelkin({"--frames", "120", "--screenshot", shot}, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(pngSize(shot), (std::pair<int, int>{960, 640}));
    EXPECT_NE(r.output.find("Init Scene onCreate."), std::string::npos) << "the bootstrap scene ran: " << r.output;
}

TEST(Startup, WindowOptionSizesTheWindow)
{
    TempDir dir;
    std::string shot = dir.file("w.png");
    RunResult r = runVelkin({"--frames", "2", "--window", "1280x640", "--screenshot", shot},
                            "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(pngSize(shot), (std::pair<int, int>{1280, 640}));
}

TEST(Startup, BadOptionsPrintUsageAndExitTwo)
{
    // The cases are an unknown option, an option without its value, a frame count that is no
    // number, a window size without a height and a launch pair without an equals sign.
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--frames"}, {"--frames", "x"},
                                          {"--window", "12"}, {"--launch", "novalue"}}) {
        RunResult r = runVelkin(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.output.find("usage: velkin"), std::string::npos);
    }
}
