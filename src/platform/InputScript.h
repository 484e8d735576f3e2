#pragma once

#include "platform/Input.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A plain-text script of timed input, so that whole runs can be driven without a device.
// One line per input, blank lines and lines starting with "#" ignored:
//
//     <frame> down|move|up|cancel <id> <x> <y>    a touch; x, y in view points
//     <frame> key down|up <NAME>                  a key by its name ("A", "Space", "Left Shift")
//     <frame> text <UTF-8 TEXT>                   typed text, entering as the window system's text
//                                                 input (the rest of the line after one space)
//
// Frames count from 1, the first frame of the run, and never go back from one line to the next.
class InputScript {
public:
    struct Line {
        enum class Kind { Touch, Key, Text };
        std::size_t lineNumber = 0;
        std::uint64_t frame = 0;
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Down;
        int id = 0;
        double x = 0;
        double y = 0;
        int key = 0;
        bool down = false;
        std::string text;
    };

    // The script, or nothing with "line N: reason" in *error for the first malformed line.
    [[nodiscard]] static std::optional<InputScript> parse(std::string_view text,
                                                          std::string* error = nullptr);
    // Reads and parses a file; an unreadable file is an error too.
    [[nodiscard]] static std::optional<InputScript> load(const std::string& path,
                                                         std::string* error = nullptr);

    const std::vector<Line>& lines() const { return m_lines; }

private:
    std::vector<Line> m_lines;
};

// Feeds a script's lines at the start of their frames through the input layer's injection.
// Touches enter the way the host binds them: through the touch sensor when it is bound;
// otherwise id 1 drives the pointer and every other touch (and any cancel, which a pointer
// cannot make) goes to the custom touch sink.
class InputScriptPlayer {
public:
    using CustomTouchFn = std::function<void(TouchPhase phase, int id, double x, double y, int tapCount)>;

    explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

    // View points to window pixels, per axis.
    void setScale(double sx, double sy)
    {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    void setCustomTouchSink(CustomTouchFn fn) { m_customTouch = std::move(fn); }

    // Delivers, in script order, every line of a frame up to this one not delivered yet.
    void feed(std::uint64_t frame);
    bool finished() const { return m_next >= m_script.lines().size(); }

    // Feeds the current frame at the frame driver's input step for the rest of the run.
    static void install(std::shared_ptr<InputScriptPlayer> player);

private:
    void deliver(const InputScript::Line& line);

    InputScript m_script;
    std::size_t m_next = 0;
    double m_scaleX = 1;
    double m_scaleY = 1;
    CustomTouchFn m_customTouch;
};

} // namespace plat
