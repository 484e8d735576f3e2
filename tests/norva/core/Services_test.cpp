/*
 * Checks how the service registry makes, renews and destroys its set of services, using small
 * local types that log their own construction and destruction. Layers are declared first; the
 * first get() or a fresh set then makes the entries in the declared order, and shutdown walks them
 * backwards. The log pointer, the reach flag and the counter are globals, since the services are
 * made without arguments.
 */
#include "norva/core/Services.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/Services.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace norva;

namespace {

// A null pointer means that notes are dropped. The log is local to a test, so the pointer has to
// be cleared before that test ends: destructors that run later still call note().
std::vector<std::string>* g_log = nullptr;

void note(const std::string& line)
{
    if (g_log)
        g_log->push_back(line);
}

struct First {
    First() { note("make First"); }
    ~First() { note("drop First"); }
};

struct Second {
    // Reaches the service made before it: it is already there.
    Second() { note(std::string("make Second, First ") + (Services::Slot<First>::ptr ? "there" : "missing")); }
    ~Second() { note("drop Second"); }
};

// Reaches its own service while it goes, once, as a pooled view gives its timer back to the
// pool that is going.
bool g_reachSelf = false;
int g_reentrantMade = 0;

struct Reentrant {
    Reentrant() { ++g_reentrantMade; }
    ~Reentrant()
    {
        if (!g_reachSelf)
            return;
        // The flag goes down before the reach, because the get() below makes a new Reentrant whose
        // own destructor would otherwise reach again.
        g_reachSelf = false;
        Services::get<Reentrant>().handBack();
    }
    void handBack() { ++handedBack; }
    int handedBack = 0;
};

void declareTestLayer()
{
    // The reset function of a state entry runs both when the set is made and when it is torn down,
    // so it has its place in the order like an owned service.
    Services::declare("services test",
                      {ServiceEntry::owned<First>("test First"),
                       ServiceEntry::state("test state", [] { note("reset state"); }),
                       ServiceEntry::owned<Second>("test Second")});
}

TEST(ServicesTest, MakesInTheDeclaredOrderAndDestroysInReverse)
{
    declareTestLayer();
    std::vector<std::string> log;
    g_log = &log;
    testing_support::freshServices();
    const std::vector<std::string> made{"make First", "reset state", "make Second, First there"};
    // The previous set went first, in reverse.
    ASSERT_GE(log.size(), made.size());
    // The size check above keeps log.end() - 3 inside the vector.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), made);

    log.clear();
    Services::shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"drop Second", "reset state", "drop First"}));
    EXPECT_FALSE(Services::alive());

    log.clear();
    Services::get<Second>();
    EXPECT_EQ(log, made) << "the first get() makes the whole set";
    g_log = nullptr;
}

TEST(ServicesTest, EveryGetReachesTheCurrentSetAndOneServiceCanBeRenewed)
{
    std::weak_ptr<plat::Object> scenes = SceneManager::get().weak_from_this();
    EXPECT_EQ(SceneManager::get().weak_from_this().lock(), scenes.lock()) << "one object per set";
    MsgManager::get().initialize();
    testing_support::renewService("MsgManager");
    EXPECT_FALSE(MsgManager::get().isInitialized()) << "a fresh bus, not initialised";
    EXPECT_FALSE(scenes.expired()) << "the others stay";
    testing_support::freshServices();
    EXPECT_TRUE(scenes.expired());
}

TEST(ServicesTest, AServiceReachedWhileItIsRenewedIsMadeAgainOnce)
{
    Services::declare("services reentry test", {ServiceEntry::owned<Reentrant>("test Reentrant")});
    static_cast<void>(Services::get<Reentrant>());
    // Later counts are compared with this value, because the counter is global and is not reset.
    const int made = g_reentrantMade;
    g_reachSelf = true;
    // The destructor of the old object calls get(), which makes the replacement and hands back to
    // it. The renewal must then keep that object: making another would raise the count to made + 2
    // and lose the handedBack of 1.
    testing_support::renewService("test Reentrant");
    EXPECT_FALSE(g_reachSelf) << "the going service reached itself";
    EXPECT_EQ(g_reentrantMade, made + 1) << "made again by the reach, and not a second time";
    ASSERT_NE(Services::Slot<Reentrant>::ptr, nullptr);
    EXPECT_EQ(Services::get<Reentrant>().handedBack, 1) << "the one made again took what the going one gave";
    g_reachSelf = true;
    testing_support::freshServices();
    EXPECT_FALSE(g_reachSelf);
    static_cast<void>(Services::get<Reentrant>());
    EXPECT_NE(Services::Slot<Reentrant>::ptr, nullptr);
}

TEST(ServicesTest, TheDeclaredOrderNamesEveryServiceOnceWithTheFrameworkFirst)
{
    const std::vector<std::string> order = Services::declaredOrder();
    std::set<std::string> unique(order.begin(), order.end());
    EXPECT_EQ(unique.size(), order.size());
    // Gives the position of a name in the order; a name that is not listed gives order.size(), one
    // past the last position.
    auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    // Start-up needs these in place before the scene manager; the bus outlives the scenes.
    EXPECT_LT(at("Application"), at("MsgManager"));
    EXPECT_LT(at("MsgManager"), at("SceneManager"));
    EXPECT_LT(at("ShaderManager"), at("SceneManager"));
    EXPECT_LT(at("TextureManager"), at("SceneManager"));
    EXPECT_LT(at("SceneManager"), at("ProfilerManager")) << "the game's list follows the framework's";
}

} // namespace
