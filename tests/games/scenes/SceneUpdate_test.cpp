#include "games/scenes/SceneUpdate.h"

#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SceneManager.h"
#include "platform/FileSystem.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"
#include "support/StandInWindows.h"
#include "updater/Updater.h"

#include <gtest/gtest.h>

using namespace velkin;
using namespace testing_support;

namespace {

class SceneUpdateTest : public DisplayFixture {
protected:
    SceneUpdateTest()
    {
        m_oldCwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        renewService("ResourceManager");
        norva::ResourceManager::get().initialize();
        norva::SceneManager::get().initialize();
        gMgrUI() = mgrUI::create();
        gMgrUpdate() = mgrUpdate::create();
    }
    ~SceneUpdateTest() override
    {
        gMgrUI().reset();
        gMgrUpdate().reset();
        static_cast<void>(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    std::string m_oldCwd;
};

} // namespace

TEST_F(SceneUpdateTest, TheUpdaterIsSteppedEveryFrameAndItsProgressReachesTheUpdateManager)
{
    // Names that match their digests: nothing to fetch.
    std::string list = "return {\n";
    for (int i = 0; i < 3; ++i) {
        const std::string name = "games/r/f" + std::to_string(i) + ".txt";
        const std::string content = "f" + std::to_string(i);
        dir.write(name, content);
        ASSERT_TRUE(norva::ResourceManager::get().saveMD5(name, norva::lstring::md5(content)));
        list += "    [\"" + name + "\"] = \"" + norva::lstring::md5(content) + "\",\n";
    }
    dir.write("resmd5.dat", list + "}\n");

    StandInWindows windows({"wUpdate"});
    auto scene = norva::DisplayObject::make<SceneUpdate>();
    norva::SceneManager::get().openNextScene("scenes/Update", scene);
    ASSERT_EQ(windows.classes(), std::vector<std::string>{"wUpdate"});
    EXPECT_EQ(windows.opened()[0]->scene.lock(), std::static_pointer_cast<plat::Object>(scene));
    ASSERT_TRUE(scene->updater());
    EXPECT_EQ(scene->updater()->MD5IndexList().size(), 3u);

    frames(1);
    EXPECT_FALSE(scene->isLoading) << "the loading ends at once";
    EXPECT_EQ(scene->updater()->lastCheckIdx(), 0);
    frames(1);
    EXPECT_EQ(scene->updater()->lastCheckIdx(), 3) << "stepped on the first frame after the loading";
    const Updater::Progress p = scene->updater()->getProgress();
    EXPECT_EQ(gMgrUpdate()->current, p.processed);
    EXPECT_EQ(gMgrUpdate()->total, p.total);
    EXPECT_EQ(gMgrUpdate()->info, p.text);
    EXPECT_FALSE(p.text.empty());
    // The mark is never cleared: the progress goes out on every frame.
    gMgrUpdate()->info.clear();
    frames(1);
    EXPECT_EQ(gMgrUpdate()->info, p.text);
    EXPECT_TRUE(scene->viewNeedsRefresh());
}
