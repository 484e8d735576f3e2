#pragma once

// The widget trees `velkin --dump-ui-at FRAME:FILE.json` writes, read back, so an e2e test can
// check what a tap opened and find a button's place before an input script taps it.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class UiDump {
public:
    using Json = nlohmann::ordered_json;

    // The dump of a file; an empty dump (no windows) when the file is missing or malformed.
    static UiDump read(const std::string& path);

    bool empty() const { return m_windows.empty(); }
    // The open windows' classes, in their order.
    std::vector<std::string> windowClasses() const;
    bool hasWindow(const std::string& className) const;
    // The first node (window or widget, depth first) whose `key` is `value` ("class", "name",
    // "theme", "text"), under the window of the class when one is given.
    const Json* find(const std::string& key, const std::string& value, const std::string& window = "") const;
    // Every such node, in order.
    std::vector<const Json*> findAll(const std::string& key, const std::string& value,
                                     const std::string& window = "") const;
    // Whether any node's text holds the words.
    bool holdsText(const std::string& words) const;

    struct Rect {
        double x = 0, y = 0, w = 0, h = 0;
        int cx() const { return static_cast<int>(x + w / 2); }
        int cy() const { return static_cast<int>(y + h / 2); }
        bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };
    static Rect rectOf(const Json& node);

    const Json& raw() const { return m_windows; }

private:
    Json m_windows = Json::array();
};

// A tap at (x, y) on the frame and its release two frames later, as input script lines.
std::string tapLines(int frame, int x, int y);

// Copies a frame the binary wrote beside the other tests' frames (build/test-output/NAME).
void keepFrame(const std::string& shot, const std::string& name);

} // namespace testing_support
