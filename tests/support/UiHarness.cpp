/*
 * Boots the game's services for one test, records what passes through them and takes it all down
 * again. SetUp wires the services, attaches the recorders for requests and bus messages and opens
 * the scene last; the helpers then build components or fixtures on that scene and step frames, and
 * the recorded lists can be read at any point. TearDown first turns unlisted setter complaints
 * into failures, then lets go of the recorders and objects before the world beneath them.
 */
#include "support/UiHarness.h"

#include "platform/MainQueue.h"

#include "games/DisplayWiring.h"
#include "games/SceneInit.h"
#include "games/ShellWiring.h"
#include "games/data/DataWiring.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/ServerWiring.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/system/netmsg/MessageFuncsResp.h"
#include "games/system/netmsg/NetWiring.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/window/WindowTree.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "platform/Env.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "support/InvalidSetters.h"

#include <cstdlib>

namespace testing_support {

// The record grows from frame to frame until clearPosts() empties it.
void HarnessScene::onEnterFrame()
{
    // Seen before the pass handles (and drops) them.
    posted.insert(posted.end(), m_msgQueue.begin(), m_msgQueue.end());
    SceneBase_::onEnterFrame();
}

void UiHarness::SetUp()
{
    setUpWorld();
    // A fatal failure inside setUpWorld() ends just that function, so it has to be asked for here.
    // GoogleTest still runs TearDown after this return, which is why TearDown has to cope with
    // members left at their defaults.
    if (HasFatalFailure())
        return;
    // Pictures decode in the background (a tweened animation's texture list, a window's first
    // pictures): as in the game's headless runs, each frame waits for the jobs started before it,
    // so a picture asked for in frame N is there in frame N + 1 on any machine.
    m_wasDeterministic = plat::mainQueue::deterministic();
    // The earlier setting is kept in m_wasDeterministic and put back as the last step of TearDown.
    plat::mainQueue::setDeterministic(true);
    setenv("VELKIN_DOCUMENTS_DIR", docs.file("docs").c_str(), 1);
    // The platform read its documents folder once; without this the records would go to the
    // desktop's shared folder, carried from test to test.
    plat::Env::reset();
    m_logFilter = plat::logFilter();
    // The entry's wiring, then the bootstrap's creation steps in their order, then the second
    // half of its start step: everything the title would find, without the splash and title.
    velkin::wireFilesAndData();
    velkin::wireDisplay();
    velkin::wireAnimation();
    velkin::wireNetwork();
    velkin::wireShell();
    velkin::wireServer();
    norva::DisplayObject::make<velkin::SceneInit>()->onCreate(norva::Params());
    // The start hook may be unset, and a build or setting that talks to a real server skips the
    // local one.
    if (velkin::bootSteps().startLocalServer && !velkin::IS_CONN_SERVER)
        velkin::bootSteps().startLocalServer();
    // Both branches make a tap, so requests() and clearPosts() can use m_tap without a null check
    // once SetUp has finished. The callback gives the tap the current frame number.
    if (auto* conn = velkin::gConnMgr())
        m_tap = std::make_unique<battlekit::RequestTap>(conn->get(velkin::CONN_HANDLER_NAME_GAME),
                                                        [] { return plat::Clock::frame(); });
    else
        m_tap = std::make_unique<battlekit::RequestTap>(nullptr);
    // The bus's delivery timer, as the application's start gives it.
    norva::MsgManager::get().initialize();
    // The observer holds its own reference to the list rather than to the harness. The arguments
    // are copied into a vector, so a test can read them long after the delivery.
    auto posts = m_busPosts;
    norva::MsgManager::get().setDeliveryObserver([posts](std::string_view msgId, norva::Args args, bool) {
        posts->push_back({std::string(msgId), std::vector<norva::Value>(args.begin(), args.end())});
    });
    // Opened after the observer is set, so messages delivered while the scene opens are recorded
    // too.
    scene = norva::DisplayObject::make<HarnessScene>();
    openScene("ui_harness", scene);
}

void UiHarness::TearDown()
{
    for (const auto& line : invalidSetterLines())
        ADD_FAILURE() << "a parameter key without a setter: " << line;
    norva::MsgManager::get().setDeliveryObserver(nullptr);
    m_tap.reset();
    m_windows.clear();
    // A test may have disposed a component itself, hence the check.
    for (const auto& component : m_components)
        if (!component->isDisposed())
            component->dispose();
    m_components.clear();
    m_componentLayer.reset();
    scene.reset();
    // Assigning empty values drops the hooks of this test, so the next one starts from its own
    // wiring.
    velkin::bootSteps() = {};
    velkin::respSeams() = {};
    velkin::dataTableSeams() = {};
    velkin::tutorialSeams() = {};
    plat::setLogFilter(m_logFilter);
    // Unset before the reset, so that the platform does not pick up this test's folder again.
    unsetenv("VELKIN_DOCUMENTS_DIR");
    plat::Env::reset();
    tearDownWorld();
    plat::mainQueue::setDeterministic(m_wasDeterministic);
}

norva::ScenePtr UiHarness::scenePtr() const
{
    return scene;
}

const std::shared_ptr<norva::Layer>& UiHarness::componentLayer()
{
    // Made on first use, because it needs the scene that SetUp opens; later calls return the same
    // layer.
    if (!m_componentLayer)
        m_componentLayer = norva::Layer::create(
            norva::Table::record({{"scene", norva::Value(scene)}, {"touchEnabled", true}}));
    return m_componentLayer;
}

std::shared_ptr<norva::Component> UiHarness::place(const std::string& className, const norva::Params& params,
                                                   double x, double y)
{
    // Works on a copy, so the caller's table does not gain a "layer" entry and can be used for
    // several components. Null parameters become an empty table.
    norva::Params p = params ? params->copy() : norva::Table::make();
    p->set("layer", norva::Value(componentLayer()));
    auto component = velkin::createComponent(className, p);
    if (!component) {
        ADD_FAILURE() << "no component class is registered as " << className;
        return nullptr;
    }
    component->setPos(x, y);
    m_components.push_back(component);
    return component;
}

void UiHarness::requestPlayer()
{
    // Marks where the new posts begin. With 5 messages already recorded the search starts at index
    // 5, so an answer to an earlier request does not count as one to this.
    const std::size_t from = m_busPosts->size();
    velkin::gfInitLevelData();
    velkin::reqMsgFunc_getBaseInfo();
    velkin::reqMsgFunc_getVelkinList();
    auto seen = [&](const char* id) {
        for (std::size_t i = from; i < m_busPosts->size(); ++i)
            if ((*m_busPosts)[i].msgId == id)
                return true;
        return false;
    };
    // The two answers may come in either order; the loop ends as soon as both are in, or after 300
    // frames.
    for (int i = 0; i < 300 && !(seen(velkin::MSG_UPDATE_BASE_INFO) && seen(velkin::MSG_UPDATE_LIST)); ++i)
        frames(1);
    // These checks do not stop the test, so a caller such as runFixture() carries on after a
    // missing answer.
    EXPECT_TRUE(seen(velkin::MSG_UPDATE_BASE_INFO)) << "the base info was not answered";
    EXPECT_TRUE(seen(velkin::MSG_UPDATE_LIST)) << "the hero list was not answered";
}

std::unique_ptr<velkin::UiFixtureRun> UiHarness::runFixture(const std::string& json, const std::string& png)
{
    std::string error;
    auto fixture = velkin::UiFixture::parse(json, &error);
    if (!fixture) {
        ADD_FAILURE() << "the fixture: " << error;
        return nullptr;
    }
    if (fixture->host != "bare") {
        ADD_FAILURE() << "unknown host: " << fixture->host << " (the harness hosts bare fixtures; velkin --ui the hub)";
        return nullptr;
    }
    // Comes before the build, so the items are made with the player's data already requested and
    // waited for.
    requestPlayer();
    auto run = std::make_unique<velkin::UiFixtureRun>(std::move(*fixture), scene, componentLayer());
    if (!run->build(&error)) {
        ADD_FAILURE() << "the fixture: " << error;
        return nullptr;
    }
    // The last frame is drawn by capture() in place of frames(1). If done() first holds at 3,
    // steps 0, 1 and 2 run, a plain frame follows the first two and the captured one follows step
    // 2. A run that is done at 0 captures nothing.
    for (int frame = 0; !run->done(frame); ++frame) {
        if (!run->step(frame, &error)) {
            ADD_FAILURE() << "the fixture: " << error;
            return nullptr;
        }
        if (run->done(frame + 1))
            capture(png);
        else
            frames(1);
    }
    return run;
}

std::vector<std::string> UiHarness::logLinesWith(const std::string& fragment) const
{
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (line.text.find(fragment) != std::string::npos)
            out.push_back(line.text);
    return out;
}

std::string UiHarness::capture(const std::string& fileName)
{
    const std::string path = drawFrame(fileName);
    plat::Window& w = plat::Window::get();
    EXPECT_TRUE(w.capture(path)) << path;
    // Refreshes the pixels that pixel() reads, so they belong to the latest capture.
    EXPECT_TRUE(w.readPixels(m_pixels));
    return path;
}

std::vector<std::string> UiHarness::busIds() const
{
    std::vector<std::string> out;
    for (const auto& p : *m_busPosts)
        out.push_back(p.msgId);
    return out;
}

void UiHarness::clearPosts()
{
    // Emptied in place: the observer shares this very vector, and a new one would no longer
    // receive posts.
    m_busPosts->clear();
    if (scene)
        scene->posted.clear();
    m_tap->clear();
}

std::vector<std::string> UiHarness::invalidSetterLines() const
{
    std::vector<std::string> out;
    for (const auto& line : log.lines())
        if (isUnlistedInvalidSetter(line.text))
            out.push_back(line.text);
    return out;
}

std::string UiHarness::windowTrees() const
{
    // A local copy, so that adding the UI manager's windows does not make the harness keep them
    // alive.
    auto windows = m_windows;
    if (auto& ui = velkin::gMgrUI())
        for (const auto& w : ui->openWindows())
            windows.push_back(w);
    return velkin::windowTreesJson(windows);
}

} // namespace testing_support
