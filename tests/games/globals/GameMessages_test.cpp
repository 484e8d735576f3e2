// The message catalogue held against the code: every post, send and handler of a bus or scene
// message in the game's sources names a catalogue constant, and every message posted is handled
// (and the reverse) on its route, except the catalogue's three lists. The sources are read from
// the whole tree of the game's folders, so code moved between files is still seen.

#include "games/globals/GameMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velkin::MsgException;
using velkin::MsgRoute;

namespace {

const char* const CATALOGUE = "src/games/globals/GameMessages.h";
// The game's layer: every folder and file of it.
const char* const GAME_SOURCES[] = {"src/games", "src/util", "src/network", "src/patcher", "src/updater",
                                    "src/entry.cpp", "src/config.cpp"};

// A file that cannot be opened gives an empty text and no error. Binary mode keeps the bytes as
// they are.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with its comments blanked (string and character literals kept).
std::string withoutComments(const std::string& src)
{
    // Works on a copy of the same length in which comment characters become spaces and newlines
    // stay, so a position in the result still gives the line number of the real file.
    std::string out = src;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            // A raw string literal is skipped whole.
            if (c == '"' && i > 0 && out[i - 1] == 'R') {
                // The delimiter between the quote and the parenthesis tells where the literal
                // ends: for R"re( the search is for )re" and quotes inside are passed over. The -
                // 1 leaves i on the closing quote, because continue still runs the loop's ++i.
                const std::size_t open = out.find('(', i);
                const std::string close = ")" + out.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = out.find(close, open);
                i = end == std::string::npos ? out.size() : end + close.size() - 1;
                continue;
            }
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            // A block comment that is not closed is blanked to the end of the text.
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
            --i;
        }
    }
    return out;
}

struct Source {
    std::string path;
    std::string text;
};

std::vector<Source> gameSources()
{
    std::vector<Source> out;
    const fs::path root = VELKIN_SOURCE_DIR;
    auto add = [&](const fs::path& p) {
        const auto ext = p.extension();
        // The catalogue itself is left out, because it declares the names and does not use them.
        // Paths are compared relative to the source root.
        if ((ext == ".cpp" || ext == ".h") && p.lexically_relative(root) != CATALOGUE)
            out.push_back({p.lexically_relative(root).string(), withoutComments(readFile(p))});
    };
    for (const char* entry : GAME_SOURCES) {
        const fs::path p = root / entry;
        if (fs::is_directory(p)) {
            for (const auto& f : fs::recursive_directory_iterator(p))
                if (f.is_regular_file())
                    add(f.path());
        } else if (fs::exists(p)) {
            // An entry that is neither a folder nor an existing file is passed over silently; the
            // size check in the first test is what notices a wrong root.
            add(p);
        }
    }
    return out;
}

// The catalogue's constants by name, read from its text.
std::map<std::string, std::string> catalogueConstants()
{
    std::map<std::string, std::string> out;
    const std::string text = readFile(fs::path(VELKIN_SOURCE_DIR) / CATALOGUE);
    // Only a declaration on one line with exactly this spacing is recognised. A constant written
    // another way would be missing from the map, and its uses would be reported as not in the
    // catalogue.
    const std::regex line(R"re(inline constexpr const char\* (MSG_\w+) = "([^"]*)";)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = (*it)[2];
    return out;
}

const char* routeName(MsgRoute r)
{
    return r == MsgRoute::Bus ? "bus" : "scene";
}

// One call site found by a pattern. The text is the message's value and not the constant's name,
// so two constants with the same text count as one message.
struct Use {
    MsgRoute route;
    bool handled; // else posted or sent
    std::string text;
    bool prefix = false;
    std::string where;
};

// A message at a call: a constant (maybe the start of a name built on it) or a text.
const std::string ARG = R"re(\s*(?:"([^"\\]*)"|([A-Z][A-Z0-9_]*)\b(\s*\+)?))re";

// A pattern must contain ARG and no other capturing group, because check reads group 1 as a
// literal text, group 2 as a constant and group 3 as the plus sign after it. Further groups have
// to be written as (?:...).
struct Site {
    std::regex pattern;
    MsgRoute route;
    bool handled;
};

const std::vector<Site>& sites()
{
    // The expressions are compiled once and shared by the repeated runs of check. In
    // postMsg(SceneMessage{MSG_STORY_END}) the bus pattern fails, since SceneMessage is not all
    // capitals, and only the SceneMessage pattern matches, so the post counts for the scene alone.
    static const std::vector<Site> s = {
        // Bus posts and sends, and the modules' one-line forwarding helpers ("post").
        {std::regex(R"re(\b(?:postMsg|sendMsg|postMsgv|sendMsgv|post)\s*\()re" + ARG), MsgRoute::Bus, false},
        // Bus listeners: {name, handler} pairs.
        {std::regex(R"re(\{)re" + ARG +
                    R"re(\s*,\s*(?:norva::)?(?:MsgHandler::)?(?:method|Function|makeFunction)\s*[(<])re"),
         MsgRoute::Bus, true},
        {std::regex(R"re(\bSceneMessage\s*\{)re" + ARG), MsgRoute::Scene, false},
        {std::regex(R"re(\bregisterMsgHandler\s*\()re" + ARG), MsgRoute::Scene, true},
    };
    return s;
}

struct Report {
    std::vector<std::string> problems;
    std::string text() const
    {
        std::string out;
        for (const auto& p : problems)
            out += p + "\n";
        return out;
    }
};

// Text and route must both match: an entry for the bus does not excuse the same text on the scene.
// Taking the array by reference lets its length be deduced, so the lists can grow freely.
template <std::size_t N> bool inList(const MsgException (&list)[N], const std::string& text, MsgRoute route)
{
    for (const MsgException& e : list)
        if (text == e.name && route == e.route)
            return true;
    return false;
}

bool listed(const std::string& text, MsgRoute route)
{
    return inList(velkin::MSG_FROM_OUTSIDE, text, route) || inList(velkin::MSG_UNHEARD, text, route);
}

// Collects the uses from all sources, sorts them into posted and handled by route and text, and
// then compares the two sides, the exception lists and the catalogue. Problems are gathered and
// not thrown, so one run shows them all.
Report check(const std::vector<Source>& sources)
{
    Report r;
    const auto constants = catalogueConstants();
    std::vector<Use> uses;
    for (const auto& src : sources) {
        for (const Site& site : sites()) {
            for (auto it = std::sregex_iterator(src.text.begin(), src.text.end(), site.pattern);
                 it != std::sregex_iterator(); ++it) {
                const auto& m = *it;
                const std::size_t line = 1 + std::count(src.text.begin(), src.text.begin() + m.position(0), '\n');
                const std::string where = src.path + ":" + std::to_string(line);
                // A literal is reported and then dropped, so it does not count as the post or
                // handler of a message with the same text.
                if (m[1].matched) {
                    r.problems.push_back(where + ": the message \"" + m[1].str() +
                                         "\" is written as a text; name it in the catalogue");
                    continue;
                }
                const auto c = constants.find(m[2]);
                if (c == constants.end()) {
                    r.problems.push_back(where + ": " + m[2].str() + " is not in the catalogue");
                    continue;
                }
                // A matched plus sign marks the constant as the start of a longer name put
                // together at run time.
                uses.push_back({site.route, site.handled, c->second, m[3].matched, where});
            }
        }
    }
    // emplace keeps the first place found, so a message used at many sites is reported once, with
    // the first of them.
    std::map<std::pair<MsgRoute, std::string>, std::string> posted, handled;
    std::vector<std::string> prefixes;
    for (const auto& u : uses) {
        if (u.prefix)
            prefixes.push_back(u.text);
        else
            (u.handled ? handled : posted).emplace(std::pair{u.route, u.text}, u.where);
    }
    // The full name of a built message is not in the source, so a bus handler counts as posted
    // when its text starts with a prefix: "ab" would cover a handler of "ab1". This must run
    // before the comparisons below, or those handlers would be reported as having no post.
    for (const auto& [key, where] : handled)
        for (const auto& p : prefixes)
            if (key.first == MsgRoute::Bus && key.second.rfind(p, 0) == 0)
                posted.emplace(key, "a name built on \"" + p + "\"");
    for (const auto& [key, where] : posted)
        if (!handled.count(key) && !listed(key.second, key.first))
            r.problems.push_back(where + ": \"" + key.second + "\" is posted on the " + routeName(key.first) +
                                 " and nothing handles it");
    for (const auto& [key, where] : handled)
        if (!posted.count(key) && !listed(key.second, key.first))
            r.problems.push_back(where + ": \"" + key.second + "\" is handled on the " + routeName(key.first) +
                                 " and nothing posts it");
    // A list entry whose message is now posted and handled has done its work.
    auto stale = [&](const MsgException& e, const char* list) {
        // An entry left on a list after both sides exist would hide the break if one side were
        // later removed.
        const std::pair key{e.route, std::string(e.name)};
        if (posted.count(key) && handled.count(key))
            r.problems.push_back(std::string(list) + ": \"" + e.name + "\" on the " + routeName(e.route) +
                                 " is posted and handled now; take it off the list");
    };
    for (const auto& e : velkin::MSG_FROM_OUTSIDE)
        stale(e, "MSG_FROM_OUTSIDE");
    for (const auto& e : velkin::MSG_UNHEARD)
        stale(e, "MSG_UNHEARD");
    // A catalogue name nothing uses and no list explains is a leftover.
    for (const auto& [name, text] : constants) {
        // Uses are compared by text on either route, prefixes included, so a constant also counts
        // as used when another with the same text is.
        bool used = false;
        for (const auto& u : uses)
            used = used || u.text == text;
        if (!used && !listed(text, MsgRoute::Bus) && !listed(text, MsgRoute::Scene))
            r.problems.push_back(std::string(CATALOGUE) + ": " + name + " is neither posted nor handled");
    }
    return r;
}

} // namespace

TEST(GameMessages, EveryPostHasAHandlerAndEveryHandlerAPostApartFromTheListedOnes)
{
    const auto sources = gameSources();
    // Stops here when the tree was not found, since gameSources skips missing folders without a
    // word.
    ASSERT_GT(sources.size(), 100u) << "the game's sources were not found under " << VELKIN_SOURCE_DIR;
    const Report r = check(sources);
    EXPECT_TRUE(r.problems.empty()) << r.text();
}

// Tests the checker itself. Each case adds one small file to the real sources and expects a
// certain problem, so the cases lean on the present state of the game: MSG_STORY_END, for
// instance, must be posted on the bus, unhandled there and listed in MSG_UNHEARD.
TEST(GameMessages, APlantedMismatchFails)
{
    const auto sources = gameSources();
    struct Case {
        const char* what;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"a post nothing handles", "void f() { s->postMsg(SceneMessage{MSG_STORY_END}); }",
         "\"storyEnd\" is posted on the scene and nothing handles it"},
        {"a handler nothing posts", "void f() { s.registerMsgHandler(MSG_MISSION_START, h); }",
         "\"mission_start\" is handled on the scene and nothing posts it"},
        {"a message written as a text", "void f() { bus.postMsg(\"updateBaseInfo\"); }",
         "the message \"updateBaseInfo\" is written as a text"},
        {"a name the catalogue lacks", "void f() { bus.sendMsg(MSG_NOWHERE, 1); }", "MSG_NOWHERE is not in the catalogue"},
        {"a bus listener nothing posts", "void f() { h.setListeners({{MSG_STORY_END, norva::Function(g)}}); }",
         "MSG_UNHEARD: \"storyEnd\" on the bus is posted and handled now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one planted file from affecting the next.
        auto planted = sources;
        planted.push_back({"planted.cpp", withoutComments(c.code)});
        const Report r = check(planted);
        EXPECT_NE(r.text().find(c.expected), std::string::npos) << r.text();
    }
    // A comment naming a message is no use of it.
    auto commented = sources;
    // Both calls stand in a comment; if it were not blanked, the scene post of MSG_STORY_END would
    // be reported as unhandled.
    commented.push_back({"planted.cpp", withoutComments("// postMsg(MSG_STORY_END) on the scene: SceneMessage{MSG_AUTO}")});
    EXPECT_TRUE(check(commented).problems.empty()) << check(commented).text();
}
