/*
 * Runs the data-file readers on small files written into a temporary directory. The fixture makes
 * that directory the working directory before each test, so the relative paths given to the
 * readers resolve inside it. Reading can also be pointed at a script root held in a launch value,
 * which is process state just like the working directory, so both are put back after each test.
 */
#include "norva/core/Table.h"
#include "norva/lang/os.h"
#include "norva/manager/ResourceManager.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the change, because TearDown needs the old directory to leave the temporary
        // one before the dir member is destroyed.
        m_oldCwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
    }
    void TearDown() override
    {
        // A script root left set would redirect the reads of whichever test runs next.
        plat::Env::clearLaunchValues();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }
    TempDir dir;
    LogCapture log;
    std::string m_oldCwd;
};

} // namespace

TEST_F(DataFiles, PathsAreWrittenWithoutTheExtension)
{
    EXPECT_EQ(os::dataFilePath("games/r/map/w/world"), "games/r/map/w/world.dat");
    EXPECT_EQ(os::dataFilePath("games/r/a.dat"), "games/r/a.dat");
}

TEST_F(DataFiles, DofileReadsUnderTheScriptRootWhenItIsSet)
{
    TempDir root;
    root.write("patcher/res/conf.dat", "return {logos = 2}");
    dir.write("patcher/res/conf.dat", "return {logos = 1}");
    // No script root is set yet, so this reads the copy in the working directory and gets 1. The
    // same path gives 2 once the root is set.
    auto local = os::dofile("patcher/res/conf");
    ASSERT_TRUE(local && local->isTable());
    EXPECT_EQ(local->asTable()->get("logos"), Value(1));
    plat::Env::setLaunchValue("_bm_scriptPath_", root.path().string());
    auto rooted = os::dofile("patcher/res/conf");
    ASSERT_TRUE(rooted && rooted->isTable());
    EXPECT_EQ(rooted->asTable()->get("logos"), Value(2));
    EXPECT_FALSE(os::dofile("patcher/res/missing"));
}

TEST_F(DataFiles, DofileResReadsThroughTheLibraryAndNeverLogs)
{
    dir.write("games/r/ui/skins/default/Theme.dat", "local Sprite = require(\"norva/display/Sprite\")\nlocal "
                                                    "t = {}\nt.Icon = {cls = Sprite}\nreturn t\n");
    dir.write("games/r/broken.dat", "return {");
    auto theme = os::dofileRes("games/r/ui/skins/default/Theme");
    ASSERT_TRUE(theme && theme->isTable());
    EXPECT_TRUE(theme->asTable()->table("Icon")->get("cls").isObject());
    log.clear();
    EXPECT_FALSE(os::dofileRes("games/r/broken"));
    EXPECT_TRUE(log.lines().empty()) << "the readers leave the logging to their callers";
    // The text is a bare table expression, not a chunk with return. The nested table counts as one
    // entry, so the length is 2.
    auto cell = os::readDataText("{1, {2}}");
    ASSERT_TRUE(cell && cell->isTable());
    EXPECT_EQ(cell->asTable()->length(), 2u);
    EXPECT_FALSE(os::readDataText("return {}"));
}
