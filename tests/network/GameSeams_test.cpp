// The seams where the game's own framework (connections, the loopback endpoint, the host bridge,
// the patch screen) calls the code given to it: a throw is logged with the seam's name, and the
// next call through the same seam works.

#include "network/ConnInfoHandler.h"
#include "network/FakeServer.h"
#include "network/MsgCodec.h"
#include "patcher/PatchUI.h"
#include "platform/HostBridge.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace velkin;
using testing_support::frameOf;
using testing_support::LogCapture;

namespace {

// Has no host behind it: outgoing call() answers nothing, and the test uses just the incoming
// side, where deliver() reaches the listener.
class NoHost : public plat::HostBridge {
public:
    std::optional<std::string> call(const std::string&) override { return std::nullopt; }
};

// One entry point of the framework together with the means to reach it. The loop relies on
// trigger() causing exactly one call of the installed body, because it expects counts of 1 and
// then 2.
struct Seam {
    const char* name;
    // The log text up to the reason, which the loop appends: "host bridge listener failed: " is
    // looked up as "host bridge listener failed: game bug".
    const char* logged;
    // Makes the seam call `body` once per trigger.
    std::function<void(const std::function<void()>& body)> install;
    std::function<void()> trigger;
};

} // namespace

TEST(GameSeams, AThrowIsLoggedAndTheNextCallGoesThrough)
{
    // The lambdas in the table hold these objects by reference, so they are declared before it and
    // outlive it. One handler serves the three connection seams and is started again by each
    // install, six times in all.
    ConnInfoHandler handler;
    auto server = std::make_shared<FakeServer>();
    NoHost host;
    MsgRecord ping;
    ping.Cmd = 0x1021;

    // Lets a connection seam set just the callback it tests: a callback already set is kept, an
    // empty one gets a working default. The name "h" passed to start() is the one in the expected
    // log texts.
    auto startHandler = [&](ConnCallbacks cb) {
        cb.dataEncodeFunc = cb.dataEncodeFunc ? cb.dataEncodeFunc : [](ConnInfoHandler&, const MsgRecord& m) {
            return msgcodec::encodeBody(m.Cmd, 1, m.Data);
        };
        cb.dataDecodeFunc = cb.dataDecodeFunc ? cb.dataDecodeFunc : [](ConnInfoHandler&, std::string_view b) {
            return msgcodec::decodeBody(b);
        };
        cb.sendFunc = cb.sendFunc ? cb.sendFunc : [](ConnInfoHandler&, std::string) {};
        cb.doMsgFunc = cb.doMsgFunc ? cb.doMsgFunc : [](ConnInfoHandler&, const MsgRecord&) {};
        // On failure ASSERT_TRUE returns from this lambda alone, so the test would still go on to
        // the trigger.
        ASSERT_TRUE(handler.start("h", "", "", ConnInfoHandler::CONN_TYPE_LOCAL, cb));
    };

    const std::vector<Seam> seams{
        {"connection doMsg", "message handler h doMsg failed: ",
         [&](const std::function<void()>& body) {
             ConnCallbacks cb;
             cb.doMsgFunc = [body](ConnInfoHandler&, const MsgRecord&) { body(); };
             startHandler(cb);
         },
         [&] {
             EXPECT_TRUE(handler.pushInputData(frameOf(0x1021)));
             handler.onUpdate();
         }},
        {"connection send", "message handler h send failed: ",
         [&](const std::function<void()>& body) {
             ConnCallbacks cb;
             cb.sendFunc = [body](ConnInfoHandler&, std::string) { body(); };
             startHandler(cb);
         },
         [&] {
             EXPECT_TRUE(handler.send(ping));
             handler.onUpdate();
         }},
        {"connection decode", "message handler h decode failed: ",
         [&](const std::function<void()>& body) {
             ConnCallbacks cb;
             cb.dataDecodeFunc = [body](ConnInfoHandler&, std::string_view b) {
                 // The body runs before the real decoding, so a throw yields no record, while a
                 // quiet body lets the frame decode as usual.
                 body();
                 return msgcodec::decodeBody(b);
             };
             startHandler(cb);
         },
         [&] { static_cast<void>(handler.pushInputData(frameOf(0x1021))); }},
        {"loopback endpoint", "FakeServer doMsg failed: ",
         [&](const std::function<void()>& body) {
             server->setCallback(FakeServer::CB_ON_DO_MSG, [body](FakeServer&, const MsgRecord*) { body(); });
         },
         [&] { server->doMsg(ping); }},
        {"host bridge", "host bridge listener failed: ",
         [&](const std::function<void()>& body) { host.setListener([body](const std::string&) { body(); }); },
         [&] { host.deliver("{}"); }},
        {"patch screen", "patch screen tip failed: ",
         [&](const std::function<void()>& body) {
             PatchUI::get().setTipObserver([body](const std::string&) { body(); });
         },
         [&] { PatchUI::get().setTip("tip"); }},
    };

    // An exception derived from std::exception is logged with its what() text. A thrown int
    // carries no text, so a fixed reason is expected for it.
    const std::vector<std::pair<const char*, std::function<void()>>> throwers{
        {"game bug", [] { throw std::runtime_error("game bug"); }},
        {"unknown exception", [] { throw 42; }},
    };
    for (const Seam& seam : seams) {
        for (const auto& [reason, raise] : throwers) {
            SCOPED_TRACE(std::string(seam.name) + " / " + reason);
            LogCapture log;
            int calls = 0;
            bool failing = true;
            // The count rises before the throw, so failing calls count too. The flag is held by
            // reference, which lets the loop switch a body that is already installed. The
            // init-capture copies raise because C++17 lambdas can't capture a structured binding
            // by name.
            auto body = [&calls, &failing, raise = raise] {
                ++calls;
                if (failing)
                    raise();
            };
            seam.install(body);
            seam.trigger();
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(log.contains(std::string(seam.logged) + reason));
            failing = false;
            // Clearing leaves just the second call's lines for the last check. The callback is not
            // installed again, so a count of 2 shows that the throw did not unhook it.
            log.clear();
            seam.trigger();
            EXPECT_EQ(calls, 2) << "the next call goes through";
            EXPECT_FALSE(log.contains("failed:"));
        }
    }
}
