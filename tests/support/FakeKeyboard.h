#pragma once

#include "platform/SoftKeyboard.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A phone keyboard for tests: it logs what it is asked ("show:<text>", "setText:<text>",
// "hide"), collects typed text, and Return fires its return event with the text. Whether it
// offers its current text and a setText is chosen per keyboard (an iOS keyboard is shown with
// its text and cannot be given one).
class FakeKeyboard : public plat::SoftKeyboard {
public:
    FakeKeyboard(Kind kind, bool offersText) : m_kind(kind), m_offersText(offersText) {}
    static std::shared_ptr<FakeKeyboard> android()
    {
        return std::make_shared<FakeKeyboard>(Kind::Android, true);
    }
    static std::shared_ptr<FakeKeyboard> ios(bool offersText = true)
    {
        return std::make_shared<FakeKeyboard>(Kind::IOS, offersText);
    }

    Kind kind() const override { return m_kind; }
    void show(const std::string& initialText) override
    {
        calls.push_back("show:" + initialText);
        m_text = initialText;
        m_showing = true;
    }
    void hide() override
    {
        calls.push_back("hide");
        m_showing = false;
    }
    bool isShowing() const override { return m_showing; }
    std::optional<std::string> getText() const override
    {
        return m_offersText ? std::optional<std::string>(m_text) : std::nullopt;
    }
    bool setText(const std::string& text) override
    {
        if (m_kind == Kind::IOS)
            return false;
        calls.push_back("setText:" + text);
        m_text = text;
        return true;
    }
    void typeText(std::string_view text) override
    {
        if (m_showing)
            m_text += text;
    }
    void pressReturn() override
    {
        if (m_showing)
            fireReturn(m_text);
    }

    std::vector<std::string> calls;

private:
    Kind m_kind;
    bool m_offersText;
    std::string m_text;
    bool m_showing = false;
};

} // namespace testing_support
