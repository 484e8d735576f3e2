#include "platform/Clock.h"
#include "platform/CurlHttpTask.h"
#include "platform/MainQueue.h"
#include "support/ActionRootScope.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>

using testing_support::LoopbackHttpServer;

namespace {

std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    // The step of 7 alone would repeat after 26 bytes; the i / 251 term shifts the sequence now
    // and then, so that bytes from a wrong offset are unlikely to match. Index 250 gives 'i' and
    // index 251 gives 'q', where the plain sequence would have 'p'.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// The starting code -1 means that no completion has run, which keeps it apart from 0, the code of
// a failed transfer.
struct Outcome {
    int calls = 0;
    int code = -1;
};

class CurlHttpTaskTest : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture, so the transport is shut down while
    // the server still exists.
    void TearDown() override { plat::curlHttp::shutdown(); }

    std::shared_ptr<plat::CurlHttpTask> task(const std::string& url, Outcome& out)
    {
        auto t = std::make_shared<plat::CurlHttpTask>();
        t->setUrl(url);
        t->setTimeouts(1, 2);
        // The outcome is held by reference, so it must outlive the task's run; the tests declare
        // it before the task.
        t->setCompletion([&out](plat::HttpTask&, int code) {
            ++out.calls;
            out.code = code;
        });
        return t;
    }
    // Pumps as a tight loop does until the outcome arrives (or the bound passes).
    static void waitFor(const Outcome& out, double seconds = 5)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (out.calls == 0 && std::chrono::steady_clock::now() < end)
            plat::curlHttp::poll(20);
    }

    LoopbackHttpServer server;
};

TEST_F(CurlHttpTaskTest, GetGivesCodeBodyHeadersAndProgress)
{
    const std::string file = pattern(100000);
    server.addFile("/f.bin", file);
    Outcome out;
    auto t = task(server.url("/f.bin"), out);
    std::uint64_t lastProgress = 0;
    t->setProgress([&](plat::HttpTask&, std::uint64_t received, std::uint64_t expected) {
        EXPECT_EQ(expected, file.size());
        EXPECT_GE(received, lastProgress);
        lastProgress = received;
    });
    t->performAsync();
    EXPECT_EQ(out.calls, 0) << "never inside performAsync";
    waitFor(out);
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(t->getString(), file);
    // HTTP header names do not depend on case, so the lookup in capitals must find the length.
    EXPECT_EQ(t->responseHeader("CONTENT-LENGTH"), std::to_string(file.size()));
    EXPECT_EQ(lastProgress, file.size());
    EXPECT_DOUBLE_EQ(t->getProgress(), 1.0);
    EXPECT_FALSE(t->isBusy());
    EXPECT_EQ(plat::curlHttp::activeTransfers(), 0u);
}

TEST_F(CurlHttpTaskTest, ABrokenOffRangedDownloadResumesFromTheBytesHeld)
{
    const std::string file = pattern(200000);
    // The flag cuts just the first reply. The requests after it get what they ask for in full.
    bool cut = true;
    server.setHandler([&](const LoopbackHttpServer::Request& req) {
        auto r = LoopbackHttpServer::fileReply(req, file);
        if (cut) {
            cut = false;
            r.cutAfter = 70000;
        }
        return r;
    });
    Outcome first;
    auto a = task(server.url("/patch.zip"), first);
    a->setRange(0);
    a->performAsync();
    waitFor(first);
    ASSERT_EQ(first.calls, 1);
    // The status line had already arrived as 206, but the body did not, so the completion reports
    // 0 and httpStatus() still gives the 206.
    EXPECT_EQ(first.code, 0) << "a transfer that broke off is a transport failure";
    EXPECT_EQ(a->httpStatus(), 206);
    EXPECT_FALSE(a->errorText().empty());
    // How much arrived before the break is not fixed, so the test accepts a non-empty, incomplete
    // prefix of the file and resumes from its actual length.
    std::string held = a->getString();
    ASSERT_EQ(held, file.substr(0, held.size()));
    ASSERT_GT(held.size(), 0u);
    ASSERT_LT(held.size(), file.size());

    Outcome second;
    auto b = task(server.url("/patch.zip"), second);
    b->setRange(held.size());
    b->performAsync();
    waitFor(second);
    EXPECT_EQ(second.code, 206);
    EXPECT_EQ(held + b->getString(), file);
    // The range is open at its end: with 70000 bytes held the header would read "bytes=70000-".
    EXPECT_EQ(server.requests().back().header("Range"), "bytes=" + std::to_string(held.size()) + "-");

    Outcome slice;
    auto c = task(server.url("/patch.zip"), slice);
    // Both ends are included, so 10 to 19 is ten bytes.
    c->setRange(10, 19);
    c->performAsync();
    waitFor(slice);
    EXPECT_EQ(slice.code, 206);
    EXPECT_EQ(c->getString(), file.substr(10, 10));
}

TEST_F(CurlHttpTaskTest, AStalledServerHitsTheTimeOut)
{
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        r.stall = true;
        return r;
    });
    Outcome out;
    auto t = task(server.url("/slow"), out);
    t->setTimeouts(1, 0.3);
    auto start = std::chrono::steady_clock::now();
    t->performAsync();
    waitFor(out);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(out.calls, 1);
    EXPECT_EQ(out.code, 0);
    EXPECT_NE(t->errorText().find("timeout"), std::string::npos) << t->errorText();
    // The bound lies at the fixture's usual total of 2 seconds, so passing shows that the 0.3 set
    // here took effect.
    EXPECT_LT(took, 2.0);
}

TEST_F(CurlHttpTaskTest, NonPositiveTimeOutsFallBackToTheDefaults)
{
    Outcome out;
    auto t = task(server.url("/x"), out);
    t->setTimeouts(0, -1);
    // The getter gives back the value as set; the default takes its place when the request is
    // made.
    EXPECT_DOUBLE_EQ(t->totalTimeout(), -1);
    t->performAsync();
    waitFor(out);
    // Nothing was registered under "/x", and a 404 is still a complete response, so its status is
    // the code.
    EXPECT_EQ(out.code, 404) << "the defaults apply; the request itself is served";
}

TEST_F(CurlHttpTaskTest, TransportFailuresAndOversizedBodiesAreCodeZero)
{
    server.addFile("/big", pattern(300000));
    Outcome big;
    auto t = task(server.url("/big"), big);
    // The limit is a third of the 300000 bytes on offer. The transfer fails once it is exceeded,
    // and the part kept must not be longer than the limit.
    t->setMaxBodyBytes(100000);
    t->performAsync();
    waitFor(big);
    EXPECT_EQ(big.code, 0);
    EXPECT_NE(t->errorText().find("larger than 100000"), std::string::npos) << t->errorText();
    EXPECT_LE(t->getString().size(), 100000u);

    // With the server stopped, nothing answers at its address any more, which gives a failure to
    // connect.
    server.stop();
    Outcome refused;
    auto r = task(server.url("/gone"), refused);
    r->performAsync();
    waitFor(refused);
    EXPECT_EQ(refused.code, 0);
    EXPECT_FALSE(r->errorText().empty());

    Outcome bad;
    auto f = task("file:///etc/passwd", bad);
    f->performAsync();
    waitFor(bad);
    EXPECT_EQ(bad.code, 0) << "only http and https are spoken";
    EXPECT_TRUE(f->getString().empty());
}

TEST_F(CurlHttpTaskTest, VerbsBodiesAndHeadersReachTheServer)
{
    // The reply echoes the verb and the body, so one string comparison checks both.
    server.setHandler([](const LoopbackHttpServer::Request& req) {
        LoopbackHttpServer::Reply r;
        r.body = req.method + ":" + req.body;
        return r;
    });
    struct Case {
        std::string verb;
        std::string body;
        std::string expect;
    };
    testing_support::PlatLogCapture log;
    const Case cases[] = {{"POST", "a=1&b=2", "POST:a=1&b=2"},
                          {"POST", "", "POST:"},
                          {"PUT", "data", "PUT:data"},
                          {"GET", "", "GET:"},
                          {"DELETE", "", "DELETE:"}};
    for (const Case& c : cases) {
        Outcome out;
        auto t = task(server.url("/echo"), out);
        t->setVerb(c.verb);
        t->setBody(c.body);
        t->setHeader("X-Token", "abc");
        // Sent as it stands, the line break would end this header and start a second one named
        // "Injected". The header is dropped as a whole, so neither name reaches the server, while
        // X-Token beside it still does.
        t->setHeader("X-Bad", "v\r\nInjected: 1");
        t->performAsync();
        waitFor(out);
        EXPECT_EQ(out.code, 200) << c.verb;
        EXPECT_EQ(t->getString(), c.expect);
        const auto req = server.requests().back();
        EXPECT_EQ(req.header("X-Token"), "abc");
        EXPECT_FALSE(req.header("Injected")) << "a header with a line break is refused";
        EXPECT_FALSE(req.header("X-Bad"));
    }
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("header refused"), std::string::npos);
}

TEST_F(CurlHttpTaskTest, CancelledTasksNeverCompleteAndDroppedOnesStillDo)
{
    server.addFile("/a", "aaa");
    Outcome cancelled;
    auto t = task(server.url("/a"), cancelled);
    t->performAsync();
    t->cancel();
    EXPECT_FALSE(t->isBusy());
    EXPECT_EQ(plat::curlHttp::activeTransfers(), 0u);

    Outcome dropped;
    // The temporary pointer is gone at the end of this statement, so the test itself no longer
    // holds the task while it runs.
    task(server.url("/a"), dropped)->performAsync();
    waitFor(dropped);
    EXPECT_EQ(dropped.code, 200) << "the transport holds a running task";
    // These extra polls give a completion of the cancelled task the chance to arrive before its
    // count is checked.
    for (int i = 0; i < 5; ++i)
        plat::curlHttp::poll(5);
    EXPECT_EQ(cancelled.calls, 0);

    Outcome again;
    t = task(server.url("/a"), again);
    t->performAsync();
    waitFor(again);
    t->setCompletion([&again](plat::HttpTask&, int code) {
        ++again.calls;
        again.code = code;
    });
    // waitFor() returns at once while calls is not 0, so the count is cleared before the second
    // run.
    again.calls = 0;
    t->performAsync();
    waitFor(again);
    EXPECT_EQ(again.code, 200) << "a finished task can be run again";
}

TEST_F(CurlHttpTaskTest, DeterministicFramesCompleteARequestAtTheNextFrameStart)
{
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        r.body = "ok";
        return r;
    });
    plat::mainQueue::setDeterministic(true);
    Outcome out;
    auto t = task(server.url("/d"), out);
    t->performAsync();
    plat::curlHttp::frame();
    EXPECT_EQ(out.calls, 0) << "a request made in this frame is not waited for";
    // The request belongs to the frame in which it was made. Once the clock has moved on, the next
    // frame() waits for it and completes it.
    plat::Clock::advance();
    plat::curlHttp::frame();
    // The mode is global, so it is switched back before the checks and does not carry over to
    // later tests.
    plat::mainQueue::setDeterministic(false);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.code, 200);
}

// The code stays -1 until the queue is drained, which shows that the failure is also delivered
// later and not inside performAsync().
TEST(HttpTaskFactory, WithoutATransportEveryRequestFailsOnTheNextDrain)
{
    plat::HttpTask::setFactory(nullptr);
    auto t = plat::HttpTask::create();
    int code = -1;
    t->setCompletion([&code](plat::HttpTask&, int c) { code = c; });
    t->performAsync();
    EXPECT_EQ(code, -1);
    plat::mainQueue::drain();
    EXPECT_EQ(code, 0);

    code = -1;
    auto cancelled = plat::HttpTask::create();
    cancelled->setCompletion([&code](plat::HttpTask&, int c) { code = c; });
    cancelled->performAsync();
    cancelled->cancel();
    plat::mainQueue::drain();
    EXPECT_EQ(code, -1) << "a cancelled task stays silent";

    plat::curlHttp::install();
    EXPECT_NE(std::dynamic_pointer_cast<plat::CurlHttpTask>(plat::HttpTask::create()), nullptr);
    // The factory is global too, so it is cleared again for the tests that follow.
    plat::HttpTask::setFactory(nullptr);
}

} // namespace
