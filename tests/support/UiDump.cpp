/*
 * Reads a JSON dump of widget trees and answers questions about it, and also writes the input
 * script lines and frame copies that go with such tests. The queries walk the parsed windows depth
 * first through their "children" arrays and skip nodes of an unexpected shape. Found nodes are
 * handed out as pointers into the dump, so they hold just as long as that dump lives unchanged.
 */
#include "support/UiDump.h"

#include "support/TempDir.h"

#include <filesystem>

namespace testing_support {

namespace {

using Json = UiDump::Json;

void collect(const Json& node, const std::string& key, const std::string& value, std::vector<const Json*>& out)
{
    if (!node.is_object())
        return;
    // The string check comes before get, which throws on a value of another type.
    if (const auto it = node.find(key); it != node.end() && it->is_string() && it->get<std::string>() == value)
        out.push_back(&node);
    // The walk goes on below a match, so a matching parent and its matching child are both listed,
    // parent first.
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children)
            collect(child, key, value, out);
}

bool anyText(const Json& node, const std::string& words)
{
    if (!node.is_object())
        return false;
    if (const auto it = node.find("text");
        it != node.end() && it->is_string() && it->get<std::string>().find(words) != std::string::npos)
        return true;
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children)
            if (anyText(child, words))
                return true;
    return false;
}

} // namespace

UiDump UiDump::read(const std::string& path)
{
    UiDump dump;
    // The false turns exceptions off: malformed text yields a discarded value, which is no array,
    // and the windows stay the empty array they started as.
    Json parsed = Json::parse(readFileBytes(path), nullptr, false);
    if (parsed.is_array())
        dump.m_windows = std::move(parsed);
    return dump;
}

std::vector<std::string> UiDump::windowClasses() const
{
    std::vector<std::string> out;
    for (const Json& w : m_windows)
        if (w.is_object() && w.contains("class") && w["class"].is_string())
            out.push_back(w["class"].get<std::string>());
    return out;
}

bool UiDump::hasWindow(const std::string& className) const
{
    for (const std::string& c : windowClasses())
        if (c == className)
            return true;
    return false;
}

std::vector<const Json*> UiDump::findAll(const std::string& key, const std::string& value,
                                         const std::string& window) const
{
    std::vector<const Json*> out;
    for (const Json& w : m_windows) {
        // An empty window name lets all windows through. The object check has to come first,
        // because value() throws on anything else.
        if (!window.empty() && (!w.is_object() || w.value("class", std::string()) != window))
            continue;
        collect(w, key, value, out);
    }
    return out;
}

// Collects the full list and takes its front; null means no match, so check before passing the
// result on.
const Json* UiDump::find(const std::string& key, const std::string& value, const std::string& window) const
{
    const auto all = findAll(key, value, window);
    return all.empty() ? nullptr : all.front();
}

bool UiDump::holdsText(const std::string& words) const
{
    for (const Json& w : m_windows)
        if (anyText(w, words))
            return true;
    return false;
}

UiDump::Rect UiDump::rectOf(const Json& node)
{
    // A missing or misshapen rect leaves all four numbers 0. With [10, 20, 30, 40] the centre
    // comes out as (25, 40).
    Rect r;
    const auto it = node.find("rect");
    if (it == node.end() || !it->is_array() || it->size() != 4)
        return r;
    r.x = (*it)[0].get<double>();
    r.y = (*it)[1].get<double>();
    r.w = (*it)[2].get<double>();
    r.h = (*it)[3].get<double>();
    return r;
}

std::string tapLines(int frame, int x, int y)
{
    // The leading space and the newline are shared by both lines: tapLines(5, 10, 20) gives "5
    // down 1 10 20" and "7 up 1 10 20".
    const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame) + " down 1" + at + std::to_string(frame + 2) + " up 1" + at;
}

void keepFrame(const std::string& shot, const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    // Failures of the folder creation and the copy land in ec instead of throwing, so they do not
    // decide the test's result.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing, ec);
}

} // namespace testing_support
