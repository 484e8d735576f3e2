/*
 * Checks how calls to static Java methods are described and handed to a host function. The host
 * function and the platform data are shared static state, so the fixture resets both after each
 * test. A call goes through when the platform names itself Android, with a descriptor derived from
 * the arguments unless one is given.
 */
#include "norva/lang/javaBridge.h"
#include "platform/Env.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {
class JavaBridgeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The hook captures the test's local vector by reference and must not outlive it.
        javaBridge::setHostStaticCall(nullptr);
        plat::Env::reset();
    }
};
} // namespace

TEST_F(JavaBridgeTest, BuildsTheDescriptorFromTheArguments)
{
    auto fn = makeFunction([](Args) { return Value(); });
    EXPECT_EQ(javaBridge::methodDescriptor(Table::list({1, true, "text"})), "(FZLjava/lang/String;)V");
    EXPECT_EQ(javaBridge::methodDescriptor(Table::list({Value(fn), Value(Table::make())})), "(ILjava/lang/String;)V");
    EXPECT_EQ(javaBridge::methodDescriptor(nullptr), "()V");
}

TEST_F(JavaBridgeTest, CallsTheHostOnlyOnAndroid)
{
    std::vector<std::string> calls;
    javaBridge::setHostStaticCall([&](const std::string& cls, const std::string& method, const TablePtr& args,
                                      const std::string& sig) {
        calls.push_back(cls + "." + method + " " + std::to_string(args->length()) + " " + sig);
    });
    javaBridge bridge;
    bridge.callStaticJavaMethod("org/x/Main", "ping", Table::list({1}));
    EXPECT_TRUE(calls.empty()) << "this host is not Android";

    plat::Env::info().osBrand = "Android";
    bridge.callStaticJavaMethod("org/x/Main", "ping", Table::list({1}));
    bridge.callStaticJavaMethod("org/x/Main", "pong", nullptr, std::string("(I)V"));
    // The null argument table reaches the host as an empty one, so the hook can call length() on
    // it.
    EXPECT_EQ(calls, (std::vector<std::string>{"org/x/Main.ping 1 (F)V", "org/x/Main.pong 0 (I)V"}));

    testing_support::LogCapture logs;
    javaBridge::setHostStaticCall(nullptr);
    bridge.callStaticJavaMethod("org/x/Main", "ping");
    EXPECT_TRUE(logs.contains("the Android bridge is missing"));
}
