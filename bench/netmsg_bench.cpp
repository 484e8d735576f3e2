// 100,000 frames of about 200 bytes arriving in 4 KiB chunks: through the frame splitter alone
// (no JSON), through the splitter and the JSON codec, and a plain copy of the same bytes, the
// bound of any splitter.

#include "network/ConnInfoHandler.h"
#include "network/MsgCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int FRAMES = 100000;
constexpr std::size_t CHUNK = 4096;

// Built on the first call and then shared by all the benchmarks, so they work on identical bytes.
const std::string& stream()
{
    static const std::string s = [] {
        std::string out;
        for (int i = 0; i < FRAMES; ++i) {
            std::string json = R"({"gold":)" + std::to_string(1000 + i) +
                               R"(,"diamond":25,"powerCur":40,"powerMax":60,"bagMax":30,"skillPoints":{"1":3,"2":0,"3":1,"4":2},"signLog":4,"lastSignTime":1766966400,"lotteryCount":12,"note":"abcdefghijklmn"})";
            std::string body;
            velkin::frame::appendInt32(body, 1);
            velkin::frame::appendInt32(body, 0x1021);
            body += json;
            // The length counts the body, two 4-byte integers and the JSON, but not itself. Frame
            // 0 has 186 bytes of JSON, so the field holds 194 and the frame takes 198 bytes.
            velkin::frame::appendInt32(out, static_cast<std::int32_t>(body.size()));
            out += body;
        }
        return out;
    }();
    return s;
}

// Chunks ignore frame borders: the first 4,096 bytes hold 20 whole frames of 198 bytes and 136
// bytes of the next, so the splitter must carry partial frames over. The stream ends on a border,
// so one handler can take it again in every iteration.
void feed(velkin::ConnInfoHandler& h)
{
    const std::string& s = stream();
    // The last chunk is cut to what is left. The views point into the stream, so nothing is copied
    // on this side.
    for (std::size_t at = 0; at < s.size(); at += CHUNK)
        h.onReceive(std::string_view(s).substr(at, std::min(CHUNK, s.size() - at)));
}

// Shared by the three benchmarks so that their rates compare directly; the bytes include the
// length fields.
void report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * FRAMES);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream().size()));
}

void BM_PlainCopy(benchmark::State& state)
{
    const std::string& s = stream();
    std::vector<char> out(s.size());
    for (auto _ : state) {
        for (std::size_t at = 0; at < s.size(); at += CHUNK) {
            // Each chunk is copied twice, into a string of its own and from there to its place in
            // the output.
            std::string chunk(s, at, std::min(CHUNK, s.size() - at));
            std::memcpy(out.data() + at, chunk.data(), chunk.size());
        }
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}

void BM_SplitterOnly(benchmark::State& state)
{
    std::size_t frames = 0;
    velkin::ConnCallbacks cb;
    // Stands in for the codec: it reads the second integer of the body, at offset 4, and leaves
    // the JSON untouched. Length is the whole body, 194 for frame 0.
    cb.dataDecodeFunc = [&frames](velkin::ConnInfoHandler&, std::string_view body) {
        ++frames;
        velkin::MsgRecord r;
        r.Cmd = velkin::frame::readInt32(body.data() + 4);
        r.Length = static_cast<int>(body.size());
        return std::optional<velkin::MsgRecord>(r);
    };
    cb.doMsgFunc = [](velkin::ConnInfoHandler&, const velkin::MsgRecord&) {};
    cb.sendFunc = [](velkin::ConnInfoHandler&, std::string) {};
    velkin::ConnInfoHandler h;
    (void)h.start("bench", "", "", velkin::ConnInfoHandler::CONN_TYPE_LOCAL, cb);
    for (auto _ : state) {
        feed(h);
        h.onUpdate();
    }
    benchmark::DoNotOptimize(frames);
    report(state);
}

void BM_SplitterAndJson(benchmark::State& state)
{
    velkin::ConnCallbacks cb;
    // The real codec takes the same bodies here, so the time beyond BM_SplitterOnly is mainly the
    // decoding.
    cb.dataDecodeFunc = [](velkin::ConnInfoHandler&, std::string_view body) { return velkin::msgcodec::decodeBody(body); };
    double sum = 0;
    // Adding up the lengths gives the loop a result that depends on the decoded messages.
    cb.doMsgFunc = [&sum](velkin::ConnInfoHandler&, const velkin::MsgRecord& m) { sum += m.Length; };
    cb.sendFunc = [](velkin::ConnInfoHandler&, std::string) {};
    velkin::ConnInfoHandler h;
    (void)h.start("bench", "", "", velkin::ConnInfoHandler::CONN_TYPE_LOCAL, cb);
    for (auto _ : state) {
        feed(h);
        h.onUpdate();
    }
    benchmark::DoNotOptimize(sum);
    report(state);
}

} // namespace

// An iteration covers the whole stream, so 50 ms would mean 500 ns a frame.
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitterAndJson)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
