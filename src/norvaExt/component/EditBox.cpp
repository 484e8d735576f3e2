/*
 * Runs a text field whose typing happens in the host's soft keyboard. A click registers a handler
 * with the keyboard and opens it; the entry comes back through onKeyboardEntry, is stripped of
 * invalid bytes and markup, filtered, and ends in setText, which stores it, refreshes the label
 * and tells the listeners. All boxes share one owner record, naming the box and keyboard last
 * connected, and onClick, dispose and resetState must keep it in step with the listener actually
 * set.
 */
#include "norvaExt/component/EditBox.h"

#include "norva/lang/string.h"
#include "norva/util/Logger.h"
#include "platform/SoftKeyboard.h"

namespace norva {

namespace {

// The box whose entry handler the keyboard calls, and which of the keyboard's two listeners it
// set.
struct KeyboardOwner {
    // Both are weak, so the record keeps neither a closed box nor a replaced keyboard alive.
    std::weak_ptr<EditBox> box;
    std::weak_ptr<plat::SoftKeyboard> keyboard;
};

KeyboardOwner& owner()
{
    static KeyboardOwner o;
    return o;
}

bool isDesktop(const plat::SoftKeyboard& k)
{
    return k.kind() == plat::SoftKeyboard::Kind::Desktop;
}

void clearListener(plat::SoftKeyboard& k)
{
    // The choice of listener must match the one in onClick, or the old handler would stay set.
    if (isDesktop(k))
        k.setInputListener(nullptr);
    else
        k.setReturnListener(nullptr);
}

// The length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below
    // without this cast.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    // The smallest code point that needs n bytes; a smaller result means an overlong form. E2 82
    // AC gives 2, then 130, then 0x20AC, which is at least 0x800, so the answer is 3; C0 80 gives
    // 0, below 0x80, and is refused.
    unsigned min = 0;
    unsigned cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop would read past
    // it.
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The text without the bytes that are not UTF-8; such an entry is logged.
std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        if (n == 0) {
            ++dropped;
            // Only one byte is skipped before trying again, so good text after a broken sequence
            // survives: E2 82 41 drops two bytes and keeps "A".
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    if (dropped)
        Logger::warn("EditBox: the entry is not UTF-8;", static_cast<double>(dropped), "bytes dropped");
    return out;
}

} // namespace

const PropertyTable& EditBox::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Button::properties());
        using E = EditBox;
        t.on<E>("setType", [](E& e, const SetterArgs& a) { e.setType(a.value(0)); })
            .on<E>("setFilter",
                   [](E& e, const SetterArgs& a) {
                       const Value fn = a.value(0);
                       if (!fn.isFunction()) {
                           if (!fn.isNil())
                               a.fail(0, "a function");
                           e.setFilter(nullptr);
                           return;
                       }
                       // The function is captured by value because the filter outlives this setter
                       // call. An answer that is not a string, a number included, counts as no
                       // text and drops the entry.
                       e.setFilter([fn](const std::string& entry) -> std::optional<std::string> {
                           const Value r = fn(entry);
                           if (r.isString())
                               return r.asString();
                           return std::nullopt;
                       });
                   })
            .on<E>("setAppend", [](E& e, const SetterArgs& a) { e.setAppend(a.flag(0)); })
            .on<E>("setMultiLine", [](E& e, const SetterArgs& a) { e.setMultiLine(a.flag(0)); })
            .on<E>("setPasswordChar", [](E& e, const SetterArgs& a) { e.setPasswordChar(a.optText(0)); })
            .on<E>("setAlign", [](E& e, const SetterArgs& a) { e.setAlign(a.optText(0), a.optText(1)); });
        return t;
    }();
    return table;
}

std::shared_ptr<plat::SoftKeyboard> EditBox::keyboard()
{
    plat::SoftKeyboards& k = plat::softKeyboards();
    if (k.android)
        return k.android;
    if (k.ios)
        return k.ios;
    return k.desktop;
}

void EditBox::resetState()
{
    // The listener is cleared before the record is forgotten; afterwards nothing would tell which
    // keyboard still holds it.
    KeyboardOwner& o = owner();
    if (auto k = o.keyboard.lock())
        clearListener(*k);
    o = KeyboardOwner{};
}

void EditBox::initInternal()
{
    Button::initInternal();
    m_text.clear();
    m_type = Value();
    m_filter = nullptr;
    m_append = false;
    m_multiLine = false;
    m_passwordChar.reset();
}

void EditBox::initEventListeners()
{
    Button::initEventListeners();
    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    addEventListener(EVENT_CLICK, EventCallback::member(self, &EditBox::onClick));
}

void EditBox::createChildren()
{
    Button::createChildren();
    // The label and the text start set, before any parameter.
    m_text.clear();
    // Calls the button's version directly, since this class's own setText would dispatch
    // "textChanged" during construction.
    Button::setText(Value(""));
}

bool EditBox::hasRootObject() const
{
    return !isDisposed() && getLayer() != nullptr;
}

void EditBox::setText(const Value& text)
{
    setText(text.isNil() ? std::string() : text.isString() ? text.asString() : toText(text));
}

void EditBox::setText(const std::string& text)
{
    // Stored first because show() reads it. The old text is not compared, so setting the same text
    // again still dispatches.
    m_text = text;
    show();
    auto e = Event::create(EVENT_TEXT_CHANGED);
    e->setField("text", m_text);
    auto keep = shared_from_this();
    dispatchEvent(e);
}

void EditBox::show()
{
    if (!m_passwordChar) {
        Button::setText(Value(m_text));
        return;
    }
    // With "*" the text "aé" is three bytes long and shows as "***"; m_text itself stays unmasked.
    std::string masked;
    masked.reserve(m_text.size() * m_passwordChar->size());
    for (std::size_t i = 0; i < m_text.size(); ++i)
        masked += *m_passwordChar;
    Button::setText(Value(masked));
}

void EditBox::setPasswordChar(std::optional<std::string> passwordChar)
{
    // An empty mask counts as none; otherwise every text would be shown as blank.
    if (passwordChar && passwordChar->empty())
        passwordChar.reset();
    m_passwordChar = std::move(passwordChar);
    show();
}

void EditBox::setAlign(std::optional<std::string_view> horizontal, std::optional<std::string_view> vertical)
{
    if (const auto& label = getLabel())
        label->setAlign(horizontal, vertical);
}

std::string EditBox::cleanText(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            const auto close = text.find('>', i + 1);
            // A tag needs at least one character inside: "a<b>c" becomes "ac", while "<>" and an
            // unclosed "a<b" stay as they are. Setting i to the closing bracket lets the loop's
            // own step move past it.
            if (close != std::string_view::npos && close > i + 1) {
                i = close;
                continue;
            }
        }
        if (c == '\t' || c == '\b')
            continue;
        if (!m_multiLine && (c == '\r' || c == '\n'))
            continue;
        out += c;
    }
    return out;
}

std::string EditBox::filtered(const std::string& entry, bool& dropped) const
{
    // The flag, not an empty result, tells the caller that the entry was refused: a filter may
    // validly answer "".
    dropped = false;
    if (!m_filter)
        return entry;
    auto out = m_filter(entry);
    if (!out) {
        // A masked field's entry is a secret: only its length reaches the log.
        if (m_passwordChar)
            Logger::warn("EditBox: the filter answered no text; the masked entry of",
                         static_cast<double>(lstring::u8len(entry)), "characters is dropped");
        else
            Logger::warn("EditBox: the filter answered no text; the entry is dropped:", entry);
        dropped = true;
        return {};
    }
    return *out;
}

void EditBox::onClick(Event&)
{
    auto kb = keyboard();
    if (!kb) {
        Logger::warn("EditBox: this host has no soft keyboard");
        return;
    }
    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    KeyboardOwner& o = owner();
    // If the host's keyboard has changed since the last click, the old one loses its listener
    // before the record is overwritten.
    if (auto previous = o.keyboard.lock(); previous && previous != kb)
        clearListener(*previous);
    std::weak_ptr<EditBox> weakBox = self;
    // The handler is handed to this same keyboard, so a strong pointer in it could keep the
    // keyboard alive through its own listener.
    std::weak_ptr<plat::SoftKeyboard> weakKeyboard = kb;
    auto handler = [weakBox, weakKeyboard](const std::string& entered) {
        auto box = weakBox.lock();
        if (box && !box->isDisposed()) {
            box->onKeyboardEntry(entered);
            return;
        }
        // The box is gone: the entry is dropped, and the desktop's keyboard, which takes the
        // keys while it is open, is closed.
        if (auto k = weakKeyboard.lock(); k && isDesktop(*k))
            k->hide();
    };
    if (isDesktop(*kb))
        kb->setInputListener(std::move(handler));
    else
        kb->setReturnListener(std::move(handler));
    o.box = self;
    o.keyboard = kb;
    const std::string initial = cleanText(m_text);
    kb->show(initial);
    // In append mode this step is left out, as the entry will be added behind the present text.
    if (!m_append && kb->kind() != plat::SoftKeyboard::Kind::IOS)
        kb->setText(initial);
}

void EditBox::onKeyboardEntry(const std::string& entered)
{
    auto kb = owner().keyboard.lock();
    if (!kb)
        kb = keyboard();
    // setText dispatches to listeners that may release the box, while code after it still runs.
    auto keep = shared_from_this();
    bool dropped = false;
    if (kb && kb->kind() == plat::SoftKeyboard::Kind::IOS) {
        // On iOS the text is read from the keyboard and the argument is ignored; the result
        // replaces the whole text, even in append mode. Invalid bytes go first and the filter
        // comes last, so it sees the cleaned text.
        const std::string text = filtered(cleanText(validUtf8(kb->getText().value_or(""))), dropped);
        if (!dropped)
            setText(text);
        return;
    }
    // An empty entry is ignored while the text has two or more characters: "ab" stays, but "a"
    // becomes "" when append is off.
    if (!(entered.empty() && lstring::u8len(m_text) > 1)) {
        std::string text = filtered(cleanText(validUtf8(entered)), dropped);
        if (!dropped)
            setText(m_append ? m_text + text : text);
    }
    // Reached for ignored and refused entries too, so the desktop's keyboard closes either way.
    if (kb && isDesktop(*kb))
        kb->hide();
}

void EditBox::dispose()
{
    if (isDisposed())
        return;
    KeyboardOwner& o = owner();
    // A box that opened the keyboard later keeps its listener. The lock succeeds only while a
    // shared pointer still holds this box, so dispose has to run before destruction begins.
    if (o.box.lock().get() == this) {
        if (auto k = o.keyboard.lock())
            clearListener(*k);
        o = KeyboardOwner{};
    }
    Button::dispose();
}

} // namespace norva
