#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace testing_support;

// The headless boot reads the whole data set: no table may fail to parse, no id may be missed.
TEST(DataSetBoot, AHeadlessBootReadsEveryTableWithoutAMiss)
{
    TempDir dir;
    RunResult r = runVelkin({"--frames", "60"}, "VELKIN_DOCUMENTS_DIR=" + dir.file("docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* bad : {"can't find id", "parseJsonFile err", "data is invalid", "gfGetData, can't find",
                            "key value err", "redefine the name", "sound is not exists"})
        EXPECT_EQ(r.output.find(bad), std::string::npos) << bad << " in:\n" << r.output;
}
