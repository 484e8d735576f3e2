#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

union SDL_Event;

namespace plat {

// A soft keyboard of the host: shown with a text to start from, it edits that text and reports
// through two events, the input event (the desktop's: one per committed entry, on Return) and
// the return event (the phones'). Everything runs on the game thread.
class SoftKeyboard {
public:
    enum class Kind { Android, Desktop, IOS };
    using TextListener = std::function<void(const std::string& text)>;

    virtual ~SoftKeyboard() = default;
    virtual Kind kind() const = 0;

    virtual void show(const std::string& initialText) = 0;
    virtual void hide() = 0;
    virtual bool isShowing() const = 0;
    // The text being edited; nothing where the keyboard does not offer it.
    virtual std::optional<std::string> getText() const = 0;
    // False where the keyboard cannot be given a text.
    virtual bool setText(const std::string& text) = 0;

    // One listener each; an empty function removes it.
    void setInputListener(TextListener fn) { m_input = std::move(fn); }
    void setReturnListener(TextListener fn) { m_return = std::move(fn); }

    // In-process typing, entering where the user's own typing enters: the text joins the
    // entry, and Return commits it. Nothing while the keyboard is hidden.
    virtual void typeText(std::string_view text) = 0;
    virtual void pressReturn() = 0;

protected:
    // A listener may hide the keyboard or replace the listener while it runs.
    void fireInput(const std::string& text);
    void fireReturn(const std::string& text);

private:
    TextListener m_input;
    TextListener m_return;
};

// The desktop's keyboard over the window system's text input: while it is shown it takes the
// typed text, Backspace and Return (and every other key pressed meanwhile, so that typing does
// not also reach the game's key handling), and Return commits the entry: one input event and
// one return event with the whole text, not one per key.
class DesktopKeyboard : public SoftKeyboard {
public:
    static std::shared_ptr<DesktopKeyboard> create() { return std::make_shared<DesktopKeyboard>(); }
    ~DesktopKeyboard() override;

    Kind kind() const override { return Kind::Desktop; }
    void show(const std::string& initialText) override;
    void hide() override;
    bool isShowing() const override { return m_showing; }
    std::optional<std::string> getText() const override { return m_text; }
    bool setText(const std::string& text) override;
    void typeText(std::string_view text) override;
    void pressReturn() override;

    // A window event while shown; true when the keyboard took it.
    bool handleEvent(const SDL_Event& ev);

private:
    void backspace();

    std::string m_text;
    bool m_showing = false;
    // Keys whose press the keyboard took: their release is taken too.
    std::set<int> m_takenKeys;
};

// The keyboards this host has; a slot is empty where the host has none. A desktop has only its
// own; tests put fake phone keyboards in the other slots.
struct SoftKeyboards {
    std::shared_ptr<SoftKeyboard> android;
    std::shared_ptr<SoftKeyboard> desktop;
    std::shared_ptr<SoftKeyboard> ios;
};
SoftKeyboards& softKeyboards();
// Back to the host's own keyboards (any shown one is hidden first).
void resetSoftKeyboards();

} // namespace plat
