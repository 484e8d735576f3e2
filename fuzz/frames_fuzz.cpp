// Length-prefixed frames under any chunking: the messages and the kept rest do not depend on
// how the bytes were cut, and a handler that closes the socket is the last one called.

#include "FuzzSupport.h"

#include "norva/network/Int32LengthPacker.h"

#include <memory>
#include <vector>

namespace {

struct Run {
    std::vector<std::string> messages;
    bool broken = false;
    std::string rest;
};

// Feeds the bytes in pieces of the given sizes (cycled), joining the kept rest in front of
// each; the handler closes after `closeAt` messages (0: never).
Run feed(std::string_view bytes, const std::vector<std::size_t>& pieces, std::size_t closeAt)
{
    Run run;
    std::shared_ptr<norva::Int32LengthPacker> packer;
    bool closed = false;
    packer = std::make_shared<norva::Int32LengthPacker>(
        [&](const std::string&, std::string body) {
            fuzzing::check(!closed, "no message after the handler closed the socket");
            run.messages.push_back(std::move(body));
            if (closeAt && run.messages.size() == closeAt) {
                closed = true;
                packer->onClose("fuzz");
            }
        },
        4096);
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size() && !closed; ++i) {
        std::size_t n = std::min(pieces[i % pieces.size()], bytes.size() - at);
        auto rest = packer->unpack("fuzz", run.rest + std::string(bytes.substr(at, n)));
        at += n;
        if (!rest) {
            run.broken = true;
            return run;
        }
        run.rest = std::move(*rest);
    }
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    fuzzing::Input in(data, size);
    const std::size_t closeAt = in.byte() % 8;
    std::vector<std::size_t> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(1 + in.byte() % 64);
    std::string_view bytes = in.rest();

    Run whole = feed(bytes, {bytes.size() + 1}, 0);
    Run cut = feed(bytes, pieces, 0);
    fuzzing::check(whole.broken == cut.broken, "a broken stream breaks however it is cut");
    fuzzing::check(whole.messages == cut.messages, "the same messages however the bytes are cut");
    if (!whole.broken) fuzzing::check(whole.rest == cut.rest, "the same rest however the bytes are cut");
    if (closeAt) {
        Run closing = feed(bytes, pieces, closeAt);
        fuzzing::check(closing.messages.size() <= closeAt, "nothing after the close");
    }
    return 0;
}
