#include "platform/SoftKeyboard.h"

#include "platform/Input.h"

#include <SDL.h>

namespace plat {

void SoftKeyboard::fireInput(const std::string& text)
{
    if (!m_input)
        return;
    const TextListener fn = m_input;
    fn(text);
}

void SoftKeyboard::fireReturn(const std::string& text)
{
    if (!m_return)
        return;
    const TextListener fn = m_return;
    fn(text);
}

DesktopKeyboard::~DesktopKeyboard()
{
    if (m_showing || !m_takenKeys.empty())
        Input::get().setEventFilter(nullptr);
}

void DesktopKeyboard::show(const std::string& initialText)
{
    m_text = initialText;
    if (!m_showing) {
        m_showing = true;
        // The keyboard removes the filter before it goes away (see the destructor).
        Input::get().setEventFilter([this](const SDL_Event& ev) { return handleEvent(ev); });
    }
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StartTextInput();
}

void DesktopKeyboard::hide()
{
    if (!m_showing)
        return;
    m_showing = false;
    // A key pressed into the keyboard (Return, as a rule) is still down: its release is taken
    // too, then the filter goes.
    if (m_takenKeys.empty())
        Input::get().setEventFilter(nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}

bool DesktopKeyboard::setText(const std::string& text)
{
    m_text = text;
    return true;
}

void DesktopKeyboard::typeText(std::string_view text)
{
    if (m_showing)
        m_text += text;
}

void DesktopKeyboard::pressReturn()
{
    if (!m_showing)
        return;
    const std::string entry = m_text;
    fireInput(entry);
    fireReturn(entry);
}

void DesktopKeyboard::backspace()
{
    // One character: continuation bytes go with the byte that leads them.
    while (!m_text.empty()) {
        const unsigned char c = static_cast<unsigned char>(m_text.back());
        m_text.pop_back();
        if ((c & 0xC0) != 0x80)
            break;
    }
}

bool DesktopKeyboard::handleEvent(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_TEXTINPUT:
        if (!m_showing)
            return false;
        typeText(ev.text.text);
        return true;
    case SDL_TEXTEDITING:
        return m_showing;
    case SDL_KEYDOWN: {
        if (!m_showing)
            return false;
        const int sym = ev.key.keysym.sym;
        m_takenKeys.insert(sym);
        if (ev.key.repeat && sym != SDLK_BACKSPACE)
            return true;
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
            pressReturn();
        else if (sym == SDLK_BACKSPACE)
            backspace();
        return true;
    }
    case SDL_KEYUP: {
        const bool taken = m_takenKeys.erase(ev.key.keysym.sym) != 0;
        if (!m_showing && m_takenKeys.empty())
            Input::get().setEventFilter(nullptr);
        return taken;
    }
    default:
        return false;
    }
}

SoftKeyboards& softKeyboards()
{
    // Never destroyed: a keyboard shown at exit must not reach the input layer after it is gone.
    static SoftKeyboards* k = new SoftKeyboards{nullptr, DesktopKeyboard::create(), nullptr};
    return *k;
}

void resetSoftKeyboards()
{
    SoftKeyboards& k = softKeyboards();
    for (auto* slot : {&k.android, &k.desktop, &k.ios})
        if (*slot && (*slot)->isShowing())
            (*slot)->hide();
    k = SoftKeyboards{nullptr, DesktopKeyboard::create(), nullptr};
}

} // namespace plat
