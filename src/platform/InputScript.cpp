/*
 * Turns a text script into a list of timed inputs and plays it back frame by frame. Parsing is all
 * or nothing: the first bad line ends it with a message, so the player only meets checked lines in
 * frame order. On each frame feed walks the list from where it stopped, and deliver sends each
 * line into the input layer by its kind. The player relies on what parse checked: frames that
 * never go back, and text that is whole UTF-8.
 */
#include "platform/InputScript.h"

#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

#include <SDL.h>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <memory>

namespace plat {

namespace {

constexpr int MAX_TOUCH_ID = 1000;

bool blank(char c)
{
    // The carriage return counts as blank, so lines ending in CR LF parse like the others; the
    // newline is absent because lines are already cut there.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The next blank-separated word, taken off the front of s.
std::string_view word(std::string_view& s)
{
    // What stays in s begins with the blank that ended the word, which the text line depends on.
    // With nothing left the word is empty, and the callers' checks refuse it.
    s = trim(s);
    std::size_t n = 0;
    while (n < s.size() && !blank(s[n]))
        ++n;
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

// Whole UTF-8 sequences only (no stray continuation bytes, no cut-off sequence, no overlong or
// out-of-range forms).
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 shifted right by 4 is 0xE, so three bytes. A
        // continuation byte such as 0x80 fits no pattern and gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie past the
        // last code point.
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4))
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

template <class T> bool parseInteger(std::string_view s, T& out)
{
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so the end must be checked: "12a"
    // reads 12, stops at the "a" and is refused.
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool parseCoordinate(std::string_view s, double& out)
{
    // The fixed format takes no exponent, so "1e3" stops at the "e" and fails. The finite test is
    // for "inf" and "nan", which from_chars accepts.
    auto res = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string quoted(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

} // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error)
{
    InputScript script;
    std::size_t lineNumber = 0;
    std::uint64_t lastFrame = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view rest = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (rest.empty() || rest.front() == '#')
            continue;

        Line line;
        line.lineNumber = lineNumber;
        std::string_view frameWord = word(rest);
        if (!parseInteger(frameWord, line.frame) || line.frame == 0)
            return fail("the frame " + quoted(frameWord) + " is not a whole number from 1 up");
        // Equal frames are allowed, and such lines keep their script order. Going back is refused
        // because feed stops at the first line of a later frame.
        if (line.frame < lastFrame)
            return fail("frame " + std::to_string(line.frame) + " comes before frame " + std::to_string(lastFrame) +
                        " of an earlier line");
        lastFrame = line.frame;

        std::string_view verb = word(rest);
        if (verb == "text") {
            line.kind = Line::Kind::Text;
            // Only the one separating blank goes, so further leading blanks belong to the text: "5
            // text  hi" types " hi". Blanks at the line's end were already trimmed.
            if (!rest.empty() && blank(rest.front()))
                rest.remove_prefix(1);
            line.text = std::string(rest);
            if (line.text.empty())
                return fail("the text line has no text");
            if (!validUtf8(line.text))
                return fail("the text is not UTF-8");
        } else if (verb == "key") {
            line.kind = Line::Kind::Key;
            std::string_view dir = word(rest);
            if (dir != "down" && dir != "up")
                return fail("a key goes \"down\" or \"up\", not " + quoted(dir));
            line.down = dir == "down";
            // The whole remainder is the name, since key names may hold spaces; the copy gives SDL
            // the terminated string it needs.
            std::string name(trim(rest));
            if (name.empty())
                return fail("the key has no name");
            SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
            if (code == SDLK_UNKNOWN)
                return fail("unknown key " + quoted(name));
            line.key = static_cast<int>(code);
        } else {
            if (verb == "down")
                line.phase = TouchPhase::Down;
            else if (verb == "move")
                line.phase = TouchPhase::Move;
            else if (verb == "up")
                line.phase = TouchPhase::Up;
            else if (verb == "cancel")
                line.phase = TouchPhase::Cancel;
            else
                return fail("unknown input " + quoted(verb) + " (down, move, up, cancel, key or text)");
            std::string_view id = word(rest);
            if (!parseInteger(id, line.id) || line.id < 1 || line.id > MAX_TOUCH_ID)
                return fail("the touch id " + quoted(id) + " is not a whole number from 1 to " +
                            std::to_string(MAX_TOUCH_ID));
            std::string_view x = word(rest);
            std::string_view y = word(rest);
            if (!parseCoordinate(x, line.x) || !parseCoordinate(y, line.y))
                return fail("the position " + quoted(x) + " " + quoted(y) + " is not two numbers");
            if (!trim(rest).empty())
                return fail("unexpected " + quoted(trim(rest)) + " after the position");
        }
        script.m_lines.push_back(line);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error)
{
    auto text = fs::readFile(path);
    if (!text) {
        // No line has been read yet, so this message carries no line number.
        if (error)
            *error = "cannot be read";
        return std::nullopt;
    }
    return parse(*text, error);
}

void InputScriptPlayer::feed(std::uint64_t frame)
{
    const auto& lines = m_script.lines();
    // With lines at frames 3, 3 and 5, feed(4) delivers the first two and feed(5) the last, so
    // skipped frames are caught up. The index moves on before the delivery runs, so a nested call
    // would not repeat the line.
    while (m_next < lines.size() && lines[m_next].frame <= frame)
        deliver(lines[m_next++]);
}

void InputScriptPlayer::deliver(const InputScript::Line& line)
{
    Input& in = Input::get();
    if (line.kind == InputScript::Line::Kind::Key) {
        // A shown desktop keyboard takes the keys a device would send it (Return commits its
        // entry) before they reach the game as keys.
        SDL_Event ev{};
        ev.type = line.down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = line.key;
        // injectKey does not ask the filter, so it is asked here; a key it takes goes no further.
        if (!in.offerToFilter(ev))
            in.injectKey(line.key, line.down);
        return;
    }
    if (line.kind == InputScript::Line::Kind::Text) {
        // The window system hands text over in events of a fixed size, cut between characters.
        constexpr std::size_t room = sizeof(SDL_TextInputEvent::text) - 1;
        std::size_t at = 0;
        while (at < line.text.size()) {
            // A cut must not fall inside a character. With room for 31 bytes and a two-byte
            // character at bytes 30 and 31, byte 31 is a continuation, so n drops to 30 and the
            // character opens the next event. Checked UTF-8 keeps n above zero.
            std::size_t n = std::min(room, line.text.size() - at);
            while (n > 0 && at + n < line.text.size() &&
                   (static_cast<unsigned char>(line.text[at + n]) & 0xC0) == 0x80)
                --n;
            SDL_Event ev{};
            ev.type = SDL_TEXTINPUT;
            std::memcpy(ev.text.text, line.text.data() + at, n);
            ev.text.text[n] = '\0';
            // Text has no callback of its own: it reaches the filter through handleEvent, and is
            // dropped if the filter leaves it.
            in.handleEvent(ev);
            at += n;
        }
        return;
    }
    const double x = line.x * m_scaleX;
    const double y = line.y * m_scaleY;
    if (in.touchBound()) {
        in.injectTouch(line.phase, line.id, x, y, 1);
        return;
    }
    if (line.id == Input::POINTER_TOUCH_ID && line.phase != TouchPhase::Cancel && in.pointerBound()) {
        // The position goes first, so a press or release is reported with the pointer already in
        // place.
        in.injectPointerMove(x, y);
        if (line.phase == TouchPhase::Down)
            in.injectPointerButton(true);
        else if (line.phase == TouchPhase::Up)
            in.injectPointerButton(false);
        return;
    }
    if (m_customTouch) {
        m_customTouch(line.phase, line.id, x, y, 1);
        return;
    }
    // The line still counts as delivered and is not tried again.
    logWarn("input script line " + std::to_string(line.lineNumber) + ": no input path takes touch " +
            std::to_string(line.id));
}

void InputScriptPlayer::install(std::shared_ptr<InputScriptPlayer> player)
{
    // The hook shares ownership of the player, keeping it alive as long as the hook is set; the
    // frame number is read anew at each call.
    App::get().setInputSourceHook([player = std::move(player)] { player->feed(Clock::frame()); });
}

} // namespace plat
