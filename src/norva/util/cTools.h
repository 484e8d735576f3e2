#pragma once

// The toolkit module `T`, a function module: pooled shaders, a texture shown through a mask,
// a delayed call, the soft-keyboard helpers of text widgets and a few text and number helpers.
// It is always present (nothing needs to load it).

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/event/Event.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class Prop;
class Shader;
class Texture;
} // namespace plat

namespace norva {

// The text cursor of a text widget, as the keyboard helpers use it.
class KeyboardTextCursor {
public:
    virtual ~KeyboardTextCursor() = default;
    // The text the cursor walks; nothing when it keeps none of its own.
    virtual std::optional<std::string> getInternalText() const = 0;
    // A byte position in that text.
    virtual void setCursorPos(std::size_t bytes) = 0;
    virtual void redraw() = 0;
};

// What the keyboard helpers need of a text widget (a mix-in of a display object: the widget
// itself is held as a plat::Object, weakly).
class KeyboardTextWidget {
public:
    virtual ~KeyboardTextWidget() = default;
    virtual std::string getText() const = 0;
    virtual void setText(const std::string& text) = 0;
    // False once the widget has lost its root object (it has left the screen).
    virtual bool hasRootObject() const = 0;
    virtual KeyboardTextCursor* getTextCursor() { return nullptr; }
};

namespace T {

// A shader of the name from the object pools: one shared per name ("sShader"), or a new one
// for every take with `create` ("cShader"); the uniforms (a list of {name, value} pairs)
// applied with the shader factory. Nothing when the shader cannot be made.
std::shared_ptr<plat::Shader> mfGetShader(const std::string& name, const TablePtr& uniforms,
                                          bool create = false);
std::shared_ptr<plat::Shader> mfCreateShader(const std::string& name, const TablePtr& uniforms);
void mfPutShader(const std::shared_ptr<plat::Shader>& shader);

// Shows the texture through the mask on the prop: the shared mask shader and a quad over
// (0, -height)..(width, 0) with texture coordinates (0, 1)..(1, 0), the texture in slot 1 and
// the mask in slot 2 of a two-texture set. Width and height default to the texture's size.
// Nothing when the prop or either texture is absent.
void mfSetTextureWithMask(const std::shared_ptr<plat::Prop>& prop,
                          const std::shared_ptr<plat::Texture>& texture,
                          const std::shared_ptr<plat::Texture>& mask,
                          std::optional<double> width = std::nullopt,
                          std::optional<double> height = std::nullopt);
// The mask shader, made at the first need (nothing when shaders cannot be built).
std::shared_ptr<plat::Shader> maskShader();

// A one-shot engine timer of that span; the function (when given) runs when it stops.
void mfCallOnDelay(double seconds, std::function<void()> fn);

// Opens the host's soft keyboard (the phone's, else the desktop's) on an empty text and hands
// the entered text to the callback; nothing when the widget is gone by then.
void mfShowKeyboard(std::function<void(const std::string& text)> callback, const ObjectPtr& widget);
// Opens the soft keyboard on the text of the event's `widget` and writes the entered text back
// into the widget, unless the options' `CHECK` function refuses it (a false or nil result).
void mfOnTextBoxGainFocus(const Event& event, const Params& options = nullptr);
// False: no step of the module records a shown keyboard.
bool mfIsKeyBoardShowing();
// The entered text as the widget takes it: tags in angle brackets, line feeds, carriage
// returns, tabs and backspaces removed.
std::string cleanEnteredText(std::string_view text);

// The Base64 text of the bytes with every "=" replaced by "0" (one-way: "0" is also a digit);
// "" for nothing.
std::string mfGetUrlBase64String(std::optional<std::string_view> bytes);
// Four blanks in front of the text and after every line feed.
std::string mfTextFitToFixedWidth(std::string_view text);
// Without the colour tags "<c", any number of ":", letters and digits, ">".
std::string mfTextExColorTag(std::string_view text);
// For a text beginning with "<c:": the bytes after its first tag ("<c:", hexadecimal digits
// and colons, ">") without the last three bytes (the closing tag), "" when fewer remain;
// any other text unchanged; "" for nothing.
std::string mfGetStringWithoutColor(std::optional<std::string_view> text);
// The integer part, truncated toward zero.
double mfGetIntPart(double number);
std::optional<std::string> mfFormatShopName(std::optional<std::string_view> text);

// Drops the mask shader (the services list puts the toolkit back to its start).
void resetState();

} // namespace T
} // namespace norva
