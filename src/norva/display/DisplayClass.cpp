#include "norva/display/DisplayClass.h"

#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"

namespace norva {

const std::shared_ptr<DisplayClass>& DisplayClass::sprite()
{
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
    return v.asObjectOf<DisplayClass>();
}

} // namespace norva
