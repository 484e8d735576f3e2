/*
 * Runs PatchDownloadUtils against a local HTTP server that misbehaves on request and a resolver
 * with prepared answers, then checks requests, pauses, tips and files. The download tests follow
 * one transfer through cuts, errors and silence, with the Range headers showing which bytes the
 * client believed it held. The later tests cover the steps around it: looking up a host, taking
 * servers from the list in turn, and reading the tester, version and patch lists. Work that spans
 * frames is driven by runUntil, and the services keep state between calls, so some tests renew
 * them to start afresh.
 */
#include "norva/core/Json.h"
#include "patcher/PatchSigning.h"
#include "platform/System.h"
#include "support/FakeResolver.h"
#include "support/PatchFileServer.h"
#include "support/PatcherFixture.h"
#include "support/Services.h"

using namespace velkin;
using testing_support::FakeResolver;
using testing_support::PatchFileServer;
using Fault = PatchFileServer::Fault;

namespace {

// Gives the same bytes for the same index whatever the length, and shifts the 26-letter cycle by
// one every 251 bytes. Index 251 is 'q' (1757 + 1 = 1758, remainder 16), where the plain cycle
// would give 'p'. A resumed part joined at the wrong offset therefore shows up in the comparison.
std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

class PatchDownload : public testing_support::PatcherFixture {
protected:
    // Callbacks are counted rather than flagged, so a second call after the end is noticed.
    struct Outcome {
        int done = 0;
        int failed = 0;
        std::vector<std::pair<double, double>> progress;
        bool finished() const { return done + failed > 0; }
    };

    // The URL leads to the local server while the last argument is the name expected in the Host
    // header. The callbacks write into out by reference, so it must outlive the transfer.
    void fetch(const std::string& file, Outcome& out, bool cacheable = false)
    {
        PatchDownloadUtils::get().download(
            server.server().url(file), local(), [&out](const norva::Value&) { ++out.done; },
            [&out](double f, double b, const norva::Value&) { out.progress.emplace_back(f, b); },
            [&out](const norva::Value&) { ++out.failed; }, cacheable, "patch.example:8080");
    }
    // Every download goes to this one path. A file already there ends a download at once, so a
    // test has to remove it before fetching again.
    std::string local() const { return (dir.path() / "dpatches/patches/p.pat").string(); }
    // The Range headers in the order of arrival, which also gives the number of requests.
    std::vector<std::string> ranges()
    {
        std::vector<std::string> out;
        for (const auto& r : server.server().requests())
            out.push_back(r.header("Range").value_or("<none>"));
        return out;
    }

    PatchFileServer server;
};

// Even a first request carries a Range, "bytes=0-". Cache-Control is sent when the file is not
// cacheable and left out when it is.
TEST_F(PatchDownload, AWholeFileWithTheHeadersOfThePart)
{
    const std::string body = pattern(300000);
    server.addFile("/f", body);
    for (bool cacheable : {false, true}) {
        SCOPED_TRACE(cacheable ? "cacheable" : "not cacheable");
        // Without this the second pass would find the first one's file and send no request.
        static_cast<void>(plat::fs::remove(local()));
        Outcome out;
        // The server keeps the requests of both passes, so the second pass counts from here.
        const std::size_t before = server.server().requests().size();
        fetch("/f", out, cacheable);
        ASSERT_TRUE(runUntil([&] { return out.finished(); }));
        EXPECT_EQ(out.done, 1);
        EXPECT_EQ(plat::fs::readFile(local()), body);
        auto reqs = server.server().requests();
        ASSERT_EQ(reqs.size(), before + 1);
        EXPECT_EQ(reqs.back().header("Range"), "bytes=0-");
        EXPECT_EQ(reqs.back().header("Host"), "patch.example:8080");
        EXPECT_EQ(reqs.back().header("Cache-Control").has_value(), !cacheable);
        ASSERT_FALSE(out.progress.empty());
        EXPECT_EQ(out.progress.back(), std::make_pair(1.0, 300000.0));
    }
}

// The local file is neither compared with the server's nor checked: "anything" is accepted
// although the server holds "other".
TEST_F(PatchDownload, AFileAlreadyThereCountsAsDownloaded)
{
    dir.write("dpatches/patches/p.pat", "anything");
    server.addFile("/f", "other");
    Outcome out;
    fetch("/f", out);
    EXPECT_EQ(out.done, 1) << "at once, inside the call";
    EXPECT_TRUE(server.server().requests().empty());
}

// One row of the fault table. A fault is a kind, an amount in bytes and the number of requests it
// applies to, with -1 for no limit; faults are used up in the order they are added, and then the
// server answers normally.
struct FaultCase {
    const char* name;
    std::vector<std::tuple<Fault, std::size_t, int>> faults;
    bool ok;
    std::vector<std::string> ranges; // the Range header of each request
};


// The list starts with a, so n = 40 gives 20 of each.
std::vector<std::string> alternating(const std::string& a, const std::string& b, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % 2 == 0 ? a : b);
    return out;
}

// Follows each fault to the finished file or to the final failure, and pins the exact series of
// requests, so an extra request fails a case as much as wrong bytes do.
TEST_F(PatchDownload, FaultModesTable)
{
    // Short, so that the stalled request is given up quickly.
    patch_config::get().DOWNLOAD_TIMEOUT = 0.4;
    const std::string body = pattern(5000);
    // Offsets add up over 206 replies: 1,000 and then 500 bytes make the next request
    // "bytes=1500-". A 200 replaces what was held, so 700 bytes followed by a 200 that stops at
    // 900 give "bytes=900-", not 1600. With a Content-Length that is too long all 5,000 bytes
    // arrive but do not count as whole; the request from 5000 gets a 416, the bytes are dropped
    // and the file starts again from 0. If that never ends, the pair of requests repeats 20 times.
    const std::vector<FaultCase> cases = {
        {"a 206 cut short resumes from the bytes held", {{Fault::CutShort, 1200, 1}}, true,
         {"bytes=0-", "bytes=1200-"}},
        {"two cuts resume twice", {{Fault::CutShort, 1000, 1}, {Fault::CutShort, 500, 1}}, true,
         {"bytes=0-", "bytes=1000-", "bytes=1500-"}},
        {"a 200 to a later offset starts the file again with its body", {{Fault::CutShort, 700, 1}, {Fault::IgnoreRange, 0, 2}},
         true, {"bytes=0-", "bytes=700-"}},
        {"a 200 from offset 0 is the file", {{Fault::IgnoreRange, 0, -1}}, true, {"bytes=0-"}},
        {"a 200 that ends short is resumed from what it brought", {{Fault::CutShort, 700, 1}, {Fault::IgnoreRange, 900, 1}},
         true, {"bytes=0-", "bytes=700-", "bytes=900-"}},
        {"a longer Content-Length than the file is never taken as whole; the 416 past the file starts it again",
         {{Fault::WrongLength, 100, 1}}, true, {"bytes=0-", "bytes=5000-", "bytes=0-"}},
        {"a Content-Length that is always too long fails after 40 requests", {{Fault::WrongLength, 100, -1}}, false,
         alternating("bytes=0-", "bytes=5000-", 40)},
        {"404 counts as a failed request", {{Fault::NotFound, 0, 2}}, true, {"bytes=0-", "bytes=0-", "bytes=0-"}},
        {"a time-out counts as a failed request", {{Fault::Stall, 0, 1}}, true, {"bytes=0-", "bytes=0-"}},
        {"a slow server", {{Fault::Slow, 0, -1}}, true, {"bytes=0-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case starts with no faults queued and no requests recorded, so the
        // lists can be compared from their first element.
        PatchFileServer fresh;
        const std::string path = "/p";
        fresh.addFile(path, body);
        for (const auto& [fault, n, times] : c.faults)
            fresh.addFault(path, fault, n, times);
        static_cast<void>(plat::fs::remove(local()));
        logs.clear();
        Outcome out;
        // A null progress callback is allowed.
        PatchDownloadUtils::get().download(
            fresh.server().url(path), local(), [&out](const norva::Value&) { ++out.done; }, nullptr,
            [&out](const norva::Value&) { ++out.failed; }, false, "h");
        ASSERT_TRUE(runUntil([&] { return out.finished(); }));
        EXPECT_EQ(out.done, c.ok ? 1 : 0);
        EXPECT_EQ(out.failed, c.ok ? 0 : 1);
        // A failed download must leave nothing at the destination, because a partial file there
        // would count as downloaded the next time.
        EXPECT_EQ(plat::fs::readFile(local()).value_or("<absent>"), c.ok ? body : "<absent>");
        std::vector<std::string> seen;
        for (const auto& r : fresh.server().requests())
            seen.push_back(r.header("Range").value_or("<none>"));
        EXPECT_EQ(seen, c.ranges);

    }
}

// Each server behaviour with the requests it costs and the pauses (frame clock) before each
// request after the first.
TEST_F(PatchDownload, ServerBehavioursWithTheirPauses)
{
    patch_config::get().DOWNLOAD_TIMEOUT = 0.4;
    const std::string body = pattern(6000);
    // The pauses hold one value fewer than the ranges, since nothing is waited for before the
    // first request.
    struct Case {
        const char* name;
        std::vector<std::tuple<Fault, std::size_t, int>> faults;
        std::vector<std::string> ranges;
        std::vector<double> pauses;
    };
    // The pause starts at 0.5 s, doubles after each failure that brought no bytes and returns to
    // 0.5 s after one that did. Two 500s give 0.5 and 1, the cut after 100 bytes gives 0.5 again
    // and the next 500 gives 1. A 416 brings nothing, so it doubles the pause, and it also sends
    // the next request back to 0.
    const std::vector<Case> cases = {
        {"404 twice", {{Fault::NotFound, 0, 2}}, {"bytes=0-", "bytes=0-", "bytes=0-"}, {0.5, 1}},
        {"500 four times", {{Fault::ServerError, 0, 4}}, {"bytes=0-", "bytes=0-", "bytes=0-", "bytes=0-", "bytes=0-"},
         {0.5, 1, 2, 4}},
        {"closed mid-body twice: each brought bytes, so the pause stays the first",
         {{Fault::CutShort, 1000, 1}, {Fault::CutShort, 2000, 1}}, {"bytes=0-", "bytes=1000-", "bytes=3000-"},
         {0.5, 0.5}},
        {"500, then a cut, then 500: the cut resets the pause",
         {{Fault::ServerError, 0, 2}, {Fault::CutShort, 100, 1}, {Fault::ServerError, 0, 1}},
         {"bytes=0-", "bytes=0-", "bytes=0-", "bytes=100-", "bytes=100-"}, {0.5, 1, 0.5, 1}},
        {"200 without ranges", {{Fault::IgnoreRange, 0, -1}}, {"bytes=0-"}, {}},
        {"416 to the bytes held: they are dropped", {{Fault::CutShort, 1000, 1}, {Fault::NotSatisfiable, 0, 1}},
         {"bytes=0-", "bytes=1000-", "bytes=0-"}, {0.5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatchFileServer fresh;
        fresh.addFile("/p", body);
        for (const auto& [fault, n, times] : c.faults)
            fresh.addFault("/p", fault, n, times);
        static_cast<void>(plat::fs::remove(local()));
        Outcome out;
        PatchDownloadUtils::get().download(
            fresh.server().url("/p"), local(), [&out](const norva::Value&) { ++out.done; }, nullptr,
            [&out](const norva::Value&) { ++out.failed; }, false, "h");
        std::vector<double> at;
        // The condition is evaluated while the frames run and notes the frame clock whenever new
        // requests have reached the server. The inner loop adds one time per request, so the list
        // stays in step even if two arrive between checks.
        ASSERT_TRUE(runUntil([&] {
            while (at.size() < fresh.server().requests().size())
                at.push_back(plat::Clock::elapsed());
            return out.finished();
        }));
        EXPECT_EQ(out.done, 1);
        EXPECT_EQ(plat::fs::readFile(local()).value_or("<absent>"), body);
        std::vector<std::string> seen;
        for (const auto& r : fresh.server().requests())
            seen.push_back(r.header("Range").value_or("<none>"));
        EXPECT_EQ(seen, c.ranges);
        ASSERT_EQ(at.size(), c.pauses.size() + 1);
        // Entry i is the gap between request i + 1 and request i + 2, counted from 1. The 0.1 s of
        // tolerance covers the frame in which an arrival is noticed.
        for (std::size_t i = 0; i < c.pauses.size(); ++i)
            EXPECT_NEAR(at[i + 1] - at[i], c.pauses[i], 0.1) << "before request " << i + 2;
    }
}

TEST_F(PatchDownload, ASlowTransferIsNeverCutAndAStallIsOnlyAStall)
{
    // The time-out is a limit on silence: a body that takes 1.6 s at 4 KB/s, with a time-out
    // of 0.4 s, arrives in one request.
    patch_config::get().DOWNLOAD_TIMEOUT = 0.4;
    const std::string body = pattern(6000);
    PatchFileServer slow;
    slow.addFile("/p", body);
    slow.addFault("/p", Fault::Throttle, 4000, -1);
    Outcome out;
    PatchDownloadUtils::get().download(
        slow.server().url("/p"), local(), [&out](const norva::Value&) { ++out.done; }, nullptr,
        [&out](const norva::Value&) { ++out.failed; }, false, "h");
    // Real time is measured here, because the throttled server sends at its own pace whatever the
    // frame clock says.
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil([&] { return out.finished(); }, 20));
    // One second is more than twice the time-out of 0.4 s, so a limit on the whole transfer would
    // have cut this request.
    EXPECT_GT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(1000)) << "the throttle held";
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(plat::fs::readFile(local()), body);
    EXPECT_EQ(slow.server().requests().size(), 1u);
    EXPECT_FALSE(logs.contains("retrying")) << "a healthy slow request is not a failed one";

    // A server that sends part of the body and then nothing: the request ends after the
    // time-out and the next one resumes from the bytes held.
    static_cast<void>(plat::fs::remove(local()));
    PatchFileServer stalls;
    stalls.addFile("/p", body);
    // A handler is used because the stall has to come in the middle of a body. The request being
    // answered is already in the list, so a size of 1 picks the first one, and later requests get
    // the plain reply.
    stalls.server().setHandler([&](const testing_support::LoopbackHttpServer::Request& req) {
        auto r = testing_support::LoopbackHttpServer::fileReply(req, body);
        if (stalls.server().requests().size() == 1) {
            // The first 1,500 bytes, then a pause far longer than the time-out.
            r.chunkBytes = 1500;
            // The 3,000 bytes go out as two pieces of 1,500 with 3 s between them. The client
            // gives up after 0.4 s of silence, before the second piece, so it holds 1,500 bytes
            // and asks for "bytes=1500-".
            r.chunkPauseMs = 3000;
            r.body = r.body.substr(0, 3000);
        }
        return r;
    });
    Outcome second;
    PatchDownloadUtils::get().download(
        stalls.server().url("/p"), local(), [&second](const norva::Value&) { ++second.done; }, nullptr,
        [&second](const norva::Value&) { ++second.failed; }, false, "h");
    ASSERT_TRUE(runUntil([&] { return second.finished(); }, 20));
    EXPECT_EQ(second.done, 1);
    EXPECT_EQ(plat::fs::readFile(local()), body);
    std::vector<std::string> seen;
    for (const auto& r : stalls.server().requests())
        seen.push_back(r.header("Range").value_or("<none>"));
    EXPECT_EQ(seen, (std::vector<std::string>{"bytes=0-", "bytes=1500-"}));
}

// For a cacheable file the bytes received survive a failed round, although nothing is left at the
// destination. That lets the next server carry on where the last one stopped.
TEST_F(PatchDownload, APatchFilesBytesOutliveAFailedRoundWithinTheRun)
{
    // With both pauses at 0.05 s the doubling is capped from the start, so a full round of
    // failures passes quickly.
    patch_config::get().RETRY_PAUSE_FIRST = 0.05;
    patch_config::get().RETRY_PAUSE_MAX = 0.05;
    const std::string body = pattern(4000);
    server.addFile("/f", body);
    server.addFault("/f", Fault::CutShort, 2500, 1);
    // The cut counts as one failed request, so one fewer than the limit is enough here to end the
    // round. The faults are then used up and the next round finds a healthy server.
    server.addFault("/f", Fault::ServerError, 0, PatchDownloadUtils::MAX_FAILED_REQUESTS - 1);
    Outcome first;
    fetch("/f", first, true);
    ASSERT_TRUE(runUntil([&] { return first.finished(); }));
    EXPECT_EQ(first.failed, 1);
    EXPECT_FALSE(plat::fs::exists(local()));
    // The next round (another server in the chain) asks from the bytes held.
    Outcome second;
    fetch("/f", second, true);
    ASSERT_TRUE(runUntil([&] { return second.finished(); }));
    EXPECT_EQ(second.done, 1);
    EXPECT_EQ(plat::fs::readFile(local()), body);
    EXPECT_EQ(ranges().back(), "bytes=2500-");
    // Files that are not patch files (not cacheable) start from 0 again.
    server.addFault("/f", Fault::CutShort, 1000, 1);
    server.addFault("/f", Fault::ServerError, 0, PatchDownloadUtils::MAX_FAILED_REQUESTS - 1);
    // The second round left the finished file here, which would make the third end at once.
    static_cast<void>(plat::fs::remove(local()));
    Outcome third, fourth;
    fetch("/f", third);
    ASSERT_TRUE(runUntil([&] { return third.finished(); }));
    fetch("/f", fourth);
    ASSERT_TRUE(runUntil([&] { return fourth.finished(); }));
    EXPECT_EQ(fourth.done, 1);
    EXPECT_EQ(ranges().back(), "bytes=0-");
}

// The limit applies to the whole download: bytes that arrive reset the pause but not the count, so
// the cut and 39 server errors make 40.
TEST_F(PatchDownload, FortyFailedRequestsDeleteTheFileAndFailOnce)
{
    const std::string body = pattern(3000);
    server.addFile("/f", body);
    server.addFault("/f", Fault::CutShort, 1000, 1);
    server.addFault("/f", Fault::ServerError, 0, -1);
    Outcome out;
    fetch("/f", out);
    const double start = plat::Clock::elapsed();
    // The pauses add up to 31.5 + 990 = 1,021.5 s of frame clock. The limits passed here leave
    // room for far more frames than the other tests need.
    ASSERT_TRUE(runUntil([&] { return out.finished(); }, 30, 400000));
    // 39 pauses: 0.5 s after the cut (it brought bytes), doubling per failure up to 30 s.
    EXPECT_NEAR(plat::Clock::elapsed() - start, 0.5 + 1 + 2 + 4 + 8 + 16 + 33 * 30.0, 1.0) << "minutes, not a second";
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(server.server().requests().size(), 40u) << "the 40th failed request ends it";
    auto r = ranges();
    // The first request asks from 0 and the other 39 from the 1,000 bytes that the cut left
    // behind.
    EXPECT_EQ(std::count(r.begin(), r.end(), "bytes=1000-"), 39);
    ASSERT_FALSE(out.progress.empty());
    // The last progress call takes the bytes back, with a fraction of 0 and the 1,000 received
    // bytes as a negative amount, so that a display does not go on counting them.
    EXPECT_EQ(out.progress.back(), std::make_pair(0.0, -1000.0));
    EXPECT_FALSE(plat::fs::exists(local()));
    EXPECT_TRUE(logs.contains("retrying 40/40 times"));
    // Nothing more happens later.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(out.failed, 1);
}

// With no declared length there is nothing to measure the body against, so its orderly end is
// taken as the end of the file and no second request is needed.
TEST_F(PatchDownload, A206WithoutContentLengthKeepsWhatArrivedWhenItEndsCleanly)
{
    const std::string body = pattern(4096);
    server.server().setHandler([&](const testing_support::LoopbackHttpServer::Request& req) {
        auto r = testing_support::LoopbackHttpServer::fileReply(req, body);
        r.contentLength = "";
        return r;
    });
    Outcome out;
    fetch("/any", out);
    ASSERT_TRUE(runUntil([&] { return out.finished(); }));
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(plat::fs::readFile(local()), body);
}

// Name lookups go to the fake resolver, which counts them and answers as each test has set.
class PatchLookup : public testing_support::PatcherFixture {
protected:
    FakeResolver resolver;
};

// The port is cut off for the lookup and put back on the answer. The cache goes by host alone, so
// the question without a port is answered from the earlier one with a port, and without the port
// in the result.
TEST_F(PatchLookup, AnEntryWithAPortIsLookedUpByItsHostAndCached)
{
    resolver.answer("patch.example", "127.0.0.9");
    std::vector<std::string> got;
    PatchDownloadUtils::get().getIPAddr("patch.example:8080", [&](const std::string& a) { got.push_back(a); });
    ASSERT_TRUE(runUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"127.0.0.9:8080"});
    EXPECT_EQ(resolver.asked(), std::vector<std::string>{"patch.example"});
    PatchDownloadUtils::get().getIPAddr("patch.example", [&](const std::string& a) { got.push_back(a); });
    EXPECT_EQ(got.back(), "127.0.0.9") << "a cached address comes at once";
    EXPECT_EQ(resolver.lookups("patch.example"), 1);
}

// A pending lookup is neither a failure nor an empty answer: through 30 frames the callback must
// stay silent, and it is called once the answer is released.
TEST_F(PatchLookup, ALateAnswerIsWaitedFor)
{
    resolver.answerLate("slow.example", "127.0.0.8");
    std::optional<std::string> got;
    PatchDownloadUtils::get().getIPAddr("slow.example", [&](const std::string& a) { got = a; });
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FALSE(got);
    resolver.releaseLate();
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "127.0.0.8");
}

// One first lookup and 20 retries make 21. After the last the service still waits its 5 s, which
// gives 21 × 5 = 105 s.
TEST_F(PatchLookup, AHostThatNeverResolvesCosts21LookupsFiveSecondsApart)
{
    for (bool withFailure : {true, false}) {
        SCOPED_TRACE(withFailure ? "failure callback" : "exception state");
        // The second pass needs a service without the first one's lookup state; the resolver's
        // count goes on, which is why it is read as a difference.
        testing_support::renewService("PatchDownloadUtils");
        tips.clear();
        exceptions.clear();
        int failed = 0;
        const int before = resolver.lookups("gone.example");
        const double start = plat::Clock::elapsed();
        // Left empty on the second pass. With no failure callback the service raises the exception
        // state instead, and the checks below make sure that one of the two happens, not both.
        std::function<void()> onFail;
        if (withFailure)
            onFail = [&] { ++failed; };
        PatchDownloadUtils::get().getIPAddr("gone.example", [](const std::string&) { FAIL(); }, onFail);
        ASSERT_TRUE(runUntil([&] { return failed > 0 || !exceptions.empty(); }, 20));
        EXPECT_EQ(resolver.lookups("gone.example") - before, 21);
        // 21 lookups 5 s apart, and 5 s more after the last before giving up.
        EXPECT_NEAR(plat::Clock::elapsed() - start, 105, 0.5);
        // There are 20 tips for 21 lookups, because the wait after the last lookup is not followed
        // by a retry to announce.
        ASSERT_EQ(tips.size(), 20u);
        EXPECT_EQ(tips.front(), "网络连接异常，5秒后为您重新连接(1/20)");
        EXPECT_EQ(tips.back(), "网络连接异常，5秒后为您重新连接(20/20)");
        if (withFailure) {
            EXPECT_EQ(failed, 1);
            EXPECT_TRUE(exceptions.empty());
        } else {
            EXPECT_EQ(exceptions, std::vector<std::string>{"网络异常，请确认WIFI或者手机联网功能已开启。"});
        }
    }
    EXPECT_TRUE(logs.contains("dns to ip error:  unknown host"));
}

class ServerChoice : public testing_support::PatcherFixture {
protected:
    // Puts the given entries in as the svrlist of the last version information, which is where the
    // service takes its servers from.
    void servers(std::initializer_list<norva::Value> list)
    {
        auto info = norva::Table::make();
        info->set("svrlist", norva::Table::list(list));
        PatchData::get().setLastVerInfo(info);
    }
    std::vector<std::string> picks(int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(PatchDownloadUtils::get().selectPatchServer().value_or("<none>"));
        return out;
    }
    FakeResolver resolver;
};

// After the first choice the list is walked in order and wraps round. If the first pick is b, the
// next four are c, a, b and c.
TEST_F(ServerChoice, OneEntryAndThreeEntriesInTurn)
{
    servers({"only:1"});
    EXPECT_EQ(picks(3), (std::vector<std::string>{"only:1", "only:1", "only:1"}));

    // The position belongs to the service, so a new one is needed before another list can be
    // tested from its first choice.
    testing_support::renewService("PatchDownloadUtils");
    servers({"a", "b", "c"});
    auto p = picks(5);
    const std::vector<std::string> order = {"a", "b", "c"};
    auto first = std::find(order.begin(), order.end(), p[0]) - order.begin();
    for (std::size_t i = 1; i < p.size(); ++i)
        EXPECT_EQ(p[i], order[(static_cast<std::size_t>(first) + i) % 3]) << i;

    // The first choice is seeded from the device clock's whole seconds: the same time, the same pick.
    testing_support::renewService("PatchDownloadUtils");
    EXPECT_EQ(picks(1)[0], p[0]);
}

// A list without entries and version information that is missing altogether end the same way: the
// exception state is raised inside the call and the address callback is not used.
TEST_F(ServerChoice, AnEmptyListIsTheExceptionState)
{
    servers({});
    EXPECT_FALSE(PatchDownloadUtils::get().selectPatchServer());
    EXPECT_EQ(exceptions, std::vector<std::string>{"解析下载服务器地址失败！"});
    PatchData::get().setLastVerInfo(norva::Value());
    exceptions.clear();
    bool called = false;
    PatchDownloadUtils::get().selectValidAddr([&](const std::string&, const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(exceptions, std::vector<std::string>{"解析下载服务器地址失败！"});
}

// The start in the list is not fixed, but three tries in turn cover the three entries, so the good
// one is reached from any start. From bad2 the order is bad2, bad1, good. The callback gets the
// entry as listed and the resolved address with the same port.
TEST_F(ServerChoice, ValidAddressSkipsServersThatDoNotResolve)
{
    servers({"bad1:81", "good:82", "bad2:83"});
    resolver.answer("good", "127.0.0.7");
    std::optional<std::pair<std::string, std::string>> got;
    PatchDownloadUtils::get().selectValidAddr([&](const std::string& s, const std::string& a) { got = {s, a}; });
    // Waiting for the exception state as well ends the test early if no server is accepted.
    ASSERT_TRUE(runUntil([&] { return got.has_value() || !exceptions.empty(); }, 20));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::make_pair(std::string("good:82"), std::string("127.0.0.7:82")));
    EXPECT_EQ(tips.front(), "正在选择下载服务器");
}

TEST_F(ServerChoice, FourServersAtMostThenTheExceptionState)
{
    servers({"x1", "x2", "x3"});
    bool called = false;
    PatchDownloadUtils::get().selectValidAddr([&](const std::string&, const std::string&) { called = true; });
    ASSERT_TRUE(runUntil([&] { return !exceptions.empty(); }, 30));
    EXPECT_FALSE(called);
    EXPECT_EQ(exceptions, std::vector<std::string>{"解析下载服务器地址失败！"});
    // One first server and three retries make four, each with its 21 lookups, or 84 in all. The
    // list has three names, so the turn comes round to one of them again.
    EXPECT_EQ(resolver.asked().size(), 4u * 21u);
    std::vector<std::string> retryTips;
    // The lookups add their own reconnecting tips to the same list, so the tips about choosing a
    // server are picked out by their opening words.
    for (const auto& t : tips)
        if (t.starts_with("解析下载服务器错误"))
            retryTips.push_back(t);
    EXPECT_EQ(retryTips, (std::vector<std::string>{"解析下载服务器错误，正在重新尝试(1/3)",
                                                   "解析下载服务器错误，正在重新尝试(2/3)",
                                                   "解析下载服务器错误，正在重新尝试(3/3)"}));
}

class ServerFiles : public testing_support::PatcherFixture {};

// Three answers are told apart: a tester, not a tester, and a file that cannot be parsed, which
// gives no value. The entry is found by the device id, and its imei must then be the same id as a
// string.
TEST_F(ServerFiles, TesterListTable)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<bool> tester;
    };
    const Case cases[] = {
        {"listed with its own id", R"({"testers":{"dev1":{"imei":"dev1"}}})", true},
        {"listed with another imei", R"({"testers":{"dev1":{"imei":"dev2"}}})", false},
        {"imei as a number", R"({"testers":{"7":{"imei":7}}})", false},
        {"not listed", R"({"testers":{"other":{"imei":"other"}}})", false},
        {"no testers", R"({})", false},
        {"not JSON", "testers: dev1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("dpatches/tester.json", c.text);
        // For the numeric case the id is "7", so the entry is found and the type of imei alone
        // decides.
        const std::string id = std::string(c.name) == "imei as a number" ? "7" : "dev1";
        EXPECT_EQ(PatchDownloadUtils::readTesterFile(path, id), c.tester);
        EXPECT_FALSE(plat::fs::exists(path)) << "deleted right after reading";
    }
}

// A version file counts when it holds a JSON object; a list, plain text and a missing file all
// give no value.
TEST_F(ServerFiles, VersionFileAndNewestPackage)
{
    EXPECT_FALSE(PatchDownloadUtils::readVersionFile(dir.write("v1.json", "not json")));
    EXPECT_FALSE(PatchDownloadUtils::readVersionFile(dir.write("v2.json", "[1,2]")));
    EXPECT_FALSE(PatchDownloadUtils::readVersionFile(dir.file("missing.json")));

    // The brand and the channel choose the entry to look up: package, then Android, then rezuv.
    plat::Env::info().osBrand = "Android";
    plat::Env::setLaunchValue("CHANNEL_NAME", "rezuv");
    struct Case {
        const char* name;
        const char* json;
        double code;
        const char* log;
    };
    // The version name 1.2.3 becomes 1 × 10000 + 2 × 100 + 3 = 10203. A level missing on the way
    // gives 0, and the log names that level.
    const Case cases[] = {
        {"listed", R"({"package":{"Android":{"rezuv":{"verName":"1.2.3","url":"apk/v.apk"}}}})", 10203, nullptr},
        {"no package", R"({"patchVer":3})", 0, "packInfo is nil"},
        {"no brand", R"({"package":{"iOS":{}}})", 0, "brandInfo is nil"},
        {"no channel", R"({"package":{"Android":{"other":{}}}})", 0, "cnInfo is nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message from an earlier one cannot satisfy this one.
        logs.clear();
        auto v = PatchDownloadUtils::readVersionFile(dir.write("ver.json", c.json));
        ASSERT_TRUE(v);
        PatchData::get().setLastVerInfo(*v);
        EXPECT_EQ(PatchDownloadUtils::get().apkGetLastVer(), c.code);
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log));
        }
    }
}

TEST_F(ServerFiles, PackageLinkThroughTheUrlOpener)
{
    std::vector<std::pair<std::string, plat::UrlTarget>> opened;
    plat::urlOpener::setHandler([&](const std::string& url, plat::UrlTarget t) { opened.emplace_back(url, t); });
    plat::Env::setLaunchValue("CHANNEL_NAME", "rezuv");
    // With a single server the choice is fixed, so the full links can be compared. The package
    // urls are relative and are joined to that server.
    auto v = norva::parseJson(
        R"({"svrlist":["dl.example:8000"],"package":{"Android":{"rezuv":{"verName":"2.0","url":"apk/a.apk"}},
            "iOS":{"rezuv":{"verName":"2.0","url":"ios/m.plist"}}}})");
    PatchData::get().setLastVerInfo(*v);
    plat::Env::info().osBrand = "Android";
    EXPECT_TRUE(PatchDownloadUtils::get().requestUrlToPackage());
    plat::Env::info().osBrand = "iOS";
    EXPECT_TRUE(PatchDownloadUtils::get().requestUrlToPackage());
    // The handler refers to a local list, so it is removed before the assertion below can leave
    // the test early.
    plat::urlOpener::setHandler(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(std::string("http://dl.example:8000/apk/a.apk"), plat::UrlTarget::Opener));
    EXPECT_EQ(opened[1],
              std::make_pair(std::string("itms-services://?action=download-manifest&url=http://dl.example:8000/ios/m.plist"),
                             plat::UrlTarget::Browser));
}

// The text is a row of JSON objects with commas between them and no brackets around it. An entry
// with a refused path or a version that is not a number is dropped while its neighbours stay,
// whereas text that does not parse gives no list at all.
TEST_F(ServerFiles, PatchListTable)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::vector<std::string>> paths;
    };
    const Case cases[] = {
        {"three entries", R"({"path":"patches/a","ver":1,"size":5},{"path":"patches/b","ver":2},{"path":"c","ver":3})",
         std::vector<std::string>{"patches/a", "patches/b", "c"}},
        {"a path with ..", R"({"path":"../x","ver":1},{"path":"ok","ver":2})", std::vector<std::string>{"ok"}},
        {"an absolute path", R"({"path":"/etc/x","ver":1})", std::vector<std::string>{}},
        {"a backslash", R"({"path":"a\\b","ver":1})", std::vector<std::string>{}},
        {"a version that is no number", R"({"path":"a","ver":"7"},{"path":"b","ver":8})",
         std::vector<std::string>{"b"}},
        {"an empty list", "", std::vector<std::string>{}},
        {"not JSON", "{path: a}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entries = PatchDownloadUtils::parsePatchList(c.text);
        // This has to stop the test on a difference, because the expected paths are read from
        // their optional further down.
        ASSERT_EQ(entries.has_value(), c.paths.has_value());
        if (!entries)
            continue;
        std::vector<std::string> paths;
        for (const auto& e : *entries)
            paths.push_back(e.path);
        EXPECT_EQ(paths, *c.paths);
    }
    auto entries = PatchDownloadUtils::parsePatchList(cases[0].text);
    EXPECT_EQ((*entries)[0].size, 5u);
    EXPECT_EQ((*entries)[1].size, 0u) << "0 when absent";
}

// The signature covers the exact bytes of the list, so one added space breaks it, while white
// space around the signature itself is ignored.
TEST_F(ServerFiles, SignedListsTable)
{
    auto keys = PatchSigning::generateKeyPair();
    auto other = PatchSigning::generateKeyPair();
    ASSERT_TRUE(keys && other);
    const std::string digest = PatchSigning::sha256Hex("p");
    const std::string list = R"({"path":"patches/p1","ver":1,"size":1,"sha256":")" + digest + "\"}";
    const std::string sig = *PatchSigning::sign(keys->first, list);
    struct Case {
        const char* name;
        std::string bytes;
        std::string signature;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"signed by the key", list, sig, true},
        {"white space around the signature", list, "  \n" + sig + "\r\n", true},
        {"unsigned", list, "", false},
        {"a signature of other bytes", list + " ", sig, false},
        {"signed by another key", list, *PatchSigning::sign(other->first, list), false},
        {"a malformed signature", list, sig.substr(0, 100), false},
    };
    // The second half of the pair is the one that verifies; signing above used the first.
    patch_config::get().PATCH_LIST_KEY = keys->second;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entries = PatchDownloadUtils::get().verifyPatchList(c.bytes, c.signature);
        ASSERT_EQ(entries.has_value(), c.accepted);
        if (entries) {
            ASSERT_EQ(entries->size(), 1u);
            EXPECT_EQ((*entries)[0].sha256, digest) << "entries keep their digests";
        }
    }
    // With no key set even a correctly signed list is refused. Two calls are made so that the log
    // line can be counted.
    patch_config::get().PATCH_LIST_KEY.clear();
    EXPECT_FALSE(PatchDownloadUtils::get().verifyPatchList(list, sig));
    EXPECT_FALSE(PatchDownloadUtils::get().verifyPatchList(list, sig));
    int lines = 0;
    for (const auto& t : logs.texts())
        lines += t.find("no patch list key") != std::string::npos;
    EXPECT_EQ(lines, 1) << "logged once";
}

TEST_F(ServerFiles, SelectionTable)
{
    std::vector<PatchListEntry> entries;
    // Versions 1 to 10 have sizes 101 to 110, all different, so a wrong entry changes the total as
    // well.
    for (int v = 1; v <= 10; ++v)
        entries.push_back({"patches/p" + std::to_string(v), static_cast<double>(v), 100u + static_cast<unsigned>(v), {}});
    struct Case {
        const char* name;
        double record;
        const char* verInfo;
        std::vector<double> vers;
    };
    // The first version taken is the larger of the record plus one and patchVerMin, and the last
    // is patchVer. Record 3 with a minimum of 6 starts at 6, and with a minimum of 2 it starts at
    // 4. Version 10 is in the entries but above each patchVer here. The releasing record does not
    // count as a version, so that case starts from 1.
    const Case cases[] = {
        {"below patchVerMin starts there", 3, R"({"patchVer":9,"patchVerMin":6})", {6, 7, 8, 9}},
        {"above patchVerMin starts after the record", 3, R"({"patchVer":9,"patchVerMin":2})", {4, 5, 6, 7, 8, 9}},
        {"no patchVerMin", 7, R"({"patchVer":9})", {8, 9}},
        {"up to date", 9, R"({"patchVer":9})", {}},
        {"no patchVer", 0, R"({"patch":9})", {}},
        {"releasing", PatchData::RELEASING_PATCH, R"({"patchVer":2})", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sel = PatchDownloadUtils::selectPatches(entries, c.record, *norva::parseJson(c.verInfo));
        std::vector<double> vers;
        // For versions 6 to 9 the total is 106 + 107 + 108 + 109 = 430.
        std::uint64_t total = 0;
        for (const auto& e : sel.list) {
            vers.push_back(e.ver);
            total += e.size;
        }
        EXPECT_EQ(vers, c.vers);
        EXPECT_EQ(sel.totalSize, total);
    }
}

} // namespace
