/*
 * Tests the root that updates state-machine objects and recycles them on removal. A removal has
 * two stages: removeObject only marks the member, and processPendingRemove, or the end of an
 * update pass, recycles it. The entities write each update and recycle to one shared log, so most
 * checks compare that log as an exact sequence, which pins order as well as occurrence. Hooks let
 * an entity change or destroy the root in the middle of its own pass. The last test goes through
 * the bootstrap and the global tick instead of a root of its own.
 */
#include "games/SceneInit.h"
#include "games/model/FSMRoot.h"
#include "support/LogCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace velkin;

namespace {

// An object whose update and recycle record themselves in a shared log and may run a hook.
struct Entity : FSMObject {
    Entity(std::string entityName, std::shared_ptr<std::vector<std::string>> sharedLog)
        : name(std::move(entityName)), log(std::move(sharedLog))
    {
    }
    void update(norva::Args args) override
    {
        // The line is written before the hook runs, so an update that throws or destroys the root
        // still leaves its trace in the log.
        log->push_back(name + ".update" + (args.empty() ? "" : " " + norva::toText(args[0])));
        if (onUpdate)
            onUpdate();
    }
    void recycle() override
    {
        log->push_back(name + ".recycle");
        if (onRecycle)
            onRecycle();
    }
    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    std::function<void()> onUpdate;
    std::function<void()> onRecycle;
};

// The root does not keep an unmarked member alive, so held owns the entities for the length of a
// test. Members are destroyed in reverse order: the root goes first, while its entities and their
// log still exist.
class FSMRootTest : public ::testing::Test {
protected:
    std::shared_ptr<Entity> add(const std::string& name)
    {
        auto e = std::make_shared<Entity>(name, log);
        root.addObject(e);
        held.push_back(e);
        return e;
    }

    using Log = std::vector<std::string>;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<std::shared_ptr<Entity>> held;
    FSMRoot root;
};

} // namespace

TEST_F(FSMRootTest, MarksDuringAPassTakeEffectAfterItInMarkingOrder)
{
    auto a = add("A");
    auto b = add("B");
    auto c = add("C");
    // B marks C before C's turn and A after A's own update.
    b->onUpdate = [&] {
        // C is marked before its turn and so gets no update in this pass. A has already had its
        // update, and its mark only leads to the recycle. C was marked first, so C.recycle comes
        // before A.recycle.
        root.removeObject(*c);
        root.removeObject(*a);
    };
    const norva::Value dt[] = {0.25};
    root.update(norva::Args(dt));
    EXPECT_EQ(*log, (Log{"A.update 0.25", "B.update 0.25", "C.recycle", "A.recycle"}));
    EXPECT_FALSE(a->privateIndex());
    EXPECT_EQ(root.fsmObjects().size(), 1u);
}

TEST_F(FSMRootTest, RemovalAnswersTrueOncePerMembershipAndIndexesAreNotReused)
{
    auto a = add("A");
    EXPECT_EQ(a->privateIndex(), 1);
    EXPECT_TRUE(root.removeObject(a));
    // The second call finds the mark already set and answers false, although the object is still a
    // member until the removals are processed.
    EXPECT_FALSE(root.removeObject(a));
    EXPECT_TRUE(a->isPendingRemove());
    root.processPendingRemove();
    // The second call has nothing left to do; the single A.recycle in the log shows that one mark
    // gives one recycle.
    root.processPendingRemove();
    EXPECT_EQ(*log, (Log{"A.recycle"}));
    EXPECT_FALSE(root.removeObject(a)) << "no longer a member";

    // A recycled object may join again, under a new index.
    EXPECT_TRUE(root.addObject(a));
    EXPECT_EQ(a->privateIndex(), 2);
    auto b = add("B");
    EXPECT_EQ(b->privateIndex(), 3);
    EXPECT_FALSE(root.addObject(b)) << "an object is in one root at a time";
    FSMRoot other;
    EXPECT_FALSE(other.removeObject(b)) << "another root's member is not this root's";
}

TEST_F(FSMRootTest, AnObjectAddedDuringAPassIsFirstUpdatedByTheNextPass)
{
    auto a = add("A");
    a->onUpdate = [&] {
        // The size check limits the hook to one addition: held has one entry in the first pass and
        // two in the second.
        if (held.size() == 1)
            add("New");
    };
    root.update();
    EXPECT_EQ(*log, (Log{"A.update"}));
    log->clear();
    root.update();
    EXPECT_EQ(*log, (Log{"A.update", "New.update"}));
}

TEST_F(FSMRootTest, TheRootHoldsAMarkedObjectUntilItsRecycle)
{
    std::weak_ptr<Entity> weak;
    {
        // Made without add(), because held would keep a second owner and the weak pointer could
        // not show when the root lets go.
        auto a = std::make_shared<Entity>("A", log);
        weak = a;
        root.addObject(a);
        root.removeObject(a);
    }
    ASSERT_FALSE(weak.expired());
    root.processPendingRemove();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(*log, (Log{"A.recycle"}));

    // An unmarked member its owner dropped is simply gone.
    {
        auto b = std::make_shared<Entity>("B", log);
        root.addObject(b);
    }
    root.update();
    EXPECT_EQ(log->size(), 1u);
}

TEST_F(FSMRootTest, DisposeRecyclesEveryMemberEvenFromInsideAPass)
{
    auto a = add("A");
    auto b = add("B");
    auto c = add("C");
    root.removeObject(c);
    // C is already marked, so it is skipped by the pass and recycled first; then A and B follow in
    // the order they joined. B is recycled while its own update is still running.
    b->onUpdate = [&] { root.dispose(); };
    root.update();
    EXPECT_EQ(*log, (Log{"A.update", "B.update", "C.recycle", "A.recycle", "B.recycle"}));
    EXPECT_TRUE(root.isDisposed());
    EXPECT_TRUE(root.fsmObjects().empty());
    EXPECT_FALSE(b->privateIndex());
    root.update();
    EXPECT_EQ(log->size(), 5u);
}

TEST_F(FSMRootTest, ARecycleDuringDisposeCannotAddAnObjectThatWouldBeDroppedUnrecycled)
{
    testing_support::LogCapture logs;
    auto a = add("A");
    auto spawned = std::make_shared<Entity>("S", log);
    // Starts as true so that the false seen later proves the hook ran and was refused.
    bool added = true;
    a->onRecycle = [&] { added = root.addObject(spawned); };
    root.dispose();
    EXPECT_FALSE(added);
    EXPECT_TRUE(logs.contains("the root is disposed"));
    EXPECT_FALSE(spawned->privateIndex());
    FSMRoot other;
    EXPECT_TRUE(other.addObject(spawned)) << "the refused object is free to join another root";
}

TEST_F(FSMRootTest, ARecycleMayMarkAndAFailingUpdateIsLoggedAndThePassGoesOn)
{
    testing_support::LogCapture logs;
    auto a = add("A");
    auto b = add("B");
    a->onRecycle = [&] { root.removeObject(b); };
    root.removeObject(a);
    root.processPendingRemove();
    EXPECT_EQ(*log, (Log{"A.recycle"})) << "a mark made by a recycle waits for the next removals";
    root.processPendingRemove();
    EXPECT_EQ(*log, (Log{"A.recycle", "B.recycle"}));

    auto c = add("C");
    auto d = add("D");
    c->onUpdate = [] { throw std::runtime_error("broken"); };
    log->clear();
    root.update();
    EXPECT_EQ(*log, (Log{"C.update", "D.update"}));
    EXPECT_TRUE(logs.contains("FSMRoot update() failed: broken"));
}

TEST_F(FSMRootTest, ARootDroppedDuringItsOwnPassStopsSafely)
{
    auto owned = std::make_unique<FSMRoot>();
    auto a = std::make_shared<Entity>("A", log);
    auto b = std::make_shared<Entity>("B", log);
    owned->addObject(a);
    owned->addObject(b);
    a->onUpdate = [&] { owned.reset(); };
    // Taken beforehand because the hook empties the unique_ptr during the call. The pointer
    // dangles once update returns and is not used again.
    FSMRoot* raw = owned.get();
    raw->update();
    EXPECT_EQ(*log, (Log{"A.update"}));
    EXPECT_FALSE(b->privateIndex()) << "members of a destroyed root are free again";
}

TEST(FSMRootWiring, TheBootstrapMakesBothRootsAndTheGlobalTickUpdatesThemManagersFirst)
{
    testing_support::renewService("global tick");
    testing_support::renewService("state-machine roots");
    installFSMRoots();
    ASSERT_TRUE(bootSteps().makeFSMRoots);
    bootSteps().makeFSMRoots();
    ASSERT_TRUE(gMgrFSMRoot() && gUIFSMRoot());
    EXPECT_NE(gMgrFSMRoot(), gUIFSMRoot());

    auto log = std::make_shared<std::vector<std::string>>();
    auto manager = std::make_shared<Entity>("manager", log);
    auto window = std::make_shared<Entity>("window", log);
    // The window joins before the manager, so the logged order can only come from the order in
    // which the tick visits the two roots.
    gUIFSMRoot()->addObject(window);
    gMgrFSMRoot()->addObject(manager);
    // One full period of ticks yields one update per root, hence a single line for each object.
    for (int i = 0; i < globalTickPeriod(); ++i)
        onGlobalTick();
    EXPECT_EQ(*log, (std::vector<std::string>{"manager.update", "window.update"}));

    testing_support::renewService("global tick");
    testing_support::renewService("state-machine roots");
    bootSteps().makeFSMRoots = nullptr;
}
