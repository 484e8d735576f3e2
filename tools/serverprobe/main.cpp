// velkin-server-probe: the local game server as an outside client sees it. Reads a script (or
// one binary transfer with --raw) and prints every frame the server sends, one line each.

#include "ProbeSession.h"

#include "games/server/VelkinServer.h"
#include "games/services.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/core/Value.h"
#include "norva/util/Logger.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Shares exit code 2 with a bad script line; 1 is reserved for an expect that does not match.
int usage(const std::string& why)
{
    std::fprintf(stderr,
                 "velkin-server-probe: %s\n"
                 "usage: velkin-server-probe [--res DIR] [--store DIR] [--now EPOCH] [--seed N]"
                 " [--script FILE] [--raw]\n",
                 why.c_str());
    return 2;
}

// Reads decimal or 0x-prefixed hexadecimal, so "0x1F" gives 31. A bare "0x" is too short for the
// prefix test and fails as decimal at the x. Negative decimals pass, so callers that need zero or
// more check that themselves.
std::optional<long long> number(const std::string& s)
{
    long long v = 0;
    int base = 10;
    std::string_view t = s;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    return v;
}

// Whitespace is dropped before pairing, so "0a ff" and "0aff" give the same two bytes. An odd
// digit count fails, while empty text gives an empty string rather than a failure.
std::optional<std::string> hexBytes(const std::string& text)
{
    std::string out;
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            digits += c;
    if (digits.size() % 2)
        return std::nullopt;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        // The prefix makes number read the pair in base 16: "10" becomes byte 16, not 10.
        auto v = number("0x" + digits.substr(i, 2));
        if (!v)
            return std::nullopt;
        out += static_cast<char>(*v);
    }
    return out;
}

// Printing and matching share one pass: each frame shown is also remembered in unmatched until an
// expect clears it.
void printNew(velkin::ProbeSession& s, std::vector<int>& unmatched)
{
    for (const auto& f : s.takeNew()) {
        std::printf("%s\n", velkin::ProbeSession::frameLine(f).c_str());
        unmatched.push_back(f.cmd);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The probe is its own composition root: it declares the game's services as the entry does.
    velkin::declareGameServices();
    std::string res = ".";
    std::string script;
    bool rawMode = false;
    velkin::ProbeSession::Options opts;
    opts.storeDir = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--raw") {
            rawMode = true;
            continue;
        }
        // Taken before the option name is looked at, so each option other than --raw needs a
        // value.
        auto v = next();
        if (!v)
            return usage("missing value of " + a);
        if (a == "--res")
            res = *v;
        else if (a == "--store")
            opts.storeDir = *v;
        else if (a == "--script")
            script = *v;
        else if (a == "--now" || a == "--seed") {
            auto n = number(*v);
            if (!n || *n < 0)
                return usage("not a number: " + *v);
            if (a == "--now")
                opts.now = *n;
            else
                opts.seed = static_cast<std::uint64_t>(*n);
        } else
            return usage("unknown option " + a);
    }
    // Must come before the session is built, since it loads the data tables from the working
    // directory. Relative --store and --script paths are resolved from this folder as well.
    if (chdir(res.c_str()) != 0)
        return usage("cannot enter " + res);
    // Log lines go to standard error; standard output carries only frames.
    norva::Logger::setTarget([](int, std::span<const norva::Value> pieces) {
        std::fprintf(stderr, "%s\n", norva::Logger::lineText(pieces).c_str());
    });

    velkin::ProbeSession session(opts);
    if (rawMode) {
        std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        session.raw(bytes);
        // The transfer is only answered once the loopback has been ticked, so the frames are
        // collected after this.
        session.settle();
        // The reply frames as the client received them, re-framed in order.
        for (const auto& f : session.takeNew()) {
            std::string body;
            velkin::frame::appendInt32(body, 1);
            velkin::frame::appendInt32(body, f.cmd);
            body += f.json;
            std::string out;
            // The length counts the two leading integers and the JSON but not itself: with 10
            // bytes of JSON it is 4 + 4 + 10 = 18.
            velkin::frame::appendInt32(out, static_cast<std::int32_t>(body.size()));
            out += body;
            std::fwrite(out.data(), 1, out.size(), stdout);
        }
        return 0;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty()) {
        file.open(script);
        if (!file)
            return usage("cannot read " + script);
        in = &file;
    }
    std::vector<int> unmatched;
    std::string line;
    int lineNo = 0;
    while (std::getline(*in, line)) {
        // Counted before blank lines and # comments are skipped, so error messages give the line's
        // real place in the script.
        ++lineNo;
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd) || cmd[0] == '#')
            continue;
        // Reports and yields the exit code; returning it ends the script at the first bad line.
        auto bad = [&](const std::string& why) {
            std::fprintf(stderr, "velkin-server-probe: line %d: %s\n", lineNo, why.c_str());
            return 2;
        };
        if (cmd == "send") {
            std::string id;
            words >> id;
            auto n = number(id);
            std::string rest;
            std::getline(words, rest);
            // The remainder still starts with the blank after the id. Trimming it makes a send
            // without data an empty string, which sendJson sends as nil instead of trying to
            // parse.
            auto first = rest.find_first_not_of(" \t");
            rest = first == std::string::npos ? "" : rest.substr(first);
            if (!n || !session.sendJson(static_cast<int>(*n), rest))
                return bad("send needs a command id and JSON data");
        } else if (cmd == "raw") {
            std::string rest;
            std::getline(words, rest);
            auto bytes = hexBytes(rest);
            if (!bytes)
                return bad("raw needs hexadecimal bytes");
            session.raw(*bytes);
        } else if (cmd == "tick") {
            std::string n;
            long long count = 1;
            if (words >> n) {
                auto v = number(n);
                if (!v || *v < 0)
                    return bad("tick takes a count");
                count = *v;
            }
            session.tick(static_cast<int>(count));
            printNew(session, unmatched);
        } else if (cmd == "clock") {
            std::string v;
            words >> v;
            // The sign is cut off before parsing and picks the action afterwards: "+86400" moves
            // the clock on by one day, "=86400" sets it to that epoch second.
            auto n = v.size() > 1 ? number(v.substr(1)) : std::nullopt;
            if (!n)
                return bad("clock takes +SECONDS or =EPOCH");
            if (v[0] == '+')
                session.advance(*n);
            else if (v[0] == '=')
                session.setNow(*n);
            else
                return bad("clock takes +SECONDS or =EPOCH");
        } else if (cmd == "restart") {
            // Requests still queued are answered and printed before the server is dropped. Their
            // frames stay in unmatched, so an expect after the restart has to list them.
            session.settle();
            printNew(session, unmatched);
            session.restart();
        } else if (cmd == "crash") {
            std::fflush(stdout);
            // Leaves without running destructors, so the session's save of pending data does not
            // happen and the store folder stays as last written. Buffered output would be lost as
            // well, hence the flush first.
            _exit(0);
        } else if (cmd == "expect") {
            session.settle();
            printNew(session, unmatched);
            std::vector<int> want;
            std::string id;
            while (words >> id) {
                auto n = number(id);
                if (!n)
                    return bad("expect takes command ids");
                want.push_back(static_cast<int>(*n));
            }
            // Compares ids, count and order against every frame printed since the last matching
            // expect, including those shown by tick. After "send" and two replies, both ids must
            // be listed; an expect without ids demands that nothing arrived.
            if (want != unmatched) {
                std::fprintf(stderr, "velkin-server-probe: line %d: expected frames differ\n", lineNo);
                return 1;
            }
            unmatched.clear();
        } else {
            return bad("unknown command " + cmd);
        }
    }
    // Requests sent after the last tick or expect still get their replies printed here, but
    // nothing compares them, so the exit code is 0.
    session.settle();
    printNew(session, unmatched);
    return 0;
}
