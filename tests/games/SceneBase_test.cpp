/*
 * Exercises a scene's message queue and its key handler without a running application. Posted
 * messages wait in the queue until onEnterFrame() makes a pass, whereas sendMsg() calls the
 * handler at once and returns its result. The tests also cover the edges of a pass: ids with no
 * handler, messages posted by a handler, a handler that throws, and a scene disposed halfway
 * through.
 */
#include "games/_SceneBase.h"

#include "support/ActionRootScope.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace velkin;
using testing_support::ActionRootScope;
using testing_support::LogCapture;

namespace {

// Goes through make() so that the scene is owned by a shared_ptr from the start.
std::shared_ptr<SceneBase_> makeScene()
{
    return norva::DisplayObject::make<SceneBase_>();
}

} // namespace

TEST(SceneBaseMessages, PostedMessagesWaitForTheNextPassInPostingOrder)
{
    // Declared before the scene, so it is destroyed after it.
    ActionRootScope root;
    auto scene = makeScene();
    std::vector<std::string> seen;
    auto record = [&](SceneBase_&, const SceneMessage& m) {
        seen.push_back(m.msgId);
        return norva::Value(true);
    };
    scene->registerMsgHandler("a", record);
    scene->registerMsgHandler("b", [&](SceneBase_& s, const SceneMessage& m) {
        seen.push_back(m.msgId);
        // Posted during the pass: handled in the same pass, after what was posted before it.
        s.postMsg({"c", {}, nullptr});
        return norva::Value();
    });
    EXPECT_TRUE(scene->postMsg({"a", {}, nullptr}));
    // Accepted although no handler exists: posting does not check the id, and the pass later skips
    // it without stopping.
    EXPECT_TRUE(scene->postMsg({"unknown", {}, nullptr}));
    EXPECT_TRUE(scene->postMsg({"b", {}, nullptr}));
    EXPECT_TRUE(seen.empty()) << "posting never dispatches at once";
    // Registered after posting, still in time: the handler is looked up when the pass reaches it.
    scene->registerMsgHandler("c", record);
    // One pass handles "a", skips "unknown", then runs "b", which appends "c" to the queue; "c" is
    // still reached before the pass ends.
    scene->onEnterFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(scene->queuedMsgs(), 0u);
    scene->dispose();
}

TEST(SceneBaseMessages, SendCallsTheHandlerAndAnUnknownIdGivesFalse)
{
    ActionRootScope root;
    auto scene = makeScene();
    scene->registerMsgHandler("x", [](SceneBase_&, const SceneMessage& m) { return m.data->get("v"); });
    scene->registerMsgHandler("x", [](SceneBase_&, const SceneMessage&) { return norva::Value(2); });
    // Carries v = 1, which the first handler would return, so a result of 2 can only come from the
    // second.
    SceneMessage m{"x", {}, norva::Table::record({{"v", norva::Value(1)}})};
    EXPECT_EQ(scene->sendMsg(m).asNumber(), 2) << "a second registration replaces the first";
    EXPECT_EQ(scene->sendMsg({"none", {}, nullptr}), norva::Value(false));
    scene->dispose();
}

TEST(SceneBaseKeys, EveryPressIsLoggedAndMPrintsTheStatus)
{
    ActionRootScope root;
    LogCapture log;
    auto scene = makeScene();
    norva::Event e("keyDown");
    // 109 is the character code of a lower-case m, the key that adds the status to the usual log
    // line.
    e.key = norva::Value(109);
    scene->onKeyDown(e);
    EXPECT_TRUE(log.contains("onKeyDown 109"));
    EXPECT_TRUE(log.contains("fps:"));
    EXPECT_TRUE(log.contains("M"));
    scene->dispose();
}

TEST(SceneBaseMessages, AFailingHandlerIsLoggedAndADisposedSceneEndsThePass)
{
    ActionRootScope root;
    LogCapture log;
    auto scene = makeScene();
    std::vector<std::string> seen;
    scene->registerMsgHandler("throw", [](SceneBase_&, const SceneMessage&) -> norva::Value {
        throw std::runtime_error("broken window");
    });
    scene->registerMsgHandler("ok", [&](SceneBase_&, const SceneMessage& m) {
        seen.push_back(m.msgId);
        return norva::Value();
    });
    // The scene switch is synchronous: the old scene is disposed inside its own handler.
    scene->registerMsgHandler("replace", [&](SceneBase_& s, const SceneMessage& m) {
        seen.push_back(m.msgId);
        s.dispose();
        return norva::Value();
    });
    // Five messages are queued. "throw" is logged and the pass goes on, "ok" runs, and "replace"
    // disposes the scene. The two left over are dropped and counted in the log, and the queue ends
    // empty.
    for (const char* id : {"throw", "ok", "replace", "ok", "ok"})
        scene->postMsg({id, {}, nullptr});
    scene->onEnterFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "replace"}));
    EXPECT_TRUE(log.contains("throw handler failed: broken window"));
    EXPECT_TRUE(log.contains("dropped messages: 2"));
    EXPECT_EQ(scene->queuedMsgs(), 0u);
}
