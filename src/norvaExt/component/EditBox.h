#pragma once

#include "norva/gui/Button.h"
#include "norva/util/cTools.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class SoftKeyboard;
}

namespace norva {

// A text field on a Button: its label shows the text (masked by the password character when
// one is set: the character once per byte of the text), and a click opens the host's soft
// keyboard (the Android one, else the iOS one, else the desktop's) with the present text. The
// keyboard's entry is cleaned (cleanText), passed through the filter, appended in append mode
// and taken as the new text, with "textChanged".
//
// The keyboard has one listener, the entry handler of the box that opened it last. It holds the
// box weakly: an entry that arrives after the box is gone is dropped. Disposing the box clears
// the keyboard's listener only while it is still this box's.
class EditBox : public Button, public KeyboardTextWidget {
public:
    static constexpr const char* EVENT_TEXT_CHANGED = "textChanged";

    std::string className() const override { return "EditBox"; }
    static std::shared_ptr<EditBox> create(const Params& params = nullptr) { return make<EditBox>(params); }

    // Keys: those of Button and "type", "filter", "append", "multiLine", "passwordChar",
    // "align" {horizontal, vertical}. A missing "text" counts as "".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // The entry filter: the entry in, the text to take out; nothing drops the entry (logged).
    using Filter = std::function<std::optional<std::string>(const std::string& entry)>;

    // Sets the text, shows it (masked when a password character is set) and dispatches
    // "textChanged" with `text` (the real text).
    void setText(const Value& text) override;
    void setText(const std::string& text) override;
    void setText(const char* text) { setText(std::string(text ? text : "")); }
    std::string getText() const override { return m_text; }
    bool hasRootObject() const override;
    // Passed to the keyboard when it opens (the platform's keyboards take no type yet).
    void setType(const Value& type) { m_type = type; }
    const Value& getType() const { return m_type; }
    void setFilter(Filter filter) { m_filter = std::move(filter); }
    void setAppend(bool append) { m_append = append; }
    void setMultiLine(bool multiLine) { m_multiLine = multiLine; }
    bool isMultiLine() const { return m_multiLine; }
    // One character or none; the shown text is masked (or unmasked) at once.
    void setPasswordChar(std::optional<std::string> passwordChar);
    const std::optional<std::string>& getPasswordChar() const { return m_passwordChar; }
    void setAlign(std::optional<std::string_view> horizontal, std::optional<std::string_view> vertical);
    // Without markup tags ("<" then one or more characters other than ">" then ">"), tabs and
    // backspaces, and, unless the box is multi-line, carriage returns and line feeds.
    std::string cleanText(std::string_view text) const;

    // Opens the keyboard; run on the box's own "click".
    void onClick(Event& e);
    // What the keyboard reports: the entered text.
    void onKeyboardEntry(const std::string& entered);

    // Clears the keyboard's listener while it is this box's, then the button's disposal.
    void dispose() override;

    // The keyboard the boxes open: Android, else iOS, else the desktop's; nothing without one.
    static std::shared_ptr<plat::SoftKeyboard> keyboard();
    // No box owns the keyboard's listeners any more (the services list's start state).
    static void resetState();

protected:
    void initInternal() override;
    void initEventListeners() override;
    void createChildren() override;

private:
    void show();
    std::string filtered(const std::string& entry, bool& dropped) const;

    std::string m_text;
    Value m_type;
    Filter m_filter;
    bool m_append = false;
    bool m_multiLine = false;
    std::optional<std::string> m_passwordChar;
};

} // namespace norva
