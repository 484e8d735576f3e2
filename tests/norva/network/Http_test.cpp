/*
 * Sends real requests through Http and the curl task to a server on the loopback address, and
 * checks what goes out and what comes back to the callback. The server's answer is steered by the
 * fixture fields status, reply and stall, read when a request arrives. Completions are delivered
 * while curlHttp::poll runs, so a test starts a request, polls through waitFor and only then looks
 * at the recorded calls. Form encoding and post data are tested on their own, without a server.
 */
#include "norva/core/Table.h"
#include "norva/network/Http.h"
#include "platform/CurlHttpTask.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace norva;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

namespace {

struct Call {
    std::vector<Value> args;
};

// Holds the server, one Http and the fields that shape the server's reply. A test may change those
// fields between requests, since the handler reads them afresh through the captured fixture.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs the curl transport for this test. TearDown drops the Http first, then shuts
        // curl down and clears the factory, so no request is left using a transport that is gone.
        plat::curlHttp::install();
        http = Http::create();
        http->setTimeouts(1, 2);
        server.setHandler([this](const LoopbackHttpServer::Request& req) {
            LoopbackHttpServer::Reply r;
            r.status = status;
            // With no reply set the server echoes the request body. The post tests use this to see
            // their own form data come back as the response.
            r.body = reply.empty() ? req.body : reply;
            r.stall = stall;
            return r;
        });
    }
    void TearDown() override
    {
        http.reset();
        plat::curlHttp::shutdown();
        plat::HttpTask::setFactory(nullptr);
    }

    // A callback that records its arguments.
    Value recorder(std::vector<Call>& calls)
    {
        return Value(makeFunction([&calls](Args a) {
            // Copies the arguments into a vector, so they can be examined after the callback has
            // returned.
            calls.push_back({std::vector<Value>(a.begin(), a.end())});
            return Value();
        }));
    }
    // Polls until n calls have been recorded or 5 seconds have passed. It does not fail by itself
    // on a time-out, so the caller has to check the size. n counts everything in the vector,
    // including calls from earlier requests.
    void waitFor(const std::vector<Call>& calls, std::size_t n = 1)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (calls.size() < n && std::chrono::steady_clock::now() < end)
            plat::curlHttp::poll(20);
    }
    LoopbackHttpServer::Request lastRequest() const
    {
        auto all = server.requests();
        // Gives an empty request when the server has seen none, so a failed send shows up as a
        // mismatch and not as a read past the end.
        return all.empty() ? LoopbackHttpServer::Request{} : all.back();
    }

    LoopbackHttpServer server;
    std::shared_ptr<Http> http;
    int status = 200;
    std::string reply;
    bool stall = false;
};

TEST(HttpForm, BytesOtherThanLettersDigitsAndBlanksArePercentEncoded)
{
    // A blank becomes a plus, and a single newline becomes the pair %0D%0A. Encoding works on
    // bytes, so the two-byte letter gives two escapes.
    const std::pair<std::string, std::string> cases[] = {
        {"x y", "x+y"},
        {"&", "%26"},
        {"-_.~", "%2D%5F%2E%7E"},
        {"a\nb", "a%0D%0Ab"},
        {"\xC3\xA9", "%C3%A9"},
        {"AZaz09", "AZaz09"},
        {"", ""},
        {"=+%", "%3D%2B%25"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(Http::formEncode(text), encoded) << text;
}

TEST(HttpForm, PostDataFromEachKindOfValue)
{
    auto h = Http::create();
    // Nil clears the data, a string is kept as it is, a number is printed, and a table is form
    // encoded.
    h->setPostData(Value());
    EXPECT_EQ(h->postData(), "");
    h->setPostData(Value("raw & kept"));
    EXPECT_EQ(h->postData(), "raw & kept");
    h->setPostData(Value(12.5));
    EXPECT_EQ(h->postData(), "12.5");
    auto t = Table::make();
    t->set("name", Value("Li Lei"));
    t->set("n", Value(3));
    t->set(1, Value("first"));
    h->setPostData(Value(t));
    // The integer key 1 comes first although it was set last. The named keys follow in the order
    // they were set, name before n.
    EXPECT_EQ(h->postData(), "1=first&name=Li+Lei&n=3");
    h->setPostContent("a=x y");
    EXPECT_EQ(h->postData(), "a=x y") << "content goes as it is";
}

TEST_F(HttpTest, PostSendsTheFormEncodedMap)
{
    std::vector<Call> calls;
    Value obj(Table::record({{"who", "handler"}}));
    http->post(server.url("/msg"), Value(Table::record({{"a", "x y"}, {"b", "&"}})), recorder(calls), obj);
    waitFor(calls);
    EXPECT_EQ(lastRequest().method, "POST");
    EXPECT_EQ(lastRequest().body, "a=x+y&b=%26");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    // The callback receives the object first, then the body, then the status code.
    EXPECT_EQ(calls[0].args[0], obj);
    EXPECT_EQ(calls[0].args[1], Value("a=x+y&b=%26"));
    EXPECT_EQ(calls[0].args[2], Value(200));

    calls.clear();
    http->post(server.url("/msg"), Value(), recorder(calls));
    waitFor(calls);
    EXPECT_EQ(lastRequest().body, "");
    EXPECT_EQ(lastRequest().header("Content-Length"), "0") << "no data is an empty body";
    // Without an object the first argument is nil, not left out, so the body and code keep their
    // places.
    EXPECT_TRUE(calls[0].args[0].isNil()) << "the callback object is passed even when absent";
}

TEST_F(HttpTest, ACodeOtherThan200CallsBackWithNoBodyAfterOneWarning)
{
    status = 404;
    // The body is longer than the part that may be logged, 1000 bytes against 256, so the cut can
    // be seen.
    reply = std::string(1000, 'z');
    std::vector<Call> calls;
    LogCapture log;
    http->get(server.url("/missing"), recorder(calls));
    waitFor(calls);
    ASSERT_EQ(calls.size(), 1u);
    // The body is withheld from the callback on any such code, but the code itself is still passed
    // on.
    EXPECT_TRUE(calls[0].args[1].isNil());
    EXPECT_EQ(calls[0].args[2], Value(404));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string expected = "http request error! code: 404, content: " + std::string(256, 'z');
    EXPECT_EQ(log.lines()[0].pieces.at(1), expected) << "only the first 256 bytes of the body are logged";
}

TEST_F(HttpTest, TheDecoderReplacesTheBodyAndSeesNothingOnAFailure)
{
    std::vector<Call> decoded;
    Value obj(Table::record({{"k", 1}}));
    // With an object the decoder gets two arguments, object and body. The lambda answers false for
    // any other shape, so a wrong call would show in the result.
    http->setDecoder(Value(makeFunction([&decoded](Args a) {
                         decoded.push_back({std::vector<Value>(a.begin(), a.end())});
                         return a.size() == 2 && a[1].isString() ? Value("decoded:" + a[1].asString())
                                                                 : Value(false);
                     })),
                     obj);
    std::vector<Call> calls;
    reply = "payload";
    http->get(server.url("/ok"), recorder(calls));
    waitFor(calls);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].args[0], obj);
    EXPECT_EQ(calls[0].args[1], Value("decoded:payload"));

    status = 500;
    LogCapture log;
    http->setDecoder(Value(makeFunction([&decoded](Args a) {
        decoded.push_back({std::vector<Value>(a.begin(), a.end())});
        return Value("from nothing");
    })));
    http->get(server.url("/fail"), recorder(calls));
    // calls still holds the first request's entry, so the wait is for a total of 2.
    waitFor(calls, 2);
    ASSERT_EQ(decoded.size(), 2u);
    ASSERT_EQ(decoded[1].args.size(), 1u) << "decoder(body) without an object";
    // On a 500 the decoder still runs, with nil in place of the body, and whatever it returns is
    // given to the callback as the body.
    EXPECT_TRUE(decoded[1].args[0].isNil());
    EXPECT_EQ(calls[1].args[1], Value("from nothing"));
    EXPECT_EQ(calls[1].args[2], Value(500));
}

TEST_F(HttpTest, HeadersPersistAndTheHostFollowsThem)
{
    LogCapture log;
    http->setHeader(Value(Table::record({{"X-A", "1"}, {"Host", "stored.example"}})));
    // A second setHeader adds to the stored headers and does not replace them, so X-A from the
    // first call is still sent.
    http->setHeader(Value(Table::record({{"X-B", 2}})));
    // Nil is logged and leaves the stored headers alone.
    http->setHeader(Value());
    EXPECT_TRUE(log.contains("Http: header nil when setHeader!"));

    std::vector<Call> calls;
    http->get(server.url("/g"), recorder(calls), std::string("game.example:9103"));
    waitFor(calls);
    auto req = lastRequest();
    EXPECT_EQ(req.header("X-A"), "1");
    EXPECT_EQ(req.header("X-B"), "2");
    // The host given to get wins over the stored Host header, and the count below makes sure that
    // only one of them is sent.
    EXPECT_EQ(req.header("Host"), "game.example:9103") << "the host name comes after the stored headers";
    EXPECT_EQ(req.headerCount("Host"), 1u);

    http->post(server.url("/p"), Value("body"), recorder(calls));
    waitFor(calls, 2);
    req = lastRequest();
    EXPECT_EQ(req.header("X-A"), "1");
    EXPECT_EQ(req.header("X-B"), "2");
    // post takes no host argument and goes on using the one from the last get. A get without a
    // host drops it, and the stored header then shows through again.
    EXPECT_EQ(req.header("Host"), "game.example:9103") << "post keeps the host name";

    http->get(server.url("/g"), recorder(calls));
    waitFor(calls, 3);
    EXPECT_EQ(lastRequest().header("Host"), "stored.example") << "get without a host clears it";
}

// Header names are case-insensitive: a name set again in another spelling replaces the first,
// so no request carries one header twice (two Host lines make servers refuse the request).
TEST_F(HttpTest, AHeaderNameSetAgainInAnotherCaseReplacesIt)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> stored;
        std::optional<std::string> host;
        // name is the spelling used to look the header up in the received request, and expect is
        // the one value it must have.
        std::string name;
        std::string expect;
    };
    // The cases cover a stored host in lower case against the host argument, a stored HOST alone,
    // and a custom header set twice. The last case adds a host argument, which must not disturb
    // the other header.
    const Case cases[] = {
        {{{"host", "stored.example"}}, std::string("game.example"), "Host", "game.example"},
        {{{"HOST", "stored.example"}}, std::nullopt, "Host", "stored.example"},
        {{{"X-Token", "a"}, {"x-token", "b"}}, std::nullopt, "X-Token", "b"},
        {{{"x-token", "a"}, {"X-TOKEN", "b"}}, std::string("game.example"), "X-Token", "b"},
    };
    std::vector<Call> calls;
    for (const Case& c : cases) {
        // Stored headers persist in an Http, so each case uses a new one to keep the earlier
        // spellings out.
        auto h = Http::create();
        h->setTimeouts(1, 2);
        for (const auto& [name, value] : c.stored)
            h->setHeader(Value(Table::record({{name, value}})));
        h->get(server.url("/h"), recorder(calls), c.host);
        // The vector grows over all cases. The target can be computed after get because the
        // completion is delivered later, while waitFor polls.
        const std::size_t want = calls.size() + 1;
        waitFor(calls, want);
        ASSERT_EQ(calls.size(), want);
        auto req = lastRequest();
        EXPECT_EQ(req.headerCount(c.name), 1u) << c.name << " after " << c.stored.front().first;
        EXPECT_EQ(req.header(c.name), c.expect) << c.name << " after " << c.stored.front().first;
    }
}

TEST_F(HttpTest, ATimeOutOrATransportFailureIsCodeZero)
{
    stall = true;
    // The server holds its answer back, and the second limit of 0.3 is what ends the request well
    // before waitFor gives up.
    http->setTimeouts(1, 0.3);
    std::vector<Call> calls;
    LogCapture log;
    http->get(server.url("/stall"), recorder(calls));
    waitFor(calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].args[1].isNil());
    // No status was ever received, so the code is 0 and the body nil. A caller can tell this from
    // an HTTP error by the code.
    EXPECT_EQ(calls[0].args[2], Value(0));
    EXPECT_TRUE(log.contains("http request error! code: 0"));
    EXPECT_TRUE(log.contains("timeout"));
}

TEST_F(HttpTest, CallbackAndDecoderAreReadWhenTheRequestCompletes)
{
    std::vector<Call> first, second;
    reply = "r";
    http->get(server.url("/x"), recorder(first));
    // The callback is replaced while the request is under way. The answer goes to the new one,
    // since the callback is looked up at completion and not stored with the request.
    http->setCallback(recorder(second));
    waitFor(second);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(HttpTest, SeveralRequestsRunAtOnceWithTheSettingsCopiedAtTheirStart)
{
    std::vector<Call> calls;
    http->setCallback(recorder(calls));
    // The same Http is changed and performed four times without waiting. Each request must keep
    // the body it had at perform(), or later settings would overwrite earlier ones.
    for (int i = 0; i < 4; ++i) {
        http->setUrl(server.url("/n" + std::to_string(i)));
        http->setVerb(std::string("POST"));
        http->setPostContent("body" + std::to_string(i));
        http->perform();
    }
    // An absent verb leaves the current one unchanged.
    http->setVerb(std::nullopt);
    EXPECT_EQ(http->verb(), "POST");
    // No poll has run yet, so none of the four can have completed.
    EXPECT_EQ(http->requestsInFlight(), 4u);
    waitFor(calls, 4);
    ASSERT_EQ(calls.size(), 4u);
    std::vector<std::string> bodies;
    for (const auto& c : calls)
        bodies.push_back(c.args[1].asString());
    // Requests running at once may finish in any order, so the bodies are sorted before they are
    // compared.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"body0", "body1", "body2", "body3"}));
    EXPECT_EQ(http->requestsInFlight(), 0u);
}

TEST_F(HttpTest, AnHttpDestroyedWithARequestInFlightDropsTheCompletion)
{
    std::vector<Call> calls;
    stall = true;
    http->get(server.url("/x"), recorder(calls));
    EXPECT_EQ(plat::curlHttp::activeTransfers(), 1u);
    http.reset();
    // Destroying the Http ends its transfer at once, without waiting for the stalled server.
    EXPECT_EQ(plat::curlHttp::activeTransfers(), 0u);
    // A few polls give a late completion the chance to arrive. The list has to stay empty, because
    // the object that would handle it is gone.
    for (int i = 0; i < 5; ++i)
        plat::curlHttp::poll(5);
    EXPECT_TRUE(calls.empty());
}

} // namespace
