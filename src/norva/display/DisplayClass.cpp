/*
 * Keeps the sprite and nine-patch classes as shared values and finds them from a name, a class
 * value or a data reference.
 */
#include "norva/display/DisplayClass.h"

#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"

namespace norva {

const std::shared_ptr<DisplayClass>& DisplayClass::sprite()
{
    // Built on the first call and kept, so repeated calls return the same object and pointers to
    // it can be compared.
    static const std::shared_ptr<DisplayClass> c =
        std::make_shared<DisplayClass>("Sprite", [](const Params& p) { return Sprite::create(p); });
    return c;
}

const std::shared_ptr<DisplayClass>& DisplayClass::ninePatch()
{
    static const std::shared_ptr<DisplayClass> c =
        std::make_shared<DisplayClass>("NinePatch", [](const Params& p) { return NinePatch::create(p); });
    return c;
}

std::shared_ptr<DisplayClass> DisplayClass::byName(std::string_view name)
{
    if (name == "Sprite")
        return sprite();
    if (name == "NinePatch")
        return ninePatch();
    return nullptr;
}

std::shared_ptr<DisplayClass> DisplayClass::fromValue(const Value& v)
{
    if (v.isString())
        return byName(v.asStringView());
    if (auto c = v.asObjectOf<DisplayClass>())
        return c;
    // The data-only reader's class references ("class: NinePatch") name the same classes.
    const ObjectPtr& o = v.asObject();
    // The reference is recognised by its class name and read through its text: "class: NinePatch"
    // loses its seven-character prefix and leaves "NinePatch" for byName.
    if (o && o->className() == "DataClassRef") {
        const std::string text = o->toString();
        constexpr std::string_view prefix = "class: ";
        if (text.starts_with(prefix))
            return byName(std::string_view(text).substr(prefix.size()));
    }
    return nullptr;
}

} // namespace norva
