#include "games/scenes/SceneUpdate.h"

#include "games/manager/WindowClasses.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "games/ui/window/wUpdate.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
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
        // The working directory belongs to the whole process, so the old one is kept for the
        // destructor to restore; later tests would otherwise run inside a deleted temporary
        // directory.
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

    // Three files whose names match their digests, in the update list: nothing to fetch.
    void writeList()
    {
        std::string list = "return {\n";
        for (int i = 0; i < 3; ++i) {
            const std::string name = "games/r/f" + std::to_string(i) + ".txt";
            const std::string content = "f" + std::to_string(i);
            dir.write(name, content);
            // The digest is saved for exactly the content just written, and the list line below
            // repeats it, so the three agree. A failed ASSERT in here leaves this helper only; the
            // calling test goes on.
            ASSERT_TRUE(norva::ResourceManager::get().saveMD5(name, norva::lstring::md5(content)));
            list += "    [\"" + name + "\"] = \"" + norva::lstring::md5(content) + "\",\n";
        }
        dir.write("resmd5.dat", list + "}\n");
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

    // The first frame does no more than end the loading, so the index is still 0. The second steps
    // the updater past the three listed files at once: 0 becomes 3.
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
    // The text was emptied just above, so finding it again after one frame proves a fresh write by
    // the scene and not a leftover.
    frames(1);
    EXPECT_EQ(gMgrUpdate()->info, p.text);
    EXPECT_TRUE(scene->viewNeedsRefresh());
}

TEST_F(SceneUpdateTest, TheUpdateScreenFollowsTheUpdaterReadsContinueAndItsSkipOpensTheSplash)
{
    writeList();
    registerWindowClass<wUpdate>();
    auto scene = norva::DisplayObject::make<SceneUpdate>();
    norva::SceneManager::get().openNextScene("scenes/Update", scene);
    std::shared_ptr<wUpdate> w;
    // The test holds no handle to the window the scene opened, so it looks through the open
    // windows for one of this type.
    for (const auto& open : gMgrUI()->openWindows())
        if (auto u = std::dynamic_pointer_cast<wUpdate>(open))
            w = u;
    ASSERT_TRUE(w) << "the scene's creation opens the update screen";
    EXPECT_EQ(w->buttonSkip->getText().asString(), "跳过");
    frames(2);
    // The manager's tick posts the progress once; one delivery batch of the bus brings it.
    gMgrUpdate()->procRenderMsg();
    norva::MsgManager::get().enterFrame();
    const Updater::Progress p = scene->updater()->getProgress();
    EXPECT_EQ(w->progressInfo->getText(), wUpdate::progressText(p.text, p.processed, p.total));
    EXPECT_FALSE(p.text.empty());
    // The button's label depends on the progress: once the counts pass isDone it offers to
    // continue, before that to skip.
    EXPECT_EQ(w->buttonSkip->getText().asString(), wUpdate::isDone(p.processed, p.total) ? "继续" : "跳过");
    // Clicking twice before the next frame checks that a second request to leave does not disturb
    // the scene change.
    w->onClickSkip();
    w->onClickSkip();
    frames(1);
    EXPECT_NE(norva::SceneManager::get().getCurrentScene(), std::static_pointer_cast<norva::Scene>(scene))
        << "the splash replaced the update scene";
    // The shared pointer found earlier keeps the window object alive after its scene has gone, so
    // its disposed state can still be read.
    EXPECT_TRUE(w->isDisposed());
    unregisterWindowClass("wUpdate");
}
