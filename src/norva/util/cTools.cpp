/*
 * Gathers helpers for shaders, masked textures, timers, the soft keyboard and text. Both keyboard
 * entry points choose a keyboard and pass openKeyboard a function, which runs later from the
 * keyboard's listener once the entry has been checked and cleaned. Shaders taken by name come from
 * PoolManager and go back through mfPutShader, while the mask shader is kept apart in a slot
 * shared by maskShader and resetState. The text helpers keep no state.
 */
#include "norva/util/cTools.h"

#include "norva/factory/ShaderFactory.h"
#include "norva/lang/string.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Deck.h"
#include "platform/Prop.h"
#include "platform/Shader.h"
#include "platform/SoftKeyboard.h"
#include "platform/Texture.h"
#include "platform/Timer.h"

#include <cctype>
#include <cmath>
#include <openssl/evp.h>
#include <vector>

namespace norva::T {

namespace {

// Texture and mask receive the same coordinates, so the mask is stretched over exactly the quad
// the texture covers.
const char* const MASK_VERTEX = R"(
attribute vec4 position;
attribute vec2 uv;
attribute vec4 color;
varying vec2 vUV;
varying vec2 vMaskUV;
void main()
{
    gl_Position = position;
    vUV = uv;
    vMaskUV = uv;
}
)";

// The two samples are multiplied channel by channel: a white, opaque mask texel leaves the texture
// as it is, and one with all channels at zero blanks it.
const char* const MASK_FRAGMENT = R"(
uniform sampler2D sampler0;
uniform sampler2D sampler1;
varying vec2 vUV;
varying vec2 vMaskUV;
void main()
{
    gl_FragColor = texture2D(sampler0, vUV) * texture2D(sampler1, vMaskUV);
}
)";

// Returned by reference so that maskShader can fill the slot and resetState can empty it.
std::shared_ptr<plat::Shader>& maskShaderSlot()
{
    static std::shared_ptr<plat::Shader> shader;
    return shader;
}

using KeyboardPtr = std::shared_ptr<plat::SoftKeyboard>;
using KeyboardSlot = KeyboardPtr plat::SoftKeyboards::*;

// The first keyboard the host has wins, so the order of the list is the caller's preference; null
// when the host has none of them.
KeyboardPtr firstKeyboard(std::initializer_list<KeyboardSlot> order)
{
    plat::SoftKeyboards& k = plat::softKeyboards();
    for (KeyboardSlot slot : order)
        if (k.*slot)
            return k.*slot;
    return nullptr;
}

using Deliver = std::function<void(const std::string& text, KeyboardTextWidget& widget)>;

// Shows the keyboard and hands what is entered to `deliver`, with the widget's checks first.
void openKeyboard(const KeyboardPtr& keyboard, const std::string& initialText, const ObjectPtr& widget,
                  bool eventTextFallback, Deliver deliver)
{
    const bool desktop = keyboard->kind() == plat::SoftKeyboard::Kind::Desktop;
    keyboard->show(initialText);
    // On iOS the initial text goes in through show alone; the other kinds also have it set after
    // showing.
    if (keyboard->kind() != plat::SoftKeyboard::Kind::IOS)
        keyboard->setText(initialText);

    // The keyboard stores the handler, so a strong pointer to itself would be a cycle that never
    // frees it. The weak widget pointer lets the widget die while the keyboard is open.
    std::weak_ptr<plat::SoftKeyboard> weakKeyboard = keyboard;
    std::weak_ptr<plat::Object> weakWidget = widget;
    auto handler = [weakKeyboard, weakWidget, desktop, eventTextFallback,
                    deliver = std::move(deliver)](const std::string& eventText) {
        auto kb = weakKeyboard.lock();
        if (!kb)
            return;
        // A separate lambda, so that its early returns leave only this step and the desktop
        // keyboard is still hidden afterwards.
        auto take = [&] {
            auto object = weakWidget.lock();
            // A widget that is gone locks to null, and the cast of null is null, so one test
            // covers both a dead widget and an object of another kind.
            auto* w = dynamic_cast<KeyboardTextWidget*>(object.get());
            if (!w || !w->hasRootObject())
                return;
            std::optional<std::string> text = kb->getText();
            // The event's text stands in only when the keyboard reports no text at all; an empty
            // text counts as an answer.
            if (!text && eventTextFallback)
                text = eventText;
            if (!text)
                return;
            // An empty entry does not wipe a longer text: "Hello" stays, while a widget holding
            // "a" or nothing lets the empty entry through.
            if (text->empty() && lstring::u8len(w->getText()) > 1)
                return;
            deliver(cleanEnteredText(*text), *w);
        };
        take();
        // The desktop's keyboard shows nothing of itself and takes the keys while it is open:
        // left open after an entry the widget did not take (gone, or an empty entry), it would
        // keep them from the game with nothing on screen to say so.
        if (desktop)
            kb->hide();
    };
    if (desktop)
        keyboard->setInputListener(std::move(handler));
    else
        keyboard->setReturnListener(std::move(handler));
}

} // namespace

std::shared_ptr<plat::Shader> mfGetShader(const std::string& name, const TablePtr& uniforms, bool create)
{
    ObjectPtr object = PoolManager::get().getEx(create ? "cShader" : "sShader", Value(name));
    auto shader = std::dynamic_pointer_cast<plat::Shader>(object);
    if (!shader) {
        // The pool handed out an object that is no shader; it goes back, since the caller gets
        // null and could not return it.
        if (object)
            PoolManager::get().put(object);
        return nullptr;
    }
    ShaderFactory::get().setUniforms(shader, uniforms);
    return shader;
}

std::shared_ptr<plat::Shader> mfCreateShader(const std::string& name, const TablePtr& uniforms)
{
    return mfGetShader(name, uniforms, true);
}

void mfPutShader(const std::shared_ptr<plat::Shader>& shader)
{
    PoolManager::get().put(shader);
}

std::shared_ptr<plat::Shader> maskShader()
{
    std::shared_ptr<plat::Shader>& slot = maskShaderSlot();
    if (slot)
        return slot;
    auto shader = plat::Shader::create();
    shader->reserveUniforms(2);
    // Numbers 1 and 2 match the places mfSetTextureWithMask gives the texture and the mask in its
    // list; change both together.
    shader->declareUniformSampler(1, "sampler0", 1);
    shader->declareUniformSampler(2, "sampler1", 2);
    shader->setVertexAttribute(1, "position");
    shader->setVertexAttribute(2, "uv");
    shader->setVertexAttribute(3, "color");
    if (!shader->load(MASK_VERTEX, MASK_FRAGMENT)) {
        // Asked again at the next call: shaders may become buildable later (a window opens).
        Logger::error("T", "mfSetTextureWithMask()", "the mask shader does not build");
        return nullptr;
    }
    // Filled only after a successful load, so a shader that failed to build is never handed out
    // from the slot.
    slot = shader;
    return slot;
}

void mfSetTextureWithMask(const std::shared_ptr<plat::Prop>& prop,
                          const std::shared_ptr<plat::Texture>& texture,
                          const std::shared_ptr<plat::Texture>& mask, std::optional<double> width,
                          std::optional<double> height)
{
    if (!prop || !texture || !mask)
        return;
    auto shader = maskShader();
    auto list = plat::TextureList::create();
    list->reserve(2);
    list->setTexture(1, texture);
    list->setTexture(2, mask);
    // A 64 by 32 texture with no size given yields the rectangle (0, -32) to (64, 0). Each size
    // falls back on its own, so giving only a width keeps the texture's height.
    const double w = width.value_or(texture->width());
    const double h = height.value_or(texture->height());
    auto deck = plat::QuadDeck::create();
    deck->setTextureList(list);
    deck->setRect(0, -h, w, 0);
    deck->setUVRect(0, 1, 1, 0);
    prop->setDeck(deck);
    prop->setShader(shader);
}

void mfCallOnDelay(double seconds, std::function<void()> fn)
{
    auto timer = plat::Timer::create();
    timer->setMode(plat::Timer::Mode::Normal);
    timer->setSpan(seconds);
    // Attached before the start, so the stop cannot come before the listener. Without a function
    // the timer still runs, with no effect at its end.
    if (fn)
        timer->setStopListener([fn = std::move(fn)](plat::Action&) { fn(); });
    timer->start();
}

void mfShowKeyboard(std::function<void(const std::string& text)> callback, const ObjectPtr& widget)
{
    using S = plat::SoftKeyboards;
    KeyboardPtr keyboard = firstKeyboard({&S::android, &S::desktop, &S::ios});
    if (!keyboard) {
        Logger::warn("T", "mfShowKeyboard()", "this host has no soft keyboard");
        return;
    }
    // The widget decides whether the callback runs: it must be a live KeyboardTextWidget with a
    // root object, and its current text decides whether an empty entry is dropped.
    openKeyboard(keyboard, "", widget, true,
                 [callback = std::move(callback)](const std::string& text, auto&) {
                     if (callback)
                         callback(text);
                 });
}

void mfOnTextBoxGainFocus(const Event& event, const Params& options)
{
    using S = plat::SoftKeyboards;
    const ObjectPtr widget = event.field("widget").isObject() ? event.field("widget").asObject() : nullptr;
    auto* w = dynamic_cast<KeyboardTextWidget*>(widget.get());
    if (!w) {
        Logger::warn("T", "mfOnTextBoxGainFocus()", "the event names no text widget");
        return;
    }
    // Prefers iOS to the desktop, unlike mfShowKeyboard, which tries the desktop second.
    KeyboardPtr keyboard = firstKeyboard({&S::android, &S::ios, &S::desktop});
    if (!keyboard) {
        Logger::warn("T", "mfOnTextBoxGainFocus()", "this host has no soft keyboard");
        return;
    }
    // Copied out now because the handler runs after this call has returned; it keeps the value,
    // not the options.
    const Value check = options ? options->get("CHECK") : Value();
    openKeyboard(keyboard, w->getText(), widget, false,
                 [check](const std::string& text, KeyboardTextWidget& tw) {
                     // CHECK sees the cleaned text, the same text the widget would get. A CHECK
                     // that is not a function is ignored and the entry accepted.
                     if (check.isFunction() && !check(text).truthy())
                         return;
                     tw.setText(text);
                     if (KeyboardTextCursor* cursor = tw.getTextCursor()) {
                         // Read after setText, so that the cursor goes to the end of the text now
                         // in place. Positions are bytes: a two-byte "é" alone puts the cursor at
                         // 2.
                         const std::optional<std::string> internal = cursor->getInternalText();
                         cursor->setCursorPos(internal ? internal->size() : text.size());
                         cursor->redraw();
                     }
                 });
}

bool mfIsKeyBoardShowing()
{
    return false;
}

std::string cleanEnteredText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            const std::size_t close = text.find('>', i + 1);
            // A "<" with no ">" after it is ordinary text: "a<b>c" becomes "ac", but "a < b" stays
            // whole.
            if (close != std::string_view::npos) {
                // The loop's own increment then steps past the ">".
                i = close;
                continue;
            }
        }
        if (c == '\n' || c == '\r' || c == '\t' || c == '\b')
            continue;
        out += c;
    }
    return out;
}

std::string mfGetUrlBase64String(std::optional<std::string_view> bytes)
{
    if (!bytes || bytes->empty())
        return "";
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes but does not count. Four bytes need 4 * 2 + 1 = 9, and n is 8.
    std::vector<unsigned char> out(4 * ((bytes->size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes->data()),
                                  static_cast<int>(bytes->size()));
    std::string text(reinterpret_cast<const char*>(out.data()), n > 0 ? static_cast<std::size_t>(n) : 0);
    // The single byte "a" encodes to "YQ==" and leaves as "YQ00".
    for (char& c : text)
        if (c == '=')
            c = '0';
    return text;
}

std::string mfTextFitToFixedWidth(std::string_view text)
{
    // Even an empty text gives the four blanks, and a text ending in a line feed ends with four
    // more.
    std::string out = "    ";
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out;
}

std::string mfTextExColorTag(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == 'c') {
            std::size_t j = i + 2;
            while (j < text.size() && text[j] == ':')
                ++j;
            // The cast matters: isalnum is undefined for negative values, which bytes above 127
            // can be where char is signed.
            while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])))
                ++j;
            if (j < text.size() && text[j] == '>') {
                i = j + 1;
                continue;
            }
        }
        // A failed match copies only this one character and scanning resumes right after it, so
        // "<c<c:ff>x" still loses its inner tag and gives "<cx".
        out += text[i++];
    }
    return out;
}

std::string mfGetStringWithoutColor(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return "";
    if (!text->starts_with("<c:"))
        return std::string(*text);
    const auto tag = lstring::find(*text, "<c:[%x:]*>");
    if (!tag)
        return std::string(*text);
    const std::size_t from = tag->second;
    // The closing tag is the last three bytes; a text too short for one gives nothing.
    if (text->size() < 3 || from >= text->size() - 3)
        return "";
    // For "<c:ff>hi<c>" the size is 11 and the first tag ends at 6, so 11 - 3 - 6 = 2 bytes
    // remain: "hi".
    return std::string(text->substr(from, text->size() - 3 - from));
}

double mfGetIntPart(double number)
{
    // Rounds toward zero on both sides, so -2.7 gives -2 where a floor would give -3.
    return std::trunc(number);
}

std::optional<std::string> mfFormatShopName(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

void resetState()
{
    // Drops only the slot's reference: props already using the shader keep theirs, and the next
    // maskShader call builds a new one.
    maskShaderSlot().reset();
}

} // namespace norva::T
