// The local server's requests from a player past the first missions (signed in, a mission
// started and ended, a story read). The first byte picks the request, the rest is its JSON
// body. Whatever the body holds, a request the server refuses (a reply with a Code other than
// 0) leaves the saved record byte for byte as it was, and the next request is answered.

#include "FuzzSupport.h"
#include "ProbeSession.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace stdfs = std::filesystem;

const int REQUESTS[] = {
    velkin::CMD_LOGIN,
    velkin::CMD_GET_BASE_INFO,
    velkin::CMD_GET_POWER_RESTORE,
    velkin::CMD_GET_VELKIN_LIST,
    velkin::CMD_GET_VELKIN_DETAIL,
    velkin::CMD_VELKIN_UPGRADE_PAY,
    velkin::CMD_VELKIN_UPGRADE,
    velkin::CMD_SKILL_UPGRADE,
    velkin::CMD_USE_SKILL,
    velkin::CMD_MISSION_START,
    velkin::CMD_MISSION_END,
    velkin::CMD_MISSION_LIST,
    velkin::CMD_COLLECT,
    velkin::CMD_LOTTERY_LIST,
    velkin::CMD_LOTTERY,
    velkin::CMD_LOTTERY_COMBO,
    velkin::CMD_LOTTERY_RECEIVE,
    velkin::CMD_BUY_INFO,
    velkin::CMD_BUY,
    velkin::CMD_MISSION_STORY,
    velkin::CMD_MAIL_LIST,
    velkin::CMD_MAIL_DETAIL,
    velkin::CMD_MAIL_ACTION,
    velkin::CMD_SIGN,
    velkin::CMD_BUY_ITEM,
    velkin::CMD_RMB_BUY_ITEM,
    velkin::CMD_RELIVE,
    velkin::CMD_MISSION_UNLOCK,
};

const stdfs::path& storeDir()
{
    static const stdfs::path dir = fuzzing::scratchFolder() / "server";
    return dir;
}

// The record store's files as they stand (temporary files of a write aside).
std::string savedBytes()
{
    std::vector<stdfs::path> files;
    for (const auto& e : stdfs::directory_iterator(storeDir()))
        if (e.is_regular_file() && !e.path().filename().string().starts_with("."))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string out;
    for (const auto& f : files)
        out += f.filename().string() + '\n' + plat::fs::readFile(f.string()).value_or("") + '\n';
    return out;
}

bool refused(const std::vector<velkin::ProbeSession::Frame>& frames)
{
    for (const auto& f : frames)
        if (const norva::TablePtr& t = f.data.asTable())
            if (t->get("Code").isNumber() && t->number("Code") != 0)
                return true;
    return false;
}

velkin::ProbeSession& session()
{
    static velkin::ProbeSession* s = [] {
        stdfs::create_directories(storeDir());
        velkin::ProbeSession::Options o;
        o.storeDir = storeDir().string();
        o.seed = 5;
        auto* made = new velkin::ProbeSession(o);
        // A new player's first play: the base info, the heroes, the first mission won and its
        // story read, a sign-in.
        const char* play[][2] = {
            {"4128", ""},
            {"4144", ""},
            {"4180", ""},
            {"4224", R"({"MissionId":70001,"State":0})"},
            {"4176", R"({"MissionId":70001})"},
            {"4178",
             R"({"MissionId":70001,"MissionHP":10,"IsWin":true,"Time":1767225600,"Gold":0,"Enegy":0,"Diamond":0})"},
            {"4224", R"({"MissionId":70001,"State":1})"},
            {"4256", ""},
        };
        for (const auto& [cmd, body] : play) {
            if (*body)
                made->sendJson(std::stoi(cmd), body);
            else
                made->send(std::stoi(cmd));
            made->settle();
        }
        made->takeNew();
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    fuzzing::Input in(data, size);
    const int cmd = REQUESTS[in.byte() % std::size(REQUESTS)];
    const std::string body(in.rest().substr(0, 1 << 14));
    velkin::ProbeSession& s = session();
    s.tick(); // a save still pending from the last input lands first
    const std::string before = savedBytes();
    if (body.empty())
        s.send(cmd);
    else if (!s.sendJson(cmd, body))
        return 0;
    s.settle();
    s.tick();
    const auto frames = s.takeNew();
    if (refused(frames))
        fuzzing::check(savedBytes() == before, "a refused request changed the saved record",
                       std::to_string(cmd) + " " + body);
    // The next request is answered.
    s.send(velkin::CMD_GET_BASE_INFO);
    s.settle();
    const auto next = s.takeNew();
    fuzzing::check(std::any_of(next.begin(), next.end(),
                               [](const auto& f) { return f.cmd == velkin::CMD_GET_BASE_INFO_RESP; }),
                   "the next request goes unanswered");
    return 0;
}
